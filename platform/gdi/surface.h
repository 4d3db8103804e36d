#pragma once
// A drawing surface: 32-bit pixels 0x00BBGGRR, first row on top. The screen
// and every memory bitmap are surfaces.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace plat {

// Sides beyond this are refused: a bitmap of them would not be made on the
// handset either.
constexpr int32_t kMaxSurfaceSide = 8192;

struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Colour> pixels;

  Colour At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  Colour& At(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  Rect Bounds() const { return Rect{0, 0, width, height}; }
};

using Bitmap = std::shared_ptr<Surface>;

// A bitmap of the size filled with the colour; null for a size outside
// 0..kMaxSurfaceSide (a zero side gives an empty bitmap).
Bitmap CreateBitmap(int32_t width, int32_t height, Colour fill = 0);

// A 16-bit 5-6-5 pixel of the engine (red in the low bits) as a colour, each
// channel widened by repeating its top bits.
constexpr Colour ColourFrom565(uint16_t p) {
  uint32_t r = p & 0x1F, g = (p >> 5) & 0x3F, b = p >> 11;
  return Rgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// Writes the part of the surface as an RGB PNG file; false on failure.
bool WriteSurfacePng(const Surface& s, const Rect& part, const char* path);

}  // namespace plat
