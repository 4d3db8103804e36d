#include "graphics/bitmap/dib_blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"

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

// Lookup tables of one palette copy. The wide ones are built only when the
// copy is large enough to repay building them.
struct PaletteTables {
  uint16_t pixel[256];
  // 1-bit sources: the eight pixels of every source byte.
  const uint16_t (*eightOfByte)[8] = nullptr;
  // 8-bit sources: the two pixels of every two source bytes, read as one
  // little-endian 16-bit value (engine heap; null when not built).
  uint32_t* pairs = nullptr;
};

// Copies at least this many pixels repay a table of byte-pair pixels
// (65,536 entries): one lookup then serves two pixels.
constexpr int64_t kPairTableMinPixels = 1 << 17;
// ... and this many a table of the eight pixels of every byte (2,048 entries).
constexpr int64_t kByteTableMinPixels = 1 << 12;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PL_NIBBLE_SHUFFLE
// 4-bit rows sixteen pixels a step: the sixteen palette entries are one
// register of low bytes and one of high bytes, and a byte shuffle looks up
// sixteen indices at once. A keyed pixel keeps the destination. Returns the
// pixels done (from an even first column).
template <bool Keyed>
__attribute__((target("ssse3"))) int32_t NibbleRowShuffled(uint16_t* out, const uint8_t* in, int32_t n, uint32_t key,
                                                           const uint16_t* table) {
  alignas(16) uint8_t lo[16], hi[16];
  for (int i = 0; i < 16; ++i) {
    lo[i] = uint8_t(table[i]);
    hi[i] = uint8_t(table[i] >> 8);
  }
  const __m128i tableLo = _mm_load_si128(reinterpret_cast<const __m128i*>(lo));
  const __m128i tableHi = _mm_load_si128(reinterpret_cast<const __m128i*>(hi));
  const __m128i nibble = _mm_set1_epi8(0x0F), keyed = _mm_set1_epi8(char(key));
  int32_t c = 0;
  for (; c + 16 <= n; c += 16) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + (c >> 1)));
    // The high nibble is the first pixel of its byte.
    const __m128i index =
        _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), nibble), _mm_and_si128(bytes, nibble));
    const __m128i l = _mm_shuffle_epi8(tableLo, index), h = _mm_shuffle_epi8(tableHi, index);
    __m128i first = _mm_unpacklo_epi8(l, h), second = _mm_unpackhi_epi8(l, h);
    auto* o = reinterpret_cast<__m128i*>(out + c);
    if constexpr (Keyed) {
      const __m128i keep = _mm_cmpeq_epi8(index, keyed);
      const __m128i keepFirst = _mm_unpacklo_epi8(keep, keep), keepSecond = _mm_unpackhi_epi8(keep, keep);
      first = _mm_or_si128(_mm_and_si128(keepFirst, _mm_loadu_si128(o)), _mm_andnot_si128(keepFirst, first));
      second = _mm_or_si128(_mm_and_si128(keepSecond, _mm_loadu_si128(o + 1)), _mm_andnot_si128(keepSecond, second));
    }
    _mm_storeu_si128(o, first);
    _mm_storeu_si128(o + 1, second);
  }
  return c;
}
#endif

// pairs[second << 8 | first] holds the pixel of `first` in its low half and
// that of `second` in its high half.
void FillPairTable(const uint16_t pixel[256], uint32_t* pairs) {
  for (uint32_t second = 0; second < 256; ++second) {
    uint32_t* row = pairs + (second << 8);
    uint32_t first = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(int16_t(pixel[second]));
    for (; first < 256; first += 8) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + first));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + first), _mm_unpacklo_epi16(low, high));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + first + 4), _mm_unpackhi_epi16(low, high));
    }
#endif
    for (; first < 256; ++first) row[first] = uint32_t(pixel[first]) | uint32_t(pixel[second]) << 16;
  }
}

#if defined(PL_NIBBLE_SHUFFLE) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define PL_PAIR_INSERTS
// 8-bit rows sixteen pixels a step from the byte-pair table: the eight pair
// indices as 16-bit words of one load, and four pairs gathered into each
// 16-byte store by inserts straight from the table. Fewer instructions and
// stores than building 64-bit words in general registers. Returns the pixels
// done.
__attribute__((target("sse4.1"))) int32_t PairRowInserted(uint16_t* out, const uint8_t* in, int32_t n,
                                                          const uint32_t* pairs) {
  const auto* table = reinterpret_cast<const int*>(pairs);
  int32_t c = 0;
  for (; c + 16 <= n; c += 16) {
    uint16_t k[8];
    std::memcpy(k, in + c, sizeof k);
    __m128i lo = _mm_cvtsi32_si128(table[k[0]]);
    lo = _mm_insert_epi32(lo, table[k[1]], 1);
    lo = _mm_insert_epi32(lo, table[k[2]], 2);
    lo = _mm_insert_epi32(lo, table[k[3]], 3);
    __m128i hi = _mm_cvtsi32_si128(table[k[4]]);
    hi = _mm_insert_epi32(hi, table[k[5]], 1);
    hi = _mm_insert_epi32(hi, table[k[6]], 2);
    hi = _mm_insert_epi32(hi, table[k[7]], 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c + 8), hi);
  }
  return c;
}
#endif

// One destination row from a palette row. Depth, direction and key are
// fixed per instance, so the loops hold no branch but the key's own.
template <int Bits, bool Mirror, bool Keyed>
void PaletteRowAs(uint16_t* out, const uint8_t* row, int32_t first, int32_t n, uint32_t key,
                  const PaletteTables& tables) {
  const uint16_t* table = tables.pixel;
  if constexpr (Bits == 8 && !Mirror && !Keyed) {
    const uint8_t* in = row + first;
    int32_t c = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (const uint32_t* pairs = tables.pairs) {
#if defined(PL_PAIR_INSERTS)
      static const bool inserts = __builtin_cpu_supports("sse4.1");
      if (inserts) c = PairRowInserted(out, in, n, pairs);
#endif
      for (; c + 8 <= n; c += 8) {
        uint64_t k;
        std::memcpy(&k, in + c, 8);
        const uint64_t lo = uint64_t(pairs[k & 0xFFFF]) | uint64_t(pairs[(k >> 16) & 0xFFFF]) << 32;
        const uint64_t hi = uint64_t(pairs[(k >> 32) & 0xFFFF]) | uint64_t(pairs[k >> 48]) << 32;
        std::memcpy(out + c, &lo, 8);
        std::memcpy(out + c + 4, &hi, 8);
      }
    }
    // Eight indices by one load and four pixels by one store: the loop is
    // then bound by the table lookups alone.
    for (; c + 8 <= n; c += 8) {
      uint64_t k;
      std::memcpy(&k, in + c, 8);
      const uint64_t lo = uint64_t(table[k & 0xFF]) | uint64_t(table[(k >> 8) & 0xFF]) << 16 |
                          uint64_t(table[(k >> 16) & 0xFF]) << 32 | uint64_t(table[(k >> 24) & 0xFF]) << 48;
      const uint64_t hi = uint64_t(table[(k >> 32) & 0xFF]) | uint64_t(table[(k >> 40) & 0xFF]) << 16 |
                          uint64_t(table[(k >> 48) & 0xFF]) << 32 | uint64_t(table[k >> 56]) << 48;
      std::memcpy(out + c, &lo, 8);
      std::memcpy(out + c + 4, &hi, 8);
    }
#endif
    for (; c < n; ++c) out[c] = table[in[c]];
  } else if constexpr (Bits == 1 && !Mirror && !Keyed) {
    // Whole bytes at a time once the walk is on a byte boundary.
    int32_t c = 0;
    for (; c < n && ((first + c) & 7) != 0; ++c) out[c] = table[DibRowIndex(row, first + c, 1)];
    if (tables.eightOfByte) {
      for (; c + 8 <= n; c += 8) std::memcpy(out + c, tables.eightOfByte[row[(first + c) >> 3]], 8 * sizeof(uint16_t));
    } else {
      const uint16_t zero = table[0], one = table[1];
      for (; c + 8 <= n; c += 8) {
        const uint32_t b = row[(first + c) >> 3];
        for (int i = 0; i < 8; ++i) out[c + i] = (b >> (7 - i)) & 1 ? one : zero;
      }
    }
    for (; c < n; ++c) out[c] = table[DibRowIndex(row, first + c, 1)];
  } else if constexpr (Bits == 4 && !Mirror) {
    // Two pixels a byte once on a byte boundary; a keyed pixel keeps the
    // destination.
    int32_t c = 0;
    auto put = [&](int32_t at, uint32_t k) {
      if (!Keyed || k != key) out[at] = table[k];
    };
    if (n > 0 && (first & 1)) put(c++, row[first >> 1] & 0x0F);
#if defined(PL_NIBBLE_SHUFFLE)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) c += NibbleRowShuffled<Keyed>(out + c, row + ((first + c) >> 1), n - c, key, table);
#endif
    for (; c + 2 <= n; c += 2) {
      const uint32_t b = row[(first + c) >> 1];
      put(c, b >> 4);
      put(c + 1, b & 0x0F);
    }
    if (c < n) put(c, row[(first + c) >> 1] >> 4);
  } else {
    for (int32_t c = 0; c < n; ++c) {
      const uint32_t k = DibRowIndex(row, Mirror ? first + n - 1 - c : first + c, Bits);
      if (!Keyed || k != key) out[c] = table[k];
    }
  }
}

template <int Bits>
void PaletteRow(uint16_t* out, const uint8_t* row, const Span& cols, bool mirror, bool keyed, uint32_t key,
                const PaletteTables& tables) {
  const int32_t first = int32_t(cols.src), n = int32_t(cols.count);
  if (mirror)
    keyed ? PaletteRowAs<Bits, true, true>(out, row, first, n, key, tables)
          : PaletteRowAs<Bits, true, false>(out, row, first, n, key, tables);
  else
    keyed ? PaletteRowAs<Bits, false, true>(out, row, first, n, key, tables)
          : PaletteRowAs<Bits, false, false>(out, row, first, n, key, tables);
}

// 16-bit rows: a key keeps the destination where the source has it, written
// as a select so that the loop compiles to vector compares.
template <bool Mirror, bool Keyed>
void PixelRowAs(uint16_t* out, const uint16_t* in, int64_t first, int64_t n, uint16_t key) {
  for (int64_t c = 0; c < n; ++c) {
    const uint16_t p = in[Mirror ? first + n - 1 - c : first + c];
    if constexpr (Keyed) {
      const uint16_t o = out[c];
      out[c] = p == key ? o : p;
    } else {
      out[c] = p;
    }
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
  PaletteTables tables;
  alignas(16) uint16_t eight[256][8];
  if (palette) {
    DibPalettePixels(src, tables.pixel);
    const int64_t pixels = cols.count * rows.count;
    if (!mirror && !keyed && s.bitCount == 1 && pixels >= kByteTableMinPixels) {
      for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) eight[b][i] = tables.pixel[(b >> (7 - i)) & 1];
      tables.eightOfByte = eight;
    }
    if (!mirror && !keyed && s.bitCount == 8 && pixels >= kPairTableMinPixels) {
      // A large request: the heap may refuse it, and the copy then looks up
      // one pixel at a time.
      tables.pairs = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) << 16));
      if (tables.pairs) FillPairTable(tables.pixel, tables.pairs);
    }
  }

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
      const uint16_t k16 = uint16_t(key);
      if (mirror)
        keyed ? PixelRowAs<true, true>(out, in, cols.src, cols.count, k16)
              : PixelRowAs<true, false>(out, in, cols.src, cols.count, k16);
      else
        PixelRowAs<false, true>(out, in, cols.src, cols.count, k16);
    } else {
      switch (s.bitCount) {
        case 8: PaletteRow<8>(out, srow, cols, mirror, keyed, key, tables); break;
        case 4: PaletteRow<4>(out, srow, cols, mirror, keyed, key, tables); break;
        case 2: PaletteRow<2>(out, srow, cols, mirror, keyed, key, tables); break;
        default: PaletteRow<1>(out, srow, cols, mirror, keyed, key, tables); break;
      }
    }
  }
  MemFree(tables.pairs);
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

namespace {
// ModulatePixel's channels depend only on the two fields they come from:
// one table of results per channel, filled by the rule itself.
struct ModulateTables {
  uint16_t blue[32 * 32], green[64 * 64], red[32 * 32];
  ModulateTables() {
    for (uint32_t s = 0; s < 64; ++s)
      for (uint32_t m = 0; m < 64; ++m) {
        if (s < 32 && m < 32) {
          const uint32_t b = (s << 3) * (m << 3) / 248, r = (s << 3) * (m << 3) / 248;
          blue[s * 32 + m] = uint16_t((b & 0xFFF8) << 8);
          red[s * 32 + m] = uint16_t((r & 0xFF) >> 3);
        }
        const uint32_t g = (s << 2) * (m << 2) / 252;
        green[s * 64 + m] = uint16_t((g & 0xFC) << 3);
      }
  }
};
const ModulateTables& Modulation() {
  static const ModulateTables tables;
  return tables;
}
}  // namespace

uint16_t ModulatePixel(uint16_t source, uint16_t mask) {
  const ModulateTables& t = Modulation();
  return uint16_t(t.blue[(source >> 11) * 32 + (mask >> 11)] |
                  t.green[((source >> 5) & 63) * 64 + ((mask >> 5) & 63)] | t.red[(source & 31) * 32 + (mask & 31)]);
}

// Reading the tables' rule per field: blue and red come out as
// floor(s * m / 31) of the 5-bit fields s and m, green as floor(s * m / 63)
// of the 6-bit ones (the 8-bit forms' division, and dropping the low bits,
// are two floors that merge). The vector steps below reach those integers
// with six 16-bit multiplies and one shift per lane; multiplies and shifts
// each have a single unit on the processors this runs on, so the step is
// built around them (every field pair is held to the tables by the tests):
// - Red and blue of both pixels, masked to 0xF81F, multiply as
//   (sr + 2^11 sb) * (mr + 2^11 mb) = xr + 2^11 c + 2^22 xb, with xr = sr * mr
//   and xb = sb * mb at most 961 and the cross term c at most 1922. The low
//   half's bits 0-10 are xr; the high half is 64 xb + e with e =
//   floor((xr + 2^11 c) / 2^16) at most 60.
// - Red: floor(xr * 2115 / 2^16) = floor(xr / 31), as 2115 * 31 = 2^16 + 29
//   overshoots by 29 * 961 / (31 * 2^16) < 1 / 31 at most. It lands in bits 0-4.
// - Blue: floor(xb / 31) = floor((64 xb + e) / 1984), since 64 (xb mod 31) + e
//   stays below 1984; and floor(h * 33826 / 2^26) = floor(h / 1984) for those
//   h (33826 * 1984 = 2^26 + 1920 adds under 0.001 to fractions of at most
//   1980 / 1984). The high multiply by 33826 leaves that in bits 10-14; doubled
//   (at most 63,552) it is in bits 11-15.
// - Green: (p << 5) & 0xFC00 is sg * 2^10, twice (m & 0x07E0) is mg * 2^6, and
//   their high product is xg = sg * mg (at most 3969) exactly. Then
//   floor(xg * 33289 / 2^16) has floor(xg / 63) in bits 5-10 (33289 * 63 =
//   2^21 + 55 overshoots by under 0.002 < 1 / 63) and nothing above.
// A full mask gives every field back; a zero mask gives 0, where the step
// keeps the destination instead.
namespace {
constexpr uint16_t kRedBlueFields = 0xF81F, kLowEleven = 0x07FF, kBlueField = 0xF800;
constexpr uint16_t kGreenAtTop = 0xFC00, kGreenField = 0x07E0;
constexpr uint16_t kBy31 = 2115, kBy1984 = 33826, kBy63 = 33289;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PL_MODULATE_AVX2
// Sixteen pixels a step where the processor has AVX2.
__attribute__((target("avx2"))) int64_t ModulateWide(uint16_t* out, const uint16_t* in, const uint16_t* mask,
                                                     int64_t n) {
  const __m256i redBlue = _mm256_set1_epi16(int16_t(kRedBlueFields)), low11 = _mm256_set1_epi16(int16_t(kLowEleven));
  const __m256i blueField = _mm256_set1_epi16(int16_t(kBlueField)), greenTop = _mm256_set1_epi16(int16_t(kGreenAtTop));
  const __m256i greenField = _mm256_set1_epi16(int16_t(kGreenField)), zero = _mm256_setzero_si256();
  const __m256i by31 = _mm256_set1_epi16(int16_t(kBy31)), by1984 = _mm256_set1_epi16(int16_t(kBy1984));
  const __m256i by63 = _mm256_set1_epi16(int16_t(kBy63));
  int64_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
    const __m256i sp = _mm256_and_si256(p, redBlue), mp = _mm256_and_si256(m, redBlue);
    const __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_mullo_epi16(sp, mp), low11), by31);
    const __m256i b = _mm256_mulhi_epu16(_mm256_mulhi_epu16(sp, mp), by1984);
    const __m256i blue = _mm256_and_si256(_mm256_add_epi16(b, b), blueField);
    const __m256i mg = _mm256_and_si256(m, greenField);
    const __m256i xg = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(p, 5), greenTop), _mm256_add_epi16(mg, mg));
    const __m256i green = _mm256_and_si256(_mm256_mulhi_epu16(xg, by63), greenField);
    // A zero mask tints to 0, so the kept destination is or-ed in.
    const __m256i keep = _mm256_and_si256(_mm256_cmpeq_epi16(m, zero),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_or_si256(_mm256_or_si256(red, blue), _mm256_or_si256(green, keep)));
  }
  return i;
}
#endif
}  // namespace

void ModulateRun(uint16_t* out, const uint16_t* in, const uint16_t* mask, int64_t n) {
  int64_t i = 0;
#if defined(__SSE2__)
  // Pixel by pixel where the output overlaps an input, as a copy within one
  // bitmap may.
  const auto overlaps = [&](const uint16_t* a) { return a < out + n && out < a + n; };
  const int64_t vectors = overlaps(in) || overlaps(mask) ? 0 : n;
#if defined(PL_MODULATE_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && vectors >= 16) i = ModulateWide(out, in, mask, vectors);
#endif
  const __m128i redBlue = _mm_set1_epi16(int16_t(kRedBlueFields)), low11 = _mm_set1_epi16(int16_t(kLowEleven));
  const __m128i blueField = _mm_set1_epi16(int16_t(kBlueField)), greenTop = _mm_set1_epi16(int16_t(kGreenAtTop));
  const __m128i greenField = _mm_set1_epi16(int16_t(kGreenField)), zero = _mm_setzero_si128();
  const __m128i by31 = _mm_set1_epi16(int16_t(kBy31)), by1984 = _mm_set1_epi16(int16_t(kBy1984));
  const __m128i by63 = _mm_set1_epi16(int16_t(kBy63));
  for (; i + 8 <= vectors; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    const __m128i sp = _mm_and_si128(p, redBlue), mp = _mm_and_si128(m, redBlue);
    const __m128i red = _mm_mulhi_epu16(_mm_and_si128(_mm_mullo_epi16(sp, mp), low11), by31);
    const __m128i b = _mm_mulhi_epu16(_mm_mulhi_epu16(sp, mp), by1984);
    const __m128i blue = _mm_and_si128(_mm_add_epi16(b, b), blueField);
    const __m128i mg = _mm_and_si128(m, greenField);
    const __m128i xg = _mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(p, 5), greenTop), _mm_add_epi16(mg, mg));
    const __m128i green = _mm_and_si128(_mm_mulhi_epu16(xg, by63), greenField);
    const __m128i keep = _mm_and_si128(_mm_cmpeq_epi16(m, zero), _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_or_si128(red, blue), _mm_or_si128(green, keep)));
  }
#endif
  const ModulateTables& t = Modulation();
  for (; i < n; ++i) {
    const uint16_t mp = mask[i], p = in[i];
    if (mp == 0xFFFF)
      out[i] = p;
    else if (mp != 0)
      out[i] = uint16_t(t.blue[(p >> 11) * 32 + (mp >> 11)] | t.green[((p >> 5) & 63) * 64 + ((mp >> 5) & 63)] |
                        t.red[(p & 31) * 32 + (mp & 31)]);
  }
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
    if (!palette) {
      const auto* in = reinterpret_cast<const uint16_t*>(srow) + cols.src;
      if (c1 <= c0) continue;
      if (mrow)
        ModulateRun(out + c0, in + c0, mrow + maskShift + c0, c1 - c0);
      else
        for (int64_t c = c0; c < c1; ++c) out[c] = in[c];
      continue;
    }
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
