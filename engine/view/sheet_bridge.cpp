/*
 * Moves the grid fields of the view object into a SheetViewState on the stack, runs sheet view
 * operations on it and copies the results back. Functions that only read stop after filling the
 * state; those that move or lay out the sheet finish with SheetStateBack, or with SyncScroll,
 * which also brings the pixel scroll into line. The state lives for one call, so whatever is not
 * copied back is lost. Three callbacks placed in the state lead from the sheet view back to the
 * page renderer for text lines, search hits and page records.
 */
#include "engine/view/sheet_bridge.h"

#include "engine/render/record_draw.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/text_block.h"
#include "runtime/state/screen.h"

namespace {

constexpr int16_t kTextOnlyOpen = 2;
constexpr int kCommandDown = 12;

// Cell text lines go through the page renderer's text-block drawing, on
// the canvas the sheet view hands over.
void DrawSheetLine(PageView* view, Canvas* canvas, TextBlockRecord* line, PageModelDocument* doc, int32_t x,
                   int32_t y) {
  auto* obj = static_cast<EngineObject*>(view);
  Canvas* saved = obj->canvas;
  // The canvas is swapped for this one call and put back, so that later drawing through the view
  // object goes to its own canvas again.
  obj->canvas = canvas;
  DrawTextBlock(obj, line, doc, x, y);
  obj->canvas = saved;
}

// The current search hit of a text block where the page renderer lays the
// block out at its own place (every run of the block).
int FindTextHit(PageView* view, TextBlockRecord* block, PageModelDocument* doc, int32_t* x, int32_t* top) {
  // The outputs are written only on a hit; on a miss the caller's x and top keep their values.
  int32_t box[4] = {-1, -1, -1, -1}, size = 0;
  if (!TextBlockCurrentHit(static_cast<EngineObject*>(view), block, doc, block->x, block->y, box, &size)) return 0;
  *x = box[0];
  *top = box[1];
  return 1;
}

// The cell's search-hit frame is the hit's box before the page's records
// unite their own hits with it; then the records over the cells.
void DrawPageObjects(const SheetViewState* s) {
  auto* obj = static_cast<EngineObject*>(s->view);
  // A frame counts only when all four edges are set; a single -1 leaves hitBox as it was.
  if (s->frame[0] != -1 && s->frame[1] != -1 && s->frame[2] != -1 && s->frame[3] != -1)
    for (int i = 0; i < 4; i++) obj->hitBox[i] = s->frame[i];
  DrawPageRecords(obj);
}

}  // namespace

// The view size, counts, modes and callbacks go one way only; the remaining grid fields have their
// mirror in SheetStateBack. A field that the sheet view changes needs a line in both functions.
// scrollMode is not filled here.
void SheetStateFrom(EngineObject* obj, SheetViewState* s, bool drawing) {
  s->view = obj;
  s->document = obj->document;
  s->page = obj->page;
  if (drawing) {
    BitmapGetSize(&obj->pageBitmap, &s->width, &s->height);
  } else {
    s->width = ScreenWidthRotated(0, obj->rotation);
    s->height = ScreenHeightRotated(0, obj->rotation);
  }
  s->firstRow = obj->gridRow;
  s->firstColumn = obj->gridCol;
  // The previous cell sits in gridWords and the end cell in gridWordsKept, row first in both;
  // SheetStateBack relies on the same order.
  s->previousRow = obj->gridWords[0];
  s->previousColumn = obj->gridWords[1];
  s->endRow = obj->gridWordsKept[0];
  s->endColumn = obj->gridWordsKept[1];
  s->rowLimit = obj->gridRowLimit;
  s->columnLimit = obj->gridColLimit;
  s->offsetX = obj->gridOffsetX;
  s->offsetY = obj->gridOffsetY;
  s->firstRowHeight = obj->gridContentHeight;
  s->firstColumnWidth = obj->gridContentWidth;
  s->rowCount = obj->gridRows;
  s->columnCount = obj->gridCols;
  s->extentWidth = obj->gridPageWidth;
  s->extentHeight = obj->gridPageHeight;
  // A real sheet gets mode 0, and so does a view without a document; any other source kind gets
  // uniform cell sizes.
  s->viewMode = obj->document && obj->document->info.sourceKind != kSourceSheet ? kSheetUniformSizes : 0;
  // A scroll step of zero or less in the settings falls back to 40.
  s->scrollStep = g_ViewSettings.scrollStep > 0 ? g_ViewSettings.scrollStep : 40;
  s->firstColumnPinned = GetOpenFormatId() == 11;
  s->openSourceMode = OpenSourceMode();
  s->overview = obj->drawAt50;
  s->drawLine = DrawSheetLine;
  s->findTextHit = FindTextHit;
  s->drawPageObjects = DrawPageObjects;
}

// Leaves gridRows, gridCols and the pixel scroll alone; callers that need scrollX and scrollY to
// follow go through SyncScroll.
void SheetStateBack(EngineObject* obj, const SheetViewState* s) {
  obj->gridRow = s->firstRow;
  obj->gridCol = s->firstColumn;
  obj->gridWords[0] = s->previousRow;
  obj->gridWords[1] = s->previousColumn;
  obj->gridWordsKept[0] = s->endRow;
  obj->gridWordsKept[1] = s->endColumn;
  obj->gridRowLimit = s->rowLimit;
  obj->gridColLimit = s->columnLimit;
  obj->gridOffsetX = s->offsetX;
  obj->gridOffsetY = s->offsetY;
  obj->gridContentHeight = s->firstRowHeight;
  obj->gridContentWidth = s->firstColumnWidth;
  obj->gridPageWidth = s->extentWidth;
  obj->gridPageHeight = s->extentHeight;
}

void EngineSheetGetScrollOffset(EngineObject* obj, int32_t* y, int32_t* x) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewGetScrollOffset(&s, y, x);
}

// Takes x before y, the reverse of EngineSheetGetScrollOffset, and does not update scrollX and
// scrollY.
void EngineSheetScrollToOffset(EngineObject* obj, int32_t x, int32_t y) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewScrollToOffset(&s, x, y, 0, 0);
  SheetStateBack(obj, &s);
}

RowColInfo* EngineSheetRowInfo(EngineObject* obj, uint32_t row) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  return SheetViewGetRowInfo(&s, row);
}

RowColInfo* EngineSheetColumnInfo(EngineObject* obj, uint32_t column) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  return SheetViewGetColumnInfo(&s, column);
}

void EngineSheetPageLoaded(EngineObject* obj) {
  if (!obj || !obj->page || !obj->document || !IsGridView(obj)) return;
  // The page's size fields are its column and row counts.
  obj->gridRows = int32_t(obj->page->header.height);
  obj->gridCols = int32_t(obj->page->header.width);
  // The state is filled only now because it copies the row and column counts just set; the limits
  // and page size are then worked out from that copy.
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewComputeScrollLimits(&s);
  SheetViewComputePageSize(&s);
  SheetStateBack(obj, &s);
}

int32_t EngineSheetDraw(EngineObject* obj) {
  // The test is on the source kind, so a grid page of another kind returns 0 here even though
  // EngineSheetPageLoaded accepts it.
  if (!obj || !obj->page || !obj->document || obj->document->info.sourceKind != kSourceSheet) return 0;
  SheetViewState s;
  SheetStateFrom(obj, &s, true);
  int32_t drawn = SheetViewLayout(&s);
  SheetStateBack(obj, &s);
  return drawn;
}

bool EngineShowsSheet(const EngineObject* obj) {
  return obj && obj->page && obj->document && obj->document->info.sourceKind == kSourceSheet &&
         PageGetGrid(obj->page, obj->document);
}

namespace {

// The pixel scroll position follows the first visible row and column, so
// that the view controller sees a sheet move as any page does.
void SyncScroll(EngineObject* obj, SheetViewState* s) {
  SheetStateBack(obj, s);
  // The scroll is the offset of the first visible cell plus the part of that cell already scrolled
  // past: with x at 300 and offsetX at 12, scrollX becomes 312.
  int32_t y = 0, x = 0;
  SheetViewGetScrollOffset(s, &y, &x);
  obj->scrollX = x + s->offsetX;
  obj->scrollY = y + s->offsetY;
}

}  // namespace

int EngineSheetStep(EngineObject* obj, int command) {
  // The text-only open's rows end with its text: no step down past them.
  if (OpenSourceMode() == kTextOnlyOpen && command == kCommandDown && obj->gridRow == obj->gridRowLimit) return 0;
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  // Set after the fill, which leaves scrollMode out; a quick flag other than 1 or 2 gives a plain
  // step.
  s.scrollMode = obj->quickFlag == 1 ? 1 : obj->quickFlag == 2 ? 2 : 0;
  int moved = SheetViewScrollStep(&s, command);
  SyncScroll(obj, &s);
  return moved;
}

void EngineSheetPan(EngineObject* obj, int32_t dx, int32_t dy) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewPan(&s, dx, dy);
  SyncScroll(obj, &s);
}

// obj->zoom must already hold the new zoom, since the limits, the fit tests and the scaling all
// read it; before is used only to undo the old scale.
void EngineSheetZoomed(EngineObject* obj, int32_t before) {
  if (!EngineShowsSheet(obj)) return;
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewComputeScrollLimits(&s);
  if (PageHeightAtZoom(obj, obj->zoom) <= s.height) s.firstRow = 0;
  if (PageWidthAtZoom(obj, obj->zoom) <= s.width) s.firstColumn = 0;
  if (before > 0) {
    // An offset of 20 pixels at 100 percent becomes 40 at 200 percent. A before of zero or less
    // would spoil the division, so the offsets then stay as they are.
    s.offsetX = int32_t(s.offsetX / (before * 0.01) * (obj->zoom * 0.01));
    s.offsetY = int32_t(s.offsetY / (before * 0.01) * (obj->zoom * 0.01));
  }
  SyncScroll(obj, &s);
}

void EngineSheetShowTextHit(EngineObject* obj) {
  if (!obj || !obj->page || !obj->document || !SourceShownAsSheet(obj->document->info.sourceKind)) return;
  // A negative row stands for no hit, and the view then stays where it is.
  if (obj->document->search.row < 0) return;
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewScrollToSearchHit(&s, obj->document->search.row, obj->document->search.col);
  // The page's records are drawn at the pixel scroll: the window's corner.
  SyncScroll(obj, &s);
}

void EngineSheetShowHit(EngineObject* obj) {
  // Both indexes must be non-negative before the casts below, where -1 would turn into 4294967295.
  if (!EngineShowsSheet(obj) || obj->document->search.row < 0 || obj->document->search.col < 0) return;
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  SheetViewCenterOnCell(&s, uint32_t(obj->document->search.row), uint32_t(obj->document->search.col));
  SyncScroll(obj, &s);
}
