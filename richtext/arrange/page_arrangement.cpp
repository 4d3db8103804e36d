// The view's arrangement of the laid-out pages on one canvas.
#include <cstring>

#include "richtext/edit/doc_view.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/format/wrapping.h"
#include "richtext/table/table_geometry.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "richtext/tree/doc_table.h"

namespace {

constexpr uint32_t kDefaultOptions = 0x200038;
constexpr int32_t kDefaultZoom = 100;
constexpr int32_t kDocumentZoom = 100;  // the document defaults' zoom
constexpr int32_t kMinZoom = 10;
constexpr int32_t kMaxZoom = 400;
constexpr int32_t kPageMargin = 40;    // canvas edge to page, twips
constexpr int32_t kPageSpacing = 80;   // between pages, twips
constexpr int32_t kDefaultCanvasWidth = 11986;
constexpr int32_t kDefaultCanvasHeight = 16918;
constexpr int32_t kOptionNoOrigins = 12;
constexpr int32_t kOptionFixedZoom = 14;
// facingPages values that keep one column
constexpr uint8_t kOneColumn = 0;
constexpr uint8_t kOneColumnToo = 2;

struct OptionBits {
  int32_t number;
  uint32_t shift;
  uint32_t mask;
};

constexpr OptionBits kOptions[] = {
    {1, 0, 0x1},   {4, 3, 0x1},   {5, 4, 0x1},   {6, 5, 0x1},   {9, 8, 0x1},  {10, 9, 0x1},
    {11, 20, 0xF}, {12, 10, 0x1}, {13, 16, 0xF}, {14, 12, 0xF}, {18, 26, 0x1},
};

void SetPointCount(DynArray* list, int32_t n) {
  const int32_t have = list->Count<EnginePoint>();
  if (n < have) {
    // Removal counts from 1: going from 5 points to 3 removes 2, starting at point 4.
    PointListRemove(list, n + 1, have - n);
  } else if (n > have) {
    // Growth zero-fills: the new origins are (0, 0).
    list->MakeUnique();
    list->Resize(n * int32_t(sizeof(EnginePoint)));
  }
}

// A page that does not exist gets a shared zero size, so callers can read width and height without
// a null check.
const PageSize* SizeOf(const DocPageList* pages, int32_t p) {
  static const PageSize kNoPage = {0, 0, 0, 0};
  const DocPage* page = pages->PageAt(p);
  return page ? &page->pageSize : &kNoPage;
}

int32_t LayoutResolution() { return g_LayoutMetrics ? g_LayoutMetrics->resolutionX : kLayoutResolution; }
int32_t LayoutResolutionY() { return g_LayoutMetrics ? g_LayoutMetrics->resolutionY : kLayoutResolution; }

}  // namespace

void DocViewInit(DocView* view) {
  view->options = kDefaultOptions;
  // The list must be initialised before Reset, which clears and resizes it.
  view->pageOrigins.Init();
  view->Reset();
}

void DocViewDestroy(DocView* view) { view->pageOrigins.Destroy(); }

// The first point is number 1. A start outside the list or a count of zero or less changes
// nothing, and a count that runs past the end is cut: with 5 points, first 4 and count 9, only 2
// go.
void PointListRemove(DynArray* list, int32_t first, int32_t count) {
  const int32_t have = list->Count<EnginePoint>();
  if (first < 1 || first > have || count <= 0) return;
  if (count > have - first + 1) count = have - first + 1;
  // Comes before the address is taken, so that the shift below writes to this list's own storage.
  list->MakeUnique();
  EnginePoint* points = &list->Item<EnginePoint>(0);
  // Closes the gap by moving the tail down: with 5 points, first 2 and count 2, points 4 and 5
  // move to places 2 and 3. The ranges can overlap, hence memmove.
  std::memmove(points + first - 1, points + first - 1 + count,
               size_t(have - (first - 1) - count) * sizeof(EnginePoint));
  list->Resize((have - count) * int32_t(sizeof(EnginePoint)));
}

void PointListClear(DynArray* list) { list->Resize(0); }

// Drops the engine and cursor without freeing them and leaves a single origin, that of page 1. The
// options are set before the zoom because the zoom choice reads one of them.
void DocView::Reset() {
  metricA = LayoutResolution();
  metricB = LayoutResolutionY();
  options = kDefaultOptions;
  zoom = Option(options, kOptionFixedZoom) ? kDefaultZoom : kDocumentZoom;
  if (zoom < kMinZoom || zoom > kMaxZoom) zoom = kDefaultZoom;
  canvasWidth = kDefaultCanvasWidth;
  canvasHeight = kDefaultCanvasHeight;
  spareWords[0] = spareWords[1] = 0;
  inserting = 0;
  engine = nullptr;
  cursor = nullptr;
  viewFlagA = viewFlagB = 1;
  PointListClear(&pageOrigins);
  SetPointCount(&pageOrigins, 1);
  // PageOrigin(1) is null until the list holds a point, so the count is set first.
  PointSet(PageOrigin(1), kPageMargin, kPageMargin);
}

// Picks one field out of the packed word: option 11 in 0x200038 is (word >> 20) & 0xF = 2. A
// number that is not in the table reads as 0.
uint32_t DocView::Option(uint32_t word, int32_t number) {
  for (const OptionBits& o : kOptions)
    if (o.number == number) return (word >> o.shift) & o.mask;
  return 0;
}

DocPageList* DocView::ShownPages() const {
  if (!engine) return nullptr;
  return (engine->flags & kEngineFramesLocal) ? engine->readerPages : engine->pages;
}

DocPage* DocView::FirstPage() const { return PageListAt(ShownPages(), 1); }

int32_t DocView::OriginCount() const { return pageOrigins.Count<EnginePoint>(); }

// Page numbers start at 1. The pointer leads into pageOrigins, so do not keep it across a change
// of the list's size.
EnginePoint* DocView::PageOrigin(int32_t p) const {
  if (p < 1 || p > OriginCount()) return nullptr;
  return &pageOrigins.Item<EnginePoint>(p - 1);
}

// Origins before fromPage are kept and the later ones are built on them, so they must already be
// right. Any start below 1 arranges all pages.
void DocView::ArrangePages(const DocPageList* pages, int32_t fromPage) {
  if (!pages) return;
  const int32_t n = pages->PageCount();
  // The count is matched to the pages before the option is tested, so with option 12 set the list
  // still has one origin per page, but no positions are computed.
  SetPointCount(&pageOrigins, n);
  if (OriginCount() != n || Option(options, kOptionNoOrigins)) return;
  const uint8_t facing = engine ? engine->ranges.facingPages : kOneColumn;
  const bool sideBySide = facing != kOneColumn && facing != kOneColumnToo;
  // The count check above guarantees an origin for every page up to n, so the result is used
  // without a null check.
  auto y = [&](int32_t k) { return k >= 1 ? PageOrigin(k)->y : 0; };
  for (int32_t p = fromPage < 1 ? 1 : fromPage; p <= n; p++) {
    EnginePoint* origin = PageOrigin(p);
    if (p == 1) {
      PointSet(origin, kPageMargin, kPageMargin);
    } else if (!sideBySide) {
      // A page 16838 high at y 40 puts the next one at 40 + 16838 + 80 = 16958.
      PointSet(origin, kPageMargin, WrapAdd(WrapAdd(y(p - 1), SizeOf(pages, p - 1)->height), kPageSpacing));
    } else if (p % 2 == 1) {
      // Pages pair up as 1-2, 3-4 and so on. An odd page starts a row below the page two before
      // it, so the left page's height alone sets the row step; the even page then takes its left
      // neighbour's y.
      PointSet(origin, kPageMargin, WrapAdd(WrapAdd(y(p - 2), SizeOf(pages, p - 2)->height), kPageSpacing));
    } else {
      PointSet(origin, WrapAdd(SizeOf(pages, p - 1)->width, kPageSpacing), y(p - 1));
    }
  }
}

void DocView::UpdateCanvasSize() {
  const DocPageList* pages = ShownPages();
  const int32_t n = pages ? pages->PageCount() : 0;
  if (n == 0) {
    canvasWidth = canvasHeight = 0;
    return;
  }
  const EnginePoint none = {0, 0};
  const EnginePoint* first = PageOrigin(1) ? PageOrigin(1) : &none;
  for (int32_t p = 1; p <= n; p++) {
    // A page without an origin is measured at the first page's, or at (0, 0) when there is none at
    // all.
    const EnginePoint* o = PageOrigin(p) ? PageOrigin(p) : first;
    const PageSize* size = SizeOf(pages, p);
    const int32_t right = WrapAdd(WrapAdd(o->x, size->width), kPageMargin);
    const int32_t bottom = WrapAdd(WrapAdd(o->y, size->height), kPageMargin);
    // Page 1 overwrites the old size, which lets the canvas shrink; later pages can only widen or
    // heighten it. A page 11906 wide at x 40 gives 11906 + 40 + 40 = 11986.
    if (p == 1 || right > canvasWidth) canvasWidth = right;
    if (p == 1 || bottom > canvasHeight) canvasHeight = bottom;
  }
}

int DocView::MoveTable(DocPage* page, DocFrame* frame, int32_t dx, int32_t dy) {
  if (!page || !frame || frame->kind != kFrameTable || !frame->Table()) return 0;
  const EngineRect& r = frame->rect;
  // r refers to the frame's own rectangle, but all four sums are formed before SetRect runs, so
  // they use the old values.
  frame->SetRect(WrapAdd(r.left, dx), WrapAdd(r.top, dy), WrapAdd(r.right, dx), WrapAdd(r.bottom, dy), 0);
  // The rows get the same offset as the frame, to stay in step with it. The view's engine is used
  // only when the frame has none.
  DocTableMoveFrameRows(frame->Engine() ? frame->Engine() : engine, page, frame, dx, dy);
  return 1;
}
