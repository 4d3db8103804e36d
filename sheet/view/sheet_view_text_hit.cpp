// Scrolling a flowing-text page shown through the sheet view to a search
// hit: the text scroll at the hit's character, and the first visible row
// and column of the uniform grid stepped back so that the hit stands about
// the middle of the view.
#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/text_block.h"
#include "sheet/view/sheet_view.h"
#include "sheet/view/sheet_view_cells.h"

namespace {


// The hit's place walked over the block's runs from `firstRun`, in the
// runs' styles, character by character; the line's top lies a font size
// above the block's baseline.
bool WalkToHit(SheetViewState* s, TextBlockRecord* block, uint32_t firstRun, int32_t* x, int32_t* top) {
  Canvas* canvas = s->view ? s->view->canvas : nullptr;
  int32_t at = SheetViewPx(s, block->x);
  const int32_t baseline = SheetViewPx(s, block->y);
  bool found = false;
  for (uint32_t r = firstRun; r < block->runs.Count() && !found; r++) {
    const TextRun* run = block->runs[r];
    if (!run) continue;
    const TextStyleRecord* style = SheetViewStyleAt(s, run->styleIndex);
    int32_t size = style ? SheetViewPx(s, style->size) : 0, descent = 0, rise = size;
    if (canvas) {
      SheetViewSelectStyleFont(canvas, style, SheetViewZoom(s), SheetViewDpi(s));
      size = canvas->GetFontSize();
      descent = canvas->GetTextDescent();
      rise = std::min(canvas->GetTextAscent(), size - descent);
    }
    for (uint32_t i = 0; i < run->chars.Count(); i++) {
      if (i < run->marks.Count() && run->marks[i] == kMarkCurrent) {
        *x = at;
        *top = baseline - rise - descent;
        found = true;
        break;
      }
      if (canvas) at += canvas->GetCharWidth(&run->chars[i]);
    }
  }
  if (canvas) FontEngineSelectFace(g_FontEngineHolder, nullptr);
  return found;
}

// A scroll position held within the page: 0 when the view holds the whole
// page, the page's end when it lies past it, never negative.
int32_t HoldWithin(int32_t scroll, int64_t page, int32_t view) {
  if (view >= page) return 0;
  if (scroll > page) return int32_t(std::min<int64_t>(page, INT32_MAX));
  return std::max(scroll, 0);
}

// The cell holding the scroll position, stepped back cell by cell until
// the cells from it to the hit's reach past half the view (the walk stops
// at the second cell at the latest); 0 when the limit leaves no room to
// scroll.
int32_t FirstCell(int32_t scroll, int32_t cellPx, int32_t view, int32_t limit) {
  if (cellPx < 1) return 0;
  int32_t n = int32_t(double(scroll) / cellPx);
  if (n < 0) n = 0;
  int32_t first = n;
  for (int64_t sum = 0; n != 0;) {
    first = n;
    sum += cellPx;
    if (sum > view / 2 || n - 1 == 0) break;
    n--;
  }
  return first < 0 || limit < 1 ? 0 : first;
}

}  // namespace

void SheetViewScrollToSearchHit(SheetViewState* s, int32_t record, int32_t run) {
  if (!s->page || record < 0 || uint32_t(record) >= s->page->records.Count()) return;
  GridRecord* g = SheetViewGrid(s);
  const int32_t rowPx = SheetViewPx(s, g ? g->defaultRowHeight : kSheetNoGridSize);
  const int32_t columnPx = SheetViewPx(s, g ? g->defaultColumnWidth : kSheetNoGridSize);
  const int64_t totalWidth = int64_t(columnPx) * s->columnCount, totalHeight = int64_t(rowPx) * s->rowCount;
  int32_t x = 0, top = 0;
  bool found = false;
  for (uint32_t i = uint32_t(record); i < s->page->records.Count() && !found; i++) {
    PageRecord* rec = s->page->records[i];
    if (!rec || rec->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<TextBlockRecord*>(rec);
    // The hit's run in the first block; later blocks from their first.
    const uint32_t firstRun = i == uint32_t(record) ? uint32_t(std::max(run, 0)) : 0;
    found = s->findTextHit && firstRun == 0 ? s->findTextHit(s->view, block, s->document, &x, &top) != 0
                                            : WalkToHit(s, block, firstRun, &x, &top);
  }
  // Without the hit's character the view stays where it is.
  if (!found) return;
  s->textScrollX = HoldWithin(x, totalWidth, s->width);
  s->textScrollY = HoldWithin(top, totalHeight, s->height);
  s->firstColumn = FirstCell(s->textScrollX, columnPx, s->width, s->columnLimit);
  s->firstRow = FirstCell(s->textScrollY, rowPx, s->height, s->rowLimit);
  s->offsetX = s->offsetY = 0;
}
