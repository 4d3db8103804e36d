#pragma once
// The display settings that documents give their pictures, applied in
// place: brightness and contrast, sharpening, negative, greyscale and
// black-and-white; and cropping by fractions of each side. Every effect
// leaves the transparent colour's pixels (or palette entries) untouched, so
// that the later transparent copy still finds them.
//
// transparent (ColourKey): -1 none. Palette pictures: a negative value names
// the key entry by its low byte, a colour the entries equal to it. 16-bit
// pictures: a ready pixel or a packed colour names the key pixel.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

// Contrast and brightness in percent (signed); +-100 % is +-192 steps.
void PictureBrightnessContrast(DibImage* picture, int32_t contrast, int32_t brightness,
                               ColourKey transparent);
// 16-bit only: an unsharp mask of radius percent * 0.04 and amount 1.0;
// percent is taken as 0 to 100.
void PictureSharpen(DibImage* picture, int32_t percent, ColourKey transparent);
// 16-bit only: every pixel but the key becomes its complement.
void PictureNegative(DibImage* picture, ColourKey transparent);
// Every colour becomes its luminance (30 R + 59 G + 11 B) / 100 as grey.
void PictureGreyscale(DibImage* picture, ColourKey transparent);
// Every colour becomes white (luminance 128 and above) or black.
void PictureBlackWhite(DibImage* picture, ColourKey transparent);

// A new 16-bit picture holding the inner part left after cutting the given
// fractions of the width (left, right) and height (top, bottom); the old
// picture is freed. Negative fractions add a margin in the background
// colour. background (may be null: white): a packed colour or ready pixel;
// for palette pictures a negative value names an entry, and is replaced by
// that entry's ready pixel. The old picture is returned unchanged when
// nothing would remain or the new bitmap cannot be made; null for null.
DibImage* DibCrop(DibImage* picture, double left, double right, double top, double bottom,
                  ColourKey* background);
