#include "graphics/bitmap/dib_rotate.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap/dib_view.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kBlock = 32;  // 16-bit turns walk 32 x 32 tiles to stay in cache

enum Turn { kTurn90, kTurn180, kTurn270 };

bool TurnOf(int32_t angle, Turn* turn) {
  switch (angle) {
    case 90: *turn = kTurn90; return true;
    case 180: *turn = kTurn180; return true;
    case 270: *turn = kTurn270; return true;
    default: return false;
  }
}

// Source (x, y) of output (ox, oy) for a W x H source.
inline void SourceOf(Turn t, int32_t W, int32_t H, int32_t ox, int32_t oy, int32_t* x, int32_t* y) {
  switch (t) {
    case kTurn90: *x = oy; *y = H - 1 - ox; break;
    case kTurn180: *x = W - 1 - ox; *y = H - 1 - oy; break;
    default: *x = W - 1 - oy; *y = ox; break;
  }
}

// Turned 16-bit pixels from rows of the source into rows of the output.
// The turn is a template argument so that the tile loop has no branch.
template <Turn T>
void Turn16Tiles(const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out,
                 int64_t outStride) {
  const int32_t ow = T == kTurn180 ? W : H, oh = T == kTurn180 ? H : W;
  for (int32_t by = 0; by < oh; by += kBlock) {
    const int32_t ey = std::min(oh, by + kBlock);
    for (int32_t bx = 0; bx < ow; bx += kBlock) {
      const int32_t ex = std::min(ow, bx + kBlock);
      for (int32_t oy = by; oy < ey; ++oy) {
        auto* o = reinterpret_cast<uint16_t*>(out + oy * outStride);
        for (int32_t ox = bx; ox < ex; ++ox) {
          int32_t x, y;
          SourceOf(T, W, H, ox, oy, &x, &y);
          o[ox] = reinterpret_cast<const uint16_t*>(src + y * srcStride)[x];
        }
      }
    }
  }
}

void Turn16(Turn t, const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out,
            int64_t outStride) {
  switch (t) {
    case kTurn90: Turn16Tiles<kTurn90>(src, srcStride, W, H, out, outStride); break;
    case kTurn180: Turn16Tiles<kTurn180>(src, srcStride, W, H, out, outStride); break;
    default: Turn16Tiles<kTurn270>(src, srcStride, W, H, out, outStride); break;
  }
}

// Palette depths: output rows start cleared and get their bits or nibbles.
void TurnIndexed(Turn t, const DibView& s, uint8_t* out, int64_t outStride) {
  const int32_t ow = t == kTurn180 ? s.width : s.height, oh = t == kTurn180 ? s.height : s.width;
  const int32_t bits = s.bitCount;
  for (int32_t oy = 0; oy < oh; ++oy) {
    uint8_t* o = out + oy * outStride;
    std::memset(o, 0, size_t(outStride));
    for (int32_t ox = 0; ox < ow; ++ox) {
      int32_t x, y;
      SourceOf(t, s.width, s.height, ox, oy, &x, &y);
      const uint32_t v = DibRowIndex(DibViewRow(s, y), x, bits);
      if (bits == 8) {
        o[ox] = uint8_t(v);
      } else {
        const int64_t bit = int64_t(ox) * bits;
        o[bit >> 3] |= uint8_t(v << (8 - bits - (bit & 7)));
      }
    }
  }
}

DibImage* RotateNew(const DibImage* dib, Turn t) {
  DibView s;
  if (!DibViewOf(dib, &s)) return nullptr;
  if (s.bitCount != 1 && s.bitCount != 4 && s.bitCount != 8 && s.bitCount != 16) return nullptr;
  const bool swap = t != kTurn180;
  DibImage* out = DibCreate(swap ? s.height : s.width, swap ? s.width : s.height, s.bitCount);
  if (!out) return nullptr;
  // Header, masks and palette come along; the palette no further than the
  // new block has room for. The pixels are the new block's own.
  const int32_t room = s.bitCount <= 8 ? ((1 << s.bitCount) & 0x1FF) : 0;
  const int32_t entries = std::min(DibPaletteCount(dib), room);
  const int32_t outWidth = out->biWidth, outHeight = out->biHeight;
  const uint32_t compression = out->biCompression;
  *static_cast<BITMAPINFOHEADER*>(out) = *static_cast<const BITMAPINFOHEADER*>(dib);
  out->biWidth = outWidth;
  out->biHeight = outHeight;
  out->biBitCount = uint16_t(s.bitCount);
  out->biCompression = compression;
  out->biClrUsed = entries == room ? 0 : uint32_t(entries);
  out->biClrImportant = dib->biClrImportant > 256 ? 0 : dib->biClrImportant;
  out->biSizeImage = uint32_t(BitmapImageSize(out, 8));
  if (entries > 0) std::memcpy(DibPalette(out), DibPalette(dib), size_t(entries) * 4);
  uint8_t* bits = DibBits(out);
  const int32_t stride = DibRowStride(out);
  if (s.bitCount == 16)
    Turn16(t, s.bits, s.stride, s.width, s.height, bits, stride);
  else
    TurnIndexed(t, s, bits, stride);
  return out;
}

}  // namespace

DibImage* DibRotate90(const DibImage* dib) { return RotateNew(dib, kTurn90); }
DibImage* DibRotate180(const DibImage* dib) { return RotateNew(dib, kTurn180); }
DibImage* DibRotate270(const DibImage* dib) { return RotateNew(dib, kTurn270); }

DibImage* DibRotate(const DibImage* dib, int32_t angle) {
  Turn t;
  return TurnOf(angle, &t) ? RotateNew(dib, t) : nullptr;
}

int DibRotateInPlace(DibImage* dib, int32_t angle, DibImage* scratch) {
  Turn t;
  DibView s, w;
  if (!TurnOf(angle, &t) || !DibViewOf(dib, &s) || s.bitCount != 16) return 0;
  if (!scratch || scratch == dib || !DibViewOf(scratch, &w) || w.bits == s.bits) return 0;
  const int64_t area = int64_t(s.width) * s.height * 2;
  if (int64_t(BitmapImageSize(scratch, 8)) < area) return 0;
  const bool swap = t != kTurn180;
  const int32_t ow = swap ? s.height : s.width;
  Turn16(t, s.bits, s.stride, s.width, s.height, w.bits, int64_t(ow) * 2);
  // Back into the picture's own rows, now ow pixels wide.
  if (swap) {
    std::swap(dib->biWidth, dib->biHeight);
    if (DibSurface* surface = BitmapSurfaceInfo(dib)) {
      std::swap(surface->width, surface->height);
      surface->stride = surface->width * surface->bitsPerPixel / 8;
    }
  }
  DibView turned;
  if (!DibViewOf(dib, &turned)) return 0;
  for (int32_t y = 0; y < turned.height; ++y)
    std::memcpy(DibViewRow16(turned, y), w.bits + int64_t(y) * ow * 2, size_t(ow) * 2);
  return 1;
}
