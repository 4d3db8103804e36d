#pragma once
// Reading a ColourKey argument the way the picture operations do.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"

// The key as a 16-bit pixel for a 16-bit picture: a ready pixel (bit 28) or
// a packed colour converted; negative values (-1 and palette indices) mean
// no key. false without a key.
inline bool ColourKeyPixel16(ColourKey key, uint16_t* pixel) {
  if (key < 0) return false;
  *pixel = (uint32_t(key) & kColourKeyPixel) ? uint16_t(key) : PixelFromPacked(uint32_t(key));
  return true;
}

// The palette index that a key names for a picture of `bits` (8 or fewer):
// a negative value other than -1, its low byte masked to the depth. false
// for -1 and for non-negative values.
inline bool ColourKeyIndex(ColourKey key, int32_t bits, uint32_t* index) {
  if (key == kNoColourKey || key >= 0 || bits <= 0 || bits > 8) return false;
  *index = (uint32_t(key) & 0xFF) & (0xFFu >> (8 - bits));
  return true;
}

// Palette entry `index` of a picture as a pixel; black beyond the palette.
inline uint16_t PaletteEntryPixel(const DibImage* dib, uint32_t index) {
  const uint8_t* entries = DibPalette(dib);
  if (!entries || index >= uint32_t(DibPaletteCount(dib))) return 0;
  const uint8_t* e = entries + 4 * index;
  return PixelFromBytes(e[2], e[1], e[0]);
}
