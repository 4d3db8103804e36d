#pragma once
// Debug dump of a DibImage as an 8-bit RGB PNG file, for tests that fail and
// for developers looking at what was drawn. Palette images are written
// through their palette, 16-bit ones with the channels read back as the
// canvas reads them.
#include "graphics/bitmap/dib_image.h"

// 1 when the file was written, 0 otherwise (no image, unusable geometry,
// the file cannot be opened, or libpng reports an error).
int DibWritePng(const DibImage* dib, const char* path);
