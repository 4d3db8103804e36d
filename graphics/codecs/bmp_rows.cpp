// Uncompressed BMP rows.
#include <cstring>

#include "graphics/codecs/bmp_stages.h"
#include "graphics/codecs/decode_step.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/memory/heap.h"

int64_t BmpRowBytes(const BmpLayout& layout, int32_t bits) {
  const int64_t bitsPerRow = int64_t(bits) * layout.width;
  return layout.padded ? (bitsPerRow + 31) / 32 * 4 : (bitsPerRow + 7) / 8;
}

int BmpDecodeRows(InputStream* stream, const BmpLayout& layout, DibImage* dib) {
  const int32_t rx = stream->reductionX, ry = stream->reductionY;
  const bool reduced = rx * ry > 1;
  const int32_t bits = layout.bits;
  const int64_t sourceRow = BmpRowBytes(layout, bits);
  const int32_t outHeight = dib->biHeight, outWidth = dib->biWidth;
  const int32_t stride = DibRowStride(dib);
  uint8_t* top = DibBits(dib);
  auto destination = [&](int32_t i) {
    return top + int64_t(layout.topDown ? i : outHeight - 1 - i) * stride;
  };

  const bool straight = bits == dib->biBitCount && !reduced && !(bits == 16 && !layout.is565);
  if (straight) {
    // Source rows are the bitmap's rows plus at most 3 padding bytes.
    const int32_t padding = int32_t(sourceRow - stride);
    uint8_t skip[4];
    for (int32_t i = 0; i < outHeight; i++) {
      DecoderStep();
      if (stream->Read(destination(i), stride) != stride) break;
      if (padding > 0 && stream->Read(skip, padding) != padding) break;
    }
    return 1;
  }

  const int64_t blockBytes = sourceRow * ry;
  if (blockBytes > INT32_MAX) return 0;
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(size_t(blockBytes)));
  if (!block) return 0;
  const PaletteRowConverter palette = PaletteConverterFor(bits);
  for (int32_t i = 0; i < outHeight; i++) {
    DecoderStep();
    if (stream->Read(block, int32_t(blockBytes)) != int32_t(blockBytes)) break;
    uint16_t* out = reinterpret_cast<uint16_t*>(destination(i));
    const int32_t rowStride = int32_t(sourceRow);
    if (bits == 24 || bits == 32)
      ConvertRowTo16(stream, out, block, rowStride, outWidth, rx, ry, bits / 8);
    else if (bits == 16)
      Convert16RowTo16(stream, out, block, rowStride, outWidth, rx, ry, layout.is565);
    else if (palette)
      palette(stream, out, block, rowStride, outWidth, rx, ry);
  }
  MemFree(block);
  return 1;
}
