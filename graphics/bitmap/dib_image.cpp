/*
 * Builds DibImage blocks and works out where their masks, palette and rows lie. DibCreate and
 * DibHeaderInit normalise the depth and then share one header writer, while the lookups derive
 * each address from header fields. Where a DibSurface is attached, its pixels and stride replace
 * the in-block ones, so the fill works on either kind of storage.
 */
#include "graphics/bitmap/dib_image.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int64_t kMaxBlock = INT32_MAX;

// Negative depths pass through unchanged, which is why DibCreate rejects them before calling this.
int32_t NormaliseBits(int32_t bits) { return (bits == 0 || bits >= 24) ? 16 : bits; }

void WriteHeader(DibImage* dib, int32_t width, int32_t height, int32_t bits) {
  dib->biSize = 40;
  dib->biWidth = width;
  dib->biHeight = height;
  dib->biPlanes = 1;
  dib->biBitCount = uint16_t(bits);
  dib->biCompression = bits == 16 ? kDibBitFields : 0;
  dib->biSizeImage = 0;
  dib->biXPelsPerMeter = 0;
  dib->biYPelsPerMeter = 0;
  // Zero here makes DibPaletteCount derive the count from the depth, and zero in biClrImportant
  // means no surface, so DibBits looks inside the block. Left-over values in the caller's memory
  // would misplace the pixels.
  dib->biClrUsed = 0;
  dib->biClrImportant = 0;
  if (bits == 16) {
    uint32_t masks[3] = {kDibMaskRed, kDibMaskGreen, kDibMaskBlue};
    std::memcpy(dib + 1, masks, sizeof masks);
  }
}
}  // namespace

DibImage* DibCreate(int32_t width, int32_t height, int32_t bits) {
  if (width <= 0 || height <= 0 || bits < 0) return nullptr;
  bits = NormaliseBits(bits);
  // Sizes come from documents: check the block fits before asking for it.
  const int64_t stride = (int64_t(bits) * width + 7) / 8;
  const int64_t image = stride * height;
  const int64_t palette = bits <= 8 ? 4 * ((int64_t(1) << bits) & 0x1FF) : 0;
  // For 10 x 3 at 1 bit: stride 2, palette 8, rows 6, so 40 + 8 + 6 = 54 bytes. At 16 bits: 40 +
  // 12 + 60 = 112.
  const int64_t size = 40 + (bits == 16 ? 12 : 0) + palette + image;
  if (size > kMaxBlock) return nullptr;
  auto* dib = static_cast<DibImage*>(MemAlloc(size_t(size)));
  if (!dib) return nullptr;
  WriteHeader(dib, width, height, bits);
  // Must follow WriteHeader, because the size is computed from the header's own width, height,
  // depth and surface field.
  dib->biSizeImage = uint32_t(BitmapImageSize(dib, 8));
  return dib;
}

DibImage* DibHeaderInit(void* area, int32_t width, int32_t height, int32_t bits) {
  if (!area) return nullptr;
  bits = NormaliseBits(bits);
  auto* dib = static_cast<DibImage*>(area);
  WriteHeader(dib, width, height, bits);
  // An 8-bit row of 5 pixels counts 6 bytes here, whereas DibRowStride gives 5.
  const int64_t rowBytes = ((int64_t(width) * bits + 15) / 16) * 2;
  dib->biSizeImage = uint32_t(uint64_t(int64_t(height) * rowBytes));
  return dib;
}

int32_t DibPaletteCount(const DibImage* dib) {
  // A non-zero biClrUsed wins at any depth, so even a 16-bit image can have a palette that DibBits
  // must step over.
  if (dib->biClrUsed != 0) return int32_t(dib->biClrUsed);
  return dib->biBitCount <= 8 ? ((1 << dib->biBitCount) & 0x1FF) : 0;
}

uint8_t* DibPalette(const DibImage* dib) {
  if (!dib || DibPaletteCount(dib) == 0) return nullptr;
  auto* p = reinterpret_cast<uint8_t*>(const_cast<DibImage*>(dib)) + 40;
  return dib->biCompression == kDibBitFields ? p + 12 : p;
}

uint8_t* DibBits(const DibImage* dib) {
  if (!dib) return nullptr;
  if (DibSurface* s = BitmapSurfaceInfo(dib)) return static_cast<uint8_t*>(s->pixels);
  auto* p = reinterpret_cast<uint8_t*>(const_cast<DibImage*>(dib)) + 40;
  if (dib->biCompression == kDibBitFields) p += 12;
  return p + 4 * int64_t(DibPaletteCount(dib));
}

int32_t DibRowStride(const DibImage* dib) { return BitmapRowStride(dib, 8); }

uint32_t DibBlockSize(const DibImage* dib) {
  return uint32_t(DibBits(dib) - reinterpret_cast<const uint8_t*>(dib)) +
         uint32_t(DibRowStride(dib)) * uint32_t(dib->biHeight);
}

void DibFill(DibImage* dib, uint32_t packed, uint8_t alpha) {
  if (!dib || dib->biBitCount != 16) return;
  uint8_t* row = DibBits(dib);
  const DibSurface* s = BitmapSurfaceInfo(dib);
  const int32_t width = s ? s->width : dib->biWidth;
  const int32_t height = s ? s->height : dib->biHeight;
  const int32_t stride = DibRowStride(dib);
  // A stride shorter than two bytes per pixel would make each row's run spill into the next, so
  // nothing is painted.
  if (!row || width <= 0 || height <= 0 || stride < 2 * int64_t(width)) return;
  const uint16_t colour = PixelFromPacked(packed);
  if (alpha == 255) {
    // Rows without padding between them are one run.
    if (stride == 2 * int64_t(width)) {
      PixelFillRun(reinterpret_cast<uint16_t*>(row), int64_t(width) * height, colour);
      return;
    }
    for (int32_t y = 0; y < height; ++y, row += stride) PixelFillRun(reinterpret_cast<uint16_t*>(row), width, colour);
    return;
  }
  // The blend starts from the colour already reduced to 16 bits, the same one an opaque fill
  // writes, and is prepared once for all rows.
  const PixelBlend blend =
      PixelBlendOf(PixelRed8(colour), PixelGreen8(colour), PixelBlue8(colour), alpha);
  for (int32_t y = 0; y < height; ++y, row += stride)
    PixelBlendRun(reinterpret_cast<uint16_t*>(row), width, blend);
}
