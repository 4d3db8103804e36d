#pragma once
// Internal helpers of the canvas: target access, the per-call pixel rule
// (write, XOR or blend), the clip-mask gate, the drawable area and
// saturating conversions for coordinates that come from documents.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/bitmap/pixel.h"
#include "graphics/canvas/canvas.h"

namespace canvas_detail {

inline int32_t Sat32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Truncation toward zero that saturates (NaN gives 0) instead of overflowing.
inline int32_t TruncSat(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

// 16-bit pixels of a bitmap and its row length in pixels; null when the
// bitmap cannot be drawn into (not 16 bits per pixel, no pixel block).
struct PixelTarget {
  uint16_t* pixels = nullptr;
  int64_t stride = 0;  // pixels per row
  int32_t width = 0;
  int32_t height = 0;

  bool Open(const DibImage* dib);
  uint16_t* Row(int32_t y) const { return pixels + y * stride; }
};

// The colour's bytes blended over a pixel (graphics/bitmap/pixel.h).
inline uint16_t BlendRgb(uint16_t d, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
  return PixelBlended(d, PixelBlendOf(r, g, b, alpha));
}

// Writes, XORs or blends one colour by the canvas's alpha and raster operation.
class PixelPainter {
 public:
  PixelPainter(uint8_t alpha, int32_t rasterOp, uint8_t r, uint8_t g, uint8_t b)
      : pixel_(PixelFromBytes(r, g, b)), blend_(PixelBlendOf(r, g, b, alpha)) {
    mode_ = alpha != 255 ? kBlend : (rasterOp == kRasterXor ? kXor : kWrite);
  }

  void Put(uint16_t* p) const {
    switch (mode_) {
      case kWrite: *p = pixel_; break;
      case kXor: *p = uint16_t(*p ^ pixel_); break;
      default: *p = PixelBlended(*p, blend_); break;
    }
  }

  void PutRun(uint16_t* p, int32_t n) const {
    switch (mode_) {
      case kWrite:
        // Short runs inline; long ones with the widest stores.
        if (n >= kWideRun)
          PixelFillRun(p, n, pixel_);
        else
          std::fill_n(p, n, pixel_);
        break;
      case kXor:
        for (int32_t i = 0; i < n; ++i) p[i] = uint16_t(p[i] ^ pixel_);
        break;
      default: PixelBlendRun(p, n, blend_); break;
    }
  }

  bool Writes() const { return mode_ == kWrite; }
  uint16_t Pixel() const { return pixel_; }

 private:
  enum Mode { kWrite, kXor, kBlend };
  static constexpr int32_t kWideRun = 64;

  Mode mode_;
  uint16_t pixel_;
  PixelBlend blend_;
};

// Half-open drawable rectangle: the target, narrowed to the clip rectangle
// when one is set. Empty() when nothing can be drawn.
struct Area {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
};

inline Area DrawableArea(const CanvasBase& c, const PixelTarget& t) {
  Area a{0, 0, std::min(c.width, t.width), std::min(c.height, t.height)};
  if (c.HasClipRect()) {
    a.left = std::max(a.left, c.clipLeft);
    a.top = std::max(a.top, c.clipTop);
    a.right = std::min(a.right, c.clipRight);
    a.bottom = std::min(a.bottom, c.clipBottom);
  }
  return a;
}

// Mask position of a target pixel.
inline int64_t MaskPos(const CanvasBase& c, int32_t x, int32_t y) {
  return int64_t(y) * c.width + x;
}

// Selects a solid one-pixel pen in the brush colour for the outlines and row
// lines of filled shapes, and the previous pen again at the end.
class BrushPen {
 public:
  explicit BrushPen(Canvas& c)
      : c_(c), pen_(kPenSolid, 1, c.brush->red, c.brush->green, c.brush->blue) {
    previous_ = c_.SelectPen(&pen_);
  }
  ~BrushPen() { c_.SelectPen(previous_); }
  BrushPen(const BrushPen&) = delete;
  BrushPen& operator=(const BrushPen&) = delete;

 private:
  Canvas& c_;
  PenRecord pen_;
  PenRecord* previous_;
};

}  // namespace canvas_detail
