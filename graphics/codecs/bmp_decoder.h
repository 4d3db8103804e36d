#pragma once
// BMP files ("BM" file header), headerless DIBs (a 40-byte info header or a
// 12-byte core header first) and their zlib-packed forms. Large pictures are
// reduced with the row converters.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/io/input_stream.h"

struct CompoundStream;

// Width, height (positive), key -1 and bit count from the headers at the
// stream's position; 1, or 0 with status -4.
int BmpReadInfo(InputStream* stream, ImageInfo* info);
// A new bitmap, or null (status -1 without memory, -4 unreadable, 0 when a
// pixel stage gave up). packed: the zlib-packed BMP file type, whose rows are
// stored top-down in the engine's 5-6-5 layout.
DibImage* BmpDecode(InputStream* stream, int32_t targetWidth, int32_t targetHeight,
                    ColourKey* key, int32_t percent, int packed);

// Each of these retries through an inflating stream when the plain attempt
// gives nothing.
int BmpInfoFile(EngineFile* file, int32_t size, ImageInfo* info);
int BmpInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);
int BmpInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info);

DibImage* BmpDecodeFile(const char* path, int32_t offset, int32_t targetWidth,
                        int32_t targetHeight, ColourKey* key, int32_t percent, int packed);
DibImage* BmpDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t targetWidth,
                          int32_t targetHeight, ColourKey* key, int32_t percent, int packed);
DibImage* BmpDecodeMemory(const uint8_t* data, int32_t size, int32_t offset, int32_t targetWidth,
                          int32_t targetHeight, ColourKey* key, int32_t percent, int packed);
DibImage* BmpDecodeStream(CompoundStream* stream, int32_t size, int32_t start,
                          int32_t targetWidth, int32_t targetHeight, ColourKey* key,
                          int32_t percent, int packed);
