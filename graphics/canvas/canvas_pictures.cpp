// Clipped copies of bitmaps onto the canvas and tiling. All picture drawing
// ends in BlitDib, which alone applies the clip mask and alpha.
#include <algorithm>

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "runtime/memory/heap.h"
#include "runtime/base/numbers.h"

using namespace canvas_detail;

namespace {

constexpr uint32_t kRasterSourceCopy = 0xCC0020;
constexpr int32_t kWholePercent = 100;

// [lo, hi) of the copy index i along one axis: destination d + i inside
// [areaLo, areaHi), source column (mirrored or not) inside [0, size).
void CopyRange(int64_t d, int64_t s, int64_t n, bool mirror, int64_t areaLo, int64_t areaHi,
               int64_t size, int64_t* lo, int64_t* hi) {
  *lo = std::max<int64_t>({0, areaLo - d});
  *hi = std::min<int64_t>(n, areaHi - d);
  if (!mirror) {
    *lo = std::max(*lo, -s);
    *hi = std::min(*hi, size - s);
  } else {  // source s + n - 1 - i
    *lo = std::max(*lo, s + n - size);
    *hi = std::min(*hi, s + n);
  }
}

// Palette entries as bytes (for blending) and as pixels (for writing).
struct PaletteColours {
  uint8_t r[256], g[256], b[256];
  uint16_t pixel[256];
};

void LoadPalette(const DibImage* dib, PaletteColours* p) {
  DibPalettePixels(dib, p->pixel);
  for (int i = 0; i < 256; ++i) p->r[i] = p->g[i] = p->b[i] = 0;
  const uint8_t* e = DibPalette(dib);
  const int32_t n = e ? std::min(DibPaletteCount(dib), 256) : 0;
  for (int32_t i = 0; i < n; ++i) {
    p->b[i] = e[4 * i];
    p->g[i] = e[4 * i + 1];
    p->r[i] = e[4 * i + 2];
  }
}

}  // namespace

int Canvas::BlitDib(int32_t dx, int32_t dy, const DibImage* source, int32_t sx, int32_t sy,
                    int32_t width, int32_t height, int32_t transparent, uint32_t) {
  PixelTarget t;
  if (!t.Open(target)) return 0;
  const Area area = DrawableArea(*this, t);
  if (area.Empty()) return 0;
  DibView s;
  if (!DibViewOf(source, &s)) return 1;  // nothing to copy

  int64_t x0 = sx, y0 = sy, w = width, h = height;
  const bool mirror = w < 0, flip = h < 0;
  if (mirror) { x0 += w; w = -w; }
  if (flip) { y0 += h; h = -h; }
  int64_t i0, i1, j0, j1;
  CopyRange(dx, x0, w, mirror, area.left, area.right, s.width, &i0, &i1);
  CopyRange(dy, y0, h, flip, area.top, area.bottom, s.height, &j0, &j1);
  if (i0 >= i1 || j0 >= j1) return 1;

  const bool palette = s.bitCount <= 8;
  uint32_t keyIndex = 0;
  uint16_t keyPixel = 0;
  const bool keyed = palette ? ColourKeyIndex(transparent, s.bitCount, &keyIndex)
                             : ColourKeyPixel16(transparent, &keyPixel);
  PaletteColours colours;
  if (palette) LoadPalette(source, &colours);
  const bool masked = clipMask != nullptr && (clipFlags & kClipMaskUse);
  const bool blend = alpha != 255;

  const bool straight = !palette && !keyed && !masked && !blend && !mirror;
  for (int64_t j = j0; j < j1; ++j) {
    const int64_t sr = flip ? y0 + h - 1 - j : y0 + j;
    if (straight) {
      const auto* in = reinterpret_cast<const uint16_t*>(DibViewRow(s, int32_t(sr)));
      std::copy_n(in + x0 + i0, i1 - i0, t.Row(int32_t(dy + j)) + dx + i0);
      continue;
    }
    const int32_t ty = int32_t(dy + j);
    const uint8_t* srow = DibViewRow(s, int32_t(sr));
    uint16_t* out = t.Row(ty);
    for (int64_t i = i0; i < i1; ++i) {
      const int64_t sc = mirror ? x0 + w - 1 - i : x0 + i;
      const int32_t tx = int32_t(dx + i);
      if (masked && !ClipMask::Allows(clipMask, MaskPos(*this, tx, ty))) continue;
      if (palette) {
        const uint32_t k = DibRowIndex(srow, int32_t(sc), s.bitCount);
        if (keyed && k == keyIndex) continue;
        if (blend)
          BlendPixelRgb(&out[tx], colours.r[k], colours.g[k], colours.b[k]);
        else
          out[tx] = colours.pixel[k];
      } else {
        const uint16_t p = reinterpret_cast<const uint16_t*>(srow)[sc];
        if (keyed && p == keyPixel) continue;
        if (blend)
          BlendSourcePixel(&out[tx], p);
        else
          out[tx] = p;
      }
    }
  }
  return 1;
}

void Canvas::TileDib(const DibImage* source, const EngineRect* rect, int32_t percent) {
  DibView s;
  if (!DibViewOf(source, &s)) return;
  PixelTarget t;
  if (!t.Open(target)) return;

  // The area: the rectangle cut to the target; tiles are anchored at the
  // rectangle's own corner.
  int64_t left = 0, top = 0, right = std::min(width, t.width), bottom = std::min(height, t.height);
  int64_t originX = 0, originY = 0;
  if (rect) {
    originX = rect->left;
    originY = rect->top;
    left = std::max<int64_t>(left, rect->left);
    top = std::max<int64_t>(top, rect->top);
    right = std::min<int64_t>(right, rect->right);
    bottom = std::min<int64_t>(bottom, rect->bottom);
  }
  if (left >= right || top >= bottom) return;

  int64_t tw = s.width, th = s.height;
  const DibImage* tile = source;
  DibImage* stretched = nullptr;
  bool scaledTiles = false;
  if (percent != kWholePercent && percent > 0) {
    // Products beyond 32 bits would wrap into some other size.
    const int64_t w = int64_t(s.width) * percent, h = int64_t(s.height) * percent;
    if (w <= INT32_MAX && h <= INT32_MAX) {
      const int32_t sw = MulDivRoundF(s.width, percent, kWholePercent);
      const int32_t sh = MulDivRoundF(s.height, percent, kWholePercent);
      if (sw > 0 && sh > 0 && int64_t(sw) * sh > (right - left) * (bottom - top)) {
        // A tile larger than the area: each tile is drawn by resampling only
        // its visible part, instead of making the whole enlarged tile.
        tw = sw;
        th = sh;
        scaledTiles = true;
      } else {
        stretched = DibStretch(source, sw, sh, nullptr);
      }
    }
    if (stretched) {
      tile = stretched;
      tw = stretched->biWidth;
      th = stretched->biHeight;
    }
  }

  // Scaled tiles are cut to the area through the clip rectangle, which is
  // narrowed for the duration.
  const int32_t savedClip[4] = {clipLeft, clipTop, clipRight, clipBottom};
  if (scaledTiles) {
    const bool clipped = HasClipRect();
    clipLeft = int32_t(clipped ? std::max<int64_t>(left, clipLeft) : left);
    clipTop = int32_t(clipped ? std::max<int64_t>(top, clipTop) : top);
    clipRight = int32_t(clipped ? std::min<int64_t>(right, clipRight) : right);
    clipBottom = int32_t(clipped ? std::min<int64_t>(bottom, clipBottom) : bottom);
  }
  if (!scaledTiles || (clipLeft < clipRight && clipTop < clipBottom)) {
    // Start at the first tile that reaches into the area; those before it
    // would be skipped one by one.
    const int64_t y0 = originY + (top - originY) / th * th;
    const int64_t x0 = originX + (left - originX) / tw * tw;
    for (int64_t y = y0; y < bottom; y += th) {
      if (y + th <= 0) continue;
      const int64_t ch = std::min(th, bottom - y);
      for (int64_t x = x0; x < right; x += tw) {
        if (x + tw <= 0) continue;
        const int64_t cw = std::min(tw, right - x);
        if (scaledTiles)
          DrawImage(int32_t(x), int32_t(y), int32_t(tw), int32_t(th), source, 0, 0, s.width,
                    s.height, kNoColourKey, kRasterSourceCopy);
        else
          BlitDib(int32_t(x), int32_t(y), tile, 0, 0, int32_t(cw), int32_t(ch), kNoColourKey,
                  kRasterSourceCopy);
      }
    }
  }
  clipLeft = savedClip[0];
  clipTop = savedClip[1];
  clipRight = savedClip[2];
  clipBottom = savedClip[3];
  MemFree(stretched);
}
