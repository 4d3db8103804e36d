/*
 * Turns category indices and scale fractions into pixel offsets along an axis line; a band ends
 * exactly where the next begins, so rounding leaves no holes.
 */
#include "charts/view/axis_positions.h"

#include "charts/view/chart_box.h"

int32_t CategoryOffset(int32_t i, int32_t length, int32_t n) {
  if (n < 1) n = 1;
  // Adding n / 2 rounds to the nearest pixel: a length of 100 with n 3 gives starts 0, 33, 67 and
  // 100.
  return ChartClamp32((int64_t(i) * length + n / 2) / n);
}

int32_t CategoryBandWidth(int32_t i, int32_t length, int32_t n) {
  int32_t d = CategoryOffset(i + 1, length, n) - CategoryOffset(i, length, n);
  return d < 0 ? -d : d;
}

int32_t CategoryBandCentre(int32_t i, int32_t length, int32_t n) {
  return ChartClamp32((int64_t(CategoryOffset(i, length, n)) + CategoryOffset(i + 1, length, n) + 1) / 2);
}

int32_t ValueOffset(double fraction, int32_t length) {
  if (!(fraction == fraction)) return 0;
  int32_t v = ChartTrunc(double(length) * fraction);
  int32_t lo = length < 0 ? length : 0, hi = length < 0 ? 0 : length;
  return v < lo ? lo : v > hi ? hi : v;
}
