#include "graphics/bitmap/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PL_PIXEL_AVX2
#endif

#if defined(PL_PIXEL_AVX2)
namespace {
// Thirty-two bytes a store; returns how many pixels it wrote.
__attribute__((target("avx2"))) int64_t FillWide(uint16_t* pixels, int64_t n, uint16_t pixel) {
  const __m256i v = _mm256_set1_epi16(int16_t(pixel));
  int64_t i = 0;
  // Up to the first 32-byte boundary one by one: stores across cache lines
  // cost twice.
  for (; i < n && (reinterpret_cast<uintptr_t>(pixels + i) & 31) != 0; ++i) pixels[i] = pixel;
  for (; i + 16 <= n; i += 16) _mm256_store_si256(reinterpret_cast<__m256i*>(pixels + i), v);
  return i;
}
}  // namespace
#endif

void PixelFillRun(uint16_t* pixels, int64_t n, uint16_t pixel) {
  int64_t i = 0;
#if defined(PL_PIXEL_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && n >= 16) i = FillWide(pixels, n, pixel);
#endif
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi16(int16_t(pixel));
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), v);
#endif
  for (; i < n; ++i) pixels[i] = pixel;
}

void PaletteToPixels(uint16_t* out, const uint8_t* entries, int32_t n) {
  for (int32_t i = 0; i < n / 2; ++i, entries += 4) out[i] = PixelFromBytes(entries[2], entries[1], entries[0]);
}

void ByteCopy(void* dst, const void* src, int32_t n) {
  auto* d = static_cast<uint8_t*>(dst);
  auto* s = static_cast<const uint8_t*>(src);
  for (int32_t i = 0; i < n; ++i) d[i] = s[i];
}

#if defined(PL_PIXEL_AVX2)
namespace {
// Sixteen pixels in 16-bit lanes, the same integers as the plain loop. Blue
// is multiplied where it lies: its field times 2^11, high-multiplied by
// inverse * 256 (at most 65,280), is field * inverse * 8 exactly, which
// saves the shift that would bring it down first.
struct BlendLanes {
  __m256i red, green, blue, by8, by4, by256, five, six, greenField, blueField;
  __attribute__((target("avx2"))) BlendLanes(uint16_t sr, uint16_t sg, uint16_t sb, uint16_t inverse)
      : red(_mm256_set1_epi16(int16_t(sr))), green(_mm256_set1_epi16(int16_t(sg))),
        blue(_mm256_set1_epi16(int16_t(sb))), by8(_mm256_set1_epi16(int16_t(inverse * 8))),
        by4(_mm256_set1_epi16(int16_t(inverse * 4))), by256(_mm256_set1_epi16(int16_t(uint16_t(inverse << 8)))),
        five(_mm256_set1_epi16(0x1F)), six(_mm256_set1_epi16(0x3F)), greenField(_mm256_set1_epi16(0x07E0)),
        blueField(_mm256_set1_epi16(int16_t(0xF800))) {}
  __attribute__((target("avx2"))) __m256i Over(__m256i d) const {
    const __m256i r = _mm256_add_epi16(red, _mm256_mullo_epi16(_mm256_and_si256(d, five), by8));
    const __m256i g = _mm256_add_epi16(green, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(d, 5), six), by4));
    const __m256i b = _mm256_add_epi16(blue, _mm256_mulhi_epu16(_mm256_and_si256(d, blueField), by256));
    return _mm256_or_si256(_mm256_srli_epi16(r, 11), _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(g, 5), greenField),
                                                                      _mm256_and_si256(b, blueField)));
  }
};

// The whole run, n >= 16: steps from the first 32-byte boundary, so that no
// step's load or store crosses a cache line, and one unaligned step each for
// the pixels before it and after the last whole step. Those two are blended
// from the pixels as they were and stored last: where they overlap a step
// they write the same values again, and no pixel is blended twice.
__attribute__((target("avx2"))) void BlendWide(uint16_t* pixels, int32_t n, uint16_t sr, uint16_t sg, uint16_t sb,
                                               uint16_t inverse) {
  const BlendLanes lanes(sr, sg, sb, inverse);
  auto* head = reinterpret_cast<__m256i*>(pixels);
  auto* tail = reinterpret_cast<__m256i*>(pixels + n - 16);
  const __m256i first = lanes.Over(_mm256_loadu_si256(head)), last = lanes.Over(_mm256_loadu_si256(tail));
  const int32_t skip = int32_t(((32 - (reinterpret_cast<uintptr_t>(pixels) & 31)) & 31) / 2);
  for (int32_t i = skip; i + 16 <= n; i += 16) {
    auto* at = reinterpret_cast<__m256i*>(pixels + i);
    _mm256_storeu_si256(at, lanes.Over(_mm256_loadu_si256(at)));
  }
  _mm256_storeu_si256(head, first);
  _mm256_storeu_si256(tail, last);
}
}  // namespace
#endif

void PixelBlendRun(uint16_t* pixels, int32_t n, const PixelBlend& s) {
  // Locals, so that no store into the run can be taken to change them. The
  // channel's 8-bit form times the inverse is its field times the inverse
  // times 8 (red, blue) or 4 (green).
  const uint16_t sr = s.red, sg = s.green, sb = s.blue;
  const uint16_t inv8 = uint16_t(s.inverse * 8), inv4 = uint16_t(s.inverse * 4);
#if defined(PL_PIXEL_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && n >= 16) {
    BlendWide(pixels, n, sr, sg, sb, s.inverse);
    return;
  }
#endif
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t d = pixels[i];
    const uint16_t r = uint16_t(sr + uint16_t(d & 0x1F) * inv8);
    const uint16_t g = uint16_t(sg + uint16_t((d >> 5) & 0x3F) * inv4);
    const uint16_t b = uint16_t(sb + uint16_t(d >> 11) * inv8);
    // Each channel's top bits, >> 8 and back into its field.
    pixels[i] = uint16_t((r >> 11) | ((g >> 5) & 0x07E0) | (b & 0xF800));
  }
}
