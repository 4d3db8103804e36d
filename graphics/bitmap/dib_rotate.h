#pragma once
// Turning pictures: exact quarter turns (into a new bitmap, or in place
// through a scratch bitmap) and turns by any angle with a fill colour.
// Angles are degrees; 90 turns the picture clockwise on the screen.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

// A new bitmap of the same depth (1, 4, 8 or 16) holding the turned picture,
// width and height exchanged for 90 and 270. Null for a missing picture,
// another depth or no memory. The header, masks and palette come along.
DibImage* DibRotate90(const DibImage* dib);
DibImage* DibRotate180(const DibImage* dib);
DibImage* DibRotate270(const DibImage* dib);
// One of the three for 90, 180 and 270; null for any other angle.
DibImage* DibRotate(const DibImage* dib, int32_t angle);

// Turns a 16-bit picture by 90, 180 or 270 within its own block, using the
// pixel memory of scratch. 1 on success; 0 for a missing bitmap, a picture
// that is not 16-bit, a scratch whose pixel area is smaller than the
// picture's (or is the picture), or another angle. For 90 and 270 width and
// height are exchanged (and an outside surface's descriptor with them).
int DibRotateInPlace(DibImage* dib, int32_t angle, DibImage* scratch);
// The same operation under the name the page and PDF drawing code use.
inline int DibRotateInto(DibImage* dib, int32_t angle, DibImage* scratch) {
  return DibRotateInPlace(dib, angle, scratch);
}

// A new bitmap of the same depth holding the picture turned by the angle
// (nearest neighbour) on the fill colour. fill: for 16 bits a ready pixel or
// a packed colour; for palette pictures a negative value names an index, a
// colour picks the palette entry that matches it (the nearest when none
// does). Null for a missing picture, fill -1, an angle that is not finite,
// or a result too large to allocate. 90, 180 and 270 are exact turns.
DibImage* DibRotateAnyAngle(const DibImage* dib, double angle, ColourKey fill);
