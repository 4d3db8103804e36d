#pragma once
// Point lists: DynArrays of EnginePoint (8 bytes each, count = used / 8) and
// plain sequences of points, with their bounding boxes (smallest and largest
// coordinates, both inclusive).
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/base/geometry.h"

inline int32_t PointArrayCount(const DynArray* array) { return array->Size() / int32_t(sizeof(EnginePoint)); }
inline EnginePoint* PointArrayItems(const DynArray* array) {
  return reinterpret_cast<EnginePoint*>(array->Data());
}

// The box of n points (the first point alone when n <= 1); returns out.
EngineRect* PointListBounds(EngineRect* out, const EnginePoint* points, int32_t n);
// The same box with n taken as unsigned.
EngineRect* PolygonBounds(const EnginePoint* points, uint32_t n, EngineRect* out);
// The box of the array's points; all zero for an empty array.
EngineRect* PointArrayBounds(const DynArray* array, EngineRect* out);
// Sets point index when it is one of the array's points.
void PointArraySetPoint(DynArray* array, int32_t index, int32_t x, int32_t y);
// Grows the array by one point and writes it last (nothing when it cannot grow).
void PointArrayAppend(DynArray* array, int32_t x, int32_t y);
