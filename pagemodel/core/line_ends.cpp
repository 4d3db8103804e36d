/*
 * Resets, copies and measures line-end records, clamping the size class before it indexes the
 * millimetre tables, so an out-of-range value takes the nearest class.
 */
#include "pagemodel/core/line_ends.h"

#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kLargestSizeClass = 8;
constexpr int32_t kTwipsPer254Mm = 14400;  // 254 mm are ten inches
constexpr int32_t kMmPer10Inches = 254;

// Width and length of each size class's arrowhead in millimetres.
constexpr int32_t kArrowWidthMm[] = {3, 3, 3, 5, 5, 5, 10, 10, 10};
// The index is 3 x width class + length class, so both tables must keep this order.
constexpr int32_t kArrowLengthMm[] = {3, 5, 10, 3, 5, 10, 3, 5, 10};

int32_t ClampClass(int32_t sizeClass) {
  if (sizeClass < 0) return 0;
  if (sizeClass > kLargestSizeClass) return kLargestSizeClass;
  return sizeClass;
}

}  // namespace

void LineEndsInitBase(LineEnds* ends) {
  ends->startKind = 0;
  ends->endKind = 0;
  ends->startSize = 0;
  ends->endSize = 0;
}

LineEnds* LineEnds::CloneClamped() const {
  LineEnds* copy = new LineEnds;
  copy->startKind = startKind;
  copy->endKind = endKind;
  copy->startSize = ClampClass(startSize);
  copy->endSize = 0;
  return copy;
}

int32_t LineEnds::ArrowSize() const {
  int32_t c = ClampClass(startSize);
  // Class 5 is 5 mm wide and 10 mm long: 10 * 14400 / 254 is 566.9, giving 567.
  int32_t mm = kArrowWidthMm[c] > kArrowLengthMm[c] ? kArrowWidthMm[c] : kArrowLengthMm[c];
  return MulDivRoundF(mm, kTwipsPer254Mm, kMmPer10Inches);
}
