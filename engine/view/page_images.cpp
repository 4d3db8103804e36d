/*
 * Hands out page pictures by copying a cache entry's image into one work bitmap owned by the
 * engine object, so the cached image stays separate from the pixels the caller receives.
 */
#include "engine/view/page_images.h"

#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/view/page_cache.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_stretch.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The work bitmap at a size, made anew only when the size changes.
DibImage* WorkBitmap(EngineObject* obj, int32_t width, int32_t height) {
  // Reusing the bitmap means a later call overwrites the pixels returned earlier, or frees them
  // when the size differs.
  DibImage* b = obj->pageImageBuffer;
  if (b && b->biWidth == width && b->biHeight == height) return b;
  if (b) MemFree(b);
  obj->pageImageBuffer = DibCreate(width, height, 16);
  return obj->pageImageBuffer;
}

}  // namespace

// Only the current page can gain a missing image here; other pages show what their entry already
// holds.
uint16_t* GetPageImage(EngineObject* obj, uint32_t page, int32_t* width, int32_t* height) {
  if (!obj || !obj->pageCache || page < 1 || page > g_ViewSettings.pageCount ||
      page > uint32_t(kPageTableEntries))
    return nullptr;
  if (page == obj->currentPage) MakePageThumbnail(obj, page, obj->overviewBitmap);
  PageCacheEntry* e = &obj->pageCache[page - 1];
  int32_t cw = 0, ch = 0;
  PageImageSize(obj, &cw, &ch);
  DibImage* out = nullptr;
  if (DibImage* image = e->thumbnail) {
    // An image that matches the chooser on one side is shown at its size.
    if (image->biWidth != cw && image->biHeight != ch) {
      if (DibImage* scaled = DibStretch(image, cw, ch, nullptr)) {
        // The old image is freed only once the scaled one exists, so a failed stretch still shows
        // the old one.
        MemFree(image);
        e->thumbnail = image = scaled;
      }
    }
    out = WorkBitmap(obj, image->biWidth, image->biHeight);
    if (out && image->biBitCount == 16)
      std::memcpy(DibBits(out), DibBits(image), size_t(DibRowStride(image)) * size_t(image->biHeight));
    else if (out)
      DibFill(out, kWhite, 255);
  } else {
    out = WorkBitmap(obj, cw, ch);
    if (out) DibFill(out, kWhite, 255);
  }
  if (!out) return nullptr;
  // The swap touches the work copy, refilled on each call, so the cached image keeps its byte
  // order.
  if (g_Engine.byteSwap) SwapPixelBytes(out);
  *width = out->biWidth;
  *height = out->biHeight;
  return reinterpret_cast<uint16_t*>(DibBits(out));
}

// Returns the box DrawPageChooser last stored for the page; on 0 the caller's rect is left
// unwritten.
int ChooserThumbnailRect(EngineObject* obj, uint32_t page, int32_t rect[4]) {
  if (!obj || !obj->pageCache || page < 1 || page > uint32_t(kPageTableEntries)) return 0;
  std::memcpy(rect, obj->pageCache[page - 1].thumbnailRect, 4 * sizeof(int32_t));
  return 1;
}
