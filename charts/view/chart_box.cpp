/*
 * Converts the twip insets to pixels and brings wide integers and doubles into 32 bits, saturating
 * instead of wrapping.
 */
#include "charts/view/chart_box.h"

#include <cstdint>
#include <limits>

#include "runtime/base/numbers.h"

ChartInsets ChartInsetsAt(int32_t zoom, int32_t dpi) {
  ChartInsets in;
  in.hMargin = in.vMargin = TwipsToScreen(kChartMarginTwips, dpi, zoom);
  in.hGap = in.vGap = TwipsToScreen(kChartGapTwips, dpi, zoom);
  in.smallGap = TwipsToScreen(kChartSmallGapTwips, dpi, zoom);
  return in;
}

int32_t ChartClamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

int32_t ChartTrunc(double v) {
  // NaN alone differs from itself; it must be caught first, because both range tests are false for
  // it and the cast would be undefined.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}
