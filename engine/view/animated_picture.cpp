// Animated GIF documents: every frame composed onto the logical screen in
// order (with the restore-to-background disposal), stored at most at the
// size the screen needs, and shown one after another by the idle tick.
#include "engine/view/animated_picture.h"

#include <cstring>

#include "engine/event/engine_state.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/gif_decoder.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/basic_records.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kStatusNoMemory = -1;
constexpr int32_t kDisposeToBackground = 2;
constexpr uint16_t kAnimatedFrameFlags = 12;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kScaleGrowth = 0.001;
constexpr uint32_t kMillisecondsPerDelayUnit = 10;

uint32_t DibLength(const DibImage* dib) {
  uint32_t rowWords = (uint32_t(dib->biBitCount) * uint32_t(dib->biWidth) + 31) / 32;
  return 4 * (uint32_t(DibPaletteCount(dib)) + uint32_t(dib->biHeight) * rowWords + 10) +
         (dib->biBitCount == 16 ? 12 : 0);
}

// The scale that brings the logical screen to the screen: below 1 shrinks,
// never enlarged when stored.
double StoreScale(int32_t w, int32_t h) {
  int32_t sw = ScreenWidth(), sh = ScreenHeight();
  double s = 0;
  if (sw < w) s = double(sw) / w;
  if (sh < h && (s == 0 || double(sh) / h < s)) s = double(sh) / h;
  if (s == 0) s = double(sw) / w < double(sh) / h ? double(sw) / w : double(sh) / h;
  while (w * s < sw && h * s < sh) s += kScaleGrowth;
  return s < 1.0 ? s : 1.0;
}

void FillArea(DibImage* dib, int32_t l, int32_t t, int32_t r, int32_t b) {
  Canvas c;
  BitmapHolder h{dib};
  c.SelectDib(&h);
  if (r > l && b > t) c.FillDibRect(dib, l, t, r - 1, b - 1, 0xFF, 0xFF, 0xFF);
}

// The composition at the stored size: a copy when no scaling is needed.
DibImage* StoredFrame(const DibImage* composed, int32_t w, int32_t h) {
  if (composed->biWidth != w || composed->biHeight != h) return DibStretch(composed, w, h, nullptr);
  DibImage* copy = DibCreate(w, h, 16);
  if (copy) std::memcpy(DibBits(copy), DibBits(composed), size_t(DibRowStride(composed)) * size_t(h));
  return copy;
}

void* DecodeFrames() {
  ColourKey key = kNoColourKey;
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data)
    return GifDecodeMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size), 0, 0, 0, &key, 100, 1);
  return GifDecodeFile(GetDocumentPath(), 0, 0, 0, &key, 100, 1);
}

}  // namespace

void AdoptPictureDocument(EngineObject* obj, PageModelDocument* doc) {
  doc->info.sourceKind = kSourcePicture;
  doc->info.pageCount = 1;
  doc->info.dpi = 96;
  StrRelease(&doc->info.encoding);
  StrFromCString(&doc->info.encoding, "KSC-5601");
  obj->document = doc;
  g_ViewSettings.pageCount = 1;
  g_ViewSettings.sourceKind = kSourcePicture;
}

int IsAnimatedPicture() {
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data)
    return GifProbeMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size), 0) == kImageAnimatedGif;
  return GifProbeFile(GetDocumentPath(), 0) == kImageAnimatedGif;
}

PageModelPage* LoadAnimatedPicture(EngineObject* obj) {
  auto* anim = static_cast<GifAnimation*>(DecodeFrames());
  if (!anim) {
    if (g_EngineStatus == 1) g_EngineStatus = 0;
    return nullptr;
  }
  int32_t w = anim->screenWidth, h = anim->screenHeight;
  if ((w < 1 || h < 1) && anim->frameCount > 0 && anim->frames[0].bitmap) {
    w = anim->frames[0].bitmap->biWidth;
    h = anim->frames[0].bitmap->biHeight;
  }
  PageModelDocument* doc = obj->document ? obj->document : DocumentObjectInit(nullptr);
  PageModelPage* page = doc ? new PageModelPage : nullptr;
  DibImage* canvasDib = (page && w > 0 && h > 0) ? DibCreate(w, h, 16) : nullptr;
  auto* rec = canvasDib ? static_cast<ImageRecord*>(PageAddRecord(page, kTagImage)) : nullptr;
  if (!rec) {
    if (canvasDib) MemFree(canvasDib);
    delete page;
    if (doc && doc != obj->document) delete doc;
    GifAnimationFree(anim);
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  DibFill(canvasDib, kWhite, 255);
  double s = StoreScale(w, h);
  auto storedW = int32_t(w * s), storedH = int32_t(h * s);
  if (storedW < 1) storedW = 1;
  if (storedH < 1) storedH = 1;
  Canvas c;
  BitmapHolder holder{canvasDib};
  c.SelectDib(&holder);
  const GifFrame* previous = nullptr;
  g_LoadProgress.done = anim->frameCount;
  for (int32_t i = 0; i < anim->frameCount; ++i) {
    const GifFrame& f = anim->frames[i];
    LoadProgressStep();
    EngineYieldOnce();
    if (previous && previous->disposal == kDisposeToBackground && previous->bitmap)
      FillArea(canvasDib, previous->left, previous->top, previous->left + previous->bitmap->biWidth,
               previous->top + previous->bitmap->biHeight);
    if (f.bitmap)
      c.BlitDib(f.left, f.top, f.bitmap, 0, 0, f.bitmap->biWidth, f.bitmap->biHeight, f.key, 0);
    previous = &f;
    DibImage* stored = StoredFrame(canvasDib, storedW, storedH);
    ImageData* data = stored ? PageAddImageData(page) : nullptr;
    if (!data) {
      // Memory ran out: the frames composed so far are shown.
      if (stored) MemFree(stored);
      break;
    }
    data->data = reinterpret_cast<uint8_t*>(stored);
    data->length = DibLength(stored);
    data->owns = 1;
    data->transparent = -1;
    data->frameDelay = uint32_t(f.delay > 0 ? f.delay : 0);
    data->frameX = ScreenToDocUnits(f.left, obj->dpiX, 100);
    data->frameY = ScreenToDocUnits(f.top, obj->dpiY, 100);
    data->disposal = uint32_t(f.disposal);
    data->decoded = 1;
  }
  c.Dispose(0);
  MemFree(canvasDib);
  int32_t frames = int32_t(PageImageCount(page));
  int32_t background = anim->background;
  GifAnimationFree(anim);
  if (frames == 0) {
    delete page;
    if (doc != obj->document) delete doc;
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  AdoptPictureDocument(obj, doc);
  page->header.width = uint32_t(ScreenToDocUnits(storedW, obj->dpiX, 100));
  page->header.height = uint32_t(ScreenToDocUnits(storedH, obj->dpiY, 100));
  rec->imageIndex = 0;
  rec->firstFrame = 0;
  rec->lastFrame = int16_t(frames - 1);
  rec->animFlags = uint16_t((rec->animFlags & ~0xF) | kAnimatedFrameFlags);
  rec->background = background;
  rec->width = uint16_t(page->header.width < 0xFFFF ? page->header.width : 0xFFFF);
  rec->height = uint16_t(page->header.height < 0xFFFF ? page->header.height : 0xFFFF);
  g_ViewSettings.animationPending = frames > 1 ? 1 : 0;
  return page;
}

int AnimatePageImages(EngineObject* obj, uint32_t elapsed, int* drew) {
  *drew = 0;
  if (!obj || !obj->page) return 0;
  int waiting = 0;
  for (PageRecord* r : obj->page->records) {
    if (!r || r->Tag() != kTagImage) continue;
    auto* rec = static_cast<ImageRecord*>(r);
    if (rec->firstFrame < 0 || rec->firstFrame >= rec->lastFrame) continue;
    const ImageData* data = rec->imageIndex >= 0 ? PageImageAt(obj->page, uint32_t(rec->imageIndex)) : nullptr;
    uint32_t delay = data ? data->frameDelay * kMillisecondsPerDelayUnit : 0;
    if (rec->timeAccumulator + elapsed < delay) {
      rec->timeAccumulator += elapsed;
      waiting = 1;
      continue;
    }
    ImageRecordNextFrame(rec);
    rec->timeAccumulator = 0;
    if (obj->docClass == kDocClassPicture && PageImageAt(obj->page, uint32_t(rec->imageIndex))) {
      *drew = DrawCurrentPage(obj, 0);
      return 1;
    }
  }
  g_ViewSettings.animationPending = uint8_t(waiting);
  return waiting;
}
