// The sheet view: a page holding a grid record shown as a window of rows
// and columns from a first visible row and column. There is no frozen-pane
// split: the pane words travel in the grid record and are not read here.
#include "sheet/sheet_view.h"

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pen_record.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"

namespace {

// Null when the state or its page is missing. The public functions below ask this first and then
// return zero or null, or leave the state as it was, so they can be called before a page is
// attached.
GridRecord* GridOf(SheetViewState* s) { return s && s->page ? PageGetGrid(s->page, s->document) : nullptr; }

// Falls back to 96 dpi and 100 percent zoom when there is no view or its values are not positive,
// so sizes can be computed before a view exists.
int32_t Px(SheetViewState* s, int32_t twips) {
  int32_t dpi = s->view && s->view->dpiX > 0 ? s->view->dpiX : 96;
  int32_t zoom = s->view && s->view->zoom > 0 ? s->view->zoom : 100;
  return TwipsToScreen(twips, dpi, zoom);
}

// A hidden row counts as 0 twips, which is how the scrolling code passes over it. Under
// kSheetUniformSizes the row records are ignored, the hidden flag included, so a hidden row gets
// the default height as well.
int32_t RowTwips(SheetViewState* s, GridRecord* g, int32_t row) {
  if (!(s->viewMode & kSheetUniformSizes))
    if (RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow)) return info->hidden ? 0 : int32_t(info->size);
  return g->defaultRowHeight;
}

int32_t ColumnTwips(SheetViewState* s, GridRecord* g, int32_t column) {
  if (!(s->viewMode & kSheetUniformSizes))
    if (RowColInfo* info = GridFindRowCol(g, uint32_t(column), kRowColColumn))
      return info->hidden ? 0 : int32_t(info->size);
  return g->defaultColumnWidth;
}

// The last row that may come first stops two short of rowCount, while the last column stops one
// short of columnCount: counts of 10 give row 8 and column 9. Both stay at 0 for an empty sheet.
int32_t LastRow(SheetViewState* s) { return s->rowCount - 2 > 0 ? s->rowCount - 2 : 0; }
int32_t LastColumn(SheetViewState* s) { return s->columnCount - 1 > 0 ? s->columnCount - 1 : 0; }

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// Runs last in each function that moves the window, because the steps before it set firstColumn
// freely; a pinned first column overrides them all.
void Pin(SheetViewState* s) {
  if (s->firstColumnPinned) s->firstColumn = 0;
}

}  // namespace

RowColInfo* SheetViewGetRowInfo(SheetViewState* s, uint32_t index) {
  GridRecord* g = GridOf(s);
  return g ? GridFindRowCol(g, index, kRowColRow) : nullptr;
}

RowColInfo* SheetViewGetColumnInfo(SheetViewState* s, uint32_t index) {
  GridRecord* g = GridOf(s);
  return g ? GridFindRowCol(g, index, kRowColColumn) : nullptr;
}

// A result of 0 can mean a missing grid as well as a hidden row. Each row is rounded to pixels on
// its own, so sums of this value can differ slightly from a twips sum converted once.
int32_t SheetViewRowHeightPx(SheetViewState* s, int32_t row) {
  GridRecord* g = GridOf(s);
  return g ? Px(s, RowTwips(s, g, row)) : 0;
}

int32_t SheetViewColumnWidthPx(SheetViewState* s, int32_t column) {
  GridRecord* g = GridOf(s);
  return g ? Px(s, ColumnTwips(s, g, column)) : 0;
}

// Adds sizes backwards from the last row until the view is full. With 20-pixel rows, a height of
// 100 and last row 50, the sum reaches 100 at row 46, which becomes rowLimit. A sheet shorter than
// the view runs down to 0.
void SheetViewComputeScrollLimits(SheetViewState* s) {
  GridRecord* g = GridOf(s);
  if (!g) return;
  // The largest first row (column) from which the rest still fills the view.
  int32_t sum = 0, r = LastRow(s);
  for (; r > 0; r--) {
    sum += SheetViewRowHeightPx(s, r);
    if (sum >= s->height) break;
  }
  s->rowLimit = r > 0 ? r : 0;
  sum = 0;
  int32_t c = LastColumn(s);
  for (; c > 0; c--) {
    sum += SheetViewColumnWidthPx(s, c);
    if (sum >= s->width) break;
  }
  s->columnLimit = c > 0 ? c : 0;
}

// The extent is in twips, so zoom and dpi do not affect it. A fixed page has a constant size;
// otherwise all counted rows and columns are added up, with half that fixed page as the minimum
// (5953 is 11906 / 2, 8419 is 16838 / 2).
void SheetViewComputePageSize(SheetViewState* s) {
  GridRecord* g = GridOf(s);
  if (!g) return;
  if (g->fixedPage) {
    s->extentWidth = 11906;
    s->extentHeight = 16838;
    return;
  }
  int64_t w = 0, h = 0;
  for (int32_t c = 0; c < s->columnCount; c++) w += ColumnTwips(s, g, c);
  for (int32_t r = 0; r < s->rowCount; r++) h += RowTwips(s, g, r);
  if (w < 5953) w = 5953;
  if (h < 8419) h = 8419;
  // The sums are 64-bit so that a very large sheet ends at the largest int32_t instead of wrapping
  // to a negative extent.
  s->extentWidth = int32_t(w > 0x7FFFFFFF ? 0x7FFFFFFF : w);
  s->extentHeight = int32_t(h > 0x7FFFFFFF ? 0x7FFFFFFF : h);
}

// Adds the rounded pixel size of each row and column before the first visible one, the same
// measure SheetViewScrollToOffset subtracts, so an offset from here leads back to the same visible
// row. The output order is y then x, while SheetViewScrollToOffset takes x then y. Either pointer
// may be null.
void SheetViewGetScrollOffset(SheetViewState* s, int32_t* y, int32_t* x) {
  int32_t sy = 0, sx = 0;
  if (GridOf(s)) {
    for (int32_t r = 0; r < s->firstRow; r++) sy += SheetViewRowHeightPx(s, r);
    for (int32_t c = 0; c < s->firstColumn; c++) sx += SheetViewColumnWidthPx(s, c);
  }
  if (y) *y = sy;
  if (x) *x = sx;
}

// Picks the row and column that contain the pixel offset: with 20-pixel rows, y = 50 passes rows 0
// and 1 (sum 40) and stops at row 2, because 60 > 50. A negative offset gives 0 and one past the
// end gives the last row or column. The last two parameters are ignored.
void SheetViewScrollToOffset(SheetViewState* s, int32_t x, int32_t y, int32_t, int32_t) {
  if (!GridOf(s)) return;
  int32_t sum = 0, r = 0, last = LastRow(s);
  while (r < last) {
    int32_t h = SheetViewRowHeightPx(s, r);
    // With a strict comparison, an offset exactly on a row's top edge selects that row, and hidden
    // rows of height 0 at that edge are stepped over.
    if (sum + h > y) break;
    sum += h;
    r++;
  }
  sum = 0;
  int32_t c = 0, lastC = LastColumn(s);
  while (c < lastC) {
    int32_t w = SheetViewColumnWidthPx(s, c);
    if (sum + w > x) break;
    sum += w;
    c++;
  }
  // The old position is kept so that SheetViewSkipHiddenFirst can tell which way the window moved.
  s->previousRow = s->firstRow;
  s->previousColumn = s->firstColumn;
  s->firstRow = Clamp(r, 0, last);
  s->firstColumn = Clamp(c, 0, lastC);
  Pin(s);
}

// Relies on previousRow and previousColumn holding the position before the move. With rows 3 to 5
// hidden, arriving at 3 from above moves on to 6, while arriving at 5 from below goes back to 2.
// SheetViewLayout calls it before measuring anything.
void SheetViewSkipHiddenFirst(SheetViewState* s) {
  GridRecord* g = GridOf(s);
  if (!g) return;
  // Moving up skips hidden rows upwards, otherwise downwards; a hidden row
  // is never left as the first one while a visible row remains.
  int32_t last = LastRow(s);
  auto hiddenRow = [&](int32_t r) { return RowTwips(s, g, r) == 0; };
  auto hiddenColumn = [&](int32_t c) { return ColumnTwips(s, g, c) == 0; };
  if (s->firstRow > last) s->firstRow = last;
  int32_t r = s->firstRow;
  if (s->firstRow < s->previousRow) {
    while (r > 0 && hiddenRow(r)) r--;
  }
  while (r < last && hiddenRow(r)) r++;
  // Still hidden here means that everything from the starting row to the last is hidden, so the
  // search turns back towards row 0.
  if (hiddenRow(r))
    while (r > 0 && hiddenRow(r)) r--;
  s->firstRow = r;
  int32_t lastC = LastColumn(s);
  int32_t c = s->firstColumn > lastC ? lastC : s->firstColumn;
  if (c < s->previousColumn)
    while (c > 0 && hiddenColumn(c)) c--;
  while (c < lastC && hiddenColumn(c)) c++;
  if (hiddenColumn(c))
    while (c > 0 && hiddenColumn(c)) c--;
  s->firstColumn = c;
  Pin(s);
}

// Moves by whole rows and columns until the pixel distance is covered. With 20-pixel rows, dy =
// -50 goes back three rows (20, 40, 60). The values 0x7FFF and -0x7FFF are not distances but jumps
// to the last or first position.
void SheetViewPan(SheetViewState* s, int32_t dx, int32_t dy) {
  if (!GridOf(s)) return;
  // A mostly vertical drag does not move sideways.
  if (dx > -12 && dx < 12 && (dy >= 48 || dy <= -48)) dx = 0;
  s->previousRow = s->firstRow;
  s->previousColumn = s->firstColumn;
  if (dx == 0x7FFF)
    s->firstColumn = LastColumn(s);
  else if (dx == -0x7FFF)
    s->firstColumn = 0;
  else if (dx > 0) {
    int32_t sum = 0, c = s->firstColumn;
    // The body runs before the test, so even a one-pixel drag moves on by one column.
    do {
      sum += SheetViewColumnWidthPx(s, c);
      c++;
    } while (sum < dx && c < LastColumn(s));
    // Starting at the last column, the loop leaves c one past it; the clamp brings it back.
    s->firstColumn = Clamp(c, 0, LastColumn(s));
  } else if (dx < 0) {
    int32_t sum = 0, c = s->firstColumn;
    while (c > 0 && sum < -dx) {
      c--;
      sum += SheetViewColumnWidthPx(s, c);
    }
    s->firstColumn = c;
  }
  if (dy == 0x7FFF)
    s->firstRow = LastRow(s);
  else if (dy == -0x7FFF)
    s->firstRow = 0;
  else if (dy > 0) {
    int32_t sum = 0, r = s->firstRow;
    do {
      sum += SheetViewRowHeightPx(s, r);
      r++;
    } while (sum < dy && r < LastRow(s));
    s->firstRow = Clamp(r, 0, LastRow(s));
  } else if (dy < 0) {
    int32_t sum = 0, r = s->firstRow;
    while (r > 0 && sum < -dy) {
      r--;
      sum += SheetViewRowHeightPx(s, r);
    }
    s->firstRow = r;
  }
  // The window now starts exactly on a cell edge, so a leftover offset within the cell would shift
  // the drawing.
  s->offsetX = s->offsetY = 0;
  Pin(s);
}

// Commands 11 and 12 move up and down, 308 and 309 left and right; others return 0. scrollMode 2
// jumps to the end of the sheet, 1 moves by one view height or width, and other modes go by single
// rows or columns. The result is 1 only if the first row or column really changed.
int32_t SheetViewScrollStep(SheetViewState* s, int32_t command) {
  if (!GridOf(s)) return 0;
  int32_t row = s->firstRow, column = s->firstColumn;
  s->previousRow = row;
  s->previousColumn = column;
  bool vertical = command == 11 || command == 12;
  if (!vertical && command != 308 && command != 309) return 0;
  if (!vertical && (s->viewMode & kSheetUniformSizes) && s->scrollMode == 0) return 0;
  if (s->scrollMode == 2) {
    if (command == 11) s->firstRow = 0;
    if (command == 12) s->firstRow = LastRow(s);
    if (command == 308) s->firstColumn = 0;
    if (command == 309) s->firstColumn = LastColumn(s);
  } else {
    int32_t x0 = 0, y0 = 0;
    SheetViewGetScrollOffset(s, &y0, &x0);
    int32_t step = s->scrollStep > 0 ? s->scrollStep : 40;
    if (s->scrollMode == 1) {
      if (command == 11) SheetViewScrollToOffset(s, x0, y0 - s->height, 0, 0);
      if (command == 12) SheetViewScrollToOffset(s, x0, y0 + s->height, 0, 0);
      if (command == 308) SheetViewScrollToOffset(s, x0 - s->width, y0, 0, 0);
      if (command == 309) SheetViewScrollToOffset(s, x0 + s->width, y0, 0, 0);
    } else {
      auto atLeast = [](int32_t v, int32_t m) { return v < m ? m : v; };
      // The new first row may be hidden; since it is below previousRow, the next layout goes on
      // upwards to a visible one.
      if (command == 11 && row > 0) s->firstRow = row - 1;
      if (command == 12) {
        int32_t h = atLeast(SheetViewRowHeightPx(s, row), 1);
        SheetViewScrollToOffset(s, x0, y0 + atLeast(h, step > h ? h : h), 0, 0);
      }
      if (command == 308 && column > 0) s->firstColumn = column - 1;
      if (command == 309) {
        // Adding the column's own width lands exactly on the next column's left edge. A hidden
        // column counts as 1 pixel, so the target lies inside the next visible column.
        int32_t w = atLeast(SheetViewColumnWidthPx(s, column), 1);
        SheetViewScrollToOffset(s, x0 + w, y0, 0, 0);
      }
    }
    s->previousRow = row;
    s->previousColumn = column;
  }
  // SheetViewScrollToOffset recomputes both axes and can step over zero-size cells at the current
  // edge, so the axis that was not asked to move is put back.
  if (vertical)
    s->firstColumn = column;
  else
    s->firstRow = row;
  s->offsetX = s->offsetY = 0;
  Pin(s);
  return s->firstRow != row || s->firstColumn != column ? 1 : 0;
}

// Walks up from the target until the rows passed fill more than half the view: with a height of
// 200 and 20-pixel rows, row 50 gives first row 45 (sum 120 > 100). The column is not centred but
// becomes the first one. Nothing is clamped to the sheet here; SheetViewSkipHiddenFirst does that
// at the next layout.
void SheetViewCenterOnCell(SheetViewState* s, uint32_t row, uint32_t column) {
  if (!GridOf(s)) return;
  int32_t r = int32_t(row);
  s->firstRow = r;
  int32_t sum = 0;
  while (r != 0) {
    s->firstRow = r;
    sum += SheetViewRowHeightPx(s, r);
    if (sum > s->height / 2 || r - 1 == 0) break;
    r--;
  }
  s->offsetX = s->offsetY = 0;
  s->firstColumn = int32_t(column);
  Pin(s);
}

// ---- cell text ----------------------------------------------------------------

namespace {

// The low 12 bits of the cell's format are the index into the cell formats, so 0x3005 selects
// entry 5. The text style index is then read from that entry's numberFormat field; without an
// entry, style 0 is used.
const TextStyleRecord* StyleOfCell(PageModelDocument* doc, const CellRecord* cell) {
  if (!doc) return nullptr;
  const CellFormatRecord* f = doc->cellFormats.At(cell->format & 0x0FFF);
  uint32_t style = f ? f->numberFormat : 0;
  return doc->textStyles.At(style);
}

// A missing style is drawn as plain text of 200 twips, which is 10 points.
void SelectStyle(Canvas* canvas, const TextStyleRecord* style, int32_t zoom, int32_t dpi) {
  int32_t size = style ? style->size : 200;
  canvas->SelectFont(TwipsToScreen(size, dpi, zoom), style ? style->bold : 0, style ? style->underline : 0,
                     style ? style->strike : 0, style ? style->italic : 0, 0);
}

}  // namespace

// Returns the width of the widest line in pixels. The canvas is left with the last font selected
// here, so a caller that draws afterwards has to select its own.
int32_t SheetViewMeasureCellText(PageModelDocument* doc, const CellRecord* cell, int32_t zoom, int32_t dpi,
                                 Canvas* canvas) {
  if (!cell) return 0;
  if (!canvas || !g_FontEngineHolder) {
    // Without fonts: half the font size per character.
    const TextStyleRecord* style = StyleOfCell(doc, cell);
    int32_t px = TwipsToScreen(style ? style->size : 200, dpi, zoom);
    // A 13-pixel font counts as 6 pixels per character; the minimum of 1 keeps text from measuring
    // 0 at very small zooms.
    return StrLength(&cell->text) * (px / 2 > 0 ? px / 2 : 1);
  }
  SelectStyle(canvas, StyleOfCell(doc, cell), zoom, dpi);
  const CellFormatRecord* f = doc ? doc->cellFormats.At(cell->format & 0x0FFF) : nullptr;
  // Text with a single style is measured in one call. Style runs or a non-zero formatByte2 need
  // the character loop, which can change fonts and break lines.
  if (!cell->runPairs && !(f && f->formatByte2)) return canvas->GetTextWidth(&cell->text);
  int32_t n = StrLength(&cell->text);
  const uint16_t* u = StrData(&cell->text);
  int32_t widest = 0, running = 0;
  uint32_t nextRun = 0;
  for (int32_t i = 0; i < n; i++) {
    // Each pair holds a style index and the character position where it starts. The pairs must be
    // in rising order of position, since nextRun never goes back; of several starting at or before
    // i, the last known style wins.
    while (cell->runPairs && nextRun < cell->runPairs->Count() && (*cell->runPairs)[nextRun].second <= i) {
      const TextStyleRecord* st = doc ? doc->textStyles.At((*cell->runPairs)[nextRun].first) : nullptr;
      if (st) SelectStyle(canvas, st, zoom, dpi);
      nextRun++;
    }
    // A line feed has no width and starts a new line, so \"ab\", a line feed and \"cde\" at 7
    // pixels each measure 21, not 35.
    if (u[i] == '\n') {
      running = 0;
      continue;
    }
    running += canvas->GetCharWidth(&u[i]);
    if (running > widest) widest = running;
  }
  return widest;
}

void SheetViewDrawRow(SheetViewState* s, int32_t row, int32_t top, RowColInfo* info, int32_t endColumn) {
  // Stand-in: fills, borders and text overflow come with the row drawing of
  // the cell renderer; meanwhile each cell's text is drawn left-aligned and
  // clipped to its own box.
  GridRecord* g = GridOf(s);
  if (!g || (info && info->hidden) || row < 0 || uint32_t(row) >= g->rows.Count()) return;
  GridRow* cells = g->rows[uint32_t(row)];
  Canvas* canvas = s->view ? s->view->canvas : nullptr;
  if (!cells || !canvas) return;
  // top is in twips from the first visible row, not from the top of the sheet; offsetY then shifts
  // the row by the part scrolled out of view.
  int32_t y = Px(s, top) - s->offsetY;
  int32_t h = SheetViewRowHeightPx(s, row);
  if (h <= 0) return;
  int32_t x = -s->offsetX;
  int32_t dpi = s->view->dpiX > 0 ? s->view->dpiX : 96;
  int32_t zoom = s->view->zoom > 0 ? s->view->zoom : 100;
  for (int32_t c = s->firstColumn; c < endColumn && x < s->width; c++) {
    int32_t w = SheetViewColumnWidthPx(s, c);
    CellRecord* cell = uint32_t(c) < cells->cells.Count() ? cells->cells[uint32_t(c)] : nullptr;
    // Text starts 2 pixels inside the cell, so a column of 2 pixels or less has no room for it.
    if (cell && w > 2 && StrLength(&cell->text) > 0) {
      const TextStyleRecord* style = StyleOfCell(s->document, cell);
      SelectStyle(canvas, style, zoom, dpi);
      uint32_t previous = canvas->SetTextColor(style ? style->colour : 0);
      // The clip box is the cell's inside cut to the view: a 64-pixel column at x = 0 gives 2 to
      // 63, which keeps text off the neighbouring cells and the grid line.
      int32_t left = x + 2 > 0 ? x + 2 : 0, right = x + w - 1 < s->width ? x + w - 1 : s->width;
      int32_t clipTop = y + 1 > 0 ? y + 1 : 0, clipBottom = y + h < s->height ? y + h : s->height;
      if (right > left && clipBottom > clipTop) {
        int32_t textHeight = canvas->GetTextAscent() + canvas->GetTextDescent();
        int32_t ty = y + h - textHeight - 1;
        // Text normally sits 1 pixel above the row's bottom edge. If it is taller than the row it
        // starts at the top instead, so its lower part is what gets cut.
        if (ty < y + 1) ty = y + 1;
        TextClipBox clip{left, clipTop, right - left, clipBottom - clipTop};
        if (canvas->target)
          FontEngineDrawText(g_FontEngineHolder, canvas->target, x + 2, ty, StrData(&cell->text),
                             StrLength(&cell->text), &clip);
      }
      canvas->SetTextColor(previous);
    }
    x += w;
  }
}

// ---- the drawing pass -------------------------------------------------------------

int32_t SheetViewLayout(SheetViewState* s) {
  GridRecord* g = GridOf(s);
  if (!g) return 0;
  Canvas* canvas = s->view ? s->view->canvas : nullptr;
  if (!canvas) return 0;
  SheetViewSkipHiddenFirst(s);
  int32_t W = s->width, H = s->height;
  int32_t hitRow = s->document ? s->document->search.row : -1;
  int32_t hitColumn = s->document ? s->document->search.col : -1;
  // -1 marks an edge of the search hit that has not been met; edges are filled in only as the grid
  // line loops pass the hit's row and column.
  for (int32_t& f : s->frame) f = -1;
  // Merged ranges: boxes relative to the first visible row and column.
  int64_t cx = 0, cy = 0;
  // Positions are added up in twips and converted once per edge, so rounding errors do not build
  // up across many columns.
  for (int32_t c = 0; c < s->firstColumn; c++) cx += ColumnTwips(s, g, c);
  for (int32_t r = 0; r < s->firstRow; r++) cy += RowTwips(s, g, r);
  for (GridMergedRange* m : g->ranges) {
    if (!m) continue;
    int64_t sum = 0;
    for (uint32_t c = 0; c <= m->lastColumn && c < 0x8000; c++) {
      // Boxes hold left, top, right and bottom, and are negative for parts before the window. With
      // 960-twip columns and first column 2, a range over columns 1 to 3 runs from -960 to 1920
      // twips before conversion.
      if (c == m->firstColumn) m->box[0] = Px(s, int32_t(sum - cx));
      sum += ColumnTwips(s, g, int32_t(c));
    }
    m->box[2] = Px(s, int32_t(sum - cx));
    sum = 0;
    // Counting stops one row after the stored rows, so a range reaching far down the sheet does
    // not make this loop run to its end.
    for (uint32_t r = 0; r <= m->lastRow && r < g->rows.Count() + 1; r++) {
      if (r == m->firstRow) m->box[1] = Px(s, int32_t(sum - cy));
      sum += RowTwips(s, g, int32_t(r));
    }
    m->box[3] = Px(s, int32_t(sum - cy));
  }
  // Grid lines at the column and row edges.
  PenRecord pen(kPenSolid, 1, 200, 200, 200);
  PenRecord* saved = canvas->SelectPen(&pen);
  int64_t sum = 0;
  int32_t c = s->firstColumn, x = 0;
  // Runs at least once and stops at the first right edge at or beyond the view, so endColumn is
  // one past the last column that shows. The 0x8000 limit ends the loop when columns have no
  // width.
  do {
    if (c == hitColumn) s->frame[0] = Px(s, int32_t(sum));
    sum += ColumnTwips(s, g, c);
    x = Px(s, int32_t(sum)) - s->offsetX;
    if (g->gridLines) canvas->Line(x, 0, x, H - 1);
    if (c == hitColumn) s->frame[2] = x;
    c++;
  } while (x < W && c < 0x8000);
  s->endColumn = c;
  sum = 0;
  int32_t r = s->firstRow, y = 0;
  do {
    if (r == hitRow) s->frame[1] = Px(s, int32_t(sum));
    sum += RowTwips(s, g, r);
    y = Px(s, int32_t(sum)) - s->offsetY;
    if (g->gridLines) canvas->Line(0, y, W - 1, y);
    if (r == hitRow) s->frame[3] = y;
    r++;
  } while (y < H && r < 0x3FFFFFFF);
  s->endRow = r;
  // The pen is a local variable, so the earlier one is selected back before it goes out of scope.
  canvas->SelectPen(saved);
  // Cells.
  if (g->rowCount != 0) {
    s->firstColumnWidth = SheetViewColumnWidthPx(s, s->firstColumn);
    int64_t ySum = 0;
    for (int32_t row = s->firstRow; Px(s, int32_t(ySum)) < H + s->offsetY && row < 0x3FFFFFFF; row++) {
      RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow);
      if (row == s->firstRow) s->firstRowHeight = SheetViewRowHeightPx(s, row);
      if (uint32_t(row) < g->rows.Count()) SheetViewDrawRow(s, row, int32_t(ySum), info, s->endColumn);
      int32_t height = info && !(s->viewMode & kSheetUniformSizes) ? int32_t(info->size) : g->defaultRowHeight;
      // Rows past the stored ones take the default height when their own is 0, so that the sum
      // keeps growing towards the bottom of the view.
      if (height <= 0 && uint32_t(row) >= g->rows.Count()) height = g->defaultRowHeight;
      ySum += height;
      // If the default height is 0 too and nothing has been added yet, the sum would stay at 0 and
      // the loop would run on to its huge row limit.
      if (uint32_t(row) >= g->rows.Count() && ySum == 0) break;
    }
    // All four edges are set only when both the hit's row and its column were passed above. The
    // frame is drawn after the cells so that it stays on top of them.
    if (s->frame[0] != -1 && s->frame[1] != -1 && s->frame[2] != -1 && s->frame[3] != -1) {
      PenRecord framePen(kPenSolid, 2, 0, 150, 150);
      PenRecord* before = canvas->SelectPen(&framePen);
      canvas->FrameRect(s->frame[0], s->frame[1], s->frame[2], s->frame[3]);
      canvas->SelectPen(before);
    }
  } else {
    for (int32_t& f : s->frame) f = -1;
  }
  return 1;
}

// Sets the flag for one layout pass, during which RowTwips and ColumnTwips return the defaults.
// The flag is off afterwards even if it was set before the call.
int32_t SheetViewLayoutUniform(SheetViewState* s) {
  s->viewMode |= kSheetUniformSizes;
  int32_t r = SheetViewLayout(s);
  s->viewMode &= uint16_t(~kSheetUniformSizes);
  return r;
}
