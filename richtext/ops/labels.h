#pragma once
// Labels measured on a line: note marks, page numbers, and
// the small character tests of line building.
#include <cstdint>

#include "richtext/notes/note_settings.h"
#include "runtime/text/roman_numerals.h"

class DocEngine;
struct DocCell;

constexpr int32_t kPageNumberText = kRomanNumeralTextSize;  // the longest numeral and a terminator fit
constexpr int32_t kRomanUpperStyle = 134;
constexpr int32_t kRomanLowerStyle = 133;

// Note kinds of a note cell's sub-kind.
enum : uint8_t {
  kNoteRefFootnote = 0x01,
  kNoteNumberFootnote = 0x02,
  kNoteRefEndnote = 0x04,
  kNoteNumberEndnote = 0x08,
};

// Note numbers (running and shown) above this give no label.
constexpr int32_t kNoteNumberMax = 32767;

// The label of note number for kind into out (30 units, terminated; what
// does not fit is left out): the settings' prefix, the number in their
// label kind (a character above 255 as two units, high byte first), then
// their suffix. The number shown is number + the settings' start - 1, or,
// for footnotes whose settings restart numbering on every page, the
// footnote's number on its page (DocView::FootnoteNumberOnPage). Returns the
// units written; 0 and nothing for numbers past kNoteNumberMax.
int32_t DocEngineNoteLabel(DocEngine* engine, int32_t number, uint16_t* out, uint8_t kind);
// References are raised; the notes' own numbers when the settings say so.
int DocEngineNoteLabelRaised(DocEngine* engine, const DocCell* cell);
// The shown number of page number as style writes it ("#" while pages
// number themselves) into out of capacity bytes, terminated.
void DocEngineFormatPageNumber(DocEngine* engine, int32_t number, int32_t style, char* out, int32_t capacity);
// In vertical text ',' and '.' become the ideographic comma and full stop,
// '.' after a digit a middle dot.
uint16_t VerticalPunctuation(uint16_t code, uint16_t previous);
// An ASCII letter or digit in a paragraph that keeps Latin words whole and
// not Korean ones.
int IsLatinWordChar(uint16_t code, uint8_t paraByte);
