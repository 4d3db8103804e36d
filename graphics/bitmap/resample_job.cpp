// Filling resampling jobs from bitmaps, checking them, and the two-pass
// route for a region that shrinks on one axis and grows on the other.
#include <cstring>

#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/resample.h"
#include "graphics/bitmap/resample_source.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace resample_detail {

namespace {
constexpr int32_t kRowsPerStep = 5;

// A region of width w at column x, h rows above a margin, inside rows of
// the given stride and count.
bool RegionInside(const uint8_t* pixels, int32_t x, int32_t margin, int32_t w, int32_t h,
                  int32_t bitmapHeight, int32_t stride, int32_t bits) {
  if (!pixels || w <= 0 || h <= 0 || x < 0 || margin < 0 || stride <= 0) return false;
  if (int64_t(margin) + h > bitmapHeight) return false;
  return (int64_t(x) + w) * bits <= int64_t(stride) * 8;
}
}  // namespace

bool JobValid(const ResampleJob& j) {
  if (j.srcBits != 1 && j.srcBits != 4 && j.srcBits != 8 && j.srcBits != 16) return false;
  if (j.dstBits != 16) return false;
  return RegionInside(j.srcPixels, j.srcX, j.srcBottomMargin, j.srcWidth, j.srcHeight,
                      j.srcBitmapHeight, j.srcStride, j.srcBits) &&
         RegionInside(j.dstPixels, j.dstX, j.dstBottomMargin, j.dstWidth, j.dstHeight,
                      j.dstBitmapHeight, j.dstStride, j.dstBits);
}

void RowStep(int32_t rowsDone) {
  if (rowsDone % kRowsPerStep != 0) return;
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

}  // namespace resample_detail

bool ResampleJobSetSource(ResampleJob* job, const DibImage* src, int32_t x, int32_t y, int32_t w,
                          int32_t h) {
  DibView v;
  if (!DibViewOf(src, &v)) return false;
  job->srcPixels = v.bits;
  job->srcX = x;
  job->srcBottomMargin = int32_t(int64_t(v.height) - y - h);
  job->srcWidth = w;
  job->srcHeight = h;
  job->srcBitmapHeight = v.height;
  job->srcStride = v.stride;
  job->srcBits = v.bitCount;
  job->key = kNoColourKey;
  job->keyPixel = 0xFFFF;
  job->palette = v.bitCount <= 8 ? DibPalette(src) : nullptr;
  job->paletteCount = job->palette ? DibPaletteCount(src) : 0;
  return true;
}

bool ResampleJobSetDestination(ResampleJob* job, DibImage* dst, int32_t x, int32_t y, int32_t w,
                               int32_t h) {
  DibView v;
  if (!DibViewOf(dst, &v) || v.bitCount != 16) return false;
  job->dstPixels = v.bits;
  job->dstX = x;
  job->dstBottomMargin = int32_t(int64_t(v.height) - y - h);
  job->dstWidth = w;
  job->dstHeight = h;
  job->dstBitmapHeight = v.height;
  job->dstStride = v.stride;
  job->dstBits = 16;
  return true;
}

void ResampleJobSetDestinationRows(ResampleJob* job, uint8_t* rows, int32_t w, int32_t h,
                                   int32_t stride) {
  job->dstPixels = rows;
  job->dstX = 0;
  job->dstBottomMargin = 0;
  job->dstWidth = w;
  job->dstHeight = h;
  job->dstBitmapHeight = h;
  job->dstStride = stride;
  job->dstBits = 16;
}

void ResampleJobSetSourceRows(ResampleJob* job, const uint8_t* rows, int32_t w, int32_t h,
                              int32_t stride) {
  job->srcPixels = rows;
  job->srcX = 0;
  job->srcBottomMargin = 0;
  job->srcWidth = w;
  job->srcHeight = h;
  job->srcBitmapHeight = h;
  job->srcStride = stride;
  job->srcBits = 16;
  job->palette = nullptr;
  job->paletteCount = 0;
}

int ResampleAny(const ResampleJob* job) {
  if (!job) return 0;
  const ResampleJob& j = *job;
  if (j.srcWidth >= j.dstWidth && j.srcHeight >= j.dstHeight) return ResampleShrink(job);
  if (j.srcWidth <= j.dstWidth && j.srcHeight <= j.dstHeight) return ResampleGrow(job);
  // One axis shrinks, the other grows: shrink that axis first into a
  // temporary of 16-bit rows, then grow the other from it.
  const bool narrower = j.dstWidth < j.srcWidth;
  const int32_t tw = narrower ? j.dstWidth : j.srcWidth;
  const int32_t th = narrower ? j.srcHeight : j.dstHeight;
  if (tw <= 0 || th <= 0) return 0;
  const int64_t stride = 2 * int64_t(tw);
  const int64_t bytes = stride * th;
  if (bytes > INT32_MAX) return 0;
  auto* temp = static_cast<uint8_t*>(MemAlloc(size_t(bytes)));
  if (!temp) return 0;
  ResampleJob first = j;
  ResampleJobSetDestinationRows(&first, temp, tw, th, int32_t(stride));
  int result = ResampleShrink(&first);
  if (result) {
    ResampleJob second = j;
    ResampleJobSetSourceRows(&second, temp, tw, th, int32_t(stride));
    // The first pass wrote the key pixel where the area was transparent.
    if (j.key != kNoColourKey) second.key = ColourKeyFromPixel(j.keyPixel);
    result = ResampleGrow(&second);
  }
  MemFree(temp);
  return result;
}
