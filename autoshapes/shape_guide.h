#pragma once
// Shape guides: adjust values in 21600 units to the 1000 box.
#include <cstdint>

// value * (1/21600) * 1000 in doubles, in that order: 2160 gives
// 99.99999999999999, so an edge truncated from it is 99.
double ShapeGuideScale(int32_t value);
