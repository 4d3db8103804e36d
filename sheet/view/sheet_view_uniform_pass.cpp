// The drawing pass of a page of uniform rows and columns (flowing text
// shown through the sheet view: every row the grid's default height, every
// column its default width): the page's records that meet the window which
// starts at the first visible row and column, drawn through the page
// renderer's record functions.
#include <algorithm>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "sheet/view/sheet_view.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet/view/sheet_view_pacer.h"

namespace {

// Most progress steps left outstanding once the uniform pass begins.
constexpr int32_t kProgressLeft = 10;

// One axis of the window, twips: from the first visible index, as many
// whole cells as the box holds, and one more.
struct WindowSpan {
  int64_t from, to;
};

WindowSpan Span(const SheetViewState* s, int32_t first, int32_t cell, int32_t boxPixels) {
  const int32_t cellPx = std::max(SheetViewPx(s, cell), 1);
  const int64_t from = int64_t(first) * cell;
  return {from, from + int64_t(cell) * (boxPixels / cellPx + 1)};
}

}  // namespace

void SheetViewDrawUniformRecords(SheetViewState* s, PageModelPage* page, const EngineRect* box) {
  if (!page) return;
  GridRecord* g = PageGetGrid(page, s->document);
  const int32_t rowHeight = g ? g->defaultRowHeight : kSheetNoGridSize;
  const int32_t columnWidth = g ? g->defaultColumnWidth : kSheetNoGridSize;
  const EngineRect whole{0, 0, s->width, s->height};
  const EngineRect& b = box ? *box : whole;
  const WindowSpan rows = Span(s, s->firstRow, rowHeight, b.bottom - b.top);
  const WindowSpan columns = Span(s, s->firstColumn, columnWidth, b.right - b.left);
  const int32_t left = SaturateInt32(columns.from), top = SaturateInt32(rows.from);
  SheetViewPacer pace;
  for (PageRecord* rec : page->records) {
    if (!rec) continue;
    const int64_t x = rec->x, y = rec->y, right = x + rec->width, bottom = y + rec->height;
    bool drawn = false;
    switch (rec->Tag()) {
      case kTagTextBlock:
        // A text block's right edge is not looked at: its width may be
        // short of the text it holds.
        drawn = !s->overview && bottom >= rows.from && x <= columns.to && y <= rows.to;
        break;
      case kTagImage:
      case kTagBox:
      case kTagShape:
      case kTagShapeGroup:
        drawn = x <= columns.to && y <= rows.to && right >= columns.from && bottom >= rows.from;
        break;
      default:
        break;
    }
    if (drawn && s->drawRecord) s->drawRecord(s->view, rec, left, top);
    pace.Step();
  }
  // The page is drawn: the progress shown catches up.
  if (g_LoadProgress.shown != g_LoadProgress.done) g_LoadProgress.shown = g_LoadProgress.done;
}

int32_t SheetViewLayoutUniform(SheetViewState* s) {
  SheetViewSkipHiddenFirst(s);
  SchedulerYield(&g_Scheduler);
  // At most ten steps are left to show while the records are drawn.
  const int32_t total = g_LoadProgress.done;
  if (int64_t(total) - g_LoadProgress.shown > kProgressLeft)
    g_LoadProgress.shown = total < INT32_MIN + kProgressLeft ? total : total - kProgressLeft;
  SheetViewDrawUniformRecords(s, s->page, nullptr);
  return 1;
}
