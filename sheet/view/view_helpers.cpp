// Lookups the sheet view's painters share: sizes at the view's zoom, the
// formats and styles of cells, merged ranges and the search-hit cell.
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"
#include "sheet/view/sheet_view_cells.h"

// Serves the painters as a set of lookups that write nothing to the view state. Sizes go from
// twips to pixels through the zoom and resolution, and cells, formats, styles and merged ranges
// come from the page's grid and the document's tables. The grid is fetched again on each call, and
// a missing page, grid or document gives null, 0 or false, except in the two recorded-size
// functions, which take a grid that must not be null.
GridRecord* SheetViewGrid(SheetViewState* s) { return s && s->page ? PageGetGrid(s->page, s->document) : nullptr; }

int32_t SheetViewZoom(const SheetViewState* s) { return s->view && s->view->zoom > 0 ? s->view->zoom : 100; }

int32_t SheetViewDpi(const SheetViewState* s) { return s->view && s->view->dpiX > 0 ? s->view->dpiX : 96; }

// With no view attached the size is worked out at 96 dpi and zoom 100, so a caller still gets a
// usable figure.
int32_t SheetViewPx(const SheetViewState* s, int32_t twips) {
  return TwipsToScreen(twips, SheetViewDpi(s), SheetViewZoom(s));
}

int32_t SheetViewColumnTwips(SheetViewState* s, int32_t column) {
  GridRecord* g = SheetViewGrid(s);
  if (!g) return 0;
  RowColInfo* info = GridFindRowCol(g, uint32_t(column), kRowColColumn);
  // Hidden is tested before the uniform mode, so a hidden column measures 0 even where recorded
  // sizes are ignored.
  if (info && info->hidden) return 0;
  if (info && !(s->viewMode & kSheetUniformSizes)) return int32_t(info->size);
  return g->defaultColumnWidth;
}

int32_t SheetViewRowTwips(SheetViewState* s, int32_t row) {
  GridRecord* g = SheetViewGrid(s);
  if (!g) return 0;
  RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow);
  if (info && info->hidden) return 0;
  if (info && !(s->viewMode & kSheetUniformSizes)) return int32_t(info->size);
  return g->defaultRowHeight;
}

// Ignores both the hidden flag and the uniform mode: a hidden row recorded at 300 gives 300 here
// but 0 from SheetViewRowTwips.
int32_t SheetViewRecordedRowTwips(GridRecord* g, int32_t row) {
  RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow);
  return info ? int32_t(info->size) : g->defaultRowHeight;
}

int32_t SheetViewRecordedColumnTwips(GridRecord* g, int32_t column) {
  RowColInfo* info = GridFindRowCol(g, uint32_t(column), kRowColColumn);
  return info ? int32_t(info->size) : g->defaultColumnWidth;
}

bool SheetViewColumnHidden(SheetViewState* s, int32_t column) {
  GridRecord* g = SheetViewGrid(s);
  RowColInfo* info = g ? GridFindRowCol(g, uint32_t(column), kRowColColumn) : nullptr;
  return info && info->hidden;
}

const CellFormatRecord* SheetViewFormatAt(SheetViewState* s, int32_t row, int32_t column) {
  if (!s->document || row < 0 || column < 0) return nullptr;
  // Only the low twelve bits are the index, so 0x1005 looks up format 5.
  uint16_t index = PageCellFormatIndex(s->page, uint32_t(row), uint32_t(column), s->document) & 0x0FFF;
  return s->document->cellFormats.At(index);
}

const CellFormatRecord* SheetViewFormatOf(SheetViewState* s, const CellRecord* cell) {
  return s->document && cell ? s->document->cellFormats.At(cell->format & 0x0FFF) : nullptr;
}

const TextStyleRecord* SheetViewStyleAt(SheetViewState* s, int32_t index) {
  return s->document && index >= 0 ? s->document->textStyles.At(uint32_t(index)) : nullptr;
}

CellRecord* SheetViewCellAt(SheetViewState* s, int32_t row, int32_t column) {
  GridRecord* g = SheetViewGrid(s);
  if (!g || row < 0 || column < 0) return nullptr;
  return GridCellAt(g, uint32_t(row), uint32_t(column));
}

bool SheetViewIsHitCell(SheetViewState* s, int32_t row, int32_t column) {
  return s->document && s->document->search.row == row && s->document->search.col == column;
}

GridMergedRange* SheetViewMergedAt(SheetViewState* s, int32_t row, int32_t column) {
  GridRecord* g = SheetViewGrid(s);
  if (!g || row < 0 || column < 0) return nullptr;
  // The first range that holds the cell wins. CellRangeContains takes the column before the row,
  // the reverse of this function's own order.
  for (GridMergedRange* m : g->ranges)
    if (m && CellRangeContains(m, uint32_t(column), uint32_t(row))) return m;
  return nullptr;
}
