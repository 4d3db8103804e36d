#include "pagemodel/document/animation_frames.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_layout.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/gif_decoder.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/page.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kDisposeToBackground = 2;
constexpr int32_t kByteAlignedRows = 8;

void FillArea(DibImage* dib, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
  Canvas c;
  BitmapHolder h{dib};
  c.SelectDib(&h);
  if (r > l && b > t)
    c.FillDibRect(dib, l, t, r - 1, b - 1, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
}

// Places on the logical screen mapped onto the (never larger) composing
// screen.
struct ScreenScale {
  int32_t fromW, fromH, toW, toH;
  bool Same() const { return fromW == toW && fromH == toH; }
  int32_t X(int64_t x) const { return int32_t(x * toW / fromW); }
  int32_t Y(int64_t y) const { return int32_t(y * toH / fromH); }
};

// The composition at the stored size: a copy when no scaling is needed.
DibImage* StoredFrame(const DibImage* composed, int32_t w, int32_t h) {
  if (composed->biWidth != w || composed->biHeight != h) return DibStretch(composed, w, h, nullptr);
  DibImage* copy = DibCreate(w, h, 16);
  if (copy) std::memcpy(DibBits(copy), DibBits(composed), size_t(DibRowStride(composed)) * size_t(h));
  return copy;
}

}  // namespace

bool AnimationScreenSize(const GifAnimation* anim, int32_t* width, int32_t* height) {
  int32_t w = anim->screenWidth, h = anim->screenHeight;
  if ((w < 1 || h < 1) && anim->frameCount > 0 && anim->frames[0].bitmap) {
    w = anim->frames[0].bitmap->biWidth;
    h = anim->frames[0].bitmap->biHeight;
  }
  *width = w;
  *height = h;
  return w > 0 && h > 0;
}

int32_t PageAddAnimationFrames(PageModelPage* page, const GifAnimation* anim, const AnimationStore& store) {
  int32_t w = 0, h = 0;
  if (!page || !anim || store.width < 1 || store.height < 1 || !AnimationScreenSize(anim, &w, &h)) return 0;
  // Composed no larger than stored: a logical screen far beyond what shows
  // would otherwise cost its whole area for every frame. Frames then shrink
  // onto the smaller screen as they are placed.
  const ScreenScale scale{w, h, std::min(w, store.width), std::min(h, store.height)};
  DibImage* screen = DibCreate(scale.toW, scale.toH, 16);
  if (!screen) return 0;
  FillArea(screen, 0, 0, scale.toW, scale.toH, store.background);
  Canvas c;
  BitmapHolder holder{screen};
  c.SelectDib(&holder);
  const GifFrame* previous = nullptr;
  int32_t stored = 0;
  for (int32_t i = 0; i < anim->frameCount; ++i) {
    const GifFrame& f = anim->frames[i];
    if (store.eachFrame) store.eachFrame();
    if (previous && previous->disposal == kDisposeToBackground && previous->bitmap)
      FillArea(screen, scale.X(previous->left), scale.Y(previous->top),
               scale.X(int64_t(previous->left) + previous->bitmap->biWidth),
               scale.Y(int64_t(previous->top) + previous->bitmap->biHeight), store.background);
    if (f.bitmap) {
      const int32_t bw = f.bitmap->biWidth, bh = f.bitmap->biHeight;
      if (scale.Same()) {
        c.BlitDib(f.left, f.top, f.bitmap, 0, 0, bw, bh, f.key, 0);
      } else {
        const int32_t l = scale.X(f.left), t = scale.Y(f.top);
        c.DrawImage(l, t, scale.X(int64_t(f.left) + bw) - l, scale.Y(int64_t(f.top) + bh) - t, f.bitmap, 0, 0,
                    bw, bh, f.key, 0);
      }
    }
    previous = &f;
    DibImage* frame = StoredFrame(screen, store.width, store.height);
    ImageData* data = frame ? PageAddImageData(page) : nullptr;
    if (!data) {
      // Memory ran out: the frames composed so far are shown.
      if (frame) MemFree(frame);
      break;
    }
    data->data = reinterpret_cast<uint8_t*>(frame);
    // The block as it was made: byte-aligned rows, so no read runs past it.
    data->length = uint32_t(BitmapDibSize(frame, kByteAlignedRows));
    data->owns = 1;
    data->transparent = -1;
    data->frameDelay = uint32_t(f.delay > 0 ? f.delay : 0);
    data->frameX = ScreenToDocUnits(f.left, store.dpiX, 100);
    data->frameY = ScreenToDocUnits(f.top, store.dpiY, 100);
    data->disposal = uint32_t(f.disposal);
    data->decoded = 1;
    ++stored;
  }
  c.Dispose(0);
  MemFree(screen);
  return stored;
}
