/*
 * Finds the bounding box of point sequences and edits points held in a DynArray; the three box
 * functions differ only in how they settle the count before a shared loop.
 */
#include "graphics/bitmap/point_array.h"

namespace {
EngineRect* Bounds(EngineRect* out, const EnginePoint* points, uint32_t n) {
  if (!points) return RectSet(out, 0, 0, 0, 0);
  // Starting from the first point instead of zero keeps the origin out of the box, so a non-null
  // list must hold a point even when n is 0.
  RectSet(out, points[0].x, points[0].y, points[0].x, points[0].y);
  for (uint32_t i = 1; i < n; ++i) RectExtendToPoint(out, points[i].x, points[i].y);
  return out;
}
}  // namespace

EngineRect* PointListBounds(EngineRect* out, const EnginePoint* points, int32_t n) {
  return Bounds(out, points, n > 1 ? uint32_t(n) : 1);
}

EngineRect* PolygonBounds(const EnginePoint* points, uint32_t n, EngineRect* out) {
  return Bounds(out, points, n);
}

EngineRect* PointArrayBounds(const DynArray* array, EngineRect* out) {
  const int32_t n = PointArrayCount(array);
  if (n <= 0) return RectSet(out, 0, 0, 0, 0);
  return Bounds(out, PointArrayItems(array), uint32_t(n));
}

void PointArraySetPoint(DynArray* array, int32_t index, int32_t x, int32_t y) {
  if (index < 0 || index >= PointArrayCount(array)) return;
  PointSet(&PointArrayItems(array)[index], x, y);
}

void PointArrayAppend(DynArray* array, int32_t x, int32_t y) {
  const int32_t n = PointArrayCount(array);
  // Resize takes a byte count, so n + 1 points must still fit in int32_t.
  if (n >= INT32_MAX / int32_t(sizeof(EnginePoint)) - 1) return;
  if (!array->Resize((n + 1) * int32_t(sizeof(EnginePoint))) || PointArrayCount(array) <= n) return;
  PointSet(&PointArrayItems(array)[n], x, y);
}
