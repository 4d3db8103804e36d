// Stretched copies through a mask bitmap. The mask alone decides each pixel
// (0 keeps the target, 0xFFFF copies, other values tint); the clip
// rectangle, clip mask, alpha and raster operation play no part.
#include <algorithm>

#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "runtime/memory/heap.h"

using namespace canvas_detail;

namespace {

// The part of a width x height picture at (x, y) that lies on a target of
// tw x th: where it goes, where it is read from, and its size.
struct Visible {
  int32_t toX, toY, fromX, fromY, w, h;
};

Visible VisibleOn(int32_t tw, int32_t th, int32_t x, int32_t y, int32_t width, int32_t height) {
  const int64_t w = std::min<int64_t>(width, int64_t(tw) - x) - (x < 0 ? -int64_t(x) : 0);
  const int64_t h = std::min<int64_t>(height, int64_t(th) - y) - (y < 0 ? -int64_t(y) : 0);
  return {std::max(x, 0), std::max(y, 0), x < 0 ? Sat32(-int64_t(x)) : 0,
          y < 0 ? Sat32(-int64_t(y)) : 0, int32_t(std::max<int64_t>(w, 0)),
          int32_t(std::max<int64_t>(h, 0))};
}

// Fractions of the crop tried in turn when memory is short, in quarters.
constexpr int32_t kCropQuarters[] = {4, 3, 2, 1};
constexpr uint32_t kWhitePacked = 0xFFFFFF;
constexpr uint32_t kMaskKeepsTarget = 0;  // a 0 mask pixel leaves the target

// A copy of the region (x, y, w, h) of src as a new 16-bit bitmap, the
// background colour where the region leaves the source; null when it
// cannot be made.
DibImage* Crop(const DibImage* src, int64_t x, int64_t y, int32_t w, int32_t h, uint32_t background) {
  DibImage* crop = DibCreate(w, h, 16);
  if (!crop) return nullptr;
  DibFill(crop, background, 255);
  DibBlit(crop, 0, 0, src, Sat32(x), Sat32(y), w, h, kNoColourKey);
  return crop;
}

// The bitmap at the visible size: itself when it has that size already.
DibImage* AtSize(DibImage* crop, int32_t w, int32_t h, bool* made) {
  *made = false;
  if (crop->biWidth == w && crop->biHeight == h) return crop;
  *made = true;
  return DibStretch(crop, w, h, nullptr);
}

}  // namespace

int Canvas::DrawDibMasked(const DibImage* source, int32_t x, int32_t y, int32_t width,
                          int32_t height, const DibImage* mask) {
  DibView s, t;
  if (!DibViewOf(source, &s) || !DibViewOf(target, &t) || t.bitCount != 16) return 0;
  if (width <= 0 || height <= 0) return 0;
  const Visible v = VisibleOn(t.width, t.height, x, y, width, height);
  if (v.w <= 0 || v.h <= 0) return 0;
  if (width == s.width && height == s.height) {
    DibBlitMasked(target, v.toX, v.toY, source, v.fromX, v.fromY, v.w, v.h, mask, 0, 0);
    return 1;
  }
  DibImage* picture = DibStretch(source, width, height, nullptr);
  if (!picture) return DrawDibMaskedSmall(source, x, y, width, height, mask);
  DibImage* scaledMask = nullptr;
  if (mask) {
    scaledMask = DibStretch(mask, width, height, nullptr);
    if (!scaledMask) {
      // Drawing without the mask would paint the picture's whole box; the
      // cropping path keeps the mask.
      MemFree(picture);
      return DrawDibMaskedSmall(source, x, y, width, height, mask);
    }
  }
  DibBlitMasked(target, v.toX, v.toY, picture, v.fromX, v.fromY, v.w, v.h, scaledMask, 0, 0);
  MemFree(scaledMask);
  MemFree(picture);
  return 1;
}

int Canvas::DrawDibMaskedSmall(const DibImage* source, int32_t x, int32_t y, int32_t width,
                               int32_t height, const DibImage* mask) {
  DibView s, t;
  if (!DibViewOf(source, &s) || !DibViewOf(target, &t) || t.bitCount != 16) return 0;
  if (width <= 0 || height <= 0) return 0;
  const Visible v = VisibleOn(t.width, t.height, x, y, width, height);
  if (v.w <= 0 || v.h <= 0) return 0;
  // Source pixels per target pixel as a true ratio on each axis.
  const int64_t fromX = int64_t(v.fromX) * s.width / width;
  const int64_t fromY = int64_t(v.fromY) * s.height / height;
  DibImage* picture = nullptr;
  int32_t cw = 0, ch = 0, vw = 0, vh = 0;
  for (int32_t quarters : kCropQuarters) {
    vw = int32_t(int64_t(v.w) * quarters / 4);
    vh = int32_t(int64_t(v.h) * quarters / 4);
    if (vw <= 0 || vh <= 0) break;
    cw = int32_t(std::max<int64_t>(1, int64_t(vw) * s.width / width));
    ch = int32_t(std::max<int64_t>(1, int64_t(vh) * s.height / height));
    picture = Crop(source, fromX, fromY, cw, ch, kWhitePacked);
    if (picture) break;
  }
  if (!picture) return 0;
  DibImage* maskCrop = mask ? Crop(mask, fromX, fromY, cw, ch, kMaskKeepsTarget) : nullptr;
  int result = 0;
  if (!mask || maskCrop) {
    bool pictureMade, maskMade = false;
    DibImage* scaled = AtSize(picture, vw, vh, &pictureMade);
    DibImage* scaledMask = maskCrop ? AtSize(maskCrop, vw, vh, &maskMade) : nullptr;
    if (scaled && (!maskCrop || scaledMask)) {
      if (scaledMask)
        DibBlitMasked(target, v.toX, v.toY, scaled, 0, 0, vw, vh, scaledMask, 0, 0);
      else
        DibBlit(target, v.toX, v.toY, scaled, 0, 0, vw, vh, kNoColourKey);
      result = 1;
    }
    if (pictureMade) MemFree(scaled);
    if (maskMade) MemFree(scaledMask);
  }
  MemFree(maskCrop);
  MemFree(picture);
  return result;
}
