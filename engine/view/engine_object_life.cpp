// The engine object: construction, the one block that holds both view
// bitmaps, the canvas preparation before a page draw, and release.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/convert/converter_road.h"
#include "engine/convert/password_wipe.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/clip_mask.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/document.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr int32_t kBytesPerPixel = 2;
constexpr int32_t kDibHeaderBytes = 52;  // header and the three colour masks
constexpr int32_t kDefaultZoomStep = 20;
constexpr uint16_t kDefaultViewFlags = kViewPageLayout | kViewPageLayout2;
constexpr uint16_t kThumbnailMargin = 8;

int64_t MinimumCapacity() { return int64_t(kMinBlockWidth) * kMinBlockHeight; }

// The square side that holds the pixels: the floor of the root, plus 1 when
// odd and 2 when even, so the side is always even.
int32_t SquareSide(int64_t pixels) {
  // The next whole number above the floored root always squares to more than the pixel count. A
  // 480 x 800 page with a 480 x 800 screen needs 768000 pixels: the root floors to 876, the side
  // becomes 878, and 878 x 878 holds 770884.
  auto side = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(pixels))));
  return side + ((side & 1) ? 1 : 2);
}

// Places the two headers in the block: the page bitmap at the start, the
// screen bitmap at the end of the capacity.
void LayOutBlock(EngineObject* obj, int32_t width, int32_t height) {
  auto* base = static_cast<uint8_t*>(obj->bitmapBlock);
  int64_t capacity = int64_t(obj->blockWidth) * obj->blockHeight;
  obj->pageBitmap.dib = DibHeaderInit(base, width, height, 16);
  if (g_TvOutMode == 1) {
    obj->screenBitmap = nullptr;
    return;
  }
  int64_t screenPixels = int64_t(ScreenWidth()) * ScreenHeight();
  // Counting two bytes a pixel, the screen's last pixel ends exactly at the block's end. The
  // page's pixels stay below this header as long as page and screen pixels together fit the
  // capacity, which AllocViewBitmaps checks first.
  uint8_t* screenArea = base + kDibHeaderBytes + (capacity - screenPixels) * kBytesPerPixel;
  obj->screenBitmap = DibHeaderInit(screenArea, ScreenWidth(), ScreenHeight(), 16);
}

// Frees the old block before asking for the new one, so the two never exist together and the old
// pixels are lost. On failure blockWidth and blockHeight keep their old values; the null
// bitmapBlock is what makes the next AllocViewBitmaps try again.
bool ReplaceBlock(EngineObject* obj, int64_t pixels) {
  if (obj->bitmapBlock) MemFree(obj->bitmapBlock);
  obj->bitmapBlock = nullptr;
  obj->pageBitmap.dib = nullptr;
  obj->screenBitmap = nullptr;
  int32_t w = kMinBlockWidth, h = kMinBlockHeight;
  if (pixels > MinimumCapacity()) w = h = SquareSide(pixels);
  size_t bytes = size_t(2 * kDibHeaderBytes) + size_t(int64_t(w) * h * kBytesPerPixel);
  obj->bitmapBlock = MemAlloc(bytes);
  if (!obj->bitmapBlock) return false;
  obj->blockWidth = w;
  obj->blockHeight = h;
  return true;
}

}  // namespace

// A DIB pointer taken before a call must be read again after it, because the block may have been
// replaced or the headers rewritten for another size. A size below 1 returns 0 and leaves the
// present bitmaps alone.
int AllocViewBitmaps(EngineObject* obj, int first, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return 0;
  int64_t screenPixels = g_TvOutMode == 1 ? 0 : int64_t(ScreenWidth()) * ScreenHeight();
  int64_t needed = int64_t(width) * height + screenPixels;
  int64_t capacity = int64_t(obj->blockWidth) * obj->blockHeight;
  if (first || !obj->bitmapBlock || capacity < needed) {
    if (!ReplaceBlock(obj, needed)) return 0;
  }
  LayOutBlock(obj, width, height);
  return obj->pageBitmap.dib && (g_TvOutMode == 1 || obj->screenBitmap) ? 1 : 0;
}

// Lays the block out again when the screen size has changed, keeping the page bitmap's size if it
// has one. With TV-out the result is null, as no screen bitmap is laid out there.
DibImage* GetScreenBitmap(EngineObject* obj) {
  DibImage* s = obj->screenBitmap;
  if (s && s->biWidth == ScreenWidth() && s->biHeight == ScreenHeight()) return s;
  int32_t w = 0, h = 0;
  BitmapGetSize(&obj->pageBitmap, &w, &h);
  if (!AllocViewBitmaps(obj, 0, w > 0 ? w : ScreenWidth(), h > 0 ? h : ScreenHeight()))
    return nullptr;
  return obj->screenBitmap;
}

int EngineObjectInit(EngineObject* obj) {
  // Zeroing comes first: it leaves null in each pointer not yet filled, which lets
  // EngineObjectRelease clean up after the early returns below.
  std::memset(static_cast<void*>(obj), 0, sizeof *obj);
  obj->dpiX = obj->dpiY = static_cast<int16_t>(GetDpi());
  obj->zoom = obj->savedZoom = 100;
  obj->zoomStep = kDefaultZoomStep;
  obj->viewFlags = obj->savedViewFlags = kDefaultViewFlags;
  obj->docClass = g_ViewSettings.docClass;
  for (int32_t& edge : obj->viewRect) edge = -1;
  obj->fontEngine = g_FontEngineHolder;
  obj->thumbnailPosition = g_PersistentViewOptions.thumbnailPosition;
  obj->thumbnailPlain = g_PersistentViewOptions.thumbnailPlain;
  obj->tickerFontSize = g_PersistentViewOptions.tickerFontSize;
  obj->tickerLevel = g_PersistentViewOptions.tickerLevel;
  obj->thumbnailMarginX = obj->thumbnailMarginY = kThumbnailMargin;
  obj->thumbnailScale = 1.0;
  obj->infoEntryCount = 1;
  obj->selectedLink = -1;
  void* canvasBlock = MemAlloc(sizeof(Canvas));
  if (!canvasBlock) return 0;
  // Built in place in MemAlloc memory, so release has to run the destructor and then MemFree, not
  // delete.
  obj->canvas = new (canvasBlock) Canvas();
  if (!AllocViewBitmaps(obj, 1, ScreenWidth(), ScreenHeight())) return 0;
  size_t tableBytes = sizeof(PageCacheEntry) * kPageTableEntries;
  obj->pageCache = static_cast<PageCacheEntry*>(MemAlloc(tableBytes));
  if (!obj->pageCache) return 0;
  std::memset(obj->pageCache, 0, tableBytes);
  return 1;
}

// Unlinks each node before freeing it, with its saved mask if it has one, then drops the canvas's
// current mask. Release calls this while the canvas still exists.
void ClipStackClear(EngineObject* obj) {
  while (obj->clipStack) {
    ClipStackNode* top = obj->clipStack;
    obj->clipStack = top->next;
    if (top->saved) ClipMaskFree(top->saved);
    MemFree(top);
  }
  obj->clipFailed = 0;
  if (obj->canvas) obj->canvas->FreeClipMask();
}

// Deletes the page before the document it came from and resets the view's position. The canvas,
// the bitmaps and the page table stay; EngineObjectRelease frees those.
void CloseDocument(EngineObject* obj) {
  if (obj->page) delete obj->page;
  obj->page = nullptr;
  // The master pages belong to the document's resident pages.
  if (obj->masterPages) MemFree(obj->masterPages);
  obj->masterPages = nullptr;
  obj->masterCount = 0;
  if (obj->document) delete obj->document;
  obj->document = nullptr;
  ReleaseConverters();
  // The display name may carry the document's password.
  WipeSecret(obj->displayName, sizeof obj->displayName);
  obj->docClass = 0;
  obj->zoom = 100;
  obj->currentPage = 0;
  obj->pageWidth100 = obj->pageHeight100 = 0;
  obj->scrollX = obj->scrollY = 0;
  obj->gridRow = obj->gridCol = 0;
  obj->gridWords[0] = obj->gridWords[1] = 0;
  obj->gridWordsKept[0] = obj->gridWordsKept[1] = 0;
  obj->viewMode = 0;
}

// Frees what the object owns but not the object itself, which the callers here pass to MemFree.
// The font engine is left alone, since Init only borrowed the global one. After a failed Init the
// options written back are the ones just read, because Init copies them before its first
// allocation.
void EngineObjectRelease(EngineObject* obj) {
  g_PersistentViewOptions.thumbnailPosition = obj->thumbnailPosition;
  g_PersistentViewOptions.thumbnailPlain = obj->thumbnailPlain;
  g_PersistentViewOptions.tickerFontSize = obj->tickerFontSize;
  g_PersistentViewOptions.tickerLevel = obj->tickerLevel;
  obj->infoEntryCount = obj->infoEntryIndex = 0;
  CloseDocument(obj);
  FreePageTable(obj);
  if (obj->thumbnailBitmap) MemFree(obj->thumbnailBitmap);
  if (obj->overviewBitmap) MemFree(obj->overviewBitmap);
  obj->thumbnailBitmap = obj->overviewBitmap = nullptr;
  if (obj->pageImageBuffer) MemFree(obj->pageImageBuffer);
  obj->pageImageBuffer = nullptr;
  ClipStackClear(obj);
  if (obj->canvas) {
    obj->canvas->Canvas::~Canvas();  // made as a Canvas, never a subclass
    MemFree(obj->canvas);
    obj->canvas = nullptr;
  }
  if (obj->bitmapBlock) MemFree(obj->bitmapBlock);
  obj->bitmapBlock = nullptr;
  obj->pageBitmap.dib = nullptr;
  obj->screenBitmap = nullptr;
  if (obj->selectedText) MemFree(obj->selectedText);
  obj->selectedText = nullptr;
}

EngineObject* MakeEngineObject(uint16_t docClass) {
  void* block = MemAlloc(sizeof(EngineObject));
  if (!block) return nullptr;
  auto* obj = static_cast<EngineObject*>(block);
  // Init takes the class from the global settings, so the wanted class is put there for that call
  // only, and the old value returns whether or not Init succeeded.
  uint16_t savedClass = g_ViewSettings.docClass;
  g_ViewSettings.docClass = docClass;
  int ok = EngineObjectInit(obj);
  g_ViewSettings.docClass = savedClass;
  obj->docClass = docClass;
  if (!ok) {
    EngineObjectRelease(obj);
    MemFree(obj);
    return nullptr;
  }
  return obj;
}

void ReleaseDocument(EngineObject* obj) {
  if (!obj) return;
  EngineObjectRelease(obj);
  MemFree(obj);
}

namespace {

// TV-out keeps its bitmap at the external screen's size: a smaller page is
// drawn into the middle of it by a negative scroll, half the shadow width
// away from the shadow.
void TvOutCentrePage(EngineObject* obj, int32_t bw, int32_t bh, int32_t pw, int32_t ph) {
  // A negative scroll left by an earlier draw is dropped, so the offset is not added twice. With a
  // bitmap 1280 wide, a page of 800, scroll 0 and a shadow shift of -4, scrollX becomes -(240 - 4)
  // = -236 and the page stands 236 pixels from the left edge.
  if (obj->scrollX < 0) obj->scrollX = 0;
  if (obj->scrollY < 0) obj->scrollY = 0;
  if (bw != pw) obj->scrollX -= (bw - pw) / 2 + ShadowShiftAcross();
  if (bh != ph) obj->scrollY -= (bh - ph) / 2 + ShadowShiftDown();
}

}  // namespace

int PrepareCanvas(EngineObject* obj) {
  int32_t maxW = ScreenWidthRotated(0, obj->rotation), maxH = ScreenHeightRotated(0, obj->rotation);
  int32_t w = maxW, h = maxH;
  if (!IsGridView(obj)) {
    w = PageWidthAtZoom(obj, obj->zoom);
    h = PageHeightAtZoom(obj, obj->zoom);
    // Odd sizes are rounded up before the cap: 601 becomes 602, or the screen's limit if that is
    // smaller.
    w += w & 1;
    h += h & 1;
    if (w > maxW) w = maxW;
    if (h > maxH) h = maxH;
  }
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  int32_t bw = 0, bh = 0;
  BitmapGetSize(&obj->pageBitmap, &bw, &bh);
  // Cleared for each draw, because ComposeTvOutFrame takes 0 to mean that the page fills the
  // bitmap.
  obj->tvOutPageWidth = obj->tvOutPageHeight = 0;
  obj->pageBitmapSwapped = 0;
  if (bw != w || bh != h) {
    if (g_TvOutMode == 1 && bw >= w && bh >= h) {
      TvOutCentrePage(obj, bw, bh, w, h);
      obj->tvOutPageWidth = w;
      obj->tvOutPageHeight = h;
      w = bw;  // the whole fixed bitmap is drawn into
      h = bh;
    } else if (!AllocViewBitmaps(obj, 0, w, h)) {
      return 0;
    }
  }
  // Selected again on each call, since the allocation above may have moved the page bitmap.
  obj->canvas->SelectDib(&obj->pageBitmap);
  uint32_t background = obj->page ? obj->page->header.background : 0xFFFFFFFFu;
  if (OpenSourceMode() == 2) {
    background = g_ViewSettings.backgroundColour;
    if (obj->page) obj->page->header.background = background;
  }
  if (background == 0xFFFFFFFFu) background = 0xFFFFFF;
  DibFill(obj->pageBitmap.dib, background & 0xFFFFFF, 255);
  obj->viewRect[0] = obj->viewRect[1] = 0;
  obj->viewRect[2] = w;
  obj->viewRect[3] = h;
  return 1;
}

// Its own inverse: 0x1234 becomes 0x3412, and a second call restores it. Null and bitmaps that are
// not 16 bits deep are left as they are.
void SwapPixelBytes(DibImage* bitmap) {
  if (!bitmap || bitmap->biBitCount != 16) return;
  uint8_t* row = DibBits(bitmap);
  int32_t stride = DibRowStride(bitmap);
  for (int32_t y = 0; y < bitmap->biHeight; ++y, row += stride) {
    auto* p = reinterpret_cast<uint16_t*>(row);
    for (int32_t x = 0; x < bitmap->biWidth; ++x) p[x] = static_cast<uint16_t>((p[x] >> 8) | (p[x] << 8));
  }
}

int FileExtLower(const char* path, char out[8]) {
  out[0] = 0;
  if (!path) return 0;
  const char* dot = std::strrchr(path, '.');
  if (!dot) return 0;
  size_t n = std::strlen(dot);
  // Seven characters, dot included, and the terminator fill out exactly. ".DOCX" has n = 5 and
  // gives ".docx"; the loop runs to i == n so that the terminator is copied too.
  if (n > 7) return 0;
  for (size_t i = 0; i <= n; ++i) {
    char c = dot[i];
    out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return 1;
}
