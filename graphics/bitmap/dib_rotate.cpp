#include "graphics/bitmap/dib_rotate.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/bitmap/dib_view.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kBlock = 64;  // 16-bit turns walk 64 x 64 tiles to stay in cache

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

#if defined(__SSE2__)
// Quarter turns in 8 x 8 blocks transposed in registers. A block of source
// rows y0..y0+7 and columns x0..x0+7 becomes eight output rows, one per
// source column: for a 90-degree turn the rows are loaded bottom first (the
// output runs up the source), for 270 degrees top first (the output rows run
// backwards through the columns).
inline void Transpose8(__m128i r[8]) {
  __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
  __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
  __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
  __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
  __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  r[0] = _mm_unpacklo_epi64(b0, b4);
  r[1] = _mm_unpackhi_epi64(b0, b4);
  r[2] = _mm_unpacklo_epi64(b1, b5);
  r[3] = _mm_unpackhi_epi64(b1, b5);
  r[4] = _mm_unpacklo_epi64(b2, b6);
  r[5] = _mm_unpackhi_epi64(b2, b6);
  r[6] = _mm_unpacklo_epi64(b3, b7);
  r[7] = _mm_unpackhi_epi64(b3, b7);
}

template <Turn T>
void QuarterTurnBlocks(const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out,
                       int64_t outStride, int32_t* doneW, int32_t* doneH) {
  const int32_t bw = W & ~7, bh = H & ~7;
  for (int32_t ty = 0; ty < bh; ty += kBlock) {
    for (int32_t tx = 0; tx < bw; tx += kBlock) {
      const int32_t ey = std::min(bh, ty + kBlock), ex = std::min(bw, tx + kBlock);
      for (int32_t y0 = ty; y0 < ey; y0 += 8) {
        for (int32_t x0 = tx; x0 < ex; x0 += 8) {
          __m128i r[8];
          for (int i = 0; i < 8; ++i) {
            const int32_t y = T == kTurn90 ? y0 + 7 - i : y0 + i;
            r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                reinterpret_cast<const uint16_t*>(src + y * srcStride) + x0));
          }
          Transpose8(r);
          for (int k = 0; k < 8; ++k) {
            // Row k holds source column x0 + k.
            const int32_t oy = T == kTurn90 ? x0 + k : W - 1 - (x0 + k);
            const int32_t ox = T == kTurn90 ? H - 8 - y0 : y0;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(reinterpret_cast<uint16_t*>(out + oy * outStride) + ox),
                             r[k]);
          }
        }
      }
    }
  }
  *doneW = bw;
  *doneH = bh;
}
#endif

// The pixels a block pass left: source columns from doneW and rows from
// doneH, one at a time.
template <Turn T>
void QuarterTurnRest(const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out,
                     int64_t outStride, int32_t doneW, int32_t doneH) {
  for (int32_t y = 0; y < H; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(src + y * srcStride);
    for (int32_t x = y < doneH ? doneW : 0; x < W; ++x) {
      const int32_t ox = T == kTurn90 ? H - 1 - y : y, oy = T == kTurn90 ? x : W - 1 - x;
      reinterpret_cast<uint16_t*>(out + oy * outStride)[ox] = row[x];
    }
  }
}

template <Turn T>
void QuarterTurn(const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out, int64_t outStride) {
  int32_t doneW = 0, doneH = 0;
#if defined(__SSE2__)
  QuarterTurnBlocks<T>(src, srcStride, W, H, out, outStride, &doneW, &doneH);
#endif
  QuarterTurnRest<T>(src, srcStride, W, H, out, outStride, doneW, doneH);
}

// A half turn: each output row is a source row read backwards.
void HalfTurn(const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out, int64_t outStride) {
  for (int32_t oy = 0; oy < H; ++oy) {
    const auto* in = reinterpret_cast<const uint16_t*>(src + (H - 1 - oy) * srcStride);
    auto* o = reinterpret_cast<uint16_t*>(out + oy * outStride);
    std::reverse_copy(in, in + W, o);
  }
}

void Turn16(Turn t, const uint8_t* src, int64_t srcStride, int32_t W, int32_t H, uint8_t* out,
            int64_t outStride) {
  switch (t) {
    case kTurn90: QuarterTurn<kTurn90>(src, srcStride, W, H, out, outStride); break;
    case kTurn180: HalfTurn(src, srcStride, W, H, out, outStride); break;
    default: QuarterTurn<kTurn270>(src, srcStride, W, H, out, outStride); break;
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
