#pragma once
// Recognising a picture's type by its content or its file name.
#include <cstdint>

#include "graphics/codecs/image_info.h"

struct CompoundStream;

// The type of data whose first available bytes are given (bytes beyond them
// count as zero) and whose whole size is total; zlib data is inflated and
// its head sniffed for the packed types 14-17.
int32_t ImageTypeSniff(const uint8_t* bytes, int32_t available, int32_t total);
// By the extension after the path's first '.': .jpg/.jpeg, .bmp, .gif, .png,
// .wmf, .emf, .tif/.tiff, .wbmp; 0 for anything else.
int32_t ImageTypeFromExtension(const char* path);
// Sniffs a compound-stream range (at least 109 bytes), then its inflated
// head, which yields the plain type codes.
int32_t ImageTypeSniffStream(CompoundStream* stream, int32_t start, int32_t size);
// Sniffs and maps the packed types to their plain ones.
int32_t ImageTypeCanonical(const uint8_t* bytes, int32_t available, int32_t total);
