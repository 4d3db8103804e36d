#include "graphics/bitmap/bezier.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <new>

#include "graphics/bitmap/point_array.h"
#include "runtime/memory/heap.h"
#include "runtime/base/numbers.h"

namespace {

// Point coordinates are truncated floats of int32 values and their
// midpoints, so they fit in 64 bits; products of their differences need 128.
struct WidePoint {
  int64_t x;
  int64_t y;
};

bool StrictlyBetween(int64_t v, int64_t a, int64_t b) { return std::min(a, b) < v && v < std::max(a, b); }

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

int Collinear(const WidePoint& x, const WidePoint& y, const WidePoint& z) {
  if (x.x == y.x && y.x == z.x && x.y == y.y && y.y == z.y) return 2;
  const __int128 cross = __int128(y.y - x.y) * (z.x - x.x) - __int128(z.y - x.y) * (y.x - x.x);
  const __int128 reach = std::max(Abs64(y.x - x.x), Abs64(y.y - x.y));
  if ((cross < 0 ? -cross : cross) >= reach) return 0;
  if (StrictlyBetween(x.x, y.x, z.x) || StrictlyBetween(x.y, y.y, z.y)) return 1;
  if (StrictlyBetween(y.x, x.x, z.x) || StrictlyBetween(y.y, x.y, z.y)) return 3;
  return 2;
}

int64_t TruncWide(float v) {
  if (std::isnan(v)) return 0;
  return int64_t(std::clamp(v, -4.0e18f, 4.0e18f));
}

WidePoint Truncated(const FloatPoint& p) { return WidePoint{TruncWide(p.x), TruncWide(p.y)}; }

float Mid(float a, float b) { return (a + b) * 0.5f; }

// Halving in exact arithmetic brings any int32 curve within a pixel in 33
// steps; the limit only guards against float midpoints that stop moving.
constexpr int kMaxDepth = 64;

void Flatten(float* buffer, int32_t* count, const BezierCurve* c, int32_t capacity, int depth) {
  const FloatPoint& p0 = c->p[0];
  const FloatPoint& p3 = c->p[3];
  if (*count > capacity / 2 || depth >= kMaxDepth) {
    if (*count >= capacity - 4) return;
    buffer[(*count)++] = p0.x;
    buffer[(*count)++] = p0.y;
    buffer[(*count)++] = p3.x;
    buffer[(*count)++] = p3.y;
    return;
  }
  BezierCurve left, right;
  BezierSplit(c, &left, &right);
  const WidePoint q0 = Truncated(p0), q1 = Truncated(c->p[1]), q2 = Truncated(c->p[2]), q3 = Truncated(p3);
  auto near = [&](const WidePoint& q) { return Abs64(q.x - q0.x) <= 1 && Abs64(q.y - q0.y) <= 1; };
  if ((near(q1) && near(q2) && near(q3)) || (Collinear(q0, q3, q1) == 2 && Collinear(q0, q3, q2) == 2)) {
    if (*count + 2 > capacity) return;  // only a caller's buffer of fewer than 4 values
    buffer[(*count)++] = p0.x;
    buffer[(*count)++] = p0.y;
    return;
  }
  Flatten(buffer, count, &left, capacity, depth + 1);
  Flatten(buffer, count, &right, capacity, depth + 1);
}

// A curve box beyond this many pixels gets the buffer of one this size: the
// flattening needs far fewer points, and a box from document coordinates
// must not size an allocation on its own.
constexpr int64_t kMaxBoxForBuffer = 65536;
// On the stack: the buffer of small curves, and of any curve when the heap
// refuses one (a coarse polyline rather than none).
constexpr int32_t kFallbackCapacity = 256;

// Flattens the curve of four integer points into values of *buffer (from
// the heap, or fallback); returns the value count. *owned tells whether
// *buffer must be freed.
int32_t FlattenPoints(const EnginePoint* pts, float* fallback, float** buffer, bool* owned) {
  BezierCurve curve;
  for (int i = 0; i < 4; ++i) curve.p[i] = FloatPoint{float(pts[i].x), float(pts[i].y)};
  float minX = curve.p[0].x, maxX = minX, minY = curve.p[0].y, maxY = minY;
  for (const FloatPoint& p : curve.p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int64_t box = std::min<int64_t>(std::max(TruncWide(maxX - minX), TruncWide(maxY - minY)), kMaxBoxForBuffer);
  int32_t capacity = int32_t(2 * (box + 2));
  *owned = false;
  *buffer = fallback;  // small curves need no heap block
  if (capacity > kFallbackCapacity) {
    if (float* heap = static_cast<float*>(MemAlloc(size_t(capacity) * sizeof(float)))) {
      *buffer = heap;
      *owned = true;
    } else {
      capacity = kFallbackCapacity;
    }
  }
  int32_t count = 0;
  BezierFlatten(*buffer, &count, &curve, capacity);
  return count;
}

// Writes the polyline (count / 2 points and the exact last point) from point
// index base on, as far as the array holds points.
void WritePolyline(DynArray* array, int32_t base, const float* values, int32_t count, const EnginePoint& last) {
  const int32_t n = count / 2 + 1;
  const int32_t have = PointArrayCount(array);
  EnginePoint* out = PointArrayItems(array);
  for (int32_t i = 0; i < n - 1 && base + i < have; ++i)
    PointSet(&out[base + i], RoundFloatToInt(values[2 * i]), RoundFloatToInt(values[2 * i + 1]));
  if (base + n - 1 < have) out[base + n - 1] = last;
}

bool SizeForPoints(DynArray* array, int64_t points) {
  const int64_t bytes = points * int64_t(sizeof(EnginePoint));
  return bytes <= INT32_MAX && array->Resize(int32_t(bytes));
}

// Points of the flattened curve of points[0..3]; with write set, also writes
// them into the array from index base on.
int32_t Flattened(DynArray* array, const EnginePoint* points, int32_t base, bool resize, bool write) {
  float fallback[kFallbackCapacity];
  float* buffer;
  bool owned;
  const int32_t count = FlattenPoints(points, fallback, &buffer, &owned);
  const int32_t n = count / 2 + 1;
  if (write && (!resize || SizeForPoints(array, int64_t(base) + n))) WritePolyline(array, base, buffer, count, points[3]);
  if (owned) MemFree(buffer);
  return n;
}

template <class NextPoint>
int Connector(DynArray* array, int32_t n, NextPoint next) {
  if (n < 3) return 0;
  const int64_t size = (3 * int64_t(n) - 3) / 2 + 1;
  if (size * int64_t(sizeof(EnginePoint)) > INT32_MAX) return 0;
  if (!array->Resize(int32_t(size * int64_t(sizeof(EnginePoint))))) return 0;
  const int64_t have = PointArrayCount(array);
  EnginePoint* out = PointArrayItems(array);
  int64_t k = 0;
  auto put = [&](int64_t x, int64_t y) {
    if (k < have) PointSet(&out[k], int32_t(x), int32_t(y));
    ++k;
  };
  const EnginePoint* prev = next();
  put(prev->x, prev->y);
  for (int32_t j = 1; j < n; ++j) {
    const EnginePoint* p = next();
    put(prev->x + (int64_t(p->x) - prev->x) / 2, prev->y + (int64_t(p->y) - prev->y) / 2);
    if (j % 2 == 0) put(p->x, p->y);
    prev = p;
  }
  if (k < have) put(prev->x, prev->y);
  return 1;
}

}  // namespace

void BezierSplit(const BezierCurve* c, BezierCurve* left, BezierCurve* right) {
  const FloatPoint p0 = c->p[0], p1 = c->p[1], p2 = c->p[2], p3 = c->p[3];
  const FloatPoint l1{Mid(p0.x, p1.x), Mid(p0.y, p1.y)};
  const FloatPoint m{Mid(p1.x, p2.x), Mid(p1.y, p2.y)};
  const FloatPoint r2{Mid(p2.x, p3.x), Mid(p2.y, p3.y)};
  const FloatPoint l2{Mid(l1.x, m.x), Mid(l1.y, m.y)};
  const FloatPoint r1{Mid(r2.x, m.x), Mid(r2.y, m.y)};
  const FloatPoint mid{Mid(l2.x, r1.x), Mid(l2.y, r1.y)};
  *left = BezierCurve{{p0, l1, l2, mid}};
  *right = BezierCurve{{mid, r1, r2, p3}};
}

int CollinearOrder(const EnginePoint* x, const EnginePoint* y, const EnginePoint* z) {
  return Collinear(WidePoint{x->x, x->y}, WidePoint{y->x, y->y}, WidePoint{z->x, z->y});
}

void BezierFlatten(float* buffer, int32_t* count, const BezierCurve* curve, int32_t capacity) {
  Flatten(buffer, count, curve, capacity, 0);
}

CountedArray* BezierToPolyline(const DynArray* array, CountedArray* result) {
  new (result) CountedArray();
  result->Init();
  if (array && array->Size() >= 32 && array->Size() <= 39) Flattened(result, PointArrayItems(array), 0, true, true);
  result->count = PointArrayCount(result);
  return result;
}

void BezierAppendFlattened(DynArray* array, const EnginePoint* points, int append) {
  Flattened(array, points, append ? PointArrayCount(array) : 0, true, true);
}

int PolyBezierToPoints(DynArray* array, const EnginePoint* points, int32_t n) {
  array->Resize(0);
  if (n < 4) return 0;
  // Counted first and sized once: growing the array segment by segment
  // would copy it over and over for long paths.
  int64_t total = 0;
  for (int64_t k = 0; 3 * k + 3 < n; ++k) total += Flattened(array, points + 3 * k, 0, false, false);
  if (!SizeForPoints(array, total)) return 0;
  int64_t at = 0;
  for (int64_t k = 0; 3 * k + 3 < n; ++k) at += Flattened(array, points + 3 * k, int32_t(at), false, true);
  return 1;
}

int CurvedConnectorPoints(DynArray* array, int32_t n, ...) {
  va_list args;
  va_start(args, n);
  const int r = Connector(array, n, [&] { return va_arg(args, const EnginePoint*); });
  va_end(args);
  return r;
}

int CurvedConnectorPointsList(DynArray* array, int32_t n, const EnginePoint* const* points) {
  int32_t i = 0;
  return Connector(array, n, [&] { return points[i++]; });
}
