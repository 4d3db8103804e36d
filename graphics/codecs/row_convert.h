#pragma once
// Row reduction: decoders read pictures at full resolution row by row and
// store every block of rx x ry source pixels as one 16-bit 5-6-5 pixel (red
// in the low bits). The state lives on the InputStream the decoder reads
// (reductionX/Y, source size, conversion palette), so the stream doubles as
// the converter.
//
// Converters write count output pixels from ry consecutive source rows,
// stride bytes apart; every block average starts its sums at n / 2
// (n = rx * ry). Samples arrive blue, green, red; palette tables hold 3-byte
// entries in the same order and must have room for every index the source
// depth can hold (256 entries for 8 bits).
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/io/input_stream.h"

// Records the source size and chooses rx and ry from the target (both sides
// non-zero, depth above 8) and the percent (0 takes g_DecodePercent).
void RowConverterSetScale(InputStream* stream, ImageSize* out, int32_t sourceWidth,
                          int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight,
                          int32_t depth, int32_t percent);
// 1 when the stream's factors reduce (rx * ry above 1). The product is
// taken wide: factors of a huge picture shrunk to a few pixels overflow 32
// bits, and a wrapped product read as "not reduced" let full source rows
// into a bitmap of the reduced size.
inline bool RowConverterReduces(const InputStream* stream) {
  return int64_t(stream->reductionX) * stream->reductionY > 1;
}

enum RowPaletteMode : int32_t {
  kPaletteBorrowed = 0,  // the caller's blue-green-red table, kept by the caller
  kPaletteCopyRgb = 1,   // a copy of red-green-blue triples, owned by the stream
};
// Mode 1 copies count triples (the entry keyIndex becomes 240, 240, 240) into
// a 256-entry table the stream frees; other modes borrow table as it is.
void RowConverterSetPalette(InputStream* stream, const uint8_t* table, int32_t count,
                            int32_t mode, int32_t keyIndex);

void ConvertRowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                    int32_t count, int32_t rx, int32_t ry, int32_t bytesPerPixel);
// Blue, green, red, alpha: blended over white by alpha (averaged over the
// block when reduced); a block with no alpha at all becomes the transparent
// pixel 0xF7BE.
void ConvertRgbaRowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry);
// Little-endian 16-bit source pixels, 5-6-5 (the engine's layout) or 5-5-5
// (red in bits 10-14).
void Convert16RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                      int32_t count, int32_t rx, int32_t ry, bool is565);
void ConvertPal8RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry);
void ConvertPal4RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry);
void ConvertPal2RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry);
void ConvertPal1RowTo16(InputStream* stream, uint16_t* out, const uint8_t* src, int32_t stride,
                        int32_t count, int32_t rx, int32_t ry);

// The converter for palette indices of 1, 2, 4 or 8 bits; null for others.
using PaletteRowConverter = void (*)(InputStream*, uint16_t*, const uint8_t*, int32_t, int32_t,
                                     int32_t, int32_t);
PaletteRowConverter PaletteConverterFor(int32_t bits);

// 5-5-5 pixel (red in bits 10-14) to the engine's 5-6-5 with green's low bit set.
inline uint16_t Pixel555To565(uint32_t p) {
  return uint16_t(((p >> 10) & 0x1F) | (((p >> 5) & 0x1F) << 6) | 0x20 | ((p & 0x1F) << 11));
}
