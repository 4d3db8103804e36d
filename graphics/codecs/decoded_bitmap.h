#pragma once
// The bitmap a decoder fills.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

// A new bitmap with zeroed pixels (rows a truncated picture does not reach
// stay black), or null with status -1. A bitmap larger than the whole engine
// heap is refused before it is asked for.
DibImage* DecodedBitmapCreate(int32_t width, int32_t height, int32_t bits);
