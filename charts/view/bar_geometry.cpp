/*
 * Divides a category band into bar units plus the gap and centres the cluster of bars in it.
 */
#include "charts/view/bar_geometry.h"

#include "charts/view/chart_box.h"
#include "runtime/base/engine_math.h"

namespace {
constexpr int32_t kFullOverlap = -100;
}

BarSlot BarSlotFor(int32_t n, int32_t k, int32_t gapPercent, int32_t overlapField, double w) {
  BarSlot slot;
  if (n < 1 || !(w > 0)) return slot;
  if (gapPercent < 0) gapPercent = 0;
  if (overlapField < kFullOverlap) overlapField = kFullOverlap;
  double g = gapPercent / 100.0, s = overlapField / 100.0;
  double units = n + (n - 1) * s + g;
  if (!(units >= 1)) units = 1;
  double unit = w / units;
  double cluster = (n + (n - 1) * s) * unit;
  // With w 90, n 2, gap 100 and overlap 0 a unit is 30, so the bars start at 15 and 45.
  slot.offset = ChartTrunc((w - cluster) * 0.5 + unit * (1 + s) * k);
  slot.thickness = ChartTrunc(MathCeil(unit));
  return slot;
}
