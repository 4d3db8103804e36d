#pragma once
// Unscaled copies between DibImages. Destinations are 16-bit; sources are
// 1-, 2-, 4-, 8- or 16-bit, palette pixels going through their palette.
// Every copy is clipped to both bitmaps and never writes outside the
// destination nor reads outside the source.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

// Copies the source rectangle (sx, sy, w, h) to (dx, dy). A negative width
// takes the w columns left of sx mirrored, a negative height the rows above
// sy bottom row first. transparent (ColourKey): for palette sources a
// negative value other than -1 skips pixels of that index (masked to the
// depth); for 16-bit sources a ready pixel or a packed colour skips pixels
// equal to it. Where the destination start is clipped (negative dx or dy),
// the source start moves with it; a source rectangle cut by the source
// bitmap keeps the destination start.
void DibBlit(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx, int32_t sy,
             int32_t w, int32_t h, ColourKey transparent);
// DibBlit without a transparent colour; sx, sy, w and h are taken as
// signed 16-bit values.
void DibBlitOpaque(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx,
                   int32_t sy, int32_t w, int32_t h);

// Copies a palette source with a key index (compared as 16 bits). colour:
// -1 none, a ready pixel (bit 28) or a packed colour.
//   mode 0: the key index paints colour (when given), other indices their
//           palette colour;
//   mode 1: the key index is skipped, other indices paint colour (or their
//           palette colour without one);
//   other:  nothing is painted.
// No mirroring. 1 when it ran (any mode), 0 when a bitmap is missing, the
// source has more than 8 bits or the destination is not 16-bit.
int DibBlitIndexed(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx,
                   int32_t sy, int32_t w, int32_t h, int32_t keyIndex, ColourKey colour,
                   int32_t mode);

// Copies through a 16-bit mask whose pixel at (x + mx, y + my) governs
// source pixel (x, y): 0 leaves the destination, 0xFFFF copies, any other
// value tints the source by its channels. Both rectangles are clipped to
// their own bitmaps and copied from their clipped corners. A missing mask or
// one of another depth copies plainly; source pixels whose mask position
// lies outside the mask leave the destination.
void DibBlitMasked(DibImage* dst, int32_t dx, int32_t dy, const DibImage* src, int32_t sx,
                   int32_t sy, int32_t w, int32_t h, const DibImage* mask, int32_t mx, int32_t my);

// Channel-wise tint: blue = sb * mb / 248, green = sg * mg / 252,
// red = sr * mr / 248 on the 8-bit forms. A mask channel at its top value
// keeps the source channel.
uint16_t ModulatePixel(uint16_t source, uint16_t mask);
// n pixels of a masked copy: out[i] stays where mask[i] is 0, else becomes
// ModulatePixel(in[i], mask[i]) (the source itself under 0xFFFF).
void ModulateRun(uint16_t* out, const uint16_t* in, const uint16_t* mask, int64_t n);
// The same for a palette entry (blue, green, red bytes).
uint16_t ModulatePaletteEntry(const uint8_t* entry, uint16_t mask);
