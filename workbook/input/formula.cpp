/*
 * Holds a workbook's extern sheet table and turns one 3-D reference token into rows, columns and a
 * sheet entry. FormulaInit sets the masks that DecodeValue wraps with, so it must come before
 * decoding. Book flags must be appended before the sheets that name them, since
 * FormulaAddExternSheet looks the flag up at once and keeps the answer. FormulaReadRef3d checks
 * that table before it asks the factory for an entry, and XlsAddSeriesReference feeds it bytes of
 * the reader's current record.
 */
#include "workbook/input/formula.h"

#include "runtime/base/little_endian.h"
#include "workbook/model/xls_document.h"
#include "workbook/input/xls_reader.h"

// bookFlags holds the markers 0 and 1 instead of real pointers, so just the list is freed; the
// externSheets entries are heap blocks owned here.
Formula::~Formula() {
  bookFlags.Free();
  for (int32_t i = 0; i < externSheets.Count(); i++) MemFree(externSheets.At(i));
  externSheets.Free();
}

void FormulaInit(Formula* f, XlsFormulaFactory* factory, XlsDocument* document, int16_t version) {
  f->factory = factory;
  f->document = document;
  f->version = version;
  f->usesExternIndexes = version == 2;
  f->flags = 0;
  // Version 1 rows have 14 bits. Within the row mask the sign mask leaves just the top bit: 0x2000
  // here, 0x8000 for version 2, and 0x80 for columns.
  if (version == 1) {
    f->rowMask = 0x3FFF;
    f->rowSignMask = int32_t(0xFFFFE000u);
  } else {
    f->rowMask = 0xFFFF;
    f->rowSignMask = int32_t(0xFFFF8000u);
  }
  f->columnMask = 255;
  f->columnSignMask = int32_t(0xFFFFFF80u);
}

XlsExternSheetEntry* FormulaAddExternSheet(Formula* f, int32_t count, int32_t j, int32_t bookIndex,
                                           int16_t firstSheet, int16_t lastSheet) {
  if (count < 0) count = 0;
  if (count > 0xFFFF) count = 0xFFFF;
  if (f->externSheets.Count() < count && !f->externSheets.Grow(count)) return nullptr;
  // An index outside the flag list counts as another workbook, and the factory then gets a null
  // document.
  bool self = bookIndex >= 0 && bookIndex < f->bookFlags.Count() && f->bookFlags.At(bookIndex) != nullptr;
  if (j >= 0 && j < f->externSheets.Count()) {
    auto* e = f->externSheets.At(j);
    if (!e) {
      e = static_cast<FormulaExternSheet*>(MemAlloc(sizeof(FormulaExternSheet)));
      f->externSheets.Set(j, e);
    }
    e->book = self ? 1 : 0;
    e->firstSheet = firstSheet;
    e->lastSheet = lastSheet;
  }
  // The local entry is filled in even without a factory; only the returned entry depends on it.
  if (!f->factory) return nullptr;
  return XlsAddExternSheet(f->factory, self ? f->document : nullptr, firstSheet, lastSheet);
}

void FormulaAppendFlag(Formula* f, int32_t flag) {
  f->bookFlags.Append(flag ? reinterpret_cast<void*>(uintptr_t(1)) : nullptr);
}

int32_t FormulaBookFlagCount(const Formula* f) { return f->bookFlags.Count(); }

void FormulaSetExternRef(Formula* f, int32_t index, int32_t sheet, int16_t kind) {
  // The BIFF5 external-reference list is never kept; only the last index is.
  f->lastBiff5Index = index;
  (void)sheet;
  (void)kind;
}

namespace {

// Absolute parts are just masked; relative ones become offsets from the base cell. In relative
// mode the stored offset is added to the base first, so that it wraps at the sheet's edge: with
// 16-bit rows and base row 5, 0xFFFE gives 0x10003, masked to 3, less 5 is -2, returned as
// 0x3FFFFFFE. Outside that mode a stored row 10 gives 5.
int32_t DecodeValue(const Formula* f, int32_t v, bool relative, bool isRow, bool relativeMode) {
  int32_t base = isRow ? f->baseRow : f->baseColumn;
  int32_t mask = isRow ? f->rowMask : f->columnMask;
  int32_t sign = isRow ? f->rowSignMask : f->columnSignMask;
  if (relativeMode && relative) v += base;
  v &= mask;
  if (relativeMode && relative && (v & sign & mask)) v |= sign;
  if (relative) v -= base;
  return v & (isRow ? 0x3FFFFFFF : 0x7FFF);
}

}  // namespace

// Decodes the first token only and leaves its position, rows and columns in f, where the next call
// overwrites them. The result is a new object for the caller.
FormulaRef3d* FormulaReadRef3d(Formula* f, const uint8_t* tokens, int32_t offset, int32_t length, int32_t baseRow,
                               int32_t baseColumn, int32_t flags) {
  f->flags = flags;
  f->baseRow = baseRow;
  f->baseColumn = baseColumn;
  f->tokens = tokens;
  f->endOffset = offset + length;
  f->readOffset = offset + 1;
  if (length < 1) return nullptr;
  uint8_t b = tokens[offset];
  // Folds the token's three classes into one: 0x5A and 0x7A both become 0x3A, 0x5B and 0x7B become
  // 0x3B.
  if (b >= 0x40 && b <= 0x5F)
    b = uint8_t(b - 0x20);
  else if (b >= 0x60 && b <= 0x7F)
    b = uint8_t(b - 0x40);
  if (b != 0x3A && b != 0x3B) return nullptr;
  bool area = b == 0x3B;
  bool v2 = f->version == 2;
  int32_t externSize = v2 ? 2 : 14;
  int32_t cellSize = v2 ? (area ? 8 : 4) : (area ? 6 : 3);
  // Covers every operand read below. With the token byte, version 2 needs 7 bytes for a cell and
  // 11 for an area; version 1 needs 18 and 21.
  if (f->readOffset + externSize + cellSize > f->endOffset) return nullptr;
  const uint8_t* p = tokens + f->readOffset;
  auto x = int16_t(LoadLe16(p));
  XlsExternSheetEntry* book = nullptr;
  if (v2) {
    // The same index serves the local table and the factory's list, so their numbering must agree.
    // An unknown index falls back to sheet 0 of this document.
    if (x >= 0 && x < f->externSheets.Count() && f->externSheets.At(x) && f->factory)
      book = XlsExternSheetListGet(f->factory, x);
    if (!book && f->factory) book = XlsAddExternSheet(f->factory, f->document, 0, 0);
  } else {
    auto s1 = int16_t(LoadLe16(p + 10)), s2 = int16_t(LoadLe16(p + 12));
    // Version 1 accepts negative indexes only. The sheet pair is put in ascending order, so 3 and
    // 1 become 1 and 3.
    if (x >= 0 || !f->factory) return nullptr;
    book = XlsAddExternSheet(f->factory, f->document, s1 < s2 ? s1 : s2, s1 < s2 ? s2 : s1);
  }
  const uint8_t* c = p + externSize;
  uint32_t r1, r2, c1, c2;
  bool rr1, rc1, rr2, rc2;
  // Version 2 keeps the relative bits in the column words, version 1 in the row words, whose
  // columns are single bytes. A version 2 column word 0xC002 means column 2 with row and column
  // relative.
  if (v2) {
    if (area) {
      r1 = LoadLe16(c);
      r2 = LoadLe16(c + 2);
      uint16_t w1 = LoadLe16(c + 4), w2 = LoadLe16(c + 6);
      rr1 = w1 & 0x8000;
      rc1 = w1 & 0x4000;
      rr2 = w2 & 0x8000;
      rc2 = w2 & 0x4000;
      c1 = w1 & 0x3FFF;
      c2 = w2 & 0x3FFF;
    } else {
      r1 = r2 = LoadLe16(c);
      uint16_t w = LoadLe16(c + 2);
      rr1 = rr2 = w & 0x8000;
      rc1 = rc2 = w & 0x4000;
      c1 = c2 = w & 0x3FFF;
    }
  } else {
    if (area) {
      uint16_t w1 = LoadLe16(c), w2 = LoadLe16(c + 2);
      r1 = w1 & 0x3FFF;
      r2 = w2 & 0x3FFF;
      rr1 = w1 & 0x8000;
      rc1 = w1 & 0x4000;
      rr2 = w2 & 0x8000;
      rc2 = w2 & 0x4000;
      c1 = c[4];
      c2 = c[5];
    } else {
      uint16_t w = LoadLe16(c);
      r1 = r2 = w & 0x3FFF;
      rr1 = rr2 = w & 0x8000;
      rc1 = rc2 = w & 0x4000;
      c1 = c2 = c[2];
    }
  }
  f->readOffset += externSize + cellSize;
  bool relativeMode = (flags & 2) == 0;
  f->firstRow = DecodeValue(f, int32_t(r1), rr1, true, relativeMode);
  f->firstColumn = DecodeValue(f, int32_t(c1), rc1, false, relativeMode);
  f->lastRow = DecodeValue(f, int32_t(r2), rr2, true, relativeMode);
  f->lastColumn = DecodeValue(f, int32_t(c2), rc2, false, relativeMode);
  f->relative[0] = rr1;
  f->relative[1] = rc1;
  f->relative[2] = rr2;
  f->relative[3] = rc2;
  auto* ref = new FormulaRef3d;
  if (!ref) return nullptr;
  ref->book = book;
  ref->area = area;
  ref->firstRow = f->firstRow;
  ref->firstColumn = f->firstColumn;
  ref->lastRow = f->lastRow;
  ref->lastColumn = f->lastColumn;
  ref->firstRowRelative = rr1;
  ref->firstColumnRelative = rc1;
  ref->lastRowRelative = rr2;
  ref->lastColumnRelative = rc2;
  return ref;
}

// The version is fixed when the context is made, so biff8 must be settled before the first call.
// The reader deletes the context.
Formula* XlsReaderFormula(XlsReader* reader) {
  if (!reader->formula) {
    XlsFormulaFactory* factory = XlsDocGetFactory(reader->document);
    reader->formula = factory->CreateFormula(reader->document, reader->biff8 ? 2 : 1);
  }
  return reader->formula;
}

FormulaRef3d* XlsAddSeriesReference(XlsReader* reader, void*, int32_t baseRow, int32_t baseColumn, int32_t offset,
                                    int32_t length, int32_t available, int32_t flags) {
  // The formula must lie within the available bytes and those within the record, as the decoder
  // checks its reads against length alone.
  if (available <= 0 || available < length || offset < 0 || reader->recordLength < offset + available) return nullptr;
  return FormulaReadRef3d(XlsReaderFormula(reader), reader->RecordData(), offset, length, baseRow, baseColumn, flags);
}
