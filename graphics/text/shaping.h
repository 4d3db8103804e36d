#pragma once
// Building blocks for complex scripts: direction classes and the run list
// that the page renderer reorders, bracket mirroring, Arabic joining with
// lam-alef ligatures, Thai classes, stacking, advances and mark offsets, and
// Vietnamese tone composition.
#include <cstdint>

#include "runtime/text/engine_string.h"

// ---- direction ----
enum : int32_t {
  kBidiOutside = 0,       // text outside a right-to-left context (page renderer)
  kBidiRightToLeft = 1,   // right-to-left or neutral
  kBidiNumber = 2,
  kBidiLatin = 3,
  kBidiLeftToRight = 4,   // any other left-to-right character
};
int32_t BidiCharClass(uint16_t c, uint16_t previous, uint16_t next);

// How a character sets the direction of the text around it, whatever run it
// stands in: the letters of the right-to-left scripts, digits (Arabic-Indic
// ones too), the neutrals that take their neighbours' direction (spaces,
// punctuation, symbols), and every other letter left to right.
enum class BidiStrength : uint8_t { kRightToLeft, kNumber, kNeutral, kLeftToRight };
BidiStrength BidiStrengthOf(uint16_t c);

// One character of a run; within a run the nodes stand in visual order
// from left to right.
struct BidiNode {
  uint16_t character;
  BidiNode* previous;
  BidiNode* next;
  uint16_t shaped;  // written by ArabicShapeRuns; 0: left out
};

// A run of one direction class. A record with neither link is free, except
// the pool's first record while it is the only run.
struct BidiRun {
  BidiRun* previous;
  BidiRun* next;
  BidiNode* firstNode;
  const void* source;  // the text the run belongs to; null while free
  int32_t directionClass;
};

// Run records laid out back to back and zeroed by their owner; the first
// record is the head of the list.
struct BidiRunPool {
  BidiRun* records;
  int32_t count;
};

// Takes a free record and appends it; null when the pool has none left.
BidiRun* BidiAppendRun(BidiRunPool* pool, const void* source);
BidiNode* BidiRunAddChar(BidiRun* run, BidiNode* node);
// Moves p in front of the consecutive runs before it whose class is zero
// exactly when p's is.
BidiRun* BidiReorderRun(BidiRun* p);
// Moves q to just after p.
BidiRun* BidiMoveRun(BidiRun* p, BidiRun* q);
void BidiMirrorChar(uint16_t* c);

// ---- joining scripts ----
// The characters of the scripts whose letters join their neighbours in one
// stroke (Arabic with its presentation forms, Syriac, N'Ko, Mandaic,
// Mongolian): drawn apart, a word falls into unjoined marks.
inline bool IsJoiningScript(uint16_t c) {
  return (c >= 0x0600 && c <= 0x077F) || (c >= 0x07C0 && c <= 0x07FF) || (c >= 0x0840 && c <= 0x08FF) ||
         (c >= 0x1800 && c <= 0x18AF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

// ---- Arabic ----
int32_t ArabicLetterIndex(uint16_t c);  // table row, or -1
int ArabicIsDualJoining(uint16_t c);
// The tatweel (kashida) has no row: it draws as itself, but the letters on
// both sides join to it as to a letter that joins both ways.
constexpr uint16_t kArabicTatweel = 0x0640;
// previous and next in logical order.
uint16_t ArabicContextualForm(uint16_t c, uint16_t previous, uint16_t next);
// Harakat between two letters that keep them joined: a letter carries a
// shadda, its vowel and at most one more mark.
constexpr int32_t kArabicJoiningMarks = 3;
// The character the letter text[index] is drawn as, joined with its logical
// neighbours in text (up to kArabicJoiningMarks harakat between letters do
// not break joining): a lam and alef draw as one ligature in the alef's
// place and 0 for the lam, which is left out. Any other character is
// itself; 0 past the text.
uint16_t ArabicDrawnForm(const uint16_t* text, int32_t length, int32_t index);
// Writes every node's shaped character, for the whole list run belongs to,
// by the rule of ArabicDrawnForm over the text in logical order: runs do not
// cut joining, and a lam ending one run takes the alef starting the next
// into its ligature, drawn in the alef's run.
void ArabicShapeRuns(BidiRun* run);

// The page renderer's work block for run records and nodes, grown on demand.
struct ShapingWorkBlock {
  void* data;
  int32_t size;
};
extern ShapingWorkBlock g_ShapingWork;
// Forgets the work block (not released) when an engine object is set up.
void ShapingReset();

// ---- Thai ----
enum : int32_t {
  kThaiControl = 0,
  kThaiUpperMark = 1,   // tone and upper marks
  kThaiUpperVowel = 2,
  kThaiSpacing = 3,
  kThaiLowerVowel = 4,
};
// The Thai block, U+0E01..U+0E5B.
inline bool IsThai(uint16_t c) { return c >= 0x0E01 && c <= 0x0E5B; }
int32_t ThaiCharClass(uint16_t c);
int ThaiCanCombine(uint16_t previous, uint16_t c);
// width < 1: measured.
int32_t ThaiCharAdvance(uint16_t previous, uint16_t c, int32_t width);
int16_t ThaiTextWidth(const EngineString* text, int32_t n);
// Returns the x shift of character index; dx, dy its offsets.
int32_t ThaiMarkPosition(const EngineString* text, int32_t index, int32_t* dx, int32_t* dy);

// ---- Vietnamese ----
uint16_t VietnameseComposeTone(uint16_t base, uint16_t unused, uint16_t mark);

// ---- measuring ----
// Character width and nominal size of the UI text engine, which the Thai
// operations measure with.
int32_t ShapingCharWidth(uint16_t c);
int32_t ShapingFontSize();
