#include "graphics/bitmap/dib_blit.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/pixel.h"

namespace {

// One axis of a copy: the clipped span of the source and the destination.
struct Span {
  int64_t src;    // first source column (row)
  int64_t dst;    // first destination column (row)
  int64_t count;  // columns (rows) copied; <= 0 means nothing
};

// [pos, pos + len) cut to [0, size).
void Clip(int64_t pos, int64_t len, int64_t size, int64_t* lo, int64_t* hi) {
  *lo = std::max<int64_t>(pos, 0);
  *hi = std::min<int64_t>(pos + len, size);
}

// The copy is as long as the shorter of the two clipped spans. Where the
// destination start is clipped away and the copy came out short, the source
// start moves by the same amount; the result is then cut to the source so
// that an oddly placed source rectangle cannot lead the walk off its rows.
Span ClipRealigned(int64_t s, int64_t d, int64_t len, int64_t sSize, int64_t dSize) {
  int64_t slo, shi, dlo, dhi;
  Clip(s, len, sSize, &slo, &shi);
  Clip(d, len, dSize, &dlo, &dhi);
  Span span{slo, dlo, std::min(shi - slo, dhi - dlo)};
  if (span.count <= 0) return span;
  if (span.count < len && d < 0) span.src += -d;
  span.count = std::min(span.count, sSize - span.src);
  return span;
}

// Both starts at their clipped corners, no realignment.
Span ClipCorners(int64_t s, int64_t d, int64_t len, int64_t sSize, int64_t dSize) {
  int64_t slo, shi, dlo, dhi;
  Clip(s, len, sSize, &slo, &shi);
  Clip(d, len, dSize, &dlo, &dhi);
  return Span{slo, dlo, std::min(shi - slo, dhi - dlo)};
}

// One destination row from a palette row; the depth is fixed per call so
// the index extraction compiles to shifts.
template <int Bits>
void PaletteRow(uint16_t* out, const uint8_t* row, const Span& cols, bool mirror, bool keyed, uint32_t key,
                const uint16_t* table) {
  const int32_t first = int32_t(cols.src), n = int32_t(cols.count);
  for (int32_t c = 0; c < n; ++c) {
    const uint32_t k = DibRowIndex(row, mirror ? first + n - 1 - c : first + c, Bits);
    if (!keyed || k != key) out[c] = table[k];
  }
}

}  // namespace

void DibBlit(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx, int32_t sy,
             int32_t w, int32_t h, ColourKey transparent) {
  DibView d, s;
  if (!DibViewOf(dst, &d) || !DibViewOf(src, &s) || d.bitCount != 16) return;
  int64_t x0 = sx, y0 = sy, cw = w, ch = h;
  const bool mirror = cw < 0, flip = ch < 0;
  if (mirror) { x0 += cw; cw = -cw; }
  if (flip) { y0 += ch; ch = -ch; }
  const Span cols = ClipRealigned(x0, dx, cw, s.width, d.width);
  const Span rows = ClipRealigned(y0, dy, ch, s.height, d.height);
  if (cols.count <= 0 || rows.count <= 0) return;

  const bool palette = s.bitCount <= 8;
  bool keyed = false;
  uint32_t key = 0;
  if (transparent != kNoColourKey) {
    if (transparent < 0 && palette) {
      keyed = true;
      key = (uint32_t(transparent) & 0xFF) & (0xFFu >> (8 - s.bitCount));
    } else if (transparent >= 0 && !palette) {
      keyed = true;
      key = (uint32_t(transparent) & kColourKeyPixel) ? uint32_t(transparent) & 0xFFFF
                                                       : PixelFromPacked(uint32_t(transparent));
    }
  }
  uint16_t table[256];
  if (palette) DibPalettePixels(src, table);

  for (int64_t r = 0; r < rows.count; ++r) {
    const int64_t sr = flip ? rows.src + rows.count - 1 - r : rows.src + r;
    const uint8_t* srow = DibViewRow(s, int32_t(sr));
    uint16_t* out = DibViewRow16(d, int32_t(rows.dst + r)) + cols.dst;
    if (!palette) {
      const auto* in = reinterpret_cast<const uint16_t*>(srow);
      if (!mirror && !keyed) {
        std::memcpy(out, in + cols.src, size_t(cols.count) * 2);
        continue;
      }
      for (int64_t c = 0; c < cols.count; ++c) {
        const uint16_t p = in[mirror ? cols.src + cols.count - 1 - c : cols.src + c];
        if (!keyed || p != key) out[c] = p;
      }
    } else {
      switch (s.bitCount) {
        case 8: PaletteRow<8>(out, srow, cols, mirror, keyed, key, table); break;
        case 4: PaletteRow<4>(out, srow, cols, mirror, keyed, key, table); break;
        case 2: PaletteRow<2>(out, srow, cols, mirror, keyed, key, table); break;
        default: PaletteRow<1>(out, srow, cols, mirror, keyed, key, table); break;
      }
    }
  }
}

void DibBlitOpaque(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx,
                   int32_t sy, int32_t w, int32_t h) {
  DibBlit(dst, dx, dy, src, int16_t(sx), int16_t(sy), int16_t(w), int16_t(h), kNoColourKey);
}

int DibBlitIndexed(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx,
                   int32_t sy, int32_t w, int32_t h, int32_t keyIndex, ColourKey colour,
                   int32_t mode) {
  DibView d, s;
  if (!DibViewOf(dst, &d) || !DibViewOf(src, &s) || d.bitCount != 16 || s.bitCount > 8) return 0;
  if (mode != 0 && mode != 1) return 1;
  const Span cols = ClipRealigned(sx, dx, w, s.width, d.width);
  const Span rows = ClipRealigned(sy, dy, h, s.height, d.height);
  if (cols.count <= 0 || rows.count <= 0) return 1;

  const bool hasColour = colour != kNoColourKey;
  const uint16_t pixel = !hasColour ? 0
                         : (uint32_t(colour) & kColourKeyPixel) ? uint16_t(colour)
                                                                 : PixelFromPacked(uint32_t(colour));
  const uint32_t key = uint16_t(keyIndex);
  uint16_t table[256];
  DibPalettePixels(src, table);

  for (int64_t r = 0; r < rows.count; ++r) {
    const uint8_t* srow = DibViewRow(s, int32_t(rows.src + r));
    uint16_t* out = DibViewRow16(d, int32_t(rows.dst + r)) + cols.dst;
    for (int64_t c = 0; c < cols.count; ++c) {
      const uint32_t k = DibRowIndex(srow, int32_t(cols.src + c), s.bitCount);
      if (mode == 0) {
        out[c] = (hasColour && k == key) ? pixel : table[k];
      } else if (k != key) {
        out[c] = hasColour ? pixel : table[k];
      }
    }
  }
  return 1;
}

uint16_t ModulatePixel(uint16_t source, uint16_t mask) {
  const uint32_t blue = PixelBlue8(source) * PixelBlue8(mask) / 248;
  const uint32_t green = PixelGreen8(source) * PixelGreen8(mask) / 252;
  const uint32_t red = PixelRed8(source) * PixelRed8(mask) / 248;
  return uint16_t(((blue & 0xFFF8) << 8) | ((green & 0xFC) << 3) | ((red & 0xFF) >> 3));
}

uint16_t ModulatePaletteEntry(const uint8_t* entry, uint16_t mask) {
  const uint32_t blue = entry[0] * PixelBlue8(mask) / 248;
  const uint32_t green = entry[1] * PixelGreen8(mask) / 252;
  const uint32_t red = entry[2] * PixelRed8(mask) / 248;
  return uint16_t(((blue & 0xFFF8) << 8) | ((green & 0xFC) << 3) | ((red & 0xFF) >> 3));
}

void DibBlitMasked(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx,
                   int32_t sy, int32_t w, int32_t h, const DibImage* mask, int32_t mx, int32_t my) {
  DibView d, s, m;
  if (!DibViewOf(dst, &d) || !DibViewOf(src, &s) || d.bitCount != 16) return;
  const bool masked = DibViewOf(mask, &m) && m.bitCount == 16;
  const Span cols = ClipCorners(sx, dx, w, s.width, d.width);
  const Span rows = ClipCorners(sy, dy, h, s.height, d.height);
  if (cols.count <= 0 || rows.count <= 0) return;

  const bool palette = s.bitCount <= 8;
  uint16_t table[256];
  if (palette) DibPalettePixels(src, table);
  const uint8_t* entries = palette ? DibPalette(src) : nullptr;
  const int32_t entryCount = palette ? DibPaletteCount(src) : 0;
  static const uint8_t kBlackEntry[4] = {0, 0, 0, 0};

  // Columns whose mask position lies inside the mask (all without a mask).
  const int64_t c0 = masked ? std::max<int64_t>(0, -(cols.src + mx)) : 0;
  const int64_t c1 = masked ? std::min<int64_t>(cols.count, int64_t(m.width) - (cols.src + mx)) : cols.count;
  for (int64_t r = 0; r < rows.count; ++r) {
    const int64_t y = rows.src + r;
    const uint8_t* srow = DibViewRow(s, int32_t(y));
    uint16_t* out = DibViewRow16(d, int32_t(rows.dst + r)) + cols.dst;
    const int64_t maskY = y + my;
    if (masked && (maskY < 0 || maskY >= m.height)) continue;
    const uint16_t* mrow = masked ? DibViewRow16(m, int32_t(maskY)) : nullptr;
    const int64_t maskShift = cols.src + mx;
    for (int64_t c = c0; c < c1; ++c) {
      const int64_t x = cols.src + c;
      const uint16_t mp = mrow ? mrow[maskShift + c] : 0xFFFF;
      if (mp == 0) continue;
      if (!palette) {
        const uint16_t p = reinterpret_cast<const uint16_t*>(srow)[x];
        out[c] = mp == 0xFFFF ? p : ModulatePixel(p, mp);
      } else {
        const uint32_t k = DibRowIndex(srow, int32_t(x), s.bitCount);
        if (mp == 0xFFFF) {
          out[c] = table[k];
        } else {
          const uint8_t* e = entries && int32_t(k) < entryCount ? entries + 4 * k : kBlackEntry;
          out[c] = ModulatePaletteEntry(e, mp);
        }
      }
    }
  }
}
