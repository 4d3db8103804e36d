/*
 * Turns rows of source pixels into 16-bit pixels, averaging each block of rx by ry pixels into
 * one. RowConverterSetScale picks the factors and output size and leaves them on the stream, and
 * RowConverterSetPalette puts the colour table there. The converters take the factors as arguments
 * and read only the palette from the stream, so a palette must be set before a palette converter
 * runs. Those converters share one averaging loop and differ only in how they unpack an index,
 * while the direct colour converters have loops of their own.
 */
#include "graphics/codecs/row_convert.h"

#include <cstring>

#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/image_info.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kTablePaletteEntries = 256;
constexpr uint8_t kKeyedEntryGrey = 240;

// A pixel from four bytes blue, green, red, any loaded as one little-endian
// word; whole-word loads let the row loops run in vector lanes.
inline uint16_t PixelFromBgrxWord(uint32_t v) {
  // Blue's top five bits go to bits 11-15, green's top six to 5-10 and red's top five to 0-4; the
  // fourth byte is masked away. Bytes FF, 80, 08 load as 0x0880FF and give 0xF800 | 0x0400 |
  // 0x0001 = 0xFC01.
  return uint16_t(((v & 0xF8) << 8) | ((v >> 5) & 0x07E0) | ((v >> 19) & 0x1F));
}

// The pixels of one block. Sums over a block are 64-bit: a picture thousands
// of pixels on a side shrunk to a thumbnail has blocks of millions of
// pixels, whose 8-bit (and alpha-weighted) sums overflow 32 bits.
inline uint64_t BlockPixels(int32_t rx, int32_t ry) { return uint64_t(uint32_t(rx)) * uint32_t(ry); }

// Copied rather than read through a cast pointer, because a pixel may start at an address that is
// not aligned for a word.
inline uint32_t LoadWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Averages each output pixel's block; fetch(row, column, bgr) gives the
// blue-green-red values of one source pixel (column absolute).
template <class Fetch>
void AverageBlocks(uint16_t* out, const uint8_t* src, int32_t stride, int32_t count, int32_t rx,
                   int32_t ry, Fetch fetch) {
  const uint64_t n = BlockPixels(rx, ry);
  for (int32_t i = 0; i < count; i++) {
    // Starting at half the divisor rounds to nearest: 10, 11, 11, 11 sum to 43, and (43 + 2) / 4
    // gives 11 where plain division gives 10.
    uint64_t sum[3] = {n / 2, n / 2, n / 2};
    // A column number, not a byte offset: below 8 bits several pixels share a byte, so fetch must
    // work out the position itself.
    const int32_t first = i * rx;
    for (int32_t y = 0; y < ry; y++) {
      const uint8_t* row = src + int64_t(y) * stride;
      for (int32_t x = 0; x < rx; x++) {
        uint32_t bgr[3];
        fetch(row, first + x, bgr);
        sum[0] += bgr[0];
        sum[1] += bgr[1];
        sum[2] += bgr[2];
      }
    }
    out[i] = PixelFromBytes(uint32_t(sum[2] / n), uint32_t(sum[1] / n), uint32_t(sum[0] / n));
  }
}

// Index returns a palette index for a column, and entries are 3 bytes, so index 5 reads bytes 15
// to 17. Colours are averaged, never indices, since neighbouring indices need not be similar
// colours. Without a palette the output row is left untouched.
template <class Index>
void PaletteRow(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                int32_t count, int32_t rx, int32_t ry, Index index) {
  const uint8_t* table = static_cast<const uint8_t*>(stream->palette);
  if (!table) return;
  AverageBlocks(out, src, stride, count, rx, ry, [&](const uint8_t* row, int32_t c, uint32_t* bgr) {
    const uint8_t* e = table + 3 * index(row, c);
    bgr[0] = e[0];
    bgr[1] = e[1];
    bgr[2] = e[2];
  });
}

}  // namespace

// Pictures of 8 bits or less keep their full size, as does a call with a target side of 0 or a
// percent that is still not positive after the default is taken.
void RowConverterSetScale(InputStream* stream, ImageSize* out, int32_t sourceWidth,
                          int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight,
                          int32_t depth, int32_t percent) {
  stream->sourceWidth = sourceWidth;
  stream->sourceHeight = sourceHeight;
  if (percent == 0) percent = g_DecodePercent;
  int64_t rx = 1, ry = 1;
  if (targetWidth != 0 && targetHeight != 0 && depth > 8 && percent > 0) {
    // A source 2000 wide with target 500 gives 4 at 100 percent and 2 at 200, so a higher percent
    // keeps more pixels. Division rounds down, so 1999 gives 3 and the output is not cut below the
    // requested size.
    rx = int64_t(sourceWidth) * 100 / (int64_t(targetWidth) * percent);
    ry = int64_t(sourceHeight) * 100 / (int64_t(targetHeight) * percent);
  }
  // A factor beyond the side would leave no output column or row: the
  // picture then shrinks to one pixel on that side.
  if (rx > sourceWidth) rx = sourceWidth;
  if (ry > sourceHeight) ry = sourceHeight;
  // A target larger than the source makes a factor 0, hence a product of 0, and then neither side
  // is reduced. Factors 1 and 3 still reduce the rows alone.
  if (rx * ry > 1) {
    stream->reductionX = int32_t(rx);
    stream->reductionY = int32_t(ry);
    // Rounding down keeps every block inside the picture: 1999 columns at factor 3 give 666
    // pixels, and the last source column is dropped.
    out->width = sourceWidth / int32_t(rx);
    out->height = sourceHeight / int32_t(ry);
  } else {
    stream->reductionX = 1;
    stream->reductionY = 1;
    out->width = sourceWidth;
    out->height = sourceHeight;
  }
}

void RowConverterSetPalette(InputStream* stream, const uint8_t* table, int32_t count, int32_t mode,
                            int32_t keyIndex) {
  stream->Destroy();
  if (mode != kPaletteCopyRgb) {
    // Only the pointer is kept, so the caller's table must outlive its use by the converters. The
    // cast fits the stream's field; the converters here only read through it.
    stream->palette = const_cast<uint8_t*>(table);
    return;
  }
  if (count > kTablePaletteEntries) count = kTablePaletteEntries;
  uint8_t* copy = static_cast<uint8_t*>(MemAlloc(3 * kTablePaletteEntries));
  // All 256 entries exist whatever the count, so an index past the supplied colours reads black
  // instead of memory beyond the table.
  std::memset(copy, 0, 3 * kTablePaletteEntries);
  for (int32_t i = 0; i < count; i++) {
    uint8_t* e = copy + 3 * i;
    // A keyIndex of -1 matches no entry, so every colour is then copied.
    if (i == keyIndex) {
      e[0] = e[1] = e[2] = kKeyedEntryGrey;
    } else {
      // The source triples are red first, while PaletteRow expects blue first.
      e[0] = table[3 * i + 2];
      e[1] = table[3 * i + 1];
      e[2] = table[3 * i];
    }
  }
  stream->palette = copy;
  stream->paletteOwned = 1;
}

namespace {

// Blue-green-red pixels of kBytes bytes (a fourth byte ignored).
template <int kBytes>
void BgrRowTo16(uint16_t* out, const uint8_t* src, int32_t stride, int32_t count, int32_t rx, int32_t ry) {
  // Without reduction each pixel is its own average, so the sums and divisions are skipped. Only
  // 4-byte pixels use the word load: on 3-byte pixels it would read one byte past the last pixel
  // of the row.
  if (rx == 1 && ry == 1) {
    if constexpr (kBytes == 4) {
      for (int32_t i = 0; i < count; i++) out[i] = PixelFromBgrxWord(LoadWord(src + 4 * int64_t(i)));
    } else {
      for (int32_t i = 0; i < count; i++, src += kBytes) out[i] = PixelFromBytes(src[2], src[1], src[0]);
    }
    return;
  }
  const uint64_t n = BlockPixels(rx, ry);
  for (int32_t i = 0; i < count; i++) {
    uint64_t blue = n / 2, green = n / 2, red = n / 2;
    // With rx = 3 and 3-byte pixels, block 2 starts at byte 18. The product is taken in 64 bits.
    const uint8_t* block = src + int64_t(i) * rx * kBytes;
    for (int32_t y = 0; y < ry; y++) {
      const uint8_t* p = block + int64_t(y) * stride;
      for (int32_t x = 0; x < rx; x++, p += kBytes) {
        blue += p[0];
        green += p[1];
        red += p[2];
      }
    }
    out[i] = PixelFromBytes(uint32_t(red / n), uint32_t(green / n), uint32_t(blue / n));
  }
}

}  // namespace

void ConvertRowTo16(InputStream*, uint16_t* out, const uint8_t* src, int32_t stride, int32_t count,
                    int32_t rx, int32_t ry, int32_t bytesPerPixel) {
  // Any size other than 4 is handled as 3 bytes per pixel.
  if (bytesPerPixel == 4)
    BgrRowTo16<4>(out, src, stride, count, rx, ry);
  else
    BgrRowTo16<3>(out, src, stride, count, rx, ry);
}

void ConvertRgbaRowTo16(InputStream*, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry) {
  // Partly transparent pixels are blended over white, the page they lie on;
  // only wholly transparent blocks become the transparent pixel.
  const uint64_t n = BlockPixels(rx, ry);
  for (int32_t i = 0; i < count; i++) {
    uint64_t sum[3] = {0, 0, 0};
    uint64_t alpha = 0;
    for (int32_t y = 0; y < ry; y++) {
      const uint8_t* p = src + int64_t(y) * stride + int64_t(i) * rx * 4;
      for (int32_t x = 0; x < rx; x++, p += 4) {
        // Weighting by alpha keeps the hidden colour of transparent pixels out of the average.
        sum[0] += uint32_t(p[0]) * p[3];
        sum[1] += uint32_t(p[1]) * p[3];
        sum[2] += uint32_t(p[2]) * p[3];
        alpha += p[3];
      }
    }
    if (alpha == 0) {
      out[i] = kTransparentPixel;
      continue;
    }
    // A shortcut only: for one opaque pixel the general formula below gives the same bytes.
    if (alpha == 255 * n && n == 1) {
      out[i] = PixelFromBytes(src[int64_t(i) * 4 + 2], src[int64_t(i) * 4 + 1], src[int64_t(i) * 4]);
      continue;
    }
    // Each pixel adds its missing alpha as white, and the total is divided by the full weight 255
    // * n. One sample of 100 with alpha 51 gives (5100 + 255 * 204 + 127) / 255 = 224. The result
    // cannot pass 255, so it fits the byte.
    const uint64_t whole = 255 * n, white = 255 * (whole - alpha);
    uint8_t c[3];
    for (int k = 0; k < 3; ++k) c[k] = uint8_t((sum[k] + white + whole / 2) / whole);
    out[i] = PixelFromBytes(c[2], c[1], c[0]);
  }
}

void Convert16RowTo16(InputStream*, uint16_t* out, const uint8_t* src, int32_t stride,
                      int32_t count, int32_t rx, int32_t ry, bool is565) {
  const uint64_t n = BlockPixels(rx, ry);
  for (int32_t i = 0; i < count; i++) {
    // Fields in the output's places: bits 0-4, 5-10 and 11-15.
    uint64_t low = n / 2, mid = n / 2, high = n / 2;
    for (int32_t y = 0; y < ry; y++) {
      const uint8_t* p = src + int64_t(y) * stride + int64_t(i) * rx * 2;
      for (int32_t x = 0; x < rx; x++, p += 2) {
        const uint32_t v = LoadLe16(p);
        if (is565) {
          low += v & 0x1F;
          mid += (v >> 5) & 0x3F;
          high += v >> 11;
        } else {
          low += (v >> 10) & 0x1F;
          // Five-bit green is widened to six bits with the low bit set, so 31 becomes 63 and 0
          // becomes 1. An unreduced pixel thus matches Pixel555To565.
          mid += 2 * ((v >> 5) & 0x1F) + 1;
          high += v & 0x1F;
        }
      }
    }
    // No average can exceed its field's largest value, so no field spills into the next.
    out[i] = uint16_t((low / n) | (mid / n) << 5 | (high / n) << 11);
  }
}

void ConvertPal8RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry) {
  PaletteRow(stream, out, src, stride, count, rx, ry,
             [](const uint8_t* row, int32_t c) { return row[c]; });
}

void ConvertPal4RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry) {
  PaletteRow(stream, out, src, stride, count, rx, ry, [](const uint8_t* row, int32_t c) {
    // The left pixel is in the high nibble: column 5 is the low nibble of byte 2.
    const uint8_t b = row[c >> 1];
    return (c & 1) ? b & 0x0F : b >> 4;
  });
}

void ConvertPal2RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry) {
  PaletteRow(stream, out, src, stride, count, rx, ry, [](const uint8_t* row, int32_t c) {
    // The leftmost pixel is in the top two bits: column 6 is in byte 1, shifted down by 2.
    return (row[c >> 2] >> (6 - 2 * (c & 3))) & 3;
  });
}

void ConvertPal1RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry) {
  PaletteRow(stream, out, src, stride, count, rx, ry, [](const uint8_t* row, int32_t c) {
    // The leftmost pixel is bit 7: column 10 is bit 5 of byte 1.
    return (row[c >> 3] >> (7 - (c & 7))) & 1;
  });
}

// The caller must test for null before calling the result.
PaletteRowConverter PaletteConverterFor(int32_t bits) {
  switch (bits) {
    case 1: return ConvertPal1RowTo16;
    case 2: return ConvertPal2RowTo16;
    case 4: return ConvertPal4RowTo16;
    case 8: return ConvertPal8RowTo16;
    default: return nullptr;
  }
}
