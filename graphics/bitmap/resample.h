#pragma once
// The area-averaging resampler behind every scaled copy: area averaging when
// a bitmap shrinks, two-by-two box interpolation when it grows, in 12-bit
// fixed-point weights per axis, from sources of 1, 4, 8 or 16 bits into
// 16-bit pixels. A transparent colour stays recognisable through the
// averaging: a destination pixel becomes the key pixel when at least
// 224/255 of its area was key-coloured.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

// Weights are in units of 1/4096.
constexpr int32_t kResampleUnit = 4096;

// One entry of an axis table. Shrink form (one entry per source pixel): w0
// is the source pixel's share of the current destination pixel, w1 its
// share of the next one when it straddles the boundary, -1 when it ends
// exactly on a boundary, 0 when the destination pixel continues. Grow form
// (one entry per destination pixel): w0 is the share covered by the current
// source pixel, w1 the share of the next source pixel when the destination
// pixel straddles, -1 when it ends where the current source pixel ends.
struct ResampleWeight {
  int32_t w0;
  int32_t w1;
};

// A zeroed table of n entries (engine heap, free with MemFree) for an axis
// of n pixels on one side and m on the other (m <= n). Null when a size is
// not positive, m exceeds n, the table would not fit in 32 bits, or the
// heap refuses it.
ResampleWeight* ResampleWeightsBuild(int32_t n, int32_t m, bool shrink);
// Entries first ... first + count - 1 of the table of an axis of n and m
// pixels, exactly as the whole table holds them: a window of a scaling
// keeps the phase it has there. Null as above, or when the entries lie
// outside the table.
ResampleWeight* ResampleWeightsBuildSpan(int64_t n, int64_t m, bool shrink, int64_t first,
                                         int32_t count);

// How one axis of a job sits in a larger scaling: a whole source axis of
// `source` pixels is scaled to `destination` pixels, the job's source region
// begins at pixel `sourceFirst` of it and its destination region at pixel
// `destinationFirst`. Only the destination region is written, each pixel as
// the whole scaling would write it, so a picture cut by an edge keeps the
// pixels it shows uncut. All zero: the regions are the whole scaling.
struct ResampleAxis {
  int64_t source;
  int64_t destination;
  int64_t sourceFirst;
  int64_t destinationFirst;
};

// The source pixels [*first, *end) of an axis that destination pixels
// [destinationFirst, destinationFirst + count) of it take part of.
void ResampleSourceSpan(int64_t source, int64_t destination, int64_t destinationFirst,
                        int64_t count, int64_t* first, int64_t* end);

// One resampling, filled by the caller. Regions are counted from the
// bitmap's bottom: the top row of a region is row (bitmap height - region
// height - bottom margin) of the rows in memory (row 0 on top).
struct ResampleJob {
  const uint8_t* srcPixels;  // pixel row 0 of the source bitmap
  int32_t srcX;
  int32_t srcBottomMargin;
  int32_t srcWidth;
  int32_t srcHeight;
  int32_t srcBitmapHeight;
  int32_t srcStride;  // bytes per row
  int32_t srcBits;    // 1, 4, 8 or 16
  ColourKey key;      // -1 none; for palette sources the key index in the low byte
  uint16_t keyPixel;  // written where the result is transparent; compared with 16-bit sources
  const uint8_t* palette;  // entries blue, green, red, reserved (palette sources)
  int32_t paletteCount;    // entries stored there; indices beyond read as black
  uint8_t* dstPixels;
  int32_t dstX;
  int32_t dstBottomMargin;
  int32_t dstWidth;
  int32_t dstHeight;
  int32_t dstBitmapHeight;
  int32_t dstStride;
  int32_t dstBits;  // 16
  ResampleAxis axisX;  // the regions as windows of a larger scaling
  ResampleAxis axisY;
};

// Shrinks the source region into the destination region (source at least
// as wide and high; with axes, the whole scaling shrinks and the source
// region holds every pixel the destination region takes part of). 1, or 0 for a depth other than 1, 4, 8 and 16, a region
// outside its bitmap, sizes that do not shrink, or no memory for the tables
// and the two accumulator rows.
int ResampleShrink(const ResampleJob* job);
// Enlarges (source at most as wide and high); results as ResampleShrink.
int ResampleGrow(const ResampleJob* job);

// Fills the source half of a job with the region (x, y, w, h) of a bitmap
// (y counted from the top) and its palette; the key is left to the caller
// (none). false when the bitmap has no readable pixels.
bool ResampleJobSetSource(ResampleJob* job, const DibImage* src, int32_t x, int32_t y, int32_t w,
                          int32_t h);
// Fills the destination half with the region (x, y, w, h) of a 16-bit
// bitmap. false when it is not a 16-bit bitmap with pixels.
bool ResampleJobSetDestination(ResampleJob* job, DibImage* dst, int32_t x, int32_t y, int32_t w,
                               int32_t h);
// A 16-bit block of rows (stride bytes apart) as the destination, or as the
// source of a second pass.
void ResampleJobSetDestinationRows(ResampleJob* job, uint8_t* rows, int32_t w, int32_t h,
                                   int32_t stride);
void ResampleJobSetSourceRows(ResampleJob* job, const uint8_t* rows, int32_t w, int32_t h,
                              int32_t stride);

// Shrink, grow, or two passes through a temporary 16-bit block when one axis
// shrinks and the other grows: the shrinking axis first. 1 on success, 0 on
// failure (also when the temporary cannot be had).
int ResampleAny(const ResampleJob* job);
