/*
 * Computes ellipse points in integers, either singly from an angle or as a closed ring from which
 * arcs are cut. EllipseRing steps through one quadrant and mirrors it into four. EllipseArcSpan
 * turns a start angle and sweep into a first index and a count on that ring, and EllipseArcRun
 * copies those points into an array of its own. Arcs therefore go by their share of the ring's
 * points, not by true angle.
 */
#include "autoshapes/ellipse_ring.h"

#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"

namespace {

constexpr float kInverseTurn = 1.0f / 360.0f;
constexpr float kTwoPiF = 6.2831853071795864769f;
constexpr int64_t kFullTurn16 = 5760;

void EllipsePoint(double cx, double cy, double w, double h, float angle, EnginePoint* p) {
  const double theta = double((angle * kInverseTurn) * kTwoPiF);
  // Y is subtracted because page coordinates grow downwards. Angle 90 in a box (0, 0, 1000, 1000)
  // gives (500, 0).
  p->x = TruncDoubleToInt32((MathCos(theta) * w) * 0.5 + cx + 0.5);
  p->y = TruncDoubleToInt32(cy - (MathSin(theta) * h) * 0.5 + 0.5);
}

EnginePoint* NewPoints(int64_t n) { return static_cast<EnginePoint*>(MemAlloc(size_t(n) * sizeof(EnginePoint))); }

// Angles in sixteenths reduced as NormalizeAngle16 does, for values beyond
// the 32-bit range too.
int64_t Normalize16(int64_t v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return NormalizeAngle16(int32_t(v));
  return v > 0 ? v % kFullTurn16 : -((-v) % kFullTurn16);
}

}  // namespace

RingPoints::~RingPoints() { MemFree(points); }

int EllipsePoints(double left, double top, double w, double h, float angle1, EnginePoint* p1, float angle2,
                  EnginePoint* p2) {
  const double cx = left + w * 0.5, cy = top + h * 0.5;
  EllipsePoint(cx, cy, w, h, angle1, p1);
  if (p2) EllipsePoint(cx, cy, w, h, angle2, p2);
  return 1;
}

RingPoints EllipseRing(int32_t x32, int32_t y32, int32_t w32, int32_t h32) {
  RingPoints ring;
  if (w32 == 0 || h32 == 0) return ring;
  int64_t x = x32, y = y32, w = w32, h = h32;
  // A negative size is turned round: x 10 and width -4 become x 6 and width 4.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  const int64_t rx = w / 2, ry = h / 2;
  if (rx + ry > kMaxRingRadii) return ring;
  const int64_t cap = rx + ry + 1;
  EnginePoint* quadrant = NewPoints(cap);
  if (!quadrant) return ring;
  const double A = double(rx) * double(rx), B = double(ry) * double(ry);
  int64_t n = 0;
  int64_t X = 0, Y = ry;
  quadrant[n++] = {int32_t(X), int32_t(Y)};
  double d = B - A * double(ry) + 0.25 * A;
  // Steps in X along the flatter part of the curve. A negative d means the midpoint lies inside
  // the ellipse, so Y stays; the updates use X and Y before they move.
  if (A * (double(Y) - 0.5) > B * 0.5) {
    do {
      if (d < 0) {
        d += double(2 * X + 3) * B;
      } else {
        d += double(2 * X + 3) * B + 2 * double(1 - Y) * A;
        --Y;
      }
      ++X;
      if (n < cap) quadrant[n++] = {int32_t(X), int32_t(Y)};
    } while (A * (double(Y) - 0.5) > B * (double(X) + 0.5));
  }
  // The steep part steps down in Y to 0, so d is computed afresh for a midpoint between two X
  // values.
  d = B * (double(X) + 0.5) * (double(X) + 0.5) + A * double(Y - 1) * double(Y - 1) - A * B;
  while (Y > 0) {
    if (d < 0) {
      d += double(3 - 2 * Y) * A + 2 * double(X + 1) * B;
      ++X;
    } else {
      d += double(3 - 2 * Y) * A;
    }
    --Y;
    if (n < cap) quadrant[n++] = {int32_t(X), int32_t(Y)};
  }
  EnginePoint* out = NewPoints(4 * n);
  if (!out) {
    MemFree(quadrant);
    return ring;
  }
  const int64_t cx = x + rx, cy = y + ry;
  // The quadrant runs from the top to the right end, so two quarters are written in reverse to
  // keep the ring in order. A 4 x 4 box at (0, 0) has n = 4 and 16 points starting at (4, 2), with
  // the top (2, 0) at both index 3 and index 4.
  for (int64_t j = 0; j < n; ++j) {
    const int32_t xp = int32_t(cx + quadrant[j].x), xm = int32_t(cx - quadrant[j].x);
    const int32_t yp = int32_t(cy + quadrant[j].y), ym = int32_t(cy - quadrant[j].y);
    out[n - 1 - j] = {xp, ym};
    out[n + j] = {xm, ym};
    out[3 * n - 1 - j] = {xm, yp};
    out[3 * n + j] = {xp, yp};
  }
  MemFree(quadrant);
  ring.points = out;
  ring.count = int32_t(4 * n);
  return ring;
}

RingPoints EllipseRingOfBox(double x, double y, double w, double h) {
  return EllipseRing(TruncDoubleToInt32(x), TruncDoubleToInt32(y), TruncDoubleToInt32(w), TruncDoubleToInt32(h));
}

ArcSpan EllipseArcSpan(const RingPoints& ring, int32_t start, int32_t sweep) {
  ArcSpan span;
  int64_t s = Normalize16(int64_t(start) * 16);
  const int64_t sw = Normalize16(sweep);
  if (s < 0) s += kFullTurn16;
  const int64_t n = ring.count;
  if (sw == 0 || n == 0) return span;
  // s is in sixteenths of a degree but the sweep is in whole degrees, hence the two divisors. With
  // 400 points, start 90 and sweep 90 give first 100 and count 100.
  int64_t count = (sw < 0 ? -sw : sw) * n / 360;
  if (count > kMaxRunPoints) count = kMaxRunPoints;
  // A start at the ring's end is its first point, in both directions.
  int64_t first = s * n / kFullTurn16;
  if (first >= n) first = 0;
  span.ring = ring.points;
  span.ringCount = n;
  span.first = first;
  span.count = int32_t(count);
  span.forward = sw > 0;
  return span;
}

RingPoints EllipseArcRun(double x, double y, double w, double h, int32_t start, int32_t sweep) {
  RingPoints run;
  if (Normalize16(sweep) == 0) return run;
  const RingPoints ring = EllipseRingOfBox(x, y, w, h);
  const ArcSpan span = EllipseArcSpan(ring, start, sweep);
  if (span.count == 0) return run;
  EnginePoint* out = NewPoints(span.count);
  if (!out) return run;
  // ring is freed on return, so the points must be copied out.
  for (int32_t k = 0; k < span.count; ++k) out[k] = span[k];
  run.points = out;
  run.count = span.count;
  return run;
}
