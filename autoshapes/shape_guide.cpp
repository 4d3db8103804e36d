/*
 * Converts guide values from 21600 units to 1000, 10800 giving about 500.
 */
#include "autoshapes/shape_guide.h"

double ShapeGuideScale(int32_t value) {
  constexpr double kInverse21600 = 1.0 / 21600.0;
  return double(value) * kInverse21600 * 1000.0;
}
