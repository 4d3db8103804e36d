/*
 * Expands one-bit data into 16-bit pixels, either into a caller's buffer or into a new image that
 * the caller then owns. Masks and pictures are read from the most significant bit, patterns from
 * the least significant.
 */
#include "graphics/bitmap/dib_mono.h"

#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/pixel.h"

namespace {
constexpr uint16_t kKeyPixel = 0xF7BE;
}

void MaskExpandTo16(const MonoMask* mask, uint16_t* out, uint16_t value) {
  if (!mask || !mask->rows || !out || mask->width <= 0 || mask->height <= 0) return;
  const int32_t w = mask->width, h = mask->height;
  const int32_t stride = ((w + 15) / 16) * 2;
  const uint8_t* row = mask->rows;
  for (int32_t y = 0; y < h; ++y, row += stride) {
    // Pixel 10 is tested in byte 1 with 0x20. Output advances without row padding, so out needs
    // room for w * h pixels.
    for (int32_t x = 0; x < w; ++x) *out++ = (row[x >> 3] & (0x80 >> (x & 7))) ? value : 0xFFFF;
  }
}

DibImage* DibFromPattern8x8(const uint8_t* bytes, uint32_t foreground, uint32_t background) {
  if (!bytes) return nullptr;
  DibImage* dib = DibCreate(8, 8, 0);
  if (!dib) return nullptr;
  // Painting the background first leaves only the set bits to write.
  DibFill(dib, background, 255);
  const uint16_t fg = PixelFromPacked(foreground);
  auto* px = reinterpret_cast<uint16_t*>(DibBits(dib));
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (bytes[r] & (1 << c)) px[r * 8 + c] = fg;
    }
  }
  return dib;
}

DibImage* DibFromMono(const DibImage* src, ColourKey* transparent) {
  DibView s;
  if (!DibViewOf(src, &s) || s.bitCount != 1) return nullptr;
  DibImage* dib = DibCreate(s.width, s.height, 16);
  if (!dib) return nullptr;
  uint16_t table[256];
  DibPalettePixels(src, table);
  if (transparent && *transparent < 0 && *transparent != kNoColourKey) {
    // Changing the table before the loop spares a key test per pixel; the mask keeps the index
    // within the two entries, so 0x80000001 selects entry 1.
    table[*transparent & 1] = kKeyPixel;
    *transparent = ColourKeyFromPixel(kKeyPixel);
  }
  auto* out = reinterpret_cast<uint16_t*>(DibBits(dib));
  for (int32_t y = 0; y < s.height; ++y) {
    const uint8_t* row = DibViewRow(s, y);
    for (int32_t x = 0; x < s.width; ++x) *out++ = table[DibRowIndex(row, x, 1)];
  }
  return dib;
}
