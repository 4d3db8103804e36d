#pragma once
// Limits on the curved shapes the canvas turns into point lists. Their point
// counts and scratch buffers grow with the shape's size, and sizes come from
// documents; a shape beyond these limits is not drawn. The limits lie far
// beyond anything a page shows at the largest zoom.
#include <algorithm>
#include <cstdint>

#include "runtime/base/geometry.h"

namespace canvas_detail {

// Largest width or height of an ellipse, chord, corner or Bezier control box.
constexpr int64_t kMaxShapeExtent = 1 << 16;
// Largest magnitude of a coordinate handed to the polygon geometry.
constexpr int64_t kMaxShapeCoordinate = 1 << 24;

inline bool CoordinateOk(int64_t v) { return v >= -kMaxShapeCoordinate && v <= kMaxShapeCoordinate; }

inline bool BoxWithinLimits(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  if (w < 0) w = -w;
  if (h < 0) h = -h;
  return w <= kMaxShapeExtent && h <= kMaxShapeExtent && CoordinateOk(left) && CoordinateOk(top) &&
         CoordinateOk(right) && CoordinateOk(bottom);
}

inline bool RoundRectWithinLimits(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  int32_t cornerWidth, int32_t cornerHeight) {
  return CoordinateOk(left) && CoordinateOk(top) && CoordinateOk(right) && CoordinateOk(bottom) &&
         cornerWidth <= kMaxShapeExtent && cornerHeight <= kMaxShapeExtent &&
         cornerWidth >= -kMaxShapeExtent && cornerHeight >= -kMaxShapeExtent;
}

// Every cubic segment's control box within the extent limit.
inline bool CurveWithinLimits(const EnginePoint* points, int32_t count) {
  for (int32_t i = 0; i + 3 < count; i += 3) {
    int64_t minX = points[i].x, maxX = minX, minY = points[i].y, maxY = minY;
    for (int j = 1; j <= 3; ++j) {
      minX = std::min<int64_t>(minX, points[i + j].x);
      maxX = std::max<int64_t>(maxX, points[i + j].x);
      minY = std::min<int64_t>(minY, points[i + j].y);
      maxY = std::max<int64_t>(maxY, points[i + j].y);
    }
    if (maxX - minX > kMaxShapeExtent || maxY - minY > kMaxShapeExtent) return false;
    if (!CoordinateOk(minX) || !CoordinateOk(maxX) || !CoordinateOk(minY) || !CoordinateOk(maxY))
      return false;
  }
  return true;
}

}  // namespace canvas_detail
