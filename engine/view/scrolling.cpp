// Moving the view over the current page and from page to page: clamping,
// keyed steps and drags, the content origin, edge hints and page changes.
#include "engine/event/engine_globals.h"
#include "engine/queue/request_queue.h"
#include "engine/view/line_player.h"
#include "engine/view/sheet_bridge.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "runtime/base/numbers.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

// Start value for the search of the smallest record position; an axis still holding it found no
// content.
constexpr int32_t kNoOrigin = 65535;
constexpr int32_t kFarEdge = 16777215;
// The margins are screen pixels kept free before the first content, so they do not grow with the
// zoom, apart from the larger text margin above 100 percent.
constexpr int32_t kRecordMargin = 10;
constexpr int32_t kTextMargin = 30;
constexpr int32_t kTextMarginZoomed = 50;

enum : int { kCommandUp = 11, kCommandDown = 12, kCommandLeft = 308, kCommandRight = 309 };

int32_t ViewWidth(const EngineObject* obj) { return ScreenWidthRotated(0, obj->rotation); }
int32_t ViewHeight(const EngineObject* obj) { return ScreenHeightRotated(0, obj->rotation); }

// Lowers x and y to the leftmost and topmost record edge less its margin. The values are never
// raised, so calls for the page and its master can follow one another on the same pair. Results
// may be negative; ContentOrigin brings them to zero.
void LowerOrigin(const EngineObject* obj, const PageModelPage* page, int32_t* x, int32_t* y) {
  for (const PageRecord* rec : page->records) {
    if (!rec) continue;
    int32_t px = TwipsToScreen(rec->x, obj->dpiX, obj->zoom);
    int32_t py = TwipsToScreenEx(rec->y, obj->dpiY, 0, obj->zoom);
    int32_t mx = kRecordMargin, my = kRecordMargin;
    switch (rec->Tag()) {
      case kTagTextBlock:
        my = obj->zoom > 100 ? kTextMarginZoomed : kTextMargin;
        break;
      case kTagGraphics:
        // Paths of other kinds do not count as content here and leave the origin alone.
        if (static_cast<const GraphicsRecord*>(rec)->kind != kPathFill) continue;
        break;
      case kTagImage:
      case kTagBox:
      case kTagTextLine:
      case kTagPagePicture:
      case kTagSharedPicture:
      case kTagShape:
      case kTagShapeGroup:
        break;
      default:
        continue;
    }
    if (px - mx < *x) *x = px - mx;
    if (py - my < *y) *y = py - my;
  }
}

PageModelPage* MasterOf(const EngineObject* obj, const PageModelPage* page) {
  for (int32_t i = 0; i < obj->masterCount; ++i)
    if (obj->masterPages[i]->header.masterId == page->header.masterId) return obj->masterPages[i];
  return nullptr;
}

}  // namespace

// Positive dx and dy move the page right and down, which lowers the scroll. The scroll then stays
// between 0 and page size less view size: a page 1000 wide in a view of 400 stops at 600. A call
// with 0, 0 therefore just puts an out-of-range scroll back into range. A sheet gets the opposite
// signs and does its own panning.
void PanBy(EngineObject* obj, int32_t dx, int32_t dy) {
  if (EngineShowsSheet(obj)) {
    EngineSheetPan(obj, -dx, -dy);
    return;
  }
  obj->scrollX -= dx;
  obj->scrollY -= dy;
  if (obj->scrollX < 0) obj->scrollX = 0;
  if (obj->scrollY < 0) obj->scrollY = 0;
  int32_t pw = PageWidthAtZoom(obj, obj->zoom), ph = PageHeightAtZoom(obj, obj->zoom);
  int32_t w = ViewWidth(obj), h = ViewHeight(obj);
  if (pw < w)
    obj->scrollX = 0;
  else if (obj->scrollX > pw - w)
    obj->scrollX = pw - w;
  if (ph < h)
    obj->scrollY = 0;
  else if (obj->scrollY > ph - h)
    obj->scrollY = ph - h;
}

// The origin is applied first and the far edge after it, so the far edge wins when both cannot
// hold: page 1000, view 400 and origin 700 give 600. An axis on which the page fits ends at 0
// whatever the origin.
void ClampScrollToOrigin(EngineObject* obj, int32_t x0, int32_t y0) {
  if (obj->scrollX < x0) obj->scrollX = x0;
  if (obj->scrollY < y0) obj->scrollY = y0;
  int32_t pw = PageWidthAtZoom(obj, obj->zoom), ph = PageHeightAtZoom(obj, obj->zoom);
  int32_t w = ViewWidth(obj), h = ViewHeight(obj);
  if (pw > w && pw < w + obj->scrollX) obj->scrollX = pw - w;
  if (ph > h && ph < h + obj->scrollY) obj->scrollY = ph - h;
  if (pw <= w) obj->scrollX = 0;
  if (ph <= h) obj->scrollY = 0;
}

void ContentOrigin(EngineObject* obj, int32_t* outX, int32_t* outY) {
  int32_t x = kNoOrigin, y = kNoOrigin;
  // On an axis where the page fits, the search starts at 0, so records can only push it below zero
  // and the result stays 0.
  if (PageWidthAtZoom(obj, obj->zoom) <= ViewWidth(obj)) x = 0;
  if (PageHeightAtZoom(obj, obj->zoom) <= ViewHeight(obj)) y = 0;
  if (obj->page) {
    LowerOrigin(obj, obj->page, &x, &y);
    if (PageModelPage* master = MasterOf(obj, obj->page)) LowerOrigin(obj, master, &x, &y);
  }
  if (x == kNoOrigin && y == kNoOrigin) x = y = 0;
  *outX = x > 0 ? x : 0;
  *outY = y > 0 ? y : 0;
  // Handles one axis left without content, such as an empty page that fits across but not down: x
  // is 0 while y still holds the start value.
  if (*outX == kNoOrigin) *outX = 0;
  if (*outY == kNoOrigin) *outY = 0;
}

void ScrollToContentOrigin(EngineObject* obj) {
  if (IsGridView(obj) || (obj->viewFlags & kViewTextLayout)) return;
  int32_t x = 0, y = 0;
  ContentOrigin(obj, &x, &y);
  ClampScrollToOrigin(obj, x, y);
}

// Outside a sheet, 1 means that a pan was asked for, not that the view moved: a step down at the
// bottom edge also gives 1. ScrollByCommand compares the scroll before and after to learn the real
// movement.
int ScrollStep(EngineObject* obj, int command) {
  if (EngineShowsSheet(obj)) return EngineSheetStep(obj, command);
  bool across = command == kCommandLeft || command == kCommandRight;
  int32_t amount = g_ViewSettings.scrollStep;
  // quickFlag 1 steps by a whole view and 2 goes to the edge. The product is formed in 64 bits and
  // capped so that adding it to the scroll in PanBy cannot overflow: a step of 20 gives 335544300,
  // a step of 100 is cut to 0x3FFFFFFF.
  if (obj->quickFlag == 1)
    amount = across ? ViewWidth(obj) : ViewHeight(obj);
  else if (obj->quickFlag == 2)
    amount = int32_t(int64_t(amount) * kFarEdge > 0x3FFFFFFF ? 0x3FFFFFFF : int64_t(amount) * kFarEdge);
  switch (command) {
    // Steps back are limited to what is left: a step of 50 at scrollY 20 becomes -20, and at 0
    // nothing is done. Steps forward are limited by PanBy.
    case kCommandUp: amount = -(amount < obj->scrollY ? amount : obj->scrollY); break;
    case kCommandLeft: amount = -(amount < obj->scrollX ? amount : obj->scrollX); break;
    case kCommandDown:
    case kCommandRight: break;
    default: amount = 0; break;
  }
  if (amount == 0) return 0;
  if (across)
    PanBy(obj, -amount, 0);
  else
    PanBy(obj, 0, -amount);
  return 1;
}

int ScrollByCommand(int32_t out[2], EngineObject* obj, int command) {
  out[0] = out[1] = 0;
  int32_t oldX = obj->scrollX, oldY = obj->scrollY;
  ScrollStep(obj, command);
  if (obj->scrollX == oldX && obj->scrollY == oldY) return 0;
  DrawCurrentPage(obj, 0);
  // The movement reported is the one left after clamping, which may be smaller than the step.
  out[0] = obj->scrollX - oldX;
  out[1] = obj->scrollY - oldY;
  return 1;
}

int PanView(int32_t out[2], EngineObject* obj, int32_t dx, int32_t dy) {
  out[0] = out[1] = 0;
  int32_t oldX = obj->scrollX, oldY = obj->scrollY;
  // Here positive values raise the scroll, the reverse of PanBy, hence the signs.
  if (dx || dy) PanBy(obj, -dx, -dy);
  if (obj->scrollX == oldX && obj->scrollY == oldY) return 0;
  DrawCurrentPage(obj, 0);
  out[0] = obj->scrollX - oldX;
  out[1] = obj->scrollY - oldY;
  return 1;
}

// Bits 1, 2, 4 and 8 tell that more of the page lies left, above, right and below. Bits 16 and 32
// tell of a previous and a next page, and are set only when the page itself cannot scroll further
// up or down.
int32_t EdgeFlags(EngineObject* obj) {
  if (!obj || !obj->document) return 0;
  int32_t pw = PageWidthAtZoom(obj, obj->zoom), ph = PageHeightAtZoom(obj, obj->zoom);
  int32_t w = ViewWidth(obj), h = ViewHeight(obj);
  int32_t bits = 0;
  if (obj->scrollX > 0) bits |= 1;
  if (obj->scrollY > 0)
    bits |= 2;
  else if (obj->currentPage >= 2)
    bits |= 16;
  if (pw > w && obj->scrollX < pw - w) bits |= 4;
  if (ph > h && obj->scrollY < ph - h)
    bits |= 8;
  else if (obj->currentPage < g_ViewSettings.pageCount)
    bits |= 32;
  int32_t low = bits & 0xF;
  // Each quarter turn moves the four side bits on by one place, with 8 wrapping round to 1: at 90
  // degrees left (1) becomes above (2). The page bits are not turned.
  for (int32_t turns = obj->rotation / 90; turns > 0; --turns) low = ((low << 1) | (low >> 3)) & 0xF;
  return (bits & ~0xF) | low;
}

int32_t ScrollStepCount(EngineObject* obj, int vertical) {
  if (!obj || !obj->document) return 0;
  bool upright = obj->rotation == 0 || obj->rotation == 180;
  int32_t excess;
  // The int is compared with a bool, so vertical must be exactly 0 or 1; another non-zero value
  // would match neither case and pick the width.
  if (vertical == upright)
    excess = PageHeightAtZoom(obj, obj->zoom) - ScreenHeight();
  else
    excess = PageWidthAtZoom(obj, obj->zoom) - ScreenWidth();
  if (excess < 0) excess = 0;
  int32_t step = g_ViewSettings.scrollStep > 0 ? g_ViewSettings.scrollStep : 1;
  // One more than the whole steps in the excess: 250 pixels at a step of 100 give 3, and a page
  // without excess gives 1.
  return int32_t(uint32_t(excess) / uint32_t(step)) + 1;
}

int GoToPage(EngineObject* obj, uint32_t page, int resetScroll) {
  if (page == 0x7FFFFFFF) page = g_ViewSettings.pageCount;
  if (page == 0 || page > g_ViewSettings.pageCount) {
    g_EngineStatus = g_OpenResult = 0;
    return 0;
  }
  // The load comes before currentPage is changed, so after a failure the number, zoom and scroll
  // set below keep their old values.
  if (!LoadPage(obj, page)) return 0;
  obj->currentPage = page;
  ComputePageSize(obj);
  if (InPlayMode(obj)) LinePlayerPageChanged(obj);
  ZoomLimits(obj);
  // A page is never drawn smaller than its fit; a grid keeps the zoom it
  // has, as it may show more than the sheet, unless it is a sheet to be
  // seen whole (a chart sheet), which any other zoom would cut or shrink.
  int32_t fit = FitZoom(obj, 0);
  if (!(obj->viewFlags & kViewTextLayout) && !IsGridView(obj) && obj->zoom < fit)
    obj->zoom = static_cast<int16_t>(fit);
  else if (!(obj->viewFlags & kViewTextLayout) && SheetShownWhole(obj))
    obj->zoom = static_cast<int16_t>(SheetOpenZoom(obj));
  if (resetScroll) {
    obj->scrollX = obj->scrollY = 0;
    if (!obj->noContentOrigin) ScrollToContentOrigin(obj);
  }
  // The new page or zoom may leave a kept scroll out of range, so it is clamped even when no reset
  // was asked for.
  PanBy(obj, 0, 0);
  // With the cycle cleared, the next FindText starts on this page instead of going on from the old
  // start page.
  obj->searchStartPage = 0;
  obj->searchState = 0;
  if (obj->document) SearchStateMakeFresh(&obj->document->search);
  // The page has already changed at this point, so this 0 does not mean that the call failed; it
  // says that nothing was drawn.
  if (HasQueuedKind(kReqSetPage)) return 0;  // quick page turns draw only the last page
  RedrawPageAndOverview(obj, 1);
  return 1;
}
