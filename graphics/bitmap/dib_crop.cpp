// Cropping a picture by fractions of its sides.
#include <algorithm>

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/picture_effects.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kWhitePacked = 0xFFFFFF;

// Fractions from documents: NaN counts as 0, and a side is cut (or widened)
// by at most its whole length.
double Fraction(double f) {
  if (!(f == f)) return 0;
  return std::clamp(f, -1.0, 1.0);
}

}  // namespace

DibImage* DibCrop(DibImage* picture, double left, double right, double top, double bottom,
                  ColourKey* background) {
  DibView v;
  if (!picture) return nullptr;
  if (!DibViewOf(picture, &v)) return picture;
  left = Fraction(left);
  right = Fraction(right);
  top = Fraction(top);
  bottom = Fraction(bottom);
  const int64_t x0 = int64_t(v.width * left), y0 = int64_t(v.height * top);
  const int64_t w = int64_t((1 - (left + right)) * v.width);
  const int64_t h = int64_t((1 - (top + bottom)) * v.height);
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return picture;

  // Background colour, and the ready pixel handed back for an index.
  uint32_t packed = kWhitePacked;
  bool handBack = false;
  uint16_t readyPixel = 0;
  if (background) {
    const ColourKey bg = *background;
    uint32_t index;
    if (ColourKeyIndex(bg, v.bitCount, &index)) {
      readyPixel = PaletteEntryPixel(picture, index);
      packed = PixelToPacked(readyPixel);
      handBack = true;
    } else if (bg >= 0) {
      packed = (uint32_t(bg) & kColourKeyPixel) ? PixelToPacked(uint32_t(bg) & 0xFFFF) : uint32_t(bg);
    }
  }
  DibImage* out = DibCreate(int32_t(w), int32_t(h), 0);
  if (!out) return picture;
  DibFill(out, packed, 255);
  // A negative fraction is a margin: the picture starts inside the result.
  const int64_t toX = std::max<int64_t>(0, -x0), toY = std::max<int64_t>(0, -y0);
  const int64_t fromX = std::max<int64_t>(0, x0), fromY = std::max<int64_t>(0, y0);
  DibBlit(out, int32_t(toX), int32_t(toY), picture, int32_t(fromX), int32_t(fromY),
          int32_t(w - toX), int32_t(h - toY), kNoColourKey);
  if (handBack) *background = ColourKeyFromPixel(readyPixel);
  MemFree(picture);
  return out;
}
