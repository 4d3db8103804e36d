#pragma once
// The width of a cell on a line, in twips: characters through the glyph
// engine at the format's size and style, with the fixed widths of East
// Asian text, spaces by their neighbours, symbols, fields, note labels and
// in-line objects.
#include <cstdint>

class DocCellArray;
class DocEngine;
class DocNode;
struct CharFormat;
struct DocCell;

// Engine flag bits that the widths read.
enum : uint32_t {
  kEngineWidthBalance = 0x10000,     // single- and double-byte widths balanced
  kEngineWordDocument = 0x400000,    // a .doc or .docx is open
  kEngineNoParaSpacing = 0x8000000,  // paragraph spacing left out of line bottoms
};

// Documents of kind 5 give a space a fixed half (quarter) of the size.
constexpr int32_t kDocKindFixedSpaces = 5;
constexpr int32_t kFormFeedWidth = 100000;  // a form feed fills the line
constexpr int32_t kMinWideWidth = 20;
constexpr int32_t kKoreanFaceScale = 81;    // percent

// The size and style last given to the glyph engine; line building reads them.
extern int32_t g_MeasureSize;
extern uint16_t g_MeasureStyle;

// Hangul syllables and CJK ideographs: measured as the character size.
int IsWideTextCode(uint16_t code);

// One text character of format; cells and index (may be null) give the
// neighbours. A symbol cell's code is replaced by its shown character.
int32_t DocEngineCharWidthTwips(DocEngine* engine, const CharFormat* format, uint16_t code, DocCell* cell,
                                const DocCellArray* cells, int32_t index);
int32_t DocEngineCellWidth(DocEngine* engine, DocCell* cell, int vertical, const DocCellArray* cells, int32_t index);
int32_t DocEngineCellWidthAt(DocEngine* engine, DocNode* node, int32_t index);
int32_t DocEngineCellHeight(DocEngine* engine, DocNode* node, int32_t index);
// A page-number field: the number of the page in layout as its style shows it.
int32_t DocEngineFieldWidth(DocEngine* engine, const CharFormat* format, const DocCell* cell);
// Zero-terminated labels at size (twips) and style (0x20 bold, 0x40 italic,
// 0x3 raised or lowered).
int32_t DocEngineMeasureLabel(DocEngine* engine, const uint16_t* units, int32_t size, uint16_t style);
int32_t DocEngineMeasureByteLabel(DocEngine* engine, const char* text, int32_t size, uint16_t style);
