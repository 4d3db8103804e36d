#pragma once
// DibImage: the engine's one bitmap type, a device-independent bitmap kept in
// one engine-heap block:
//
//   40-byte header | 3 colour masks (16 bits only) | palette | pixel rows
//
// 16-bit images carry the masks 0x001F, 0x07E0, 0xF800 in that order (red
// in the low bits, see pixel.h). The palette has DibPaletteCount() entries
// of 4 bytes (blue, green, red, reserved). Rows are (bits * width + 7) / 8
// bytes with no further padding, and row 0 is the top row although biHeight
// is positive. In 1-bit rows the most significant bit is the leftmost pixel;
// in 4-bit rows the high nibble is. A header whose biClrImportant names a
// DibSurface keeps its pixels outside the block (graphics/bitmap/dib_layout.h);
// every pixel address below honours that.
#include <cstdint>

#include "graphics/bitmap/dib_layout.h"

struct DibImage : BITMAPINFOHEADER {};
static_assert(sizeof(DibImage) == 40);

constexpr uint32_t kDibMaskRed = 0x001F;
constexpr uint32_t kDibMaskGreen = 0x07E0;
constexpr uint32_t kDibMaskBlue = 0xF800;

// The 32-bit colour argument of the blit, resampling, rotation and effect
// operations: -1 none; another negative value names a palette index in its
// low byte; bit 28 set carries a ready 16-bit pixel in the low 16 bits;
// otherwise a packed colour 0x00BBGGRR. Each operation says which forms it
// takes.
using ColourKey = int32_t;
constexpr ColourKey kNoColourKey = -1;
constexpr uint32_t kColourKeyIndex = 0x80000000u;
constexpr uint32_t kColourKeyPixel = 0x10000000u;
inline ColourKey ColourKeyFromPixel(uint16_t pixel) { return ColourKey(kColourKeyPixel | pixel); }
inline ColourKey ColourKeyFromIndex(uint8_t index) { return ColourKey(kColourKeyIndex | index); }

// A new image of width x height at 1, 4, 8 or 16 bits, palette and pixels
// uninitialised; bits 0 and 24 and above mean 16. Null when a side is 0 or
// negative, the bit count is negative, the block would not fit in 32 bits,
// or the heap refuses it.
DibImage* DibCreate(int32_t width, int32_t height, int32_t bits);
// Fills a caller's 52-byte area with a header (and masks for 16 bits) for
// pixels the caller keeps elsewhere; rows counted rounded to 16 bits there.
// Returns the area (null for a null area).
DibImage* DibHeaderInit(void* area, int32_t width, int32_t height, int32_t bits);

// Palette entries: biClrUsed, or 2^bits for 8 bits and fewer, else 0.
int32_t DibPaletteCount(const DibImage* dib);
// The first palette entry (after the masks), or null without a palette.
uint8_t* DibPalette(const DibImage* dib);
// Address of the top pixel row; null for a null image.
uint8_t* DibBits(const DibImage* dib);
// Bytes per pixel row.
int32_t DibRowStride(const DibImage* dib);
// Bytes of a one-block image as DibCreate makes it: header, masks or
// palette, and rows.
uint32_t DibBlockSize(const DibImage* dib);

// Fills every pixel of a 16-bit image with a packed colour: alpha 255
// writes it, any other alpha blends it in as BlendPixel does. Nothing for a
// null image or one of another depth.
void DibFill(DibImage* dib, uint32_t packed, uint8_t alpha);
