/*
 * Reads and changes single document characters and edits arrays of them. A cell holds a format
 * index and a code; its kind is looked up in the engine's format table, so changing the kind means
 * interning another format and storing its index. The array functions share one pattern: check the
 * range, secure the source cells, unshare the block, resize it, then move cells. That order
 * matters because two arrays may use one block and a resize may move it. The neighbour tests at
 * the end build on the plain-text test.
 */
#include "richtext/tree/doc_cell.h"

#include <cstring>
#include <new>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"
#include "richtext/tree/doc_frame.h"
#include "runtime/memory/heap.h"

namespace {

// Buffer sizes are in bytes, so cell counts are multiplied by this; three cells take 12 bytes.
constexpr int32_t kCellBytes = int32_t(sizeof(DocCell));
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kVerticalTab = 11;
constexpr uint16_t kTab = 9;
constexpr uint16_t kSpace = 32;

// The record is filled in on first use and then shared by the callers, hence the const result.
const CharFormat* DefaultCharFormat() {
  static CharFormat defaults;
  static bool made = false;
  if (!made) {
    CharFormatInit(&defaults);
    made = true;
  }
  return &defaults;
}

// Other cells may use the same format index, so the record is changed in a local copy and interned
// rather than edited in place. setKind and setSub say which byte to replace; the other keeps its
// value. Without an engine the old index is returned.
uint16_t InternVariant(const DocCell* cell, int setKind, uint8_t kind, int setSub, uint8_t subKind) {
  DocEngine* engine = g_DocEngine;
  if (!engine) return cell->format;
  CharFormat copy;
  CharFormatInit(&copy);
  CharFormatCopy(&copy, DocCellFormat(cell));
  if (setKind) copy.kind = kind;
  if (setSub) copy.subKind = subKind;
  return engine->charFormats.Intern(&copy);
}

// An array with no block gets one first; after MakeUnique, writes do not show in other arrays that
// shared the block.
bool Unshare(DocCellArray* array) {
  if (!array->block) array->Init();
  array->MakeUnique();
  return true;
}

}  // namespace

const CharFormat* DocCellFormat(const DocCell* cell) {
  DocEngine* engine = g_DocEngine;
  if (!engine) return DefaultCharFormat();
  return FormatTableAt(&engine->charFormats, cell->format);
}

void DocCellClear(DocCell* cell) {
  cell->format = 0;
  cell->code = 0;
}

void DocCellCopy(DocCell* dst, const DocCell* src) { *dst = *src; }

uint8_t DocCellKind(const DocCell* cell) { return DocCellFormat(cell)->kind; }

uint8_t DocCellSubKind(const DocCell* cell) { return DocCellFormat(cell)->subKind; }

void DocCellSetKind(DocCell* cell, uint8_t kind, uint8_t subKind) {
  // Comparing first avoids interning a format when nothing changes.
  if (DocCellKind(cell) != kind || DocCellSubKind(cell) != subKind)
    cell->format = InternVariant(cell, 1, kind, 1, subKind);
}

void DocCellSetKindOnly(DocCell* cell, uint8_t kind) {
  if (DocCellKind(cell) != kind) cell->format = InternVariant(cell, 1, kind, 0, 0);
}

void DocCellSetSubKind(DocCell* cell, uint8_t subKind) {
  if (DocCellSubKind(cell) != subKind) cell->format = InternVariant(cell, 0, 0, 1, subKind);
}

void DocCellMake(DocCell* cell, uint16_t code, uint16_t formatIndex, uint8_t kind, uint8_t subKind) {
  cell->code = code;
  cell->format = formatIndex;
  // The code and format index must be set by now, since the new format is derived from the one the
  // cell already has.
  DocCellSetKind(cell, kind, subKind);
}

int DocCellIsPlainText(const DocCell* cell) { return DocCellKind(cell) == kCellText && DocCellSubKind(cell) == 0; }

int DocCellCountsAsText(const DocCell* cell) {
  uint8_t kind = DocCellKind(cell);
  // Special cells count by one bit: sub-kind 0x05 contains 0x04 and counts, 0x01 does not.
  return kind == kCellText || (kind == kCellSpecial && (DocCellSubKind(cell) & kSpecialCountsAsText));
}

// A result of 0 can mean a cell of another kind as well as a mark with sub-kind 0.
uint8_t DocCellMarkSubKind(const DocCell* cell) { return DocCellKind(cell) == kCellMark ? DocCellSubKind(cell) : 0; }

uint8_t DocCellSpecialSubKind(const DocCell* cell) {
  return DocCellKind(cell) == kCellSpecial ? DocCellSubKind(cell) : 0;
}

int DocCellIsFieldCell(const DocCell* cell) {
  // Tests bits, so other sub-kind bits may be set too; the break tests below want the exact
  // sub-kind.
  return DocCellKind(cell) == kCellText && (DocCellSubKind(cell) & (kTextPageField | kTextZeroWidthField));
}

int DocCellIsColumnBreak(const DocCell* cell) {
  return DocCellKind(cell) == kCellText && cell->code == kLineFeed && DocCellSubKind(cell) == kTextColumnBreak;
}

int DocCellIsPageBreak(const DocCell* cell) {
  return DocCellKind(cell) == kCellText && cell->code == kLineFeed && DocCellSubKind(cell) == kTextPageBreak;
}

int DocCellIsParagraphEnd(const DocCell* cell) { return cell->code == kLineFeed && DocCellCountsAsText(cell); }

int DocCellIsLineBreak(const DocCell* cell) {
  return (cell->code == kLineFeed || cell->code == kVerticalTab) && DocCellCountsAsText(cell);
}

DocFrame* DocCellAnchorFrame(const DocCell* cell, DocEngine* engine) {
  if (!engine || !engine->anchoredFrames) return nullptr;
  return engine->anchoredFrames->FindById(cell->code);
}

// The cell's kind and the frame's anchorNode and anchorIndex are not touched here and remain the
// caller's to set. A frame that is already in a list stays there.
void DocCellAnchor(DocCell* cell, DocEngine* engine, DocFrame* frame) {
  if (!engine || !engine->anchoredFrames || !frame) return;
  if (!frame->owner) engine->anchoredFrames->InsertSorted(frame, kNoOrderKey);
  cell->code = uint16_t(frame->id);
}

// Codes 9 to 12 and 129 to 131 break, from 13 to 127 just the space does, and 128 does so with
// sub-kind 2. Codes below 9 or above 131 give 0.
int IsBreakCharacter(uint16_t code, uint8_t subKind) {
  if ((code >= 9 && code <= 12) || (code >= 129 && code <= 131)) return 1;
  if (code >= 13 && code <= 127) return code == kSpace;
  if (code == 128) return subKind == 2;
  return 0;
}

int DocCellBreakClass(const DocCell* cell, int strict) {
  // A cell that is not text, such as an anchor, counts as a break in both modes.
  if (!DocCellCountsAsText(cell)) return 1;
  if (strict) return cell->code == kTab || cell->code == kLineFeed || cell->code == kVerticalTab || cell->code == kSpace;
  return IsBreakCharacter(cell->code, DocCellSubKind(cell));
}

// Bit 0 of flags asks for the object's own memory to be freed as well, so it may be set just for
// arrays made by DocCellArrayNew.
void DocCellArray::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

DocCellArray* DocCellArrayNew() {
  DocCellArray* array = static_cast<DocCellArray*>(MemAlloc(sizeof(DocCellArray)));
  // Constructed in place on MemAlloc memory, so it must be released through DocCellArrayDelete and
  // not with delete.
  new (array) DocCellArray;
  array->Init();
  return array;
}

DocCellArray* DocCellArrayInitCount(int32_t n) {
  DocCellArray* array = DocCellArrayNew();
  if (n > 0) array->Resize(n * kCellBytes);
  return array;
}

void DocCellArrayDelete(DocCellArray* array) {
  if (array) array->Dispose(1);
}

namespace {

// Cells of other, taken before array changes when both use one block (the
// same array, or a shared block): a copy the caller frees, or null when the
// heap refuses one; *owned says whether it is a copy.
const DocCell* SourceCells(const DocCellArray* array, const DocCellArray* other, int32_t from, int32_t n,
                           bool* owned) {
  *owned = false;
  // Resizing array does not disturb another block, so its cells can be read in place.
  if (other->block != array->block) return other->Cells() + from;
  DocCell* copy = static_cast<DocCell*>(MemAlloc(size_t(n) * sizeof(DocCell)));
  if (!copy) return nullptr;
  std::memcpy(copy, other->Cells() + from, size_t(n) * sizeof(DocCell));
  *owned = true;
  return copy;
}

}  // namespace

// Inserting two cells at 3 into five moves cells 3 and 4 to 5 and 6 and fills 3 and 4. An array
// may be inserted into itself, since the source is copied beforehand. A bad index changes nothing.
void DocCellArrayInsertArray(DocCellArray* array, int32_t i, const DocCellArray* other) {
  if (!other) return;
  int32_t count = array->CellCount();
  int32_t n = other->CellCount();
  if (i < 0 || i > count || n == 0) return;
  bool owned = false;
  const DocCell* source = SourceCells(array, other, 0, n, &owned);
  if (!source) return;
  Unshare(array);
  if (array->Resize((count + n) * kCellBytes)) {
    DocCell* cells = array->Cells();
    std::memmove(cells + i + n, cells + i, size_t(count - i) * sizeof(DocCell));
    std::memcpy(cells + i, source, size_t(n) * sizeof(DocCell));
  }
  if (owned) MemFree(const_cast<DocCell*>(source));
}

void DocCellArrayInsert(DocCellArray* array, int32_t i, const DocCell* cell) {
  int32_t count = array->CellCount();
  if (i < 0 || i > count) return;
  // The cell may lie in this array's own block, which the next steps can replace, so its value is
  // taken first.
  DocCell value = *cell;
  Unshare(array);
  if (!array->Resize((count + 1) * kCellBytes)) return;
  DocCell* cells = array->Cells();
  std::memmove(cells + i + 1, cells + i, size_t(count - i) * sizeof(DocCell));
  cells[i] = value;
}

void DocCellArrayAppend(DocCellArray* array, const DocCell* cell) { DocCellArrayInsert(array, array->CellCount(), cell); }

void DocCellArrayRemove(DocCellArray* array, int32_t i, int32_t n) {
  int32_t count = array->CellCount();
  if (i < 0 || i >= count || n <= 0) return;
  // Removing ten cells at 3 from an array of five is cut down to two.
  if (n > count - i) n = count - i;
  Unshare(array);
  DocCell* cells = array->Cells();
  // The tail moves down before the resize, which would otherwise cut it off.
  std::memmove(cells + i, cells + i + n, size_t(count - i - n) * sizeof(DocCell));
  array->Resize((count - n) * kCellBytes);
}

void DocCellArrayAppendArray(DocCellArray* array, const DocCellArray* other) {
  DocCellArrayInsertArray(array, array->CellCount(), other);
}

// The range excludes to and is clamped: 2 to 99 of five cells copies three. Returns the number
// copied. With append 0 the old contents are replaced, but an empty range returns early and leaves
// them as they are.
int32_t DocCellArrayCopyRange(DocCellArray* array, const DocCellArray* other, int32_t from, int32_t to, int append) {
  if (!other || from >= to) return 0;
  int32_t count = other->CellCount();
  if (from < 0) from = 0;
  if (to > count) to = count;
  if (from >= to) return 0;
  int32_t n = to - from;
  bool owned = false;
  const DocCell* source = SourceCells(array, other, from, n, &owned);
  if (!source) return 0;
  Unshare(array);
  int32_t base = append ? array->CellCount() : 0;
  int32_t copied = 0;
  if (array->Resize((base + n) * kCellBytes)) {
    std::memcpy(array->Cells() + base, source, size_t(n) * sizeof(DocCell));
    copied = n;
  }
  if (owned) MemFree(const_cast<DocCell*>(source));
  return copied;
}

int32_t DocCellArrayFind(const DocCellArray* array, int32_t from, int32_t to, uint8_t kind, uint8_t subKind) {
  int32_t count = array->CellCount();
  // An end beyond the array is refused with -1, not clamped as in DocCellArrayCopyRange.
  if (from < 0 || from >= count || count < to) return -1;
  for (int32_t i = from; i < to; i++) {
    const DocCell* c = array->Cells() + i;
    if (DocCellKind(c) == kind && DocCellSubKind(c) == subKind) return i;
  }
  return -1;
}

// first and last are written when a reference is found, so the caller must look at the count
// before using them.
int32_t DocCellArrayNoteRefs(const DocCellArray* array, uint16_t* first, uint16_t* last) {
  int32_t n = 0;
  for (int32_t i = 0; i < array->CellCount(); i++) {
    const DocCell* c = array->Cells() + i;
    if (DocCellKind(c) != kCellNote || DocCellSubKind(c) != kNoteFootnoteRef) continue;
    if (n == 0 && first) *first = c->code;
    if (last) *last = c->code;
    n++;
  }
  return n;
}

// 0 stands for no plain-text neighbour, whether i + 1 is past the end or the cell there is of
// another sort.
uint16_t DocCellArrayNextTextCode(const DocCellArray* array, int32_t i) {
  const DocCell* c = array->CellAt(i + 1);
  return (c && DocCellIsPlainText(c)) ? c->code : 0;
}

uint16_t DocCellArrayPrevTextCode(const DocCellArray* array, int32_t i) {
  const DocCell* c = array->CellAt(i - 1);
  return (c && DocCellIsPlainText(c)) ? c->code : 0;
}

int IsEastAsianWideCode(uint16_t code) {
  struct Range {
    uint16_t first, last;
  };
  // Both ends belong to a range. 0x3042 lies in the second one, while 0xFF61, the first half-width
  // form, falls in the gap after 0xFF60.
  static constexpr Range kWide[] = {
      {0x1100, 0x11FF},  // Hangul jamo
      {0x2E80, 0x9FFF},  // CJK radicals and punctuation, kana, compatibility jamo, ideographs
      {0xA000, 0xA4CF},  // Yi
      {0xAC00, 0xD7FF},  // Hangul syllables
      {0xF900, 0xFAFF},  // compatibility ideographs
      {0xFE30, 0xFE4F},  // CJK compatibility forms
      {0xFF00, 0xFF60},  // full-width forms
      {0xFFE0, 0xFFE6},
  };
  for (const Range& r : kWide)
    if (code >= r.first && code <= r.last) return 1;
  return 0;
}

namespace {

// A printable character that is not East Asian wide: Latin, Greek, Cyrillic
// and every other alphabetic script keep their own space width beside it.
bool IsNarrowTextCode(uint16_t code) { return code >= 33 && !IsEastAsianWideCode(code); }

}  // namespace

int DocCellArrayNarrowNeighbours(const DocCellArray* array, int32_t i) {
  if (i <= 0 || i >= array->CellCount() - 1) return 0;
  uint16_t before = DocCellArrayPrevTextCode(array, i), after = DocCellArrayNextTextCode(array, i);
  // A missing or non-plain neighbour reads as code 0, which is below 33 and so makes the result 0.
  return IsNarrowTextCode(before) && IsNarrowTextCode(after);
}

// These are double-byte code values, not the Unicode ranges of IsEastAsianWideCode: 0x3042 is wide
// there and not here.
int IsWideCharCode(uint16_t code) { return (code >= 0x8141 && code <= 0xC9C8) || (code >= 0xCAA1 && code <= 0xFDFE); }

int DocCellArrayWideNeighbour(const DocCellArray* array, int32_t i) {
  // The ends answer 1 here but 0 in DocCellArrayNarrowNeighbours, and between the ends one wide
  // neighbour is enough.
  if (i <= 0 || i >= array->CellCount() - 1) return 1;
  return IsWideCharCode(DocCellArrayPrevTextCode(array, i)) || IsWideCharCode(DocCellArrayNextTextCode(array, i));
}
