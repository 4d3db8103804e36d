#pragma once
// JPEG decoding through libjpeg, reduced with the row converters. Colour
// pictures always come out 16-bit; unreduced greyscale stays 8-bit with a
// grey palette.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/io/input_stream.h"

struct CompoundStream;

// Width, height, key -1 and bits (8 for one component, else 24); 1, or 0 on
// any library error (status untouched).
int JpegReadInfo(InputStream* stream, ImageInfo* info);
// A new bitmap or null: status -4 when the data does not start FF D8 FF, 0
// on a library error, -1 without memory.
DibImage* JpegDecode(InputStream* stream, int32_t targetWidth, int32_t targetHeight,
                     ColourKey* key, int32_t percent);

int JpegInfoFile(EngineFile* file, int32_t size, ImageInfo* info);
int JpegInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);
int JpegInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info);

DibImage* JpegDecodeFile(const char* path, int32_t targetWidth, int32_t targetHeight,
                         ColourKey* key, int32_t offset, int32_t percent);
DibImage* JpegDecodeMemory(const uint8_t* data, int32_t size, int32_t targetWidth,
                           int32_t targetHeight, ColourKey* key, int32_t percent);
DibImage* JpegDecodeStream(CompoundStream* stream, int32_t size, int32_t start,
                           int32_t targetWidth, int32_t targetHeight, ColourKey* key,
                           int32_t percent);
