#pragma once
// The pixel stages of the BMP decoder, after the headers have been read.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "runtime/io/input_stream.h"

// Bit-field masks of 16- and 32-bit pixels (red, green, blue): each
// channel's value is its masked bits shifted down, scaled from 0..max to
// 0..255. A zero mask gives 0; bits outside a mask are ignored.
struct BmpMasks {
  uint32_t mask[3];
  int32_t shift[3];
  uint32_t max[3];
  void Set(const uint32_t masks[3]);
  uint8_t Channel(uint32_t pixel, int c) const {
    if (max[c] == 0) return 0;
    const uint64_t v = (pixel & mask[c]) >> shift[c];
    return uint8_t((v * 255 + max[c] / 2) / max[c]);
  }
};

// The alpha mask of a bit-field picture whose header has one (56 bytes and
// up): its pixels are blended over white by it, as PNG alpha is, and wholly
// clear ones become the transparent pixel.
struct BmpAlpha {
  uint32_t mask = 0;
  int32_t shift = 0;
  uint32_t max = 0;
  void Set(uint32_t m);
  bool Present() const { return max != 0; }
  uint8_t Of(uint32_t pixel) const {
    const uint64_t v = (pixel & mask) >> shift;
    return uint8_t((v * 255 + max / 2) / max);
  }
};

struct BmpLayout {
  int32_t width;      // source picture
  int32_t height;     // positive
  int32_t bits;       // source bit count
  bool padded;        // source rows padded to 4 bytes
  bool topDown;
  bool is565;         // 16-bit pixels in the engine's layout, else 5-5-5
  bool bitFields = false;  // 16 or 32 bits laid out by masks
  BmpMasks masks{};
  BmpAlpha alpha{};        // with bitFields only
};

// Source bytes of one row.
int64_t BmpRowBytes(const BmpLayout& layout, int32_t bits);

// Each returns 1, or 0 when its buffer cannot be had. With an alpha mask,
// visible (when given) tells whether any pixel had alpha above 0.
int BmpDecodeRows(InputStream* stream, const BmpLayout& layout, DibImage* dib, bool* visible = nullptr);
int BmpDecodeRle8(InputStream* stream, const BmpLayout& layout, DibImage* dib);
int BmpDecodeRle4(InputStream* stream, const BmpLayout& layout, DibImage* dib);
