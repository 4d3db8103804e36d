#pragma once
// The pixel stages of the BMP decoder, after the headers have been read.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "runtime/io/input_stream.h"

struct BmpLayout {
  int32_t width;      // source picture
  int32_t height;     // positive
  int32_t bits;       // source bit count
  bool padded;        // source rows padded to 4 bytes
  bool topDown;
  bool is565;         // 16-bit pixels in the engine's layout, else 5-5-5
};

// Source bytes of one row.
int64_t BmpRowBytes(const BmpLayout& layout, int32_t bits);

// Each returns 1, or 0 when its buffer cannot be had.
int BmpDecodeRows(InputStream* stream, const BmpLayout& layout, DibImage* dib);
int BmpDecodeRle8(InputStream* stream, const BmpLayout& layout, DibImage* dib);
int BmpDecodeRle4(InputStream* stream, const BmpLayout& layout, DibImage* dib);
