#pragma once
// Fixing up colour keys in decoded bitmaps.
#include "graphics/bitmap/dib_image.h"

// Merges the caller's key (in/out) with the key the picture itself defines
// (-1 when none): a 16-bit bitmap marks the caller's colour with 0xF7BE, a
// palette bitmap gets a transparent entry.
void ApplyColourKey(DibImage* dib, ColourKey* key, ColourKey decoderKey);
// Every pixel of index from becomes to in an 8-bit or 4-bit bitmap.
void DibReplaceIndex(DibImage* dib, int32_t from, int32_t to);
