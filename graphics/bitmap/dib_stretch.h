#pragma once
// Scaled copies built on the resampler: a new bitmap of another size, a
// rectangle scaled into a rectangle of another bitmap, and the stretched
// copy between holders with which glyph lines are zoomed.
#include <cstdint>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"

// A new 16-bit width x height bitmap holding the whole source scaled. Null
// for a missing source, a side of 0 or below, the source's own size, a
// source whose pixels live outside its block, no memory or a failed
// resampling. key (may be null): in, the transparent colour (-1 none; for
// palette sources a negative value names the index; for 16-bit sources a
// ready pixel or a packed colour); out, when a key was used, the 16-bit key
// pixel that marks transparent pixels of the result (zero-extended).
DibImage* DibStretch(const DibImage* src, int32_t width, int32_t height, ColourKey* key);

// Scales the source rectangle (sx, sy, sw, sh) onto the destination
// rectangle (dx, dy, dw, dh) of a 16-bit destination. Equal sizes are a
// plain copy. Both rectangles must lie wholly inside their bitmaps, and a
// rectangle may not shrink on one axis and grow on the other. 1 on success,
// else 0.
int DibBlitScaled(DibImage* dst, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                  const DibImage* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh);

// Stores DibStretch(source image, width, height, no key) into dst (its
// previous content is not freed) and returns dst; the image is null for the
// source's own size or a failed stretch.
BitmapHolder* BitmapStretchCopy(BitmapHolder* dst, const BitmapHolder* src, int32_t width,
                                int32_t height);
