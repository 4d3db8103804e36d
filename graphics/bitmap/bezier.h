#pragma once
// Cubic Bezier curves turned into integer polylines by recursive halving
// with a one-pixel flatness test, and the control points of curved
// connectors. Point arrays are DynArrays of EnginePoint (point_array.h).
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/base/geometry.h"

struct FloatPoint {
  float x;
  float y;
};

// P0, P1, P2, P3 in single precision.
struct BezierCurve {
  FloatPoint p[4];
};

// Halves the curve at t = 1/2, each step (a + b) * 0.5 in single precision.
void BezierSplit(const BezierCurve* curve, BezierCurve* left, BezierCurve* right);

// Where Z lies against the line X-Y: 0 when it is about a pixel or more off
// the line; else 1 when X lies strictly between Y and Z (in x or in y), 3
// when Y does, 2 otherwise (also when all three are equal).
int CollinearOrder(const EnginePoint* x, const EnginePoint* y, const EnginePoint* z);

// Appends the flattened curve's points (x, y value pairs, without P3) to a
// buffer of capacity values holding *count values; *count grows. Past half
// the capacity the curve is no longer split, so a full buffer gives a
// coarser but complete polyline.
void BezierFlatten(float* buffer, int32_t* count, const BezierCurve* curve, int32_t capacity);

// Constructs *result as a new CountedArray holding the flattened polyline of
// the array's curve when the array holds exactly four points (used size 32
// to 39 bytes), else empty. The last point is exactly the fourth point.
CountedArray* BezierToPolyline(const DynArray* array, CountedArray* result);
// Flattens the curve of points[0..3] into the array, after its current
// points when append is set, else in place of them.
void BezierAppendFlattened(DynArray* array, const EnginePoint* points, int append);
// Empties the array and appends the flattened segment points[3k .. 3k + 3]
// for each k with 3k + 3 < n; 1 when at least one segment was flattened.
int PolyBezierToPoints(DynArray* array, const EnginePoint* points, int32_t n);

// Fills the array with the (3n - 3) / 2 + 1 Bezier control points of a
// curved connector through the n points that follow (each a const
// EnginePoint*): p0, then per j = 1 .. n-1 the midpoint of p[j-1] and p[j]
// and, for even j, p[j]. 0 for n < 3 or when the array cannot grow (the
// array is then untouched), else 1.
int CurvedConnectorPoints(DynArray* array, int32_t n, ...);
// The same with the point addresses in a list.
int CurvedConnectorPointsList(DynArray* array, int32_t n, const EnginePoint* const* points);
