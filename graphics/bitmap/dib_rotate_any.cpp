// Turning by any angle: nearest neighbour from the source, the fill colour
// where no source pixel falls.
#include <algorithm>
#include <cstring>

#include "graphics/bitmap/colour_key.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_view.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

constexpr double kFullTurn = 360.0;

// Truncation toward zero of a value known to be far inside the int64 range.
inline int64_t Trunc(double v) { return int64_t(v); }

// The palette index that fills the background of a palette picture.
uint32_t FillIndex(const DibImage* dib, int32_t bits, ColourKey fill) {
  uint32_t index;
  // Any nonzero low byte selects entry 1 here: -2 gives 0xFE and so 1, while -256 gives 0.
  if (bits == 1 && fill < 0) return (uint32_t(fill) & 0xFF) != 0 ? 1 : 0;
  if (ColourKeyIndex(fill, bits, &index)) return index;
  uint32_t packed = uint32_t(fill);
  // A ready 16-bit pixel is widened to a packed colour first, so that it can be compared with the
  // palette's 8-bit channels.
  if (packed & kColourKeyPixel) packed = PixelToPacked(packed & 0xFFFF);
  const uint32_t r = packed & 0xFF, g = (packed >> 8) & 0xFF, b = (packed >> 16) & 0xFF;
  const uint8_t* e = DibPalette(dib);
  const int32_t n = e ? std::min(DibPaletteCount(dib), 1 << bits) : 0;
  // The first exact match, else the nearest entry.
  uint32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (int32_t i = 0; i < n; ++i, e += 4) {
    // Palette entries are stored blue, green, red, whereas the packed colour has red in its lowest
    // byte.
    const int64_t db = int64_t(e[0]) - b, dg = int64_t(e[1]) - g, dr = int64_t(e[2]) - r;
    const int64_t distance = db * db + dg * dg + dr * dr;
    // The strict comparison keeps the lowest index among equally near entries. Without a palette
    // the loop does not run and index 0 is returned.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = uint32_t(i);
      if (distance == 0) break;
    }
  }
  return best;
}

void FillBackground(DibImage* out, const DibImage* src, int32_t bits, ColourKey fill) {
  uint8_t* rows = DibBits(out);
  const int64_t bytes = int64_t(DibRowStride(out)) * out->biHeight;
  if (bits == 16) {
    uint16_t pixel = 0;
    ColourKeyPixel16(fill, &pixel);
    auto* p = reinterpret_cast<uint16_t*>(rows);
    std::fill(p, p + bytes / 2, pixel);
    return;
  }
  uint32_t index = FillIndex(src, bits, fill);
  uint8_t byte = 0;
  // The index is repeated across a whole byte so that memset can fill several pixels at once:
  // 4-bit index 5 becomes 0x55.
  if (bits == 1) byte = index ? 0xFF : 0x00;
  else if (bits == 4) byte = uint8_t((index & 0x0F) * 0x11);
  else byte = uint8_t(index);
  std::memset(rows, byte, size_t(bytes));
}

}  // namespace

// Turns the source's corners to find the output box, fills that box with the background, then maps
// each output pixel back into the source. Working backwards from the output leaves no holes, which
// pushing source pixels forward would.
DibImage* DibRotateAnyAngle(const DibImage* dib, double angle, ColourKey fill) {
  DibView s;
  if (!dib || fill == kNoColourKey || !DibViewOf(dib, &s)) return nullptr;
  if (!IsFiniteDouble(angle)) return nullptr;
  if (s.bitCount != 1 && s.bitCount != 4 && s.bitCount != 8 && s.bitCount != 16) return nullptr;
  if (s.bitCount == 16 && fill < 0) return nullptr;  // an index means nothing without a palette
  if (angle == 90) return DibRotate90(dib);
  if (angle == 180) return DibRotate180(dib);
  if (angle == 270) return DibRotate270(dib);
  // Whole turns taken off first, so that the sine is taken near the origin.
  if (angle >= kFullTurn || angle <= -kFullTurn) angle -= MathFloor(angle / kFullTurn) * kFullTurn;
  const double theta = DegToRad(angle);
  const double c = MathCos(theta), sn = MathSin(theta);
  const double W = s.width, H = s.height;
  // Corners are turned about the source's top left corner, which stays at 0. For 100 x 50 at 45
  // degrees xs is 0, 70, -35, 35 and ys is 0, 70, 35, 106, so x0 is -35 and the box is 105 x 106.
  const int64_t xs[4] = {0, Trunc(W * c), Trunc(-H * sn), Trunc(W * c - H * sn)};
  const int64_t ys[4] = {0, Trunc(W * sn), Trunc(H * c), Trunc(W * sn + H * c)};
  const int64_t x0 = *std::min_element(xs, xs + 4), y0 = *std::min_element(ys, ys + 4);
  const int64_t w = std::max<int64_t>(*std::max_element(xs, xs + 4), 0) - x0;
  const int64_t h = std::max<int64_t>(*std::max_element(ys, ys + 4), 0) - y0;
  // The upper bound keeps the casts to int32_t below lossless.
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return nullptr;
  DibImage* out = DibCreate(int32_t(w), int32_t(h), s.bitCount);  // refuses blocks beyond 2 GB
  if (!out) return nullptr;
  if (s.bitCount <= 8) {
    const int32_t n = std::min(DibPaletteCount(dib), (1 << s.bitCount) & 0x1FF);
    // Cleared first, so entries the source palette does not supply are zero.
    std::memset(DibPalette(out), 0, size_t(DibPaletteCount(out)) * 4);
    if (DibPalette(dib) && n > 0) std::memcpy(DibPalette(out), DibPalette(dib), size_t(n) * 4);
  }
  FillBackground(out, dib, s.bitCount, fill);
  uint8_t* rows = DibBits(out);
  const int64_t stride = DibRowStride(out);
  for (int64_t r = 0; r < h; ++r) {
    const double y = double(y0 + r);
    uint8_t* o = rows + r * stride;
    for (int64_t i = 0; i < w; ++i) {
      const double x = double(x0 + i);
      // The inverse rotation. Truncation goes toward zero, so a coordinate of -0.6 still reads
      // column or row 0; only values of -1 and below are rejected as negative.
      const int64_t sx = Trunc(x * c + y * sn), sy = Trunc(y * c - x * sn);
      if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
      const uint8_t* srow = DibViewRow(s, int32_t(sy));
      if (s.bitCount == 16) {
        reinterpret_cast<uint16_t*>(o)[i] = reinterpret_cast<const uint16_t*>(srow)[sx];
      } else if (s.bitCount == 8) {
        o[i] = srow[sx];
      } else {
        const uint32_t v = DibRowIndex(srow, int32_t(sx), s.bitCount);
        const int64_t bit = i * s.bitCount;
        const int shift = int(8 - s.bitCount - (bit & 7));
        // The field is cleared before the index is merged because it already holds the fill. For 4
        // bits and i = 3, bit is 12 and shift 0, so the low nibble of byte 1 is replaced.
        const uint8_t field = uint8_t(((1u << s.bitCount) - 1) << shift);
        o[bit >> 3] = uint8_t((o[bit >> 3] & ~field) | (v << shift));
      }
    }
  }
  return out;
}
