#pragma once
// A checked view of a DibImage's pixels for the copy loops: where the rows
// are (the block or an outside surface), how wide and deep they are. A view
// is refused for sizes or strides that cannot hold the pixels the header
// claims, so the loops never leave the rows.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

struct DibView {
  uint8_t* bits;
  int32_t width;
  int32_t height;
  int32_t stride;
  int32_t bitCount;
};

// false for a null image, a null pixel address, a side <= 0, a depth other
// than 1, 2, 4, 8 or 16, or a stride too small for the width.
bool DibViewOf(const DibImage* dib, DibView* view);

inline uint16_t* DibViewRow16(const DibView& v, int32_t y) {
  return reinterpret_cast<uint16_t*>(v.bits + int64_t(y) * v.stride);
}
inline const uint8_t* DibViewRow(const DibView& v, int32_t y) { return v.bits + int64_t(y) * v.stride; }

// Palette index of pixel x in a row of 1, 2, 4 or 8 bits (leftmost pixel in
// the high bits of a byte).
inline uint32_t DibRowIndex(const uint8_t* row, int32_t x, int32_t bits) {
  switch (bits) {
    case 8: return row[x];
    case 4: return (row[x >> 1] >> ((~x & 1) << 2)) & 0x0F;
    case 2: return (row[x >> 2] >> ((~x & 3) << 1)) & 0x03;
    default: return (row[x >> 3] >> (~x & 7)) & 0x01;
  }
}

// The image's palette as 16-bit pixels for every index its depth can name
// (up to 256); entries beyond the stored palette are black.
void DibPalettePixels(const DibImage* dib, uint16_t table[256]);
