#pragma once
// The one place that chooses an installed face for text whose own font the
// viewer lacks: a class (serif, sans, fixed-pitch, symbol, dingbats), a
// weight and slant and a script go in, the path of a face file comes out.
// The table of faces is in docs/fonts.md.
#include <cstdint>

struct FaceCoverage;

// kWideSans: sans designs of wide letters and loose spacing (Verdana,
// Tahoma), drawn in the faces whose widths are near theirs before the
// Arial-metric ones; the class goes in the text style's three class bits.
enum class FaceClass : uint8_t { kSerif, kSans, kFixedPitch, kSymbol, kDingbats, kWideSans };

enum class FaceScript : uint8_t { kLatin, kHangul, kChinese, kJapanese };

// The outlines the caller can draw: the engine's own glyph engine reads
// TrueType only; a FreeType caller also reads CFF (OpenType) faces, which
// lets the standard PDF fonts take the faces their widths were measured on.
enum class FaceOutlines : uint8_t { kTrueType, kAny };

struct FaceRequest {
  FaceClass faceClass = FaceClass::kSans;
  bool bold = false;
  bool italic = false;
  FaceScript script = FaceScript::kLatin;
  FaceOutlines outlines = FaceOutlines::kTrueType;
};

constexpr int32_t kFacePathBytes = 1024;

struct FoundFace {
  char path[kFacePathBytes];
  int32_t faceIndex;      // the member of a collection file (.ttc), else 0
  bool boldMissing;       // bold was asked for and the face is not bold
  bool italicMissing;     // italic was asked for and the face is upright
  bool isUiFont;          // nothing of the class is installed
};

// Fills `found` with the first installed face for the request: the faces of
// its script and class, then its class in Latin faces (a script's own faces
// come first, Latin ones still draw its Latin text), else the UI font.
// False, with an empty path, when not even the UI font is known.
bool FindFace(const FaceRequest& request, FoundFace* found);

// The bold face file of the UI font's family (the Hangul sans faces, drawn
// by the glyph engine), slanted or upright: only a file of its own bold
// design, the first of its collection. False when none is installed.
bool FindUiBoldFace(bool italic, FoundFace* found);

// A character every face of the script draws (a Latin capital, a Hangul
// syllable, an ideograph, a kana), to try a face with.
uint16_t FaceScriptSample(FaceScript script);

// The class, weight, slant and script that a font name implies ("Times-
// BoldItalic", "Arial,Bold", "Courier New", "NanumMyeongjo", "MS-Mincho").
// Weight, slant and script are set from what the name says and left alone
// otherwise; the class is set and true returned only when the name shows it.
bool FaceRequestFromName(const char* name, FaceRequest* request);

// A UTF-16 font name (count units, or up to its NUL when count < 0) as the
// UTF-8 the finder reads, always terminated; units that do not fit are
// dropped.
void FaceNameToUtf8(const uint16_t* name, int32_t count, char* out, int32_t capacity);

// A character that the face chosen for a text lacks is measured and drawn
// in the first face of the fallback order that maps it (docs/fonts.md holds
// the order): the Latin faces of the text's class, the Latin sans faces, the
// Hangul faces of the class and then the sans ones, the Chinese faces, and
// last the UI font. Each face tries the text's weight and slant first, then
// the nearest variants (weight kept before slant), so an italic Arabic
// letter takes the upright face that has it. Only faces the glyph engine
// draws are tried: TrueType, a collection's first member.
//
// The face of code for text in the face `chosen` (of class faceClass, in the
// weight and slant given): chosen itself when it maps code, else the first
// face of the order that does, else chosen, whose box then shows that the
// character is there. Null only when chosen is null and no face maps code.
FaceCoverage* FindFallbackFace(FaceCoverage* chosen, FaceClass faceClass, bool bold, bool italic, uint16_t code);

// The class of a face file of the finder's families, by its file name; sans
// for any other file (the UI font).
FaceClass FaceClassOfFile(const char* path);

// Tries whether the glyph engine draws the face file at path (member
// index) with code: 1 yes, 0 no, -1 when there is no engine to try with.
using FaceDrawsProbe = int (*)(const char* path, int32_t index, uint16_t code);
// The registration point of the program's font holder (graphics/text): a
// face of the fallback order is taken only where the probe draws it (once
// per face); without a probe every face counts.
void FaceFallbackSetProbe(FaceDrawsProbe probe);

// Switches the fallback on (the default) or off, when every character stays
// in its chosen face: the benchmarks' baseline of the earlier drawing.
void FaceFallbackSwitch(bool on);
