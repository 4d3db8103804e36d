#pragma once
// Bitmap glyphs: measuring, composing 1-bit parts, expanding them into the
// 0..64 coverage scale, synthetic italic and bold, and the three-channel
// filter of subpixel images.
#include <cstdint>

struct GlyphEngine;
struct GlyphRecord;
struct GlyphPart;

int GlyphMeasureBitmap(GlyphEngine* engine, GlyphRecord* record);
int GlyphBuildBitmap(GlyphEngine* engine, GlyphRecord* record);
// 64 for every set bit of the 1-bit rows (bottom row first) at column, row
// of the coverage image; clear bits leave the target as it is. Pixels outside
// the target are dropped.
void BitmapExpand(const uint8_t* bits, int32_t rowBytes, uint8_t* coverage, int32_t pitch,
                  int32_t targetWidth, int32_t targetHeight, int32_t width, int32_t height,
                  int32_t column, int32_t row);
// ORs byte-aligned (rowBytes each) or bit-packed rows of a w x h image into a
// 1-bit image at column x, row y (rows in the same order as the target).
void BitmapOrAligned(uint8_t* image, int32_t imagePitch, int32_t imageWidth, int32_t imageHeight,
                     const uint8_t* rows, int32_t w, int32_t h, int32_t x, int32_t y);
void BitmapOrBits(uint8_t* image, int32_t imagePitch, int32_t imageWidth, int32_t imageHeight,
                  const uint8_t* bits, int32_t w, int32_t h, int32_t x, int32_t y);
void GlyphApplyEffects(GlyphEngine* engine, GlyphRecord* record);
void SmoothRowX3(uint8_t* row, int32_t length);
// Italic widening of a box of the given height.
int32_t ItalicExtra(int32_t height);
