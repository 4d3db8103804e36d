// The sheet view's drawing pass: merged ranges placed at the scroll
// position, grid lines, every visible row of cells and the frame around the
// search hit, then the page's other records, which the page renderer
// draws over it at the same scroll position. The pass of flowing-text pages
// is sheet_view_uniform_pass.cpp.
#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pen_record.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page_view.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"
#include "sheet/view/sheet_axis_offsets.h"
#include "sheet/view/sheet_view.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet/view/sheet_view_pacer.h"

namespace {

constexpr int32_t kMinVisibleRows = 20;
// Bounds of the merged ranges' boxes: the last column of the wider format,
// the last first row counted, and the rows of one range counted past its
// first.
constexpr uint32_t kLastMergedColumn = 0x7FFF;
constexpr uint32_t kLastMergedRowStart = 0x3FFFFFFF;
constexpr uint64_t kMergedRowSpan = 0xFFFFF;

int32_t Px64(SheetViewState* s, int64_t twips) {
  if (twips > 0x7FFFFFF) twips = 0x7FFFFFF;
  if (twips < -0x7FFFFFF) twips = -0x7FFFFFF;
  return twips < 0 ? -SheetViewPx(s, int32_t(-twips)) : SheetViewPx(s, int32_t(twips));
}

}  // namespace

void SheetViewPlaceMergedRanges(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  if (!g || g->ranges.Empty()) return;
  // Rows in the window, at least twenty.
  int32_t v = 0, sum = 0;
  for (int32_t r = s->firstRow; r <= std::max(s->rowLimit, s->firstRow) + kMinVisibleRows && sum <= s->height; r++) {
    sum += SheetViewRowHeightPx(s, r);
    v++;
  }
  if (v < kMinVisibleRows) v = kMinVisibleRows;
  // Boxes are relative to the first visible row and column; the offsets of
  // every range come from one index of the row and column records.
  const SheetAxisOffsets rows(g, kRowColRow), columns(g, kRowColColumn);
  const uint64_t firstRow = uint64_t(std::max(s->firstRow, 0)), firstColumn = uint64_t(std::max(s->firstColumn, 0));
  SheetViewPacer pace;
  for (GridMergedRange* m : g->ranges) {
    if (!m) continue;
    bool wholeRows = m->lastColumn == 255 || m->lastColumn == 0x3FFF;
    bool wholeColumns = m->lastRow == 0xFFFF || m->lastRow == 0xFFFFF;
    if (wholeRows) {
      m->box[0] = Px64(s, columns.Between(firstColumn, 0));
    } else {
      const uint32_t lastColumn = std::min(m->lastColumn, kLastMergedColumn);
      int64_t left = columns.Between(firstColumn, std::min(m->firstColumn, kLastMergedColumn));
      int64_t right = left;
      if (m->firstColumn <= lastColumn) right += columns.Between(m->firstColumn, uint64_t(lastColumn) + 1);
      m->box[0] = Px64(s, left);
      m->box[2] = Px64(s, right);
    }
    bool reaches = int64_t(m->lastRow) >= s->firstRow && int64_t(s->firstRow) + v >= int64_t(m->firstRow);
    if (m->lastRow < g->rows.Count() || reaches) {
      if (wholeColumns) {
        m->box[1] = Px64(s, rows.Between(firstRow, 0));
      } else {
        // A range's own rows are counted up to a million of them.
        int64_t top = rows.Between(firstRow, std::min(m->firstRow, kLastMergedRowStart));
        int64_t bottom = top;
        if (m->firstRow <= m->lastRow)
          bottom += rows.Between(m->firstRow, std::min(uint64_t(m->lastRow), uint64_t(m->firstRow) + kMergedRowSpan) + 1);
        m->box[1] = Px64(s, top);
        m->box[3] = Px64(s, bottom);
      }
      pace.Step();
    }
  }
}

namespace {
constexpr int32_t kNoRow = 0x3FFFFFFF;

// The first row after `row` (a row of no height) that may have a height:
// past the row-record run holding it, or at the next row record when the
// default height is zero; kNoRow when none below has any.
int32_t NextRowWithHeight(SheetViewState* s, GridRecord* g, int32_t row) {
  if (RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow))
    return info->last >= uint32_t(kNoRow) ? kNoRow : std::max(row + 1, int32_t(info->last) + 1);
  if (SheetViewRowTwips(s, row + 1) > 0) return row + 1;
  for (const RowColInfo& info : g->rowCols)
    if (info.kind == kRowColRow && info.first > uint32_t(row)) return info.first >= uint32_t(kNoRow) ? kNoRow : int32_t(info.first);
  return kNoRow;
}
}  // namespace

void SheetViewDrawGridLines(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  Canvas* canvas = s->view ? s->view->canvas : nullptr;
  if (!g || !canvas) return;
  int32_t W = s->width, H = s->height;
  int32_t hitRow = s->document ? s->document->search.row : -1;
  int32_t hitColumn = s->document ? s->document->search.col : -1;
  PenRecord pen(kPenSolid, 1, 200, 200, 200);
  PenRecord* saved = canvas->SelectPen(&pen);
  for (int32_t& f : s->frame) f = -1;
  int64_t sum = 0;
  int32_t c = s->firstColumn, x = 0;
  do {
    if (c == hitColumn) s->frame[0] = Px64(s, sum);
    sum += SheetViewColumnTwips(s, c);
    x = Px64(s, sum) - s->offsetX;
    if (g->gridLines) canvas->Line(x, 0, x, H - 1);
    if (c == hitColumn) s->frame[2] = x;
    c++;
  } while (x < W && c <= 0x7FFF);
  s->endColumn = c;
  sum = 0;
  int32_t r = s->firstRow, y = 0;
  do {
    if (r == hitRow) s->frame[1] = Px64(s, sum);
    const int32_t twips = SheetViewRowTwips(s, r);
    sum += twips;
    y = Px64(s, sum) - s->offsetY;
    if (g->gridLines) canvas->Line(0, y, W - 1, y);
    if (r == hitRow) s->frame[3] = y;
    // Rows of no height (hidden, or a zero default; below zero only on a
    // damaged page) move no line down: pass a run of them at once, and stop
    // where every row below has none.
    const int32_t next = twips <= 0 ? NextRowWithHeight(s, g, r) : r + 1;
    if (hitRow > r && hitRow < next) s->frame[1] = s->frame[3] = y;
    r = next;
  } while (y < H && r < kNoRow);
  s->endRow = r;
  canvas->SelectPen(saved);
}

void SheetViewDrawCells(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  Canvas* canvas = s->view ? s->view->canvas : nullptr;
  if (!g || !canvas || g->rowCount == 0) return;
  int32_t W = s->width, H = s->height;
  int64_t sum = 0;
  int32_t end = s->firstColumn;
  do {
    sum += SheetViewColumnTwips(s, end);
    end++;
  } while (Px64(s, sum) - s->offsetX < W && end <= 0x7FFF);
  s->firstColumnWidth = SheetViewColumnWidthPx(s, s->firstColumn);
  SheetViewPacer pace;
  int64_t ySum = 0;
  // Rows run down to the view's bottom: past the rows of cells, a row's or
  // a column's fill and borders still show, at the row's record or the
  // default height.
  for (int32_t row = s->firstRow; Px64(s, ySum) < H + s->offsetY && row < kNoRow;) {
    RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow);
    if (row == s->firstRow) s->firstRowHeight = SheetViewRowHeightPx(s, row);
    SheetViewDrawRow(s, row, int32_t(ySum), info, end);
    int32_t height = info && !(s->viewMode & kSheetUniformSizes) ? int32_t(info->size) : g->defaultRowHeight;
    ySum += height;
    // Past the cells a run of rows of no height draws nothing: it is passed
    // at once.
    row = uint32_t(row) < g->rows.Count() || height > 0 ? row + 1 : NextRowWithHeight(s, g, row);
    pace.Step();
  }
  SchedulerYield(&g_Scheduler);
  if (s->frame[0] != -1 && s->frame[1] != -1 && s->frame[2] != -1 && s->frame[3] != -1) {
    PenRecord framePen(kPenSolid, 2, 0, 150, 150);
    PenRecord* before = canvas->SelectPen(&framePen);
    canvas->FrameRect(s->frame[0], s->frame[1], s->frame[2], s->frame[3]);
    canvas->SelectPen(before);
  }
  // The page is drawn: the progress shown catches up with the steps taken.
  if (g_LoadProgress.shown != g_LoadProgress.done) g_LoadProgress.shown = g_LoadProgress.done;
}

void SheetViewDrawPageObjects(SheetViewState* s) {
  // The page renderer's own record loop draws them, at the pixel scroll the
  // engine keeps at the sheet's offset.
  if (s->drawPageObjects) s->drawPageObjects(s);
}

int32_t SheetViewLayout(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  if (!g || !s->view || !s->view->canvas) return 0;
  SheetViewPlaceMergedRanges(s);
  SheetViewSkipHiddenFirst(s);
  SheetViewDrawGridLines(s);
  if (g->rowCount == 0)
    for (int32_t& f : s->frame) f = -1;  // no cells: no hit to frame
  else
    SheetViewDrawCells(s);
  if (!(s->viewMode & kSheetGridOnly)) SheetViewDrawPageObjects(s);
  return 1;
}
