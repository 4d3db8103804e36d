#include "graphics/bitmap/pixel.h"

void PaletteToPixels(uint16_t* out, const uint8_t* entries, int32_t n) {
  for (int32_t i = 0; i < n / 2; ++i, entries += 4) out[i] = PixelFromBytes(entries[2], entries[1], entries[0]);
}

void ByteCopy(void* dst, const void* src, int32_t n) {
  auto* d = static_cast<uint8_t*>(dst);
  auto* s = static_cast<const uint8_t*>(src);
  for (int32_t i = 0; i < n; ++i) d[i] = s[i];
}
