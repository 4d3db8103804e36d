// Uncompressed BMP rows.
#include <cstring>

#include "graphics/codecs/bmp_stages.h"

#include "graphics/bitmap/pixel.h"
#include "runtime/base/little_endian.h"
#include "graphics/codecs/decode_step.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/memory/heap.h"

// Rows round up to whole 32-bit words when padded, else to whole bytes: 5 pixels of 24 bits are
// 120 bits, so 16 bytes padded and 15 unpadded. The sum is done in 64 bits, as bits times width
// can pass 32.
int64_t BmpRowBytes(const BmpLayout& layout, int32_t bits) {
  const int64_t bitsPerRow = int64_t(bits) * layout.width;
  return layout.padded ? (bitsPerRow + 31) / 32 * 4 : (bitsPerRow + 7) / 8;
}

// Takes each shift from the mask's lowest set bit: 0xF800 gives shift 11 and max 31, which Channel
// scales to 255. Zero is tested first because __builtin_ctz is undefined for it.
void BmpMasks::Set(const uint32_t masks[3]) {
  for (int c = 0; c < 3; ++c) {
    mask[c] = masks[c];
    shift[c] = masks[c] == 0 ? 0 : __builtin_ctz(masks[c]);
    max[c] = masks[c] >> shift[c];
  }
}

// A zero mask leaves max at 0, so Present is false; Of divides by max and must not be called then.
void BmpAlpha::Set(uint32_t m) {
  mask = m;
  shift = m == 0 ? 0 : __builtin_ctz(m);
  max = m >> shift;
}

namespace {

// Pixels of 2 or 4 bytes as blue, green, red and alpha bytes, for the
// converter that blends PNG's alpha; true when any alpha is above 0.
bool MaskedRowsToBgra(const BmpLayout& layout, int32_t bytes, uint8_t* out, const uint8_t* src,
                      int32_t stride, int32_t rows) {
  bool visible = false;
  const BmpMasks& m = layout.masks;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* p = src + int64_t(y) * stride;
    uint8_t* o = out + int64_t(y) * layout.width * 4;
    for (int32_t x = 0; x < layout.width; ++x, p += bytes, o += 4) {
      const uint32_t v = bytes == 2 ? LoadLe16(p) : LoadLe32(p);
      // Channel counts red, green, blue, so the indexes run backwards to store blue first.
      o[0] = m.Channel(v, 2);
      o[1] = m.Channel(v, 1);
      o[2] = m.Channel(v, 0);
      o[3] = layout.alpha.Of(v);
      visible = visible || o[3] != 0;
    }
  }
  return visible;
}

// Pixels of 2 or 4 bytes whose channels the masks place, averaged over
// blocks of rx by ry when reduced.
void MaskedRowTo16(const BmpMasks& m, int32_t bytes, uint16_t* out, const uint8_t* src,
                   int32_t stride, int32_t count, int32_t rx, int32_t ry) {
  const uint32_t n = uint32_t(rx) * uint32_t(ry);
  for (int32_t i = 0; i < count; i++) {
    // Starting at half of n rounds the average to nearest: in a 2 by 2 block, 10, 10, 11 and 11
    // sum to 42, and (42 + 2) / 4 gives 11.
    uint32_t sum[3] = {n / 2, n / 2, n / 2};
    for (int32_t y = 0; y < ry; y++) {
      const uint8_t* p = src + int64_t(y) * stride + int64_t(i) * rx * bytes;
      for (int32_t x = 0; x < rx; x++, p += bytes) {
        const uint32_t v = bytes == 2 ? LoadLe16(p) : LoadLe32(p);
        for (int c = 0; c < 3; ++c) sum[c] += m.Channel(v, c);
      }
    }
    out[i] = PixelFromBytes(uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n));
  }
}

}  // namespace

int BmpDecodeRows(InputStream* stream, const BmpLayout& layout, DibImage* dib, bool* visible) {
  const int32_t rx = stream->reductionX, ry = stream->reductionY;
  const bool reduced = RowConverterReduces(stream);
  const int32_t bits = layout.bits;
  const int64_t sourceRow = BmpRowBytes(layout, bits);
  const int32_t outHeight = dib->biHeight, outWidth = dib->biWidth;
  const int32_t stride = DibRowStride(dib);
  uint8_t* top = DibBits(dib);
  auto destination = [&](int32_t i) {
    return top + int64_t(layout.topDown ? i : outHeight - 1 - i) * stride;
  };

  // A direct copy needs the same bit count and the same pixel layout; 5-5-5 pixels also fill 16
  // bits but still have to be converted.
  const bool straight = bits == dib->biBitCount && !reduced && !layout.bitFields &&
                        !(bits == 16 && !layout.is565);
  if (straight) {
    // Source rows are the bitmap's rows plus at most 3 padding bytes.
    const int32_t padding = int32_t(sourceRow - stride);
    uint8_t skip[4];
    for (int32_t i = 0; i < outHeight; i++) {
      DecoderStep();
      if (stream->Read(destination(i), stride) != stride) break;
      // The padding is consumed so that the next Read starts on a row.
      if (padding > 0 && stream->Read(skip, padding) != padding) break;
    }
    // Data that ends early still returns 1; rows not reached keep the zeros from
    // DecodedBitmapCreate.
    return 1;
  }

  const int64_t blockBytes = sourceRow * ry;
  const bool alpha = layout.bitFields && layout.alpha.Present();
  const int64_t bgraBytes = alpha ? int64_t(layout.width) * 4 * ry : 0;
  // Read takes these sizes as 32-bit values. The BGRA block has its own check, being twice the
  // pixel bytes for 16-bit pixels.
  if (blockBytes > INT32_MAX || bgraBytes > INT32_MAX) return 0;
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(size_t(blockBytes)));
  if (!block) return 0;
  uint8_t* bgra = alpha ? static_cast<uint8_t*>(MemAlloc(size_t(bgraBytes))) : nullptr;
  if (alpha && !bgra) {
    MemFree(block);
    return 0;
  }
  const PaletteRowConverter palette = PaletteConverterFor(bits);
  for (int32_t i = 0; i < outHeight; i++) {
    DecoderStep();
    // A block cut short is dropped whole, even if some of its ry rows arrived; leaving by break
    // lets both buffers be freed below.
    if (stream->Read(block, int32_t(blockBytes)) != int32_t(blockBytes)) break;
    uint16_t* out = reinterpret_cast<uint16_t*>(destination(i));
    const int32_t rowStride = int32_t(sourceRow);
    if (alpha) {
      // The conversion comes first in the condition so that it runs even when visible is null. The
      // flag is only ever raised here, so the caller must clear it beforehand.
      if (MaskedRowsToBgra(layout, bits / 8, bgra, block, rowStride, ry) && visible) *visible = true;
      ConvertRgbaRowTo16(stream, out, bgra, layout.width * 4, outWidth, rx, ry);
    } else if (layout.bitFields)
      MaskedRowTo16(layout.masks, bits / 8, out, block, rowStride, outWidth, rx, ry);
    else if (bits == 24 || bits == 32)
      ConvertRowTo16(stream, out, block, rowStride, outWidth, rx, ry, bits / 8);
    else if (bits == 16)
      Convert16RowTo16(stream, out, block, rowStride, outWidth, rx, ry, layout.is565);
    else if (palette)
      palette(stream, out, block, rowStride, outWidth, rx, ry);
  }
  MemFree(block);
  if (bgra) MemFree(bgra);
  return 1;
}
