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
  // Measured in bits because a pixel may be smaller than a byte: at 1 bit, x = 3 and w = 10 need
  // 13 bits, which a 2-byte stride holds.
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

ResampleAxis AxisOf(const ResampleJob& j, bool horizontal) {
  const ResampleAxis& a = horizontal ? j.axisX : j.axisY;
  // One non-zero field is enough to take the caller's axis as it stands; a half-filled one gets no
  // defaults, and PlanAxis refuses it when a length is missing.
  if (a.source != 0 || a.destination != 0 || a.sourceFirst != 0 || a.destinationFirst != 0)
    return a;
  return ResampleAxis{horizontal ? j.srcWidth : j.srcHeight, horizontal ? j.dstWidth : j.dstHeight,
                      0, 0};
}

bool PlanAxis(const ResampleJob& j, bool horizontal, bool shrink, AxisWalk* walk) {
  const ResampleAxis a = AxisOf(j, horizontal);
  const int64_t srcLen = horizontal ? j.srcWidth : j.srcHeight;
  const int64_t dstLen = horizontal ? j.dstWidth : j.dstHeight;
  // With both lengths at most 2^31, the product first * a.destination below stays within 2^62 and
  // cannot overflow int64_t.
  constexpr int64_t kLongest = int64_t(INT32_MAX) + 1;
  if (a.source <= 0 || a.destination <= 0 || a.source > kLongest || a.destination > kLongest)
    return false;
  // Equal lengths pass in both directions, which ResampleAny needs for the axis it carries over
  // unchanged in each pass.
  if (shrink ? a.source < a.destination : a.source > a.destination) return false;
  if (a.destinationFirst < 0 || a.destinationFirst + dstLen > a.destination || a.sourceFirst < 0 ||
      a.sourceFirst + srcLen > a.source)
    return false;
  int64_t first, end;
  ResampleSourceSpan(a.source, a.destination, a.destinationFirst, dstLen, &first, &end);
  if (first < a.sourceFirst || end > a.sourceFirst + srcLen) return false;
  walk->source = a.source;
  walk->destination = a.destination;
  walk->sourceStart = int32_t(first - a.sourceFirst);
  if (shrink) {
    walk->firstEntry = first;
    walk->entries = int32_t(end - first);
    // The quotient is a pixel of the whole scaling; the subtraction makes it relative to the
    // window. For 10 pixels shrunk to 4 with destinationFirst = 1, that pixel covers source 2.5 to
    // 5, so first = 2, entries = 3 for a width of 1, and the start is 2 * 4 / 10 - 1 = -1.
    walk->destinationStart = int32_t(first * a.destination / a.source - a.destinationFirst);
  } else {
    // Grow tables have one entry per destination pixel, so the entries follow the window itself
    // and only sourceStart depends on the span.
    walk->firstEntry = a.destinationFirst;
    walk->entries = int32_t(dstLen);
    walk->destinationStart = 0;
  }
  return true;
}

// Acts at 5, 10, 15 and so on. Zero would act as well, so both resamplers pass only values from 1
// up.
void RowStep(int32_t rowsDone) {
  if (rowsDone % kRowsPerStep != 0) return;
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

}  // namespace resample_detail

// Resets the key, so a caller that wants one sets key and keyPixel afterwards. The axes are not
// touched and must be zeroed or filled separately.
bool ResampleJobSetSource(ResampleJob* job, const DibImage* src, int32_t x, int32_t y, int32_t w,
                          int32_t h) {
  DibView v;
  if (!DibViewOf(src, &v)) return false;
  job->srcPixels = v.bits;
  job->srcX = x;
  // SourceRow turns the margin back into a top row: height 100, y = 10 and h = 20 give margin 70,
  // and 100 - 20 - 70 = 10. With y = 90 the margin would be -10, which JobValid rejects.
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
  const ResampleAxis ax = resample_detail::AxisOf(j, true), ay = resample_detail::AxisOf(j, false);
  // Equal lengths on both axes meet both tests and go to the shrinker; past the second test, one
  // axis strictly shrinks and the other strictly grows.
  if (ax.source >= ax.destination && ay.source >= ay.destination) return ResampleShrink(job);
  if (ax.source <= ax.destination && ay.source <= ay.destination) return ResampleGrow(job);
  // One axis shrinks, the other grows: shrink that axis first into a
  // temporary of 16-bit rows, then grow the other from it. The temporary
  // holds the destination's window on the shrunk axis and the source pixels
  // the window needs on the other, so both passes keep the whole scaling's
  // phase.
  const bool narrower = ax.destination < ax.source;
  const ResampleAxis& grown = narrower ? ay : ax;
  const int64_t grownLen = narrower ? j.dstHeight : j.dstWidth;
  int64_t first, end;
  ResampleSourceSpan(grown.source, grown.destination, grown.destinationFirst, grownLen, &first,
                     &end);
  // For a whole scaling of 100 x 10 to 50 x 40, x shrinks, so the temporary is 50 wide and 10
  // high, 1000 bytes. The first pass takes x from 100 to 50 and keeps 10 rows; the second keeps x
  // at 50 and takes y from 10 to 40.
  const int64_t tw = narrower ? j.dstWidth : end - first;
  const int64_t th = narrower ? end - first : j.dstHeight;
  if (tw <= 0 || th <= 0) return 0;
  const int64_t stride = 2 * tw;
  const int64_t bytes = stride * th;
  // As tw and th are at least 1, this cap also lets them and stride fit in int32_t for the calls
  // below.
  if (bytes > INT32_MAX) return 0;
  auto* temp = static_cast<uint8_t*>(MemAlloc(size_t(bytes)));
  if (!temp) return 0;
  // The pass over the shrunk axis copies the other one pixel for pixel.
  const ResampleAxis copied{grown.source, grown.source, grown.sourceFirst, first};
  const ResampleAxis shrunkDone = narrower
      ? ResampleAxis{ax.destination, ax.destination, ax.destinationFirst, ax.destinationFirst}
      : ResampleAxis{ay.destination, ay.destination, ay.destinationFirst, ay.destinationFirst};
  // The temporary begins at source pixel first, so sourceFirst moves there, while the full lengths
  // and destinationFirst stay as they were to select the same weights.
  const ResampleAxis grownRest{grown.source, grown.destination, first, grown.destinationFirst};
  ResampleJob pass1 = j;
  ResampleJobSetDestinationRows(&pass1, temp, int32_t(tw), int32_t(th), int32_t(stride));
  pass1.axisX = narrower ? ax : copied;
  pass1.axisY = narrower ? copied : ay;
  int result = ResampleShrink(&pass1);
  if (result) {
    ResampleJob pass2 = j;
    ResampleJobSetSourceRows(&pass2, temp, int32_t(tw), int32_t(th), int32_t(stride));
    pass2.axisX = narrower ? shrunkDone : grownRest;
    pass2.axisY = narrower ? grownRest : shrunkDone;
    // The first pass wrote the key pixel where the area was transparent.
    if (j.key != kNoColourKey) pass2.key = ColourKeyFromPixel(j.keyPixel);
    result = ResampleGrow(&pass2);
  }
  MemFree(temp);
  return result;
}
