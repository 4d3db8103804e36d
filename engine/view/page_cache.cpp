/*
 * Supplies converted pages from serialised blocks, running the converter when no block is held,
 * and makes the small page images. LoadConvertedPage serves a visit and hands the page to its
 * caller, while EnsurePageCached fills the entry ahead of a visit and keeps only the block and
 * image. Both go through PageCacheStore and report through g_EngineStatus. An image is either
 * scaled from a given bitmap or drawn with a temporary copy of the engine object, after which the
 * current page has to be drawn again.
 */
#include "engine/view/page_cache.h"

#include <cstring>

#include "engine/view/sheet_bridge.h"
#include "engine/convert/converter_road.h"
#include "engine/convert/doc_cache.h"
#include "engine/event/engine_globals.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_stretch.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/engine_stream.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr int32_t kStatusNoMemory = -1;
constexpr int32_t kStatusUnreadable = -4;
constexpr int32_t kStatusPageLimit = 32;
constexpr uint32_t kWriteSlack = 1024;
constexpr int32_t kImageFraction = 5;
constexpr int32_t kSmallestImageSide = 10;
constexpr int32_t kGridThumbnailMinZoom = 20;
constexpr uint16_t kDocClassXlsx = kDocClassOpenXml | kDocClassSheet;

// An entry is in one of three states: null for empty, this mark, or a real block. The mark is no
// address to read or free, so PageCacheHoldsBlock has to be asked before the pointer is used.
CachedPageBlock* const kNotCacheable = reinterpret_cast<CachedPageBlock*>(~uintptr_t(0));

bool IsWorkbook(uint16_t docClass) { return (docClass & kDocClassMask) == kDocClassSheet; }

// Page numbers start at 1, so page 1 is index 0. Number 0, a number beyond the table and a missing
// table all give null.
PageCacheEntry* EntryOf(EngineObject* obj, uint32_t n) {
  if (!obj->pageCache || n < 1 || n > uint32_t(kPageTableEntries)) return nullptr;
  return &obj->pageCache[n - 1];
}

// The block's page read back into the document; the page is the caller's.
PageModelPage* ReadBlock(PageModelDocument* doc, const CachedPageBlock* block) {
  MemStream ms(block->data, block->length);
  DocReadPage(doc, &ms, block->length);
  PageModelPage* page = DocFirstPage(doc);
  // Emptying the list detaches the page, so a temporary document can be deleted without taking the
  // page with it.
  DocPageListResize(doc, 0);
  if (page) std::memcpy(page->categoryFlags, block->placeholderFlags, sizeof block->placeholderFlags);
  return page;
}

// A document reporting more pages than the table holds is cut, and 32 is
// reported once per open.
void CapPageCount(PageModelDocument* doc) {
  if (doc->info.pageCount <= kMaxDocumentPages) return;
  doc->info.pageCount = kMaxDocumentPages;
  if (!g_Engine.pageLimit) g_EngineStatus = kStatusPageLimit;
  g_Engine.pageLimit = 1;
}

// Takes the converted page's document as the engine object's.
void AdoptDocument(EngineObject* obj, PageModelDocument* doc) {
  // The converter may hand back the document already in use; deleting it here would leave
  // obj->document dangling.
  if (doc == obj->document) return;
  delete obj->document;
  obj->document = doc;
}

bool PageImagesWanted() { return g_Engine.chooserSwitch != 0; }

// RenderCachedPage and MakePageThumbnail index pageCache[n - 1] on the strength of this test
// alone. An existing image is not replaced; it must be freed and nulled first.
bool MayMakeImage(EngineObject* obj, uint32_t n) {
  PageCacheEntry* e = EntryOf(obj, n);
  return PageImagesWanted() && e && n <= g_ViewSettings.pageCount && !e->thumbnail;
}

// A scaled copy of the bitmap at the page-image size, halved while the heap
// refuses it.
DibImage* ScaledImage(const EngineObject* obj, const DibImage* bitmap) {
  int32_t w = 0, h = 0;
  PageImageSize(obj, &w, &h);
  // Without a chooser width the size comes from the given bitmap, not from obj->pageBitmap:
  // 480x800 gives 96x160, and a side of 40 gives 8, raised to 10.
  if (g_Engine.pageImageWidth <= 0) {
    w = bitmap->biWidth / kImageFraction;
    h = bitmap->biHeight / kImageFraction;
    if (w < kSmallestImageSide) w = kSmallestImageSide;
    if (h < kSmallestImageSide) h = kSmallestImageSide;
  }
  while (w >= 1 && h >= 1) {
    // An equal size still yields a separate bitmap, so the entry can free its image without
    // touching the source.
    if (w == bitmap->biWidth && h == bitmap->biHeight) {
      DibImage* copy = DibCreate(w, h, 16);
      if (copy) std::memcpy(DibBits(copy), DibBits(bitmap), size_t(DibRowStride(bitmap)) * size_t(h));
      return copy;
    }
    if (DibImage* d = DibStretch(bitmap, w, h, nullptr)) return d;
    // 96x160 is retried as 48x80, then 24x40, until a side reaches 0 and the page goes without an
    // image.
    w /= 2;
    h /= 2;
  }
  return nullptr;
}

}  // namespace

bool PageCacheHoldsBlock(const PageCacheEntry* entry) {
  return entry && entry->cachedPage && entry->cachedPage != kNotCacheable;
}

// Freeing data comes first because its pointer lives in the block. The mark is cleared without
// being freed. The entry itself must not be null.
void PageCacheDropBlock(PageCacheEntry* entry) {
  if (PageCacheHoldsBlock(entry)) {
    MemFree(entry->cachedPage->data);
    MemFree(entry->cachedPage);
  }
  entry->cachedPage = nullptr;
}

void PageCacheMarkNotCacheable(PageCacheEntry* entry) {
  PageCacheDropBlock(entry);
  entry->cachedPage = kNotCacheable;
}

// A null page or an out-of-range number changes nothing. Otherwise the old block goes in any case:
// replaced by the new one on success, by the mark on failure.
int PageCacheStore(EngineObject* obj, PageModelPage* page, uint32_t n, const void* sourcePage) {
  PageCacheEntry* e = EntryOf(obj, n);
  if (!e || !page) return 0;
  uint32_t size = 0;
  page->AddSize(&size);
  // The stream is sized from the page's own estimate plus slack, and only the bytes written are
  // kept: an estimate of 3000 opens 4024, and 2900 written gives a block of 2900.
  MemStream ms(nullptr, size + kWriteSlack);
  uint32_t written = ms.block ? PageWrite(page, &ms) : 0;
  uint8_t* data = written ? static_cast<uint8_t*>(MemAlloc(written)) : nullptr;
  auto* block = data ? static_cast<CachedPageBlock*>(MemAlloc(sizeof(CachedPageBlock))) : nullptr;
  // Failures of the stream, the write and both allocations all end here, where data is the one
  // thing that may be left to free.
  if (!block) {
    if (data) MemFree(data);
    PageCacheMarkNotCacheable(e);
    return 0;
  }
  std::memcpy(data, ms.BlockPointer(), written);
  block->data = data;
  block->length = written;
  block->status = g_EngineStatus;
  std::memcpy(block->placeholderFlags, page->categoryFlags, sizeof block->placeholderFlags);
  block->sourcePage = sourcePage;
  PageCacheDropBlock(e);
  e->cachedPage = block;
  return 1;
}

PageModelPage* LoadConvertedPage(EngineObject* obj, uint32_t n) {
  PageCacheEntry* e = EntryOf(obj, n);
  if (!e) {
    g_EngineStatus = 0;
    return nullptr;
  }
  // A block can only be read back into a document, so without one the page is converted even if
  // its block exists.
  bool cached = PageCacheHoldsBlock(e) && obj->document;
  // Only conversion is refused here; a cached sheet still loads while the small pools are full.
  if (!cached && IsWorkbook(obj->docClass) && MemSmallPoolsFull()) {
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  PageModelPage* page = nullptr;
  ConvertRequest request;
  PrepareConvertRequest(obj, &request);
  if (cached) {
    page = ReadBlock(obj->document, e->cachedPage);
    if (!page) {
      g_EngineStatus = kStatusNoMemory;
      return nullptr;
    }
    g_EngineStatus = e->cachedPage->status;
  } else {
    int ok = ConvertPageOfDocument(obj, n, &request);
    if (!ok || !request.document || !request.page) {
      delete request.page;
      // The request may carry a new document or the object's own; only a new one may be deleted.
      if (request.document != obj->document) delete request.document;
      if (g_EngineStatus == 1) g_EngineStatus = 0;
      return nullptr;
    }
    // The count is cut before it reaches g_ViewSettings.pageCount below.
    CapPageCount(request.document);
    AdoptDocument(obj, request.document);
    if (request.registerMaster && request.masterPage)
      MasterPageFindOrAdd(obj, static_cast<PageModelPage*>(request.masterPage));
    page = request.page;
    // A flowing-text page past the end comes back as the last page, and is
    // kept as that page.
    uint32_t count = obj->document->info.pageCount;
    // Asking for page 9 of a document that turns out to have 7 makes 7 current, and the entry is
    // looked up again so the block lands under page 7.
    if ((obj->docClass & kDocClassMask) == kDocClassWord && count >= 1 && count < n) {
      obj->currentPage = count;
      n = count;
      e = EntryOf(obj, n);
    }
  }
  g_ViewSettings.pageCount = obj->document->info.pageCount;
  g_ViewSettings.sourceKind = obj->document->info.sourceKind;
  EnsureDefaultTextStyle(obj);
  // Until a flowing document is fully loaded its pages are converted on each visit; the mark also
  // drops a block that was just read. During a search the entry is left as it is.
  if ((obj->docClass & kDocClassMask) == kDocClassWord && !DocIsFullyLoaded())
    PageCacheMarkNotCacheable(e);
  else if (!cached && !SearchRunning())
    PageCacheStore(obj, page, n, request.sourcePage);
  return page;
}

int EnsurePageCached(EngineObject* obj, uint32_t n) {
  uint16_t cls = obj->docClass;
  PageCacheEntry* e = EntryOf(obj, n);
  if (!e || cls == kDocClassPageModel || cls == kDocClassPicture || !obj->document) return 0;
  if (IsWorkbook(cls) && MemSmallPoolsFull()) {
    g_EngineStatus = g_OpenResult = kStatusNoMemory;
    return 0;
  }
  if ((cls & kDocClassMask) == kDocClassWord && !DocIsFullyLoaded()) return 0;
  if (PageCacheHoldsBlock(e)) {
    // The block may outlive its image, since TrimPageCache frees images of small pages too.
    if (MayMakeImage(obj, n)) RenderCachedPageData(obj, e->cachedPage, n);
    return 1;
  }
  if (MemIsTight()) return 0;
  // .xlsx sheets are parsed on demand only.
  if (cls == (kDocClassOpenXml | kDocClassWord) || cls == kDocClassXlsx) return 0;
  g_OpenPhase = kOpUnderWay;
  g_EngineStatus = g_OpenResult = 1;
  ConvertRequest request;
  PrepareConvertRequest(obj, &request);
  int stored = 0;
  // Unlike LoadConvertedPage, this never adopts a document: a page belonging to another one is
  // discarded together with it.
  if (ConvertPageOfDocument(obj, n, &request) && request.page && request.document == obj->document) {
    RenderCachedPage(obj, request.page, n);
    stored = PageCacheStore(obj, request.page, n, request.sourcePage);
    if (request.registerMaster && request.masterPage)
      MasterPageFindOrAdd(obj, static_cast<PageModelPage*>(request.masterPage));
  } else {
    if (request.document != obj->document) delete request.document;
    // The class has a converter, so a page it could not make is unreadable
    // (a class without one names -3 itself).
    if (g_EngineStatus == 1) g_EngineStatus = kStatusUnreadable;
  }
  // The cache holds a serialised copy, so the page object is finished with on both paths.
  delete request.page;
  g_OpenPhase = kOpEnded;
  return stored;
}

void RenderCachedPage(EngineObject* obj, PageModelPage* page, uint32_t n) {
  if (!page || !MayMakeImage(obj, n)) return;
  // No other job may run until the bitmap fields are copied back, as the draw may have replaced
  // the block obj still points to.
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  // A private copy draws the page; it shares the canvas and the bitmap
  // block, so whatever block the draw leaves goes back to the real object.
  EngineObject copy;
  // The copy is shallow, so the clip stack is detached to keep the draw off the real object's
  // stack.
  std::memcpy(static_cast<void*>(&copy), obj, sizeof copy);
  copy.clipStack = nullptr;
  copy.clipFailed = 0;
  copy.rotation = 0;
  copy.page = page;
  EngineSheetPageLoaded(&copy);
  copy.drawFitted = 0;
  copy.drawAt50 = 0;
  ComputePageSize(&copy);
  int32_t fit = FitZoom(&copy, 0);
  if (IsGridView(&copy) && fit < kGridThumbnailMinZoom) fit = kGridThumbnailMinZoom;
  copy.zoom = static_cast<int16_t>(fit);
  copy.scrollX = copy.scrollY = 0;
  if (DrawCurrentPage(&copy, 0) && copy.pageBitmap.dib)
    obj->pageCache[n - 1].thumbnail = ScaledImage(obj, copy.pageBitmap.dib);
  obj->bitmapBlock = copy.bitmapBlock;
  obj->blockWidth = copy.blockWidth;
  obj->blockHeight = copy.blockHeight;
  obj->pageBitmap = copy.pageBitmap;
  obj->screenBitmap = copy.screenBitmap;
  // The shared bitmap now shows page n, so the size and picture of the current page are made
  // again.
  ComputePageSize(obj);
  if (obj->page) DrawCurrentPage(obj, 0);
  NoYieldGuardLeave(&guard);
}

void RenderCachedPageData(EngineObject* obj, const CachedPageBlock* block, uint32_t n) {
  if (!block || !MayMakeImage(obj, n)) return;
  // A temporary document keeps the page out of the open document's list. If reading gives null,
  // the calls below do nothing.
  PageModelDocument* temp = DocumentObjectInit(nullptr);
  if (!temp) return;
  if (obj->document) temp->info.sourceKind = obj->document->info.sourceKind;
  PageModelPage* page = ReadBlock(temp, block);
  RenderCachedPage(obj, page, n);
  delete page;
  delete temp;
}

// Without a bitmap obj->page is what gets drawn, so n must then be the current page.
void MakePageThumbnail(EngineObject* obj, uint32_t n, const DibImage* bitmap) {
  if (!MayMakeImage(obj, n)) return;
  if (!bitmap) {
    RenderCachedPage(obj, obj->page, n);
    return;
  }
  obj->pageCache[n - 1].thumbnail = ScaledImage(obj, bitmap);
}

// Both chooser sides must be positive to count. With no page bitmap the fallback is 10x10, and the
// lower bound of 1 is applied last.
void PageImageSize(const EngineObject* obj, int32_t* width, int32_t* height) {
  int32_t w = g_Engine.pageImageWidth, h = g_Engine.pageImageHeight;
  if (w <= 0 || h <= 0) {
    int32_t bw = 0, bh = 0;
    if (obj->pageBitmap.dib) {
      bw = obj->pageBitmap.dib->biWidth;
      bh = obj->pageBitmap.dib->biHeight;
    }
    w = bw / kImageFraction;
    h = bh / kImageFraction;
    if (w < kSmallestImageSide) w = kSmallestImageSide;
    if (h < kSmallestImageSide) h = kSmallestImageSide;
  }
  // A size beyond the screen is cut to it.
  if (w > ScreenWidth()) w = ScreenWidth();
  if (h > ScreenHeight()) h = ScreenHeight();
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  *width = w;
  *height = h;
}
