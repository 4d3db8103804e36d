/*
 * Computes bitmap sizes from a header and keeps the table that links headers to pixels stored
 * elsewhere. Attaching writes a token into biClrImportant; the stride and size functions look that
 * token up first and fall back to the header's own fields when it names nothing.
 */
#include "graphics/bitmap/dib_layout.h"

namespace {
constexpr uint32_t kFirstToken = 0x10000;  // well above any colour count
constexpr int kSlots = 64;
DibSurface* g_surfaces[kSlots];

// Sizes come from headers that decoders fill from files; products that
// leave the int32 range saturate, so that a caller allocating from them is
// refused instead of getting a short block.
int32_t Saturate(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}
}  // namespace

uint32_t DibSurfaceAttach(BITMAPINFOHEADER* header, DibSurface* surface) {
  if (!header || !surface) return 0;
  for (int i = 0; i < kSlots; ++i) {
    if (!g_surfaces[i]) {
      // Only the pointer is kept, so the surface must outlive its registration; the caller still
      // owns it.
      g_surfaces[i] = surface;
      // The token encodes the slot: slot 5 gives 0x10005, and subtracting kFirstToken recovers 5.
      header->biClrImportant = kFirstToken + uint32_t(i);
      return header->biClrImportant;
    }
  }
  return 0;
}

void DibSurfaceDetach(BITMAPINFOHEADER* header) {
  if (!header) return;
  uint32_t slot = header->biClrImportant - kFirstToken;
  if (header->biClrImportant >= kFirstToken && slot < uint32_t(kSlots)) {
    g_surfaces[slot] = nullptr;
    // With the field cleared, later lookups treat the pixels as lying inside the block again.
    header->biClrImportant = 0;
  }
}

DibSurface* BitmapSurfaceInfo(const BITMAPINFOHEADER* header) {
  if (!header || header->biClrImportant <= 256) return nullptr;
  uint32_t slot = header->biClrImportant - kFirstToken;
  if (header->biClrImportant < kFirstToken || slot >= uint32_t(kSlots)) return nullptr;
  return g_surfaces[slot];
}

int32_t BitmapRowStride(const BITMAPINFOHEADER* header, int32_t alignment) {
  if (DibSurface* s = BitmapSurfaceInfo(header)) return s->stride;
  // Widened before multiplying, since depth times width can exceed 32 bits. Five 8-bit pixels give
  // 40 bits: 5, 6 or 8 bytes at alignment 8, 16 or 32.
  int64_t b = int64_t(header->biBitCount) * header->biWidth;
  switch (alignment) {
    case 8: return Saturate((b + 7) / 8);
    case 16: return Saturate(((b + 15) / 16) * 2);
    case 32: return Saturate(((b + 31) / 32) * 4);
    default: return 0;
  }
}

int32_t BitmapImageSize(const BITMAPINFOHEADER* header, int32_t alignment) {
  DibSurface* s = BitmapSurfaceInfo(header);
  int64_t height = s ? s->height : header->biHeight;
  return Saturate(int64_t(BitmapRowStride(header, alignment)) * height);
}

int32_t BitmapColourCount(const BITMAPINFOHEADER* header) {
  if (header->biClrUsed != 0) return Saturate(header->biClrUsed);
  if (header->biBitCount == 0) return 1;
  if (header->biBitCount <= 8) return 1 << header->biBitCount;
  return 0;
}

int32_t BitmapDibSize(const BITMAPINFOHEADER* header, int32_t alignment) {
  int64_t size = header->biCompression == kDibBitFields ? 52 : 40;
  size += 4 * int64_t(BitmapColourCount(header));
  // Surface pixels are counted too, although they lie outside the block. A plain 10 x 3 image at 8
  // bits, alignment 32, gives 40 + 1024 + 36 = 1100.
  size += BitmapImageSize(header, alignment);
  return Saturate(size);
}
