/*
 * Resolves the references of a chart series into results that hand out cells one by one. A parsed
 * formula becomes a token that ChartSeriesData owns by role; Evaluate runs each token, which loads
 * its sheet if needed and writes a cell, an area, a sheet range or an error into the role's
 * result. Count and Item then read that result, or the literal entries if it holds a list of its
 * own. Evaluate must run again after a reference changes, since setting one leaves the old result
 * in place.
 */
#include "charts/model/chart_series_data.h"

#include <cstdlib>

#include "charts/model/chart_shape.h"
#include "workbook/input/formula.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"

namespace {

// Shared by the whole program; until a loader is installed, a sheet that is not yet loaded cannot
// be reached.
ChartSheetLoader g_SheetLoader = nullptr;

// A literal entry is parsed as a number up to this many characters.
constexpr int32_t kMaxNumberText = 64;
// Row and column bounds of a reference.
constexpr int32_t kRowFlagMask = 0x3FFFFFFF;
constexpr int32_t kColumnFlagMask = 0x7FFF;

double TextToDouble(const EngineString& s) {
  char buffer[kMaxNumberText + 1];
  int32_t n = StrLength(&s);
  if (n > kMaxNumberText) n = kMaxNumberText;
  for (int32_t i = 0; i < n; i++) {
    uint16_t c = StrCharAt(&s, uint32_t(i));
    // Characters outside ASCII become spaces, which strtod skips at the front, and parsing stops
    // at the first character that fits no number. So "€5" gives 5, "12abc" gives 12, and text
    // without a number gives 0.
    buffer[i] = c < 0x80 ? char(c) : ' ';
  }
  buffer[n] = 0;
  return std::strtod(buffer, nullptr);
}

void Order(int32_t* a, int32_t* b) {
  if (*a > *b) {
    int32_t t = *a;
    *a = *b;
    *b = t;
  }
}

// The loaded sheet n of the document, loading it first; none when n lies
// outside the workbook.
XlsSheet* LoadedSheet(XlsDocument* doc, int32_t n) {
  if (!doc || n < 0 || n >= doc->sheets.Count()) return nullptr;
  // The loader's return value is not needed: if loading failed the slot is still null, and the
  // callers turn that into an error result.
  if (!doc->sheets.At(n)) XlsDocLoadSheetForChart(doc, n);
  return doc->sheets.At(n);
}

// The document's slot of the sheet a formula numbers; -1 for none (the
// formula's negative numbers name no sheet either).
int32_t SheetSlot(const XlsDocument* doc, int16_t fileIndex) {
  if (fileIndex < 0) return fileIndex;
  int32_t slot = XlsDocSheetOfFileIndex(doc, fileIndex);
  // The tokens keep the slot as int16_t, so a larger one would wrap to a wrong number. The
  // evaluators take any negative slot as no sheet.
  return slot <= 0x7FFF ? slot : -1;
}

}  // namespace

void ChartInstallSheetLoader(ChartSheetLoader loader) { g_SheetLoader = loader; }

int32_t XlsDocLoadSheetForChart(XlsDocument* document, int32_t n) {
  if (!document || n < 0 || n >= document->sheets.Count()) return 0;
  if (document->sheets.At(n)) return 1;
  return g_SheetLoader ? g_SheetLoader(document, n) : 0;
}

Cell* SheetCellAt(XlsSheet* sheet, int32_t row, int32_t column) {
  if (!sheet || row < 0 || column < 0 || row >= sheet->RowCount()) return nullptr;
  XlsRowList* cells = sheet->rows.At(row);
  return cells ? cells->At(column) : nullptr;
}

// Results

ChartDataRef::ChartDataRef() {
  literals.Init();
  madeCells.Init();
  arrayCells.Init();
}

ChartDataRef::~ChartDataRef() {
  ClearLiterals();
  for (int32_t i = 0; i < arrayCells.Count(); i++) delete arrayCells.At(i);
  arrayCells.Free();
}

// Entries and the cells made from them go together, because a made cell answers for the entry at
// the same index. literalList keeps its value, so the result remains a list, now an empty one.
void ChartDataRef::ClearLiterals() {
  for (int32_t i = 0; i < literals.Count(); i++) {
    EngineString* s = literals.At(i);
    if (!s) continue;
    StrRelease(s);
    MemFree(s);
  }
  literals.Free();
  for (int32_t i = 0; i < madeCells.Count(); i++) delete madeCells.At(i);
  madeCells.Free();
}

void ChartDataRef::Clear() {
  type = kCellEmpty;
  value = 0;
}

void ChartDataRef::SetError() {
  type = kCellError;
  value = kRefErrorValue;
}

void ChartDataRef::SetSingle(XlsSheet* target, int32_t row, int32_t column) {
  type = kRefSingleCell;
  sheet = target;
  firstRow = lastRow = row;
  firstColumn = lastColumn = column;
}

void ChartDataRef::SetArea(XlsSheet* target, int32_t row1, int32_t column1, int32_t row2, int32_t column2) {
  Order(&row1, &row2);
  Order(&column1, &column2);
  type = kRefArea;
  sheet = target;
  firstRow = row1;
  lastRow = row2;
  firstColumn = column1;
  lastColumn = column2;
}

// Keeps only the sheet numbers and ordered bounds. Count gives 0 and Item gives null for this type
// unless the result is a literal list.
void ChartDataRef::SetMultiSheet(int32_t sheet1, int32_t sheet2, int32_t row1, int32_t column1, int32_t row2,
                                 int32_t column2) {
  Order(&row1, &row2);
  Order(&column1, &column2);
  type = kRefMultiSheet;
  firstSheet = sheet1;
  lastSheet = sheet2;
  firstRow = row1;
  lastRow = row2;
  firstColumn = column1;
  lastColumn = column2;
}

void ChartDataRef::AppendLiteral(const EngineString& s) {
  literalList = 1;
  auto* copy = static_cast<EngineString*>(MemAlloc(sizeof(EngineString)));
  if (!copy) return;
  // MemAlloc gives raw memory, so the string must be set up before StrAssign may write to it. When
  // the list cannot grow, the copy is freed and the entry is dropped.
  StrEmpty(copy);
  StrAssign(copy, &s);
  if (!literals.Append(copy)) {
    StrRelease(copy);
    MemFree(copy);
  }
}

int32_t ChartDataRef::Count() const {
  if (literalList) return literals.Count();
  switch (type) {
    case kCellNumber:
    case kCellString:
    case kRefSingleCell: return 1;
    case kRefArea: {
      if (!sheet) return 0;
      // An area counts along its longer side: A2:C10 has 9 rows and 3 columns and gives 9. The
      // 64-bit arithmetic keeps extreme bounds from overflowing before the result is capped.
      int64_t rows = int64_t(lastRow) - firstRow + 1, columns = int64_t(lastColumn) - firstColumn + 1;
      int64_t n = rows > columns ? rows : columns;
      return n > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(n);
    }
    case kRefArray: return arrayRows > arrayColumns ? arrayRows : arrayColumns;
    default: return 0;
  }
}

// The returned cell stays owned by the sheet or by this result, so callers must not delete it.
// Null means there is no cell at that place, which can also happen for an index below Count.
Cell* ChartDataRef::Item(int32_t i) {
  if (i < 0) return nullptr;
  if (literalList) {
    if (i >= literals.Count()) return nullptr;
    // One cell per entry, made on the first request and kept.
    if (madeCells.Count() <= i && !madeCells.Grow(i + 1)) return nullptr;
    Cell* cell = madeCells.At(i);
    if (!cell) {
      cell = new Cell;
      if (!cell) return nullptr;
      const EngineString* entry = literals.At(i);
      if (type == kCellString) {
        if (entry) cell->SetString(entry);
      } else {
        cell->type = kCellNumber;
        cell->value = entry ? TextToDouble(*entry) : 0;
      }
      madeCells.Set(i, cell);
    }
    return cell;
  }
  switch (type) {
    case kCellNumber:
    // A single value is its own cell, since this class is itself a Cell.
    case kCellString: return i == 0 ? this : nullptr;
    case kRefSingleCell: return i == 0 ? SheetCellAt(sheet, firstRow, firstColumn) : nullptr;
    case kRefArea: {
      int64_t rows = int64_t(lastRow) - firstRow + 1, columns = int64_t(lastColumn) - firstColumn + 1;
      // Only the first row or first column is walked. A1:E1 has 1 row and 5 columns, so item 3 is
      // row 0, column 3; a square area goes down its first column.
      if (rows < columns) {
        if (i >= columns) return nullptr;
        return SheetCellAt(sheet, firstRow, firstColumn + i);
      }
      if (i >= rows) return nullptr;
      return SheetCellAt(sheet, firstRow + i, firstColumn);
    }
    case kRefArray: {
      int32_t r = arrayRows >= arrayColumns ? i : 0, c = arrayRows >= arrayColumns ? 0 : i;
      if (r >= arrayRows || c >= arrayColumns) return nullptr;
      // Cells lie row by row: in an array of 3 rows and 2 columns, item 2 is row 2, column 0, at
      // index 4.
      return arrayCells.At(r * arrayColumns + c);
    }
    default: return nullptr;
  }
}

// "$A$1:$B$2" or "Sheet1!$A$1:$B$2": the bounds; the cells are not looked up.
void ChartDataRef::ParseRefText(const EngineString& s) {
  // Marks the result as a literal list, so Count and Item answer from the entries and not from the
  // bounds parsed here.
  literalList = 1;
  int32_t n = StrLength(&s);
  int32_t start = 0;
  for (int32_t i = 0; i < n; i++)
    if (StrCharAt(&s, uint32_t(i)) == '!') start = i + 1;
  int32_t values[4] = {0, 0, 0, 0};  // column, row, column, row
  int32_t count = 0;
  int32_t i = start;
  // Letters and digits are taken in the order they appear, each made zero-based: "$B$3:$D$7" fills
  // values with 1, 2, 3, 6. Other characters only separate them.
  while (i < n && count < 4) {
    uint16_t c = StrCharAt(&s, uint32_t(i));
    if (c == '$' || c == ':' || c == ',') {
      i++;
      continue;
    }
    int64_t v = 0;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      while (i < n) {
        c = StrCharAt(&s, uint32_t(i));
        if (c >= 'a' && c <= 'z') c = uint16_t(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        // Column letters count in base 26 with A as 1, so "AB" is 28 and is stored as 27. Past the
        // limit further letters are read but no longer added, which keeps the number small.
        if (v < kColumnFlagMask) v = v * 26 + (c - 'A' + 1);
        i++;
      }
      values[count++] = int32_t(v > 0 ? v - 1 : 0);
    } else if (c >= '0' && c <= '9') {
      while (i < n) {
        c = StrCharAt(&s, uint32_t(i));
        if (c < '0' || c > '9') break;
        if (v < kRowFlagMask) v = v * 10 + (c - '0');
        i++;
      }
      values[count++] = int32_t(v > 0 ? v - 1 : 0);
    } else {
      i++;
    }
  }
  firstColumn = values[0];
  firstRow = values[1];
  // A single cell such as "$C$5" gives two values, and its last column and row repeat the first.
  lastColumn = count > 2 ? values[2] : values[0];
  lastRow = count > 3 ? values[3] : values[1];
  Order(&firstColumn, &lastColumn);
  Order(&firstRow, &lastRow);
}

// Tokens

void ChartRef3d::Evaluate(XlsDocument*, ChartDataRef* result) const {
  // With the flag set, only the low bits hold the row or column, so the rest is masked off. The
  // document comes from the token itself; the one passed in is not used.
  int32_t r = rowFlag ? (row & kRowFlagMask) : row;
  int32_t c = columnFlag ? (column & kColumnFlagMask) : column;
  XlsDocument* doc = sheets.document;
  if (doc && sheets.firstSheet >= 0 && sheets.lastSheet >= 0) {
    if (sheets.firstSheet != sheets.lastSheet) {
      result->SetMultiSheet(sheets.firstSheet, sheets.lastSheet, r, c, r, c);
      return;
    }
    if (XlsSheet* target = LoadedSheet(doc, sheets.firstSheet)) {
      result->SetSingle(target, r, c);
      return;
    }
  }
  result->SetError();
}

void ChartArea3d::Evaluate(XlsDocument*, ChartDataRef* result) const {
  int32_t r1 = firstRowFlag ? (firstRow & kRowFlagMask) : firstRow;
  int32_t r2 = lastRowFlag ? (lastRow & kRowFlagMask) : lastRow;
  int32_t c1 = firstColumnFlag ? (firstColumn & kColumnFlagMask) : firstColumn;
  int32_t c2 = lastColumnFlag ? (lastColumn & kColumnFlagMask) : lastColumn;
  XlsDocument* doc = sheets.document;
  if (doc && sheets.firstSheet >= 0 && sheets.lastSheet >= 0) {
    if (sheets.firstSheet != sheets.lastSheet) {
      result->SetMultiSheet(sheets.firstSheet, sheets.lastSheet, r1, c1, r2, c2);
      return;
    }
    if (XlsSheet* target = LoadedSheet(doc, sheets.firstSheet)) {
      result->SetArea(target, r1, c1, r2, c2);
      return;
    }
  }
  result->SetError();
}

ChartRefToken* ChartRefFromFormula(FormulaRef3d* ref) {
  // Takes over ref and deletes it in every case; the caller owns the token returned. Without a
  // book the token's sheets keep their initial state.
  if (!ref) return nullptr;
  ChartRefToken* token = nullptr;
  if (ref->area) {
    auto* a = new ChartArea3d;
    if (a) {
      a->firstRowFlag = ref->firstRowRelative;
      a->lastRowFlag = ref->lastRowRelative;
      a->firstColumnFlag = ref->firstColumnRelative;
      a->lastColumnFlag = ref->lastColumnRelative;
      a->firstRow = ref->firstRow;
      a->lastRow = ref->lastRow;
      a->firstColumn = uint16_t(ref->firstColumn);
      a->lastColumn = uint16_t(ref->lastColumn);
    }
    token = a;
  } else {
    auto* c = new ChartRef3d;
    if (c) {
      c->rowFlag = ref->firstRowRelative;
      c->columnFlag = ref->firstColumnRelative;
      c->row = ref->firstRow;
      c->column = uint16_t(ref->firstColumn);
    }
    token = c;
  }
  if (token && ref->book) {
    // The formula counts sheets by their place in the workbook, hidden
    // ones included; the document keeps them in slots of its own.
    XlsDocument* doc = ref->book->document;
    token->sheets.document = doc;
    token->sheets.firstSheet = int16_t(SheetSlot(doc, ref->book->firstSheet));
    token->sheets.lastSheet = int16_t(SheetSlot(doc, ref->book->lastSheet));
  }
  delete ref;
  return token;
}

void ChartRefInvoke(const ChartRefToken* token, XlsDocument* document, ChartDataRef* result) {
  if (token && result) token->Evaluate(document, result);
}

// Series data

ChartSeriesData::ChartSeriesData(ChartShape* owner) : shape(owner) {
  for (auto& r : results) {
    r = new ChartDataRef;
    if (r && owner) r->sheet = owner->source;
  }
}

ChartSeriesData::~ChartSeriesData() {
  for (auto& r : results) delete r;
  for (auto& t : references) delete t;
}

void ChartSeriesData::SetReference(int32_t role, ChartRefToken* token) {
  // The token is owned from the call on, so one for an unknown role is deleted rather than leaked.
  // A null token removes the role's reference.
  if (role < 0 || role >= kRoleCount) {
    delete token;
    return;
  }
  delete references[role];
  references[role] = token;
}

void ChartSeriesData::Evaluate() {
  XlsDocument* doc = shape ? shape->Document() : nullptr;
  // The remembered answer about text categories is dropped because the cells may change below. A
  // reference always wins over what a result held; without one, literal lists stay, other results
  // are emptied, and a name is replaced only if it is empty.
  textCategories = -1;
  for (int32_t role = 0; role < kRoleCount; role++) {
    ChartDataRef* r = results[role];
    if (!r) continue;
    if (references[role]) {
      ChartRefInvoke(references[role], doc, r);
      continue;
    }
    if (r->literalList) continue;
    if (role != kRoleName) {
      r->Clear();
    } else if (r->type == kCellEmpty) {
      EngineString name;
      StrEmpty(&name);
      DefaultName(&name);
      r->SetString(&name);
      StrRelease(&name);
    }
  }
}

void ChartSeriesData::DefaultName(EngineString* out) const {
  // One-based, so the third series in the shape's list becomes "Series3"; without a shape the
  // number is 0. Digits are collected last first and written back reversed, and the longest name
  // takes 17 of the 24 bytes with its terminator.
  int32_t position = shape ? shape->seriesList.Find(this) + 1 : 0;
  char buffer[24];
  int32_t n = 0;
  const char* prefix = "Series";
  while (prefix[n]) {
    buffer[n] = prefix[n];
    n++;
  }
  char digits[12];
  int32_t d = 0;
  auto v = uint32_t(position < 0 ? 0 : position);
  do {
    digits[d++] = char('0' + v % 10);
    v /= 10;
  } while (v);
  while (d) buffer[n++] = digits[--d];
  buffer[n] = 0;
  StrAssignCString(out, buffer);
}

int32_t ChartSeriesData::CategoryKind(int32_t role) {
  ChartDataRef* r = Result(role);
  if (!r) return kCellEmpty;
  if (role == kRoleCategories) {
    // -1 means not looked at yet; the scan then runs once and its answer holds until the next
    // Evaluate. One string cell is enough to make the categories text, which is reported as
    // kCellBoolean in place of the result's own type.
    if (textCategories < 0) {
      textCategories = 0;
      int32_t n = r->Count();
      for (int32_t i = 0; i < n && !textCategories; i++)
        if (Cell* c = r->Item(i); c && c->type == kCellString) textCategories = 1;
    }
    if (textCategories) return kCellBoolean;
  }
  return r->type;
}
