#include "graphics/bitmap/pixel.h"

void PaletteToPixels(uint16_t* out, const uint8_t* entries, int32_t n) {
  for (int32_t i = 0; i < n / 2; ++i, entries += 4) out[i] = PixelFromBytes(entries[2], entries[1], entries[0]);
}

void ByteCopy(void* dst, const void* src, int32_t n) {
  auto* d = static_cast<uint8_t*>(dst);
  auto* s = static_cast<const uint8_t*>(src);
  for (int32_t i = 0; i < n; ++i) d[i] = s[i];
}

// On x86-64 the run is also built for AVX2 (sixteen pixels a step) and the
// loader picks the build that the processor runs. Sanitizer builds take the
// one build: clang's AddressSanitizer builds (the fuzz harnesses) cannot link
// the clones, and under ThreadSanitizer the loader would run the picking code
// before the sanitizer is set up. Clang before 16 names the picked function
// apart from its plain name, which callers in other files then miss: it takes
// the one build too.
#if defined(__clang__) && __clang_major__ < 16
#define PL_VECTOR_CLONES
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PL_VECTOR_CLONES
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PL_VECTOR_CLONES
#endif
#if defined(__x86_64__) && defined(__has_attribute) && !defined(PL_VECTOR_CLONES)
#if __has_attribute(target_clones)
#define PL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef PL_VECTOR_CLONES
#define PL_VECTOR_CLONES
#endif

PL_VECTOR_CLONES
void PixelBlendRun(uint16_t* pixels, int32_t n, const PixelBlend& s) {
  // Locals, so that no store into the run can be taken to change them. The
  // channel's 8-bit form times the inverse is its field times the inverse
  // times 8 (red, blue) or 4 (green).
  const uint16_t sr = s.red, sg = s.green, sb = s.blue;
  const uint16_t inv8 = uint16_t(s.inverse * 8), inv4 = uint16_t(s.inverse * 4);
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t d = pixels[i];
    const uint16_t r = uint16_t(sr + uint16_t(d & 0x1F) * inv8);
    const uint16_t g = uint16_t(sg + uint16_t((d >> 5) & 0x3F) * inv4);
    const uint16_t b = uint16_t(sb + uint16_t(d >> 11) * inv8);
    // Each channel's top bits, >> 8 and back into its field.
    pixels[i] = uint16_t((r >> 11) | ((g >> 5) & 0x07E0) | (b & 0xF800));
  }
}
