#pragma once
// One character of the document tree: a character-format index and a code.
// A cell's kind and sub-kind are the first two bytes of its format, so
// changing them interns a copy of the format. The accessors read the format
// table of the one program-wide DocEngine.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

struct CharFormat;
class DocEngine;
class DocFrame;

enum : uint8_t {
  kCellText = 0,
  kCellMark = 1,
  kCellNote = 2,
  kCellAnchor = 3,
  kCellSpecial = 4,
};

// Sub-kinds
enum : uint8_t {
  kTextColumnBreak = 0x01,
  kTextPageBreak = 0x02,
  kTextListLabel = 0x08,
  kTextPageField = 0x10,
  kTextZeroWidthField = 0x20,
  kNoteFootnoteRef = 0x01,
  kSpecialCountsAsText = 0x04,
};

struct DocCell {
  uint16_t format;
  uint16_t code;
};

// The format of a cell (the default record for an index outside the table
// or without an engine).
const CharFormat* DocCellFormat(const DocCell* cell);
void DocCellClear(DocCell* cell);
void DocCellCopy(DocCell* dst, const DocCell* src);
uint8_t DocCellKind(const DocCell* cell);
uint8_t DocCellSubKind(const DocCell* cell);
void DocCellSetKind(DocCell* cell, uint8_t kind, uint8_t subKind);
void DocCellSetKindOnly(DocCell* cell, uint8_t kind);
void DocCellSetSubKind(DocCell* cell, uint8_t subKind);
void DocCellMake(DocCell* cell, uint16_t code, uint16_t formatIndex, uint8_t kind, uint8_t subKind);
int DocCellIsPlainText(const DocCell* cell);
int DocCellCountsAsText(const DocCell* cell);
uint8_t DocCellMarkSubKind(const DocCell* cell);
uint8_t DocCellSpecialSubKind(const DocCell* cell);
int DocCellIsFieldCell(const DocCell* cell);
int DocCellIsColumnBreak(const DocCell* cell);
int DocCellIsPageBreak(const DocCell* cell);
// A line feed that counts as text: the end of a paragraph.
int DocCellIsParagraphEnd(const DocCell* cell);
int DocCellIsLineBreak(const DocCell* cell);
DocFrame* DocCellAnchorFrame(const DocCell* cell, DocEngine* engine);
// Puts frame at the end of the engine's anchored-frame list and refers to it.
void DocCellAnchor(DocCell* cell, DocEngine* engine, DocFrame* frame);
int DocCellBreakClass(const DocCell* cell, int strict);
int IsBreakCharacter(uint16_t code, uint8_t subKind);

// A growable array of cells (shared-block buffer; writers unshare first).
class DocCellArray : public DynArray {
 public:
  void Dispose(int32_t flags) override;
  int32_t CellCount() const { return Size() / int32_t(sizeof(DocCell)); }
  DocCell* Cells() const { return reinterpret_cast<DocCell*>(Data()); }
  DocCell* CellAt(int32_t i) const { return (i >= 0 && i < CellCount()) ? Cells() + i : nullptr; }
};

DocCellArray* DocCellArrayNew();
DocCellArray* DocCellArrayInitCount(int32_t n);
void DocCellArrayDelete(DocCellArray* array);
void DocCellArrayInsert(DocCellArray* array, int32_t i, const DocCell* cell);
void DocCellArrayInsertArray(DocCellArray* array, int32_t i, const DocCellArray* other);
void DocCellArrayRemove(DocCellArray* array, int32_t i, int32_t n);
void DocCellArrayAppend(DocCellArray* array, const DocCell* cell);
void DocCellArrayAppendArray(DocCellArray* array, const DocCellArray* other);
int32_t DocCellArrayCopyRange(DocCellArray* array, const DocCellArray* other, int32_t from, int32_t to, int append);
int32_t DocCellArrayFind(const DocCellArray* array, int32_t from, int32_t to, uint8_t kind, uint8_t subKind);
int32_t DocCellArrayNoteRefs(const DocCellArray* array, uint16_t* first, uint16_t* last);
uint16_t DocCellArrayNextTextCode(const DocCellArray* array, int32_t i);
uint16_t DocCellArrayPrevTextCode(const DocCellArray* array, int32_t i);
// i is an inner index and the plain-text cells on both sides are printable
// characters that are not East Asian wide (a space between two of them
// keeps its face's width where documents balance single- and double-byte
// widths).
int DocCellArrayNarrowNeighbours(const DocCellArray* array, int32_t i);
// Hangul, kana, ideographs, CJK punctuation and full-width forms.
int IsEastAsianWideCode(uint16_t code);
// i is at either end (or beyond), or a plain-text neighbour is a wide character.
int DocCellArrayWideNeighbour(const DocCellArray* array, int32_t i);
// Double-byte (KSC-5601) codes measured at the full character size:
// 0x8141-0xC9C8 and 0xCAA1-0xFDFE.
int IsWideCharCode(uint16_t code);
