/*
 * Sets up a sheet, makes its rows and cells on demand and frees what it owns. XlsSheetInit comes
 * first; Row and XlsRowCell then fill the tables, whose gaps stay null until asked for.
 */
#include "workbook/model/xls_sheet.h"

XlsSheet::~XlsSheet() {
  for (int32_t r = 0; r < rows.Count(); r++) {
    XlsRowList* row = rows.At(r);
    if (!row) continue;
    for (int32_t c = 0; c < row->Count(); c++) delete row->At(c);
    // Row lists come from MemAlloc and Init, so they go by Free and MemFree, not delete.
    row->Free();
    MemFree(row);
  }
  rows.Free();
  for (int32_t i = 0; i < drawings.Count(); i++) delete drawings.At(i);
  drawings.Free();
  for (int32_t i = 0; i < keptObjects.Count(); i++) delete keptObjects.At(i);
  keptObjects.Free();
  unused.Free();
  for (int32_t i = 0; i < merged.Count(); i++) delete merged.At(i);
  merged.Free();
  // Only the list goes; the groups themselves are deleted through keptObjects.
  if (groups) {
    groups->Free();
    MemFree(groups);
  }
  rowRuns.Clear();
  columnRuns.Clear();
  StrRelease(&name);
}

XlsRowList* XlsSheet::Row(int32_t n) {
  if (n < 0) return nullptr;
  // Row(5) on an empty sheet makes the table 6 long but creates one list.
  if (rows.Count() <= n && !rows.Grow(n + 1)) return nullptr;
  XlsRowList* row = rows.At(n);
  if (!row) {
    row = static_cast<XlsRowList*>(MemAlloc(sizeof(XlsRowList)));
    row->Init();
    rows.Set(n, row);
  }
  return row;
}

int32_t XlsSheet::CellCount() const {
  int32_t n = 0;
  for (int32_t r = 0; r < rows.Count(); r++) {
    XlsRowList* row = rows.At(r);
    if (!row) continue;
    for (int32_t c = 0; c < row->Count(); c++)
      if (row->At(c)) ++n;
  }
  return n;
}

void XlsSheetInit(XlsSheet* sheet, XlsDocument* document, uint8_t xlsxFlag) {
  sheet->xlsxFlag = xlsxFlag;
  sheet->rowHeightsFitted = 0;
  sheet->chartSheet = 0;
  StrEmpty(&sheet->name);
  sheet->rows.Init();
  sheet->drawings.Init();
  sheet->keptObjects.Init();
  sheet->unused.Init();
  sheet->merged.Init();
  sheet->gridLines = 1;
  sheet->topRow = sheet->leftColumn = 0;
  sheet->paneLeftColumn = sheet->paneTopRow = 0;
  sheet->frozenColumns = sheet->frozenRows = 0;
  sheet->rowRuns.Construct();
  sheet->columnRuns.Construct();
  sheet->zoom = 100;
  sheet->document = document;
  sheet->groups = nullptr;
  sheet->word = 0;
  // An .xlsx sheet leaves here without default runs, so they must be set later.
  if (!xlsxFlag) XlsSheetSetDefaultRuns(sheet);
}

namespace {

// Last indexes and second defaults of the run lists.
constexpr int32_t kRowRunLimit = 0x3FFFFFFF, kColumnRunLimit = 0x7FFF;
constexpr int16_t kRowSecondDefault = 255, kColumnSecondDefault = 533;

}  // namespace

// At 15 twips per pixel, rows are 22 pixels high for .xlsx and otherwise 18; columns are 72 and 80
// wide.
void XlsSheetSetDefaultRuns(XlsSheet* sheet) {
  bool xlsx = sheet->xlsxFlag != 0;
  sheet->rowRuns.Init(kRowRunLimit, int16_t(xlsx ? 330 : 270), kRowSecondDefault, 1);
  sheet->columnRuns.Init(kColumnRunLimit, int16_t(xlsx ? 1080 : 1200), kColumnSecondDefault, 0);
}

void XlsSheetSetUniformRuns(XlsSheet* sheet, int16_t rowTwips, int16_t columnTwips) {
  sheet->rowRuns.Init(kRowRunLimit, rowTwips, kRowSecondDefault, 0);
  sheet->columnRuns.Init(kColumnRunLimit, columnTwips, kColumnSecondDefault, 0);
}

// The sheet's destructor deletes the object, so it must not also be in keptObjects.
void XlsSheetAddDrawing(XlsSheet* sheet, xlsObj* object) { sheet->drawings.Append(object); }
void XlsSheetAddMerged(XlsSheet* sheet, CellRange* range) { sheet->merged.Append(range); }

// Asking for a cell creates it, and CellCount then includes it.
Cell* XlsRowCell(XlsRowList* row, int32_t column) {
  if (!row || column < 0) return nullptr;
  if (row->Count() <= column && !row->Grow(column + 1)) return nullptr;
  Cell* c = row->At(column);
  if (!c) {
    c = new Cell;
    row->Set(column, c);
  }
  return c;
}

void XlsSheetDelete(XlsSheet* sheet) { delete sheet; }
