#pragma once
// One-bit glyph images drawn at any scale by the share of each pixel their
// ink covers.
//
// The PDF device hands its pages glyphs as 1-bit images at its own
// resolution (ink in palette entry 0, entry 1 keyed as the paper). Picked
// pixel by pixel into a smaller frame, every stroke under two pixels came
// and went with its position: full stops, the stems of l, i and t, the
// halves of a colon. Here each frame pixel takes the glyph colour blended by
// the part of it the image's ink covers, with the image where its box
// really falls (fractions of a pixel kept, never rounded per glyph), so that
// a glyph keeps every stroke as light or dark ink and the gaps between
// glyphs keep their widths. A glyph with ink always leaves a mark: where a
// glyph has less than a pixel's worth of ink and no pixel would reach a
// quarter of ink, the one that holds the most gets a quarter.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

class Canvas;

// A rectangle in frame pixels with fractions; pixel i spans [i, i + 1).
struct GlyphImageBox {
  double left, top, width, height;
};

// Whether the image is drawn this way: 1 bit per pixel with the key naming
// palette entry 1 (the paper), so entry 0 is the ink.
bool IsGlyphImage(const DibImage* image, ColourKey transparent);

// A benchmark's baseline: 1 draws glyph images as any picture is drawn
// (scaled by picking source pixels, at whole-pixel boxes), the way they went
// before; 0 (the default) draws them here.
extern int32_t g_GlyphImagesDrawnAsPictures;

// Blends the image's ink over the canvas's target within the box, clipped
// to the target, the clip rectangle and (when in use) the clip mask, at the
// canvas's alpha. 0 when nothing could be drawn.
int DrawGlyphImage(Canvas* canvas, const DibImage* image, const GlyphImageBox& box);
