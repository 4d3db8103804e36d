#pragma once
// Monochrome data into 16-bit pixels: glyph masks, 8 x 8 brush patterns and
// 1-bit pictures.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

// A 1-bit mask: rows most significant bit first, each padded to a multiple
// of 16 bits.
struct MonoMask {
  int16_t width;
  int16_t height;
  const uint8_t* rows;
};

// Expands the mask into width x height consecutive pixels: a set bit gives
// value, a clear bit 0xFFFF. Nothing for a side <= 0.
void MaskExpandTo16(const MonoMask* mask, uint16_t* out, uint16_t value);

// A new 8 x 8 16-bit image: byte r is row r from the top, its bits from the
// least significant up are columns 0-7; set bits take the foreground, clear
// ones the background (packed colours). Null without bytes or memory.
DibImage* DibFromPattern8x8(const uint8_t* bytes, uint32_t foreground, uint32_t background);

// A new 16-bit image of a 1-bit picture through its two palette colours.
// When *transparent holds a palette index (negative, not -1), that entry's
// pixels become 0xF7BE and *transparent becomes the ready pixel 0x1000F7BE,
// which the caller can pass on as the key. The source is kept. Null for a
// missing or not 1-bit source or no memory.
DibImage* DibFromMono(const DibImage* src, ColourKey* transparent);
