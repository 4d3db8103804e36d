/*
 * Scales pictures by describing a source and a destination rectangle in a ResampleJob and passing
 * it to the resampler. The whole-picture stretch creates its own output, adds the transparent key
 * once both rectangles are accepted, and frees the output if resampling fails. The rectangle
 * version writes into the caller's bitmap and chooses between shrinking and growing itself. The
 * holder version only wraps the whole-picture stretch.
 */
#include "graphics/bitmap/dib_stretch.h"

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/resample.h"
#include "runtime/memory/heap.h"

namespace {

// The key of a whole-picture stretch: whether there is one and its pixel.
bool StretchKey(const DibImage* src, int32_t bits, const ColourKey* key, ResampleJob* job) {
  job->key = kNoColourKey;
  job->keyPixel = 0xFFFF;
  if (!key || *key == kNoColourKey) return false;
  if (bits <= 8) {
    // Palette sources take a key only as a negative value, whose low byte is the index: -2 names
    // entry 254. A colour is ignored and the stretch runs unkeyed.
    if (*key >= 0) return false;
    const uint32_t index = uint32_t(*key) & 0xFF;
    job->key = *key;
    job->keyPixel = PaletteEntryPixel(src, index);
    return true;
  }
  uint16_t pixel;
  if (!ColourKeyPixel16(*key, &pixel)) return false;
  job->key = ColourKeyFromPixel(pixel);
  job->keyPixel = pixel;
  return true;
}

}  // namespace

DibImage* DibStretch(const DibImage* src, int32_t width, int32_t height, ColourKey* key) {
  DibView v;
  if (!src || width <= 0 || height <= 0) return nullptr;
  if (!DibViewOf(src, &v)) return nullptr;
  if (width == v.width && height == v.height) return nullptr;
  DibImage* out = DibCreate(width, height, 0);
  if (!out) return nullptr;
  ResampleJob job{};
  bool ok = BitmapSurfaceInfo(src) == nullptr && ResampleJobSetSource(&job, src, 0, 0, v.width, v.height) &&
            ResampleJobSetDestination(&job, out, 0, 0, width, height);
  const bool keyed = ok && StretchKey(src, v.bitCount, key, &job);
  if (ok) ok = ResampleAny(&job) != 0;
  // The result has no palette, so the caller's index or colour is replaced by the pixel to look
  // for there.
  if (keyed) *key = ColourKey(job.keyPixel);
  if (!ok) {
    MemFree(out);
    return nullptr;
  }
  return out;
}

int DibBlitScaled(DibImage* dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                  const DibImage* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (dw == sw && dh == sh) {
    DibBlit(dst, dx, dy, src, sx, sy, sw, sh, kNoColourKey);
    return 1;
  }
  DibView d, s;
  if (!DibViewOf(dst, &d) || !DibViewOf(src, &s) || d.bitCount != 16) return 0;
  // The 64-bit parameters keep x + w and y + h from overflowing.
  auto inside = [](int64_t x, int64_t y, int64_t w, int64_t h, const DibView& b) {
    return w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= b.width && y + h <= b.height;
  };
  if (!inside(dx, dy, dw, dh, d) || !inside(sx, sy, sw, sh, s)) return 0;
  // Equal sizes have already returned, so at most one of these is true. 100 x 50 to 50 x 50
  // shrinks; 100 x 50 to 50 x 80 is neither and is refused.
  const bool shrink = dw <= sw && dh <= sh;
  const bool grow = dw >= sw && dh >= sh;
  if (!shrink && !grow) return 0;
  ResampleJob job{};
  if (!ResampleJobSetSource(&job, src, sx, sy, sw, sh) ||
      !ResampleJobSetDestination(&job, dst, dx, dy, dw, dh))
    return 0;
  return shrink ? ResampleShrink(&job) : ResampleGrow(&job);
}

BitmapHolder* BitmapStretchCopy(BitmapHolder* dst, const BitmapHolder* src, int32_t width,
                                int32_t height) {
  if (!dst) return dst;
  dst->dib = DibStretch(src ? src->dib : nullptr, width, height, nullptr);
  return dst;
}
