#pragma once
// What several builders share.
#include <cstdint>

#include "autoshapes/auto_shape.h"
#include "autoshapes/ellipse_ring.h"

// A depth a1 taken along the shorter side, the other direction scaled so
// that both are equally long on the page.
struct Depth {
  double dx;
  double dy;
};

// Bounds without extent in both directions (0 / 0) take the depth unscaled,
// and so does a zero divisor of reversed bounds.
inline Depth AspectDepth(double a1, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  if (w < h) return h == 0 ? Depth{a1, a1} : Depth{a1, a1 * (double(w) / double(h))};
  if (w == 0) return {a1, a1};
  return {a1 * (double(h) / double(w)), a1};
}

// The text rectangle spanned by the points at 135 and 315 degrees of the
// ellipse in the box.
inline void SetTextRectOfEllipse(AutoShape* s, double left, double top, double width, double height) {
  EnginePoint p1, p2;
  EllipsePoints(left, top, width, height, 135, &p1, 315, &p2);
  s->SetTextRect(p1.x, p1.y, p2.x, p2.y);
}

// Writes a type's default into an unset adjust value (the flag stays
// clear, so the page never sees it) and gives the value held.
inline int32_t StoredAdjust(AutoShape* s, int32_t k, int32_t fallback) {
  if (!s->adjustSet[k - 1]) s->adjust[k - 1] = fallback;
  return s->adjust[k - 1];
}

// The many-pointed stars: the inner points lie on a circle of
// (1 - adj1 / 10800) of the outer radius (adj1 raw, not scaled to the box),
// and the text fills the square inscribed in it.
inline void SetStarTextRect(AutoShape* s, int32_t adj1) {
  constexpr double kInverse10800 = 1.0 / 10800;
  const double z = (1 - double(adj1) * kInverse10800) * 100;
  const double corner = (100 - z) * 5, size = z * 10;
  SetTextRectOfEllipse(s, corner, corner, size, size);
}
