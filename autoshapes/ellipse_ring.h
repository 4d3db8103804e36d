#pragma once
// Points of ellipses in the 1000 box: single points at angles, the whole
// ring of integer points (midpoint method) and arc runs cut from it.
// Angles are degrees counter-clockwise from 3 o'clock on the page.
#include <cstdint>

#include "runtime/base/geometry.h"

// An owned point list (engine heap); empty when count is 0.
struct RingPoints {
  RingPoints() = default;
  RingPoints(const RingPoints&) = delete;
  RingPoints& operator=(const RingPoints&) = delete;
  RingPoints(RingPoints&& o) noexcept : points(o.points), count(o.count) { o.points = nullptr, o.count = 0; }
  ~RingPoints();
  EnginePoint* points = nullptr;
  int32_t count = 0;
};

// A ring of a box whose half width plus half height exceeds this gives no
// points (a quadrant holds at most rx + ry + 1 of them).
constexpr int64_t kMaxRingRadii = 1 << 16;
// An arc run stops after this many points (a sweep may go round 16 times).
constexpr int64_t kMaxRunPoints = 1 << 20;

// The points of the ellipse in the box at angle1 (and angle2 when p2 is
// given), rounded half up. Returns 1.
int EllipsePoints(double left, double top, double width, double height, float angle1, EnginePoint* p1,
                  float angle2 = 0, EnginePoint* p2 = nullptr);
// The ring from the right end counter-clockwise; none for a zero width or
// height (or a box beyond kMaxRingRadii).
RingPoints EllipseRing(int32_t x, int32_t y, int32_t width, int32_t height);
// |sweep| / 360 of the ring from the start angle, forwards for a positive
// sweep, backwards otherwise; empty for a sweep of 0 or an empty ring.
RingPoints EllipseArcRun(double x, double y, double width, double height, int32_t start, int32_t sweep);

// The ring an arc run of the box is cut from (each edge truncated), for
// builders that cut several runs from one ellipse.
RingPoints EllipseRingOfBox(double x, double y, double width, double height);
// The points EllipseArcRun would copy out, read in place on the ring: the
// ring must outlive the span.
struct ArcSpan {
  const EnginePoint* ring = nullptr;
  int64_t ringCount = 0;
  int64_t first = 0;
  int32_t count = 0;
  bool forward = true;
  // A run wraps round the ring at most 16 times; one turn costs no division.
  const EnginePoint& operator[](int32_t k) const {
    int64_t pos = forward ? first + k : first - k;
    if (pos >= ringCount) {
      pos -= ringCount;
      if (pos >= ringCount) pos %= ringCount;
    } else if (pos < 0) {
      pos += ringCount;
      if (pos < 0) {
        pos %= ringCount;
        if (pos < 0) pos += ringCount;
      }
    }
    return ring[pos];
  }
};
ArcSpan EllipseArcSpan(const RingPoints& ring, int32_t start, int32_t sweep);
