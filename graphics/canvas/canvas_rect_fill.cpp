// Rectangle fills: the exclusive fill under clip rectangle, clip mask, alpha
// and raster operation, the inclusive opaque fill, and clearing.
#include <cstring>
#include <utility>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"

using namespace canvas_detail;

void Canvas::ClearRgb(uint8_t r, uint8_t g, uint8_t b) {
  if (target == nullptr) return;
  DibFill(target, uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16, 255);
}

namespace {
// Puts the corners in order; false when the rectangle lies wholly outside a
// W x H bitmap (touching its edge still counts).
bool OrderAndMeet(int64_t* l, int64_t* t, int64_t* r, int64_t* b, int32_t W, int32_t H) {
  if (*r < *l) std::swap(*l, *r);
  if (*b < *t) std::swap(*t, *b);
  return std::min<int64_t>(*r, W) - std::max<int64_t>(*l, 0) >= 0 &&
         std::min<int64_t>(*b, H) - std::max<int64_t>(*t, 0) >= 0;
}
}  // namespace

void Canvas::FillRectColor(DibImage* bitmap, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, uint8_t r, uint8_t g, uint8_t b) {
  DibImage* dib = bitmap != nullptr ? bitmap : target;
  PixelTarget t;
  if (!t.Open(dib)) return;
  const int32_t W = t.width, H = t.height;
  // Covering the whole bitmap: one opaque pass, whatever clip rectangle or
  // alpha say. An active clip mask still decides (and still records), so that
  // a page-sized clip shape marks the mask instead of painting the page.
  bool maskActive = clipMask != nullptr && clipFlags != 0;
  if (left < 1 && top < 1 && right >= W && bottom >= H && !maskActive) {
    DibFill(dib, uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16, 255);
    return;
  }
  int64_t l = left, tp = top, rt = right, bt = bottom;
  if (!OrderAndMeet(&l, &tp, &rt, &bt, W, H)) return;
  if (HasClipRect()) {
    l = std::max<int64_t>(l, clipLeft);
    tp = std::max<int64_t>(tp, clipTop);
    rt = std::min<int64_t>(rt, clipRight);
    bt = std::min<int64_t>(bt, clipBottom);
    if (rt < l || bt < tp) return;
  }
  // A zero-size rectangle covers one pixel in that direction.
  if (l == rt) rt = l + 1;
  if (tp == bt) bt = tp + 1;
  l = std::clamp<int64_t>(l, 0, W);
  rt = std::clamp<int64_t>(rt, 0, W);
  tp = std::clamp<int64_t>(tp, 0, H);
  bt = std::clamp<int64_t>(bt, 0, H);
  if (l == rt || tp == bt) return;
  const int32_t x0 = int32_t(l), x1 = int32_t(rt), y0 = int32_t(tp), y1 = int32_t(bt);
  const int32_t n = x1 - x0;
  if (maskActive) {
    if (clipFlags & kClipMaskRecord) {
      MaskLayer* top_layer = ClipMask::TopLayer(clipMask);
      if (top_layer == nullptr) return;
      for (int32_t y = y0; y < y1; ++y) MaskLayer::FillRun(top_layer, int64_t(y) * W + x0, n, 1);
      return;
    }
    PixelPainter paint(alpha, rasterOp, r, g, b);
    for (int32_t y = y0; y < y1; ++y) {
      uint16_t* row = t.Row(y);
      int64_t pos = int64_t(y) * W;
      for (int32_t x = x0; x < x1; ++x)
        if (ClipMask::Allows(clipMask, pos + x)) paint.Put(row + x);
    }
    return;
  }
  PixelPainter paint(alpha, rasterOp, r, g, b);
  for (int32_t y = y0; y < y1; ++y) paint.PutRun(t.Row(y) + x0, n);
}

void Canvas::FillDibRect(DibImage* bitmap, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, uint8_t r, uint8_t g, uint8_t b) {
  DibImage* dib = bitmap != nullptr ? bitmap : target;
  PixelTarget t;
  if (!t.Open(dib)) return;
  const int32_t W = t.width, H = t.height;
  if (left < 1 && top < 1 && right >= W && bottom >= H) {
    DibFill(dib, uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16, 255);
    return;
  }
  int64_t l = left, tp = top, rt = right, bt = bottom;
  if (!OrderAndMeet(&l, &tp, &rt, &bt, W, H)) return;
  l = std::clamp<int64_t>(l, 0, W - 1);
  rt = std::clamp<int64_t>(rt, 0, W - 1);
  tp = std::clamp<int64_t>(tp, 0, H - 1);
  bt = std::clamp<int64_t>(bt, 0, H - 1);
  // Opaque: the raster operation alone decides between write and XOR.
  PixelPainter paint(255, rasterOp, r, g, b);
  for (int64_t y = tp; y <= bt; ++y) paint.PutRun(t.Row(int32_t(y)) + l, int32_t(rt - l + 1));
}

void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!BrushPaints()) return;
  FillRectColor(target, left, top, right, bottom, brush->red, brush->green, brush->blue);
}

void Canvas::FillRectRgb(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t r,
                         uint8_t g, uint8_t b) {
  FillRectColor(target, left, top, right, bottom, r, g, b);
}

void Canvas::FillRectPacked(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            uint32_t packed) {
  FillRectRgb(left, top, right, bottom, uint8_t(packed), uint8_t(packed >> 8),
              uint8_t(packed >> 16));
}
