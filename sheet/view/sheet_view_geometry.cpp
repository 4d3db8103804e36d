// The sheet view's geometry and scrolling: a page holding a grid record
// shown as a window of rows and columns from a first visible row and
// column, with sub-cell offsets inside a first row or column larger than the
// view. There is no frozen-pane split: the pane words travel in the grid
// record and are not read here. The drawing pass is sheet_view_draw.cpp.
#include "sheet/view/sheet_view.h"

#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pen_record.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"
#include "sheet/view/sheet_axis_offsets.h"
#include "sheet/view/sheet_view_cells.h"

namespace {

constexpr int32_t kFar = 0x7FFF;
constexpr int32_t kCommandUp = 11, kCommandDown = 12, kCommandLeft = 308, kCommandRight = 309;
constexpr int32_t kEmptyExtentWidth = 11906, kEmptyExtentHeight = 16838;
constexpr int32_t kMinExtentWidth = 5953, kMinExtentHeight = 8419;
constexpr int16_t kTextOnlyOpen = 2;
// Sums of twips are held below what the pixel conversion takes.
constexpr int64_t kLongestTwips = 0x7FFFFFF;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

bool RowHidden(GridRecord* g, int32_t row) {
  RowColInfo* info = GridFindRowCol(g, uint32_t(row), kRowColRow);
  return info && info->hidden;
}

bool ColumnHidden(GridRecord* g, int32_t column) {
  RowColInfo* info = GridFindRowCol(g, uint32_t(column), kRowColColumn);
  return info && info->hidden;
}

int32_t LastRow(SheetViewState* s) { return Max(s->rowCount - 2, 0); }
int32_t LastColumn(SheetViewState* s) { return Max(s->columnCount - 1, 0); }

void Pin(SheetViewState* s) {
  if (s->firstColumnPinned) s->firstColumn = 0;
}

}  // namespace

RowColInfo* SheetViewGetRowInfo(SheetViewState* s, uint32_t index) {
  GridRecord* g = SheetViewGrid(s);
  return g ? GridFindRowCol(g, index, kRowColRow) : nullptr;
}

RowColInfo* SheetViewGetColumnInfo(SheetViewState* s, uint32_t index) {
  GridRecord* g = SheetViewGrid(s);
  return g ? GridFindRowCol(g, index, kRowColColumn) : nullptr;
}

int32_t SheetViewRowHeightPx(SheetViewState* s, int32_t row) { return SheetViewPx(s, SheetViewRowTwips(s, row)); }

int32_t SheetViewColumnWidthPx(SheetViewState* s, int32_t column) {
  return SheetViewPx(s, SheetViewColumnTwips(s, column));
}

void SheetViewComputeScrollLimits(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  if (!g) return;
  // From the last row up until the rows below reach the view's height.
  int64_t sum = 0;
  int32_t n = s->rowCount - 1;
  for (; n >= 0; n--) {
    sum += SheetViewRecordedRowTwips(g, n);
    if (SheetViewPx(s, int32_t(sum > 0x7FFFFFFF ? 0x7FFFFFFF : sum)) >= s->height) break;
  }
  s->rowLimit = n >= 0 ? n + 1 : 0;
  sum = 0;
  n = s->columnCount - 1;
  for (; n >= 0; n--) {
    sum += SheetViewRecordedColumnTwips(g, n);
    if (SheetViewPx(s, int32_t(sum > 0x7FFFFFFF ? 0x7FFFFFFF : sum)) >= s->width) break;
  }
  s->columnLimit = n >= 0 ? n + 1 : 0;
}

void SheetViewComputePageSize(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  if (!g) return;
  int64_t w = 0, h = 0;
  uint8_t kind = s->document ? s->document->info.sourceKind : uint8_t(kSourceSheet);
  if (kind == 1 || kind == 14) {
    w = int64_t(g->defaultColumnWidth) * Max(s->columnCount - 1, 0);
    h = int64_t(g->defaultRowHeight) * Max(s->rowCount - 1, 0);
  } else {
    // Summed from the row and column records, not index by index: a page
    // file may say it holds two billion rows.
    if (s->columnCount > 0) w = SheetAxisOffsets(g, kRowColColumn).Between(0, uint64_t(s->columnCount));
    if (s->rowCount > 0) h = SheetAxisOffsets(g, kRowColRow).Between(0, uint64_t(s->rowCount));
  }
  if (g->fixedPage) {
    w = kEmptyExtentWidth;
    h = kEmptyExtentHeight;
  }
  if (w < kMinExtentWidth) w = kMinExtentWidth;
  if (h < kMinExtentHeight) h = kMinExtentHeight;
  s->extentWidth = int32_t(w > 0x7FFFFFFF ? 0x7FFFFFFF : w);
  s->extentHeight = int32_t(h > 0x7FFFFFFF ? 0x7FFFFFFF : h);
}

void SheetViewGetScrollOffset(SheetViewState* s, int32_t* y, int32_t* x) {
  int32_t sy = 0, sx = 0;
  if (SheetViewGrid(s)) {
    for (int32_t r = 0; r < s->firstRow; r++) {
      SchedulerYield(&g_Scheduler);
      sy += SheetViewRowHeightPx(s, r);
    }
    for (int32_t c = 0; c < s->firstColumn; c++) {
      SchedulerYield(&g_Scheduler);
      sx += SheetViewColumnWidthPx(s, c);
    }
  }
  if (y) *y = sy;
  if (x) *x = sx;
}

void SheetViewScrollToOffset(SheetViewState* s, int32_t x, int32_t y, int32_t anchorX, int32_t anchorY) {
  if (!SheetViewGrid(s)) return;
  int32_t oldRow = s->firstRow, oldColumn = s->firstColumn;
  // The row that contains y: rows are added while the sum stays below it.
  int64_t sum = 0;
  int32_t n = 0;
  while (n < s->rowCount - 2 && sum < y) {
    SchedulerYield(&g_Scheduler);
    sum += SheetViewRowHeightPx(s, n);
    n++;
  }
  if (sum > y) n--;
  s->firstRow = n < 0 ? 0 : Min(n, LastRow(s));
  sum = 0;
  n = 0;
  while (n < s->columnCount - 1 && sum < x) {
    SchedulerYield(&g_Scheduler);
    sum += SheetViewColumnWidthPx(s, n);
    n++;
  }
  if (sum > x) n--;
  s->firstColumn = n < 0 ? 0 : Min(n, LastColumn(s));
  if (s->firstRow != oldRow) anchorY = -1;
  if (s->firstColumn != oldColumn) anchorX = -1;
  if (anchorY != -1 && anchorY > s->height / 2 && s->firstRow < LastRow(s)) s->firstRow++;
  if (anchorX != -1 && anchorX > s->width / 2 && s->firstColumn < LastColumn(s)) s->firstColumn++;
  s->previousRow = oldRow;
  s->previousColumn = oldColumn;
  Pin(s);
}

void SheetViewTextRowLimit(SheetViewState* s) {
  GridRecord* g = SheetViewGrid(s);
  if (s->openSourceMode != kTextOnlyOpen || !s->document || !g) return;
  // The text-only open shows the page's text below the grid: the rows end
  // where that text does.
  int64_t text = 0;
  for (const PageRecord* rec : s->page->records)
    if (rec && rec != g) text += rec->height;
  const int32_t textPx = SheetViewPx(s, int32_t(std::min<int64_t>(text, kLongestTwips)));
  const int32_t rowPx = std::max(SheetViewPx(s, g->defaultRowHeight), 1);
  if (textPx >= s->height) s->rowLimit = (textPx - s->height) / rowPx + 1;
}

void SheetViewSkipHiddenFirst(SheetViewState* s) {
  SheetViewTextRowLimit(s);
  GridRecord* g = SheetViewGrid(s);
  if (!g) return;
  // Hidden rows are skipped in the direction of travel, down to the last
  // row at most; a row left hidden then looks the other way.
  int32_t last = LastRow(s);
  int32_t r = Min(s->firstRow, last);
  if (r < s->previousRow)
    while (r > 0 && RowHidden(g, r)) r--;
  while (r < last && RowHidden(g, r)) r++;
  while (r > 0 && RowHidden(g, r)) r--;
  s->firstRow = r < 0 ? 0 : r;
  int32_t lastC = LastColumn(s);
  int32_t c = Min(s->firstColumn, lastC);
  if (c < s->previousColumn)
    while (c > 0 && ColumnHidden(g, c)) c--;
  while (c < lastC && ColumnHidden(g, c)) c++;
  while (c > 0 && ColumnHidden(g, c)) c--;
  s->firstColumn = c < 0 ? 0 : c;
  Pin(s);
}

void SheetViewCellSizePx(SheetViewState* s, int32_t column, int32_t* width, int32_t* height) {
  *width = SheetViewColumnWidthPx(s, column);
  *height = SheetViewRowHeightPx(s, s->firstRow);
}

int32_t SheetViewOversizeFlags(SheetViewState* s, int32_t column) {
  int32_t w = 0, h = 0;
  SheetViewCellSizePx(s, column, &w, &h);
  return (w > s->width ? 1 : 0) | (h > s->height ? 2 : 0);
}

void SheetViewAdjustOversizeOffset(SheetViewState* s, int32_t, int32_t column, int32_t command, int32_t mode,
                                   int32_t axis) {
  int32_t w = 0, h = 0;
  SheetViewCellSizePx(s, column, &w, &h);
  int32_t flags = SheetViewOversizeFlags(s, column);
  // Arriving backwards on an oversize cell shows its far end.
  if (axis == 0 && (flags & 1) && ((command == kCommandLeft && mode != 2) || (command == kCommandRight && mode == 2)))
    s->offsetX = w - s->width;
  if (axis == 1 && (flags & 2) && ((command == kCommandUp && mode != 2) || (command == kCommandDown && mode == 2)))
    s->offsetY = h - s->height;
}

void SheetViewPan(SheetViewState* s, int32_t dx, int32_t dy) {
  if ((dx == 0 && dy == 0) || !SheetViewGrid(s)) return;
  // A mostly one-way drag moves one way only.
  if (Abs(dx) < Abs(dy) / 5)
    dx = 0;
  else if (Abs(dy) < Abs(dx) / 5)
    dy = 0;
  int32_t flags = SheetViewOversizeFlags(s, s->firstColumn);
  int32_t w = 0, h = 0;
  SheetViewCellSizePx(s, s->firstColumn, &w, &h);
  int32_t row = s->firstRow, column = s->firstColumn;
  int32_t y0 = 0, x0 = 0;
  SheetViewGetScrollOffset(s, &y0, &x0);
  // A short forward drag moves on by a whole column or row.
  if (dx > 0 && dx < w && !(flags & 1)) dx = w;
  if (dy > 0 && dy < h && !(flags & 2)) dy = h;
  bool farX = Abs(dx) == kFar, farY = Abs(dy) == kFar;
  if (!flags && !farX && !farY) {
    SheetViewScrollToOffset(s, x0 + dx, y0 + dy, 0, 0);
  } else {
    if (farX) {
      s->firstColumn = dx < 0 ? 0 : LastColumn(s);
    } else if (dx > 0 && (flags & 1)) {
      if (s->offsetX + dx < w)
        s->offsetX += dx;
      else
        s->firstColumn = Min(s->firstColumn + 1, LastColumn(s));
    } else if (dx != 0) {
      SheetViewScrollToOffset(s, x0 + dx, y0, 0, 0);
      s->firstRow = row;
    }
    if (farY) {
      s->firstRow = dy < 0 ? 0 : LastRow(s);
    } else if (dy > 0 && (flags & 2)) {
      if (s->offsetY + dy < h)
        s->offsetY += dy;
      else
        s->firstRow = Min(s->firstRow + 1, LastRow(s));
    } else if (dy != 0) {
      int32_t keep = s->firstColumn;
      SheetViewScrollToOffset(s, x0, y0 + dy, 0, 0);
      s->firstColumn = keep;
    }
  }
  if (s->firstRow != row) {
    s->offsetY = 0;
    SheetViewAdjustOversizeOffset(s, s->firstRow, s->firstColumn, dy > 0 ? kCommandDown : kCommandUp,
                                  dy == kFar ? 2 : 0, 1);
  } else if (dy < 0 && s->offsetY != 0) {
    s->offsetY = Max(s->offsetY + dy, 0);
  }
  if (s->firstColumn != column) {
    s->offsetX = 0;
    SheetViewAdjustOversizeOffset(s, s->firstRow, s->firstColumn, dx > 0 ? kCommandRight : kCommandLeft,
                                  farX ? 2 : 0, 0);
  } else if (dx < 0 && s->offsetX != 0) {
    s->offsetX = Max(s->offsetX + dx, 0);
  }
  s->previousRow = row;
  s->previousColumn = column;
  Pin(s);
}

namespace {

// Where a scroll command began: the first visible row and column and the
// scroll offset in pixels.
struct ScrollStart {
  int32_t row = 0, column = 0;
  int32_t x0 = 0, y0 = 0;
};

bool IsVertical(int32_t command) { return command == kCommandUp || command == kCommandDown; }

// The other axis stays where it was; a new first row or column starts at
// its top or left edge (or inside it, when it is larger than the view).
void FinishScroll(SheetViewState* s, int32_t command, const ScrollStart& from, int32_t mode) {
  if (IsVertical(command))
    s->firstColumn = from.column;
  else
    s->firstRow = from.row;
  Pin(s);
  if (s->firstRow != from.row) {
    s->offsetY = 0;
    SheetViewAdjustOversizeOffset(s, s->firstRow, s->firstColumn, command, mode, 1);
  }
  if (s->firstColumn != from.column) {
    s->offsetX = 0;
    SheetViewAdjustOversizeOffset(s, s->firstRow, s->firstColumn, command, mode, 0);
  }
  s->previousRow = from.row;
  s->previousColumn = from.column;
}

// A view's height or width at a time (scroll mode 1), or to the first or
// last row or column (mode 2); inside a first row or column larger than
// the view a page moves the sub-cell offset.
void ScrollByPage(SheetViewState* s, int32_t command, const ScrollStart& from) {
  int32_t V = s->height, W = s->width;
  int32_t flags = SheetViewOversizeFlags(s, s->firstColumn);
  int32_t w = 0, h = 0;
  SheetViewCellSizePx(s, s->firstColumn, &w, &h);
  bool far = s->scrollMode == 2;
  switch (command) {
    case kCommandUp:
      if (far) {
        s->offsetY = 0;
        s->firstRow = 0;
      } else if ((flags & 2) && s->offsetY >= V) {
        s->offsetY -= V;
      } else {
        s->offsetY = 0;
        SheetViewScrollToOffset(s, from.x0, from.y0 - V, 0, 0);
      }
      break;
    case kCommandDown:
      if (far) {
        s->offsetY = 0;
        s->firstRow = LastRow(s);
      } else if (flags & 2) {
        if (s->offsetY + V < h) {
          s->offsetY += V;
        } else {
          s->offsetY = 0;
          s->firstRow = Min(s->firstRow + 1, Max(s->rowCount - 1, 0));
        }
      } else {
        s->offsetY = 0;
        SheetViewScrollToOffset(s, from.x0, from.y0 + V, 0, 0);
      }
      break;
    case kCommandLeft:
      if (far) {
        s->offsetX = 0;
        s->firstColumn = 0;
      } else if ((flags & 1) && s->offsetX >= W) {
        s->offsetX -= W;
      } else {
        s->offsetX = 0;
        SheetViewScrollToOffset(s, from.x0 - W, from.y0, 0, 0);
      }
      break;
    default:
      if (far) {
        s->offsetX = 0;
        s->firstColumn = LastColumn(s);
      } else if (flags & 1) {
        if (s->offsetX + W < w) {
          s->offsetX += W;
        } else {
          s->offsetX = 0;
          s->firstColumn = Min(s->firstColumn + 1, LastColumn(s));
        }
      } else {
        s->offsetX = 0;
        SheetViewScrollToOffset(s, from.x0 + W, from.y0, 0, 0);
      }
      break;
  }
  FinishScroll(s, command, from, s->scrollMode);
}

// The pixels one step moves: in uniform mode one text line (the default
// row and a third of the last style's font; none sideways), else the row or
// column being passed; at least the view's scroll step. False for no step.
bool StepDistance(SheetViewState* s, GridRecord* g, int32_t command, int32_t step, int32_t* dx, int32_t* dy) {
  *dx = *dy = 0;
  if (s->viewMode & kSheetUniformSizes) {
    if (!IsVertical(command)) return false;
    int32_t dpi = SheetViewDpi(s);
    int32_t f = 0;
    if (s->document && s->document->textStyles.Count())
      f = TwipsToScreen(s->document->textStyles[s->document->textStyles.Count() - 1].size, dpi, 100);
    int32_t line = SheetViewPx(s, g->defaultRowHeight + ScreenToDocUnits(f / 3, dpi, 100));
    *dy = command == kCommandUp ? Min(-line, -step) : Max(line, step);
  } else {
    switch (command) {
      case kCommandUp: {
        int32_t above = s->firstRow > 0 ? SheetViewPx(s, SheetViewRecordedRowTwips(g, s->firstRow - 1)) : 0;
        *dy = Min(-Max(above, 1), -step);
        break;
      }
      case kCommandDown: *dy = Max(Max(SheetViewRowHeightPx(s, s->firstRow), 1), step); break;
      case kCommandLeft: {
        int32_t left = s->firstColumn > 0 ? SheetViewPx(s, SheetViewRecordedColumnTwips(g, s->firstColumn - 1)) : 0;
        *dx = Min(-Max(left, 1), -step);
        break;
      }
      default: *dx = Max(Max(SheetViewColumnWidthPx(s, s->firstColumn), 1), step); break;
    }
  }
  return *dx != 0 || *dy != 0;
}

// Inside a first row or column larger than the view a step moves the
// sub-cell offset by the scroll step first; true when it did.
bool StepInsideLargeCell(SheetViewState* s, int32_t command, int32_t dx, int32_t dy, int32_t step) {
  switch (command) {
    case kCommandDown:
      if (!(dy > s->height && dy - s->offsetY > s->height)) return false;
      s->offsetY += step;
      return true;
    case kCommandUp:
      if (s->offsetY == 0) return false;
      s->offsetY = Max(s->offsetY - step, 0);
      return true;
    case kCommandRight:
      if (!(dx > s->width && dx - s->offsetX > s->width)) return false;
      s->offsetX += step;
      return true;
    default:
      if (s->offsetX == 0) return false;
      s->offsetX = Max(s->offsetX - step, 0);
      return true;
  }
}

}  // namespace

int32_t SheetViewScrollStep(SheetViewState* s, int32_t command) {
  GridRecord* g = SheetViewGrid(s);
  if (!g) return 0;
  if (!IsVertical(command) && command != kCommandLeft && command != kCommandRight) return 0;
  ScrollStart from;
  from.row = s->firstRow;
  from.column = s->firstColumn;
  SheetViewGetScrollOffset(s, &from.y0, &from.x0);
  if (s->scrollMode == 1 || s->scrollMode == 2) {
    ScrollByPage(s, command, from);
    return 1;
  }
  int32_t step = s->scrollStep > 0 ? s->scrollStep : 40;
  int32_t dx = 0, dy = 0;
  if (!StepDistance(s, g, command, step, &dx, &dy)) return 0;
  if (StepInsideLargeCell(s, command, dx, dy, step)) return 1;
  // A forward step leaves the sub-cell offset behind; a backward one had
  // none left to undo.
  if (command == kCommandDown) s->offsetY = 0;
  if (command == kCommandRight) s->offsetX = 0;
  SheetViewScrollToOffset(s, from.x0 + dx, from.y0 + dy, 0, 0);
  FinishScroll(s, command, from, 0);
  return 1;
}

void SheetViewCenterOnCell(SheetViewState* s, uint32_t row, uint32_t column) {
  GridRecord* g = SheetViewGrid(s);
  if (!g) return;
  // Rows above the hit fill half the view; row 0 is taken only for a hit in it.
  int32_t r = int32_t(row);
  s->firstRow = r;
  int32_t sum = 0;
  while (r > 0) {
    s->firstRow = r;
    sum += SheetViewPx(s, SheetViewRecordedRowTwips(g, r));
    if (sum > s->height / 2 || r - 1 == 0) break;
    r--;
  }
  s->offsetX = s->offsetY = 0;
  s->firstColumn = int32_t(column);
  Pin(s);
  SheetViewScrollCellToHit(s, int32_t(row), int32_t(column));
}

int32_t SheetViewRecordHit(SheetViewState* s, PageRecord* record, int32_t tag, int32_t left, int32_t top,
                           int32_t right, int32_t bottom) {
  if (!record) return 0;
  if (right - left < 2) right = left + 1;
  if (bottom - top < 2) bottom = top + 1;
  int32_t y = SheetViewPx(s, record->y) + s->textLineOffset;
  int32_t boxTop, boxBottom;
  if (tag == kTagTextLine) {
    boxTop = y;
    boxBottom = y + SheetViewPx(s, record->height);
  } else {
    // A text block's band is its first run's line above its baseline.
    if (record->Tag() != kTagTextBlock) return 0;
    auto* block = static_cast<TextBlockRecord*>(record);
    if (block->runs.Count() == 0 || !block->runs[0]) return 0;
    const TextStyleRecord* style = SheetViewStyleAt(s, block->runs[0]->styleIndex);
    boxTop = y - (style ? SheetViewPx(s, style->size) : 0);
    boxBottom = y;
  }
  int32_t l = Max(left, 0), r = Min(right, s->width);
  int32_t t = Max(top, boxTop), b = Min(bottom, boxBottom);
  return r > l && b > t ? 1 : 0;
}
