#pragma once
// PNG decoding through libpng. Palette and grey pictures keep a 1-, 4- or
// 8-bit palette bitmap when not reduced; colour pictures and every reduced
// picture become 16-bit. 16-bit samples are cut to 8; grey with alpha is
// read as colour with alpha, so its transparent pixels are marked 0xF7BE.
#include <cstdint>

#include <png.h>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/io/input_stream.h"

struct CompoundStream;

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  png_infop endInfo = nullptr;

  // libpng's structures with allocations from the engine heap; 0 when they
  // cannot be made.
  int Init();
  void Destroy();
};

// Width, height, key and bits (bit depth times channels); 1, or 0 (status
// -4 for corrupt data, 0 for a header libpng refuses).
int PngReadInfo(PngReader* reader, InputStream* stream, ImageInfo* info);
// A new bitmap or null (status 0 when no bitmap can be made; left as it
// was on a libpng error).
DibImage* PngDecode(PngReader* reader, InputStream* stream, int32_t targetWidth,
                    int32_t targetHeight, ColourKey* key, int32_t percent);
// The key the picture defines: the last palette index with alpha 0, the
// transparent pixel for colour (or grey) with alpha, else -1.
ColourKey PngTransparentKey(PngReader* reader);

// Four 2-bit values per source byte into two bytes of two nibbles.
void PngWidenRow2To4(uint8_t* out, const uint8_t* src, int32_t width);

int PngInfoFile(EngineFile* file, int32_t size, ImageInfo* info);
int PngInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);
int PngInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info);

DibImage* PngDecodeFile(const char* path, int32_t offset, int32_t targetWidth,
                        int32_t targetHeight, ColourKey* key, int32_t percent);
DibImage* PngDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t targetWidth,
                          int32_t targetHeight, ColourKey* key, int32_t percent);
DibImage* PngDecodeMemory(const uint8_t* data, int32_t size, int32_t offset, int32_t targetWidth,
                          int32_t targetHeight, ColourKey* key, int32_t percent);
DibImage* PngDecodeStream(CompoundStream* stream, int32_t size, int32_t start,
                          int32_t targetWidth, int32_t targetHeight, ColourKey* key,
                          int32_t percent);
