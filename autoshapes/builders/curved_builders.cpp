// Builders of the curved arrows (types 102-105) and the ellipse ribbons
// (107, 108). Their text edges come from the integer points of elliptic
// arcs: where the arrow's band crosses the head's start, or where the
// ribbon's outer arc leaves the band between its ends. Arcs of one ellipse
// are read in place on one ring.
//
// An edge that no point settles (an arc that misses its threshold with
// ordinary adjust values, e.g. a curved right arrow with adj1 = 10000)
// stays on the box's edge; an arrow whose first arc is empty keeps the text
// rectangle it had, and a ribbon whose arc is empty (flat, or beyond the
// size a ring is built for) opens at the box's edge.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builders.h"
#include "autoshapes/ellipse_ring.h"
#include "autoshapes/shape_guide.h"
#include "runtime/base/numbers.h"

namespace {

// The last point of a run's leading stretch that passes the test; the first
// point when none does (the crossing lies before the arc starts).
template <class Test>
EnginePoint Crossing(const ArcSpan& run, const Test& holds) {
  int32_t last = 0;
  for (int32_t i = 0; i < run.count && holds(run[i]); ++i) last = i;
  return run[last];
}

// The first index from `from` up to `end` (exclusive) that passes, or -1.
template <class Test>
int32_t FirstIndex(const ArcSpan& run, int32_t from, int32_t end, const Test& passes) {
  for (int32_t i = from; i < end && i < run.count; ++i)
    if (passes(run[i])) return i;
  return -1;
}

// The last index that passes, searching from the end; 0 when none does.
template <class Test>
int32_t LastIndex(const ArcSpan& run, const Test& passes) {
  for (int32_t i = run.count - 1; i >= 0; --i)
    if (passes(run[i])) return i;
  return 0;
}

// The point a quarter of the way from low to high.
int32_t Quarter(double low, double high) {
  const double mid = (high - low) * 0.5 + low;
  return TruncDoubleToInt32((mid - low) * 0.5 + low);
}

int32_t Midway(int32_t from) { return TruncDoubleToInt32((1000 - double(from)) * 0.5 + double(from)); }

struct CurvedArrow {
  double a1, a2, a3;
  double band;    // W: the band's width
  double offset;  // d: the second ellipse's offset
  double across;  // t: the ellipses' short diameter
  double middle;  // E
};

CurvedArrow CurvedArrowOf(const AutoShape* s, double a3Default) {
  constexpr double kAcross = 20.0 / 19;
  CurvedArrow c;
  c.a1 = s->Adjust(1, 600);
  c.a2 = s->Adjust(2, 900);
  c.a3 = s->Adjust(3, a3Default);
  c.band = 1000 - c.a2;
  c.offset = (1000 - c.a1) - c.band * 2;
  c.across = 900 - (890 - ((c.a1 + 1000) - c.a2)) * kAcross;
  c.middle = 500 - c.band * 0.5;
  return c;
}

void CurvedRightArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const CurvedArrow c = CurvedArrowOf(s, 670);
  const RingPoints lying = EllipseRingOfBox(0, 0, 2000, c.across);
  const ArcSpan p = EllipseArcSpan(lying, 180, 90);
  if (!p.count) return;
  const EnginePoint x0 = Crossing(p, [&](const EnginePoint& q) { return q.x <= c.a3; });
  int32_t left = 0, top = 0, bottom = 1000;
  const int32_t right = Midway(x0.x);
  const RingPoints second = EllipseRingOfBox(0, c.offset, 2000, c.across);
  const ArcSpan q = EllipseArcSpan(second, 270, -90);
  const auto passes = [&](const EnginePoint& pt) { return pt.x <= c.a3; };
  const int32_t first = FirstIndex(q, 0, q.count, passes);
  if (first >= 0) {
    bottom = Quarter(x0.y - c.band, q[first].y + c.band);
    const int32_t at = FirstIndex(q, first, q.count, [&](const EnginePoint& pt) { return passes(pt) && pt.y <= bottom; });
    if (at >= 0) left = q[at].x;
  }
  const ArcSpan r = EllipseArcSpan(lying, 90, 120);
  const int32_t k = LastIndex(r, [&](const EnginePoint& pt) { return pt.y <= c.middle; });
  const int32_t at = FirstIndex(r, 0, k + 1, [&](const EnginePoint& pt) { return pt.x <= left; });
  if (at >= 0) top = r[at].y;
  s->SetTextRect(left, top, right, bottom);
}

void CurvedLeftArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const CurvedArrow c = CurvedArrowOf(s, 340);
  const RingPoints lying = EllipseRingOfBox(-1000, 0, 2000, c.across);
  const ArcSpan p = EllipseArcSpan(lying, 0, -90);
  if (!p.count) return;
  const EnginePoint x0 = Crossing(p, [&](const EnginePoint& q) { return q.x >= c.a3; });
  const int32_t left = x0.x / 2;
  int32_t top = 0, right = 1000, bottom = 1000;
  const RingPoints second = EllipseRingOfBox(-1000, c.offset, 2000, c.across);
  const ArcSpan q = EllipseArcSpan(second, 270, 120);
  const auto passes = [&](const EnginePoint& pt) { return pt.x >= c.a3 && pt.y >= c.middle; };
  const int32_t first = FirstIndex(q, 0, q.count, passes);
  if (first >= 0) {
    bottom = Quarter(x0.y - c.band, q[first].y + c.band);
    const int32_t at = FirstIndex(q, first, q.count, [&](const EnginePoint& pt) { return passes(pt) && pt.y <= bottom; });
    if (at >= 0) right = q[at].x;
  }
  const ArcSpan r = EllipseArcSpan(second, 90, -90);
  const int32_t at = FirstIndex(r, 0, r.count, [&](const EnginePoint& pt) { return pt.x >= left; });
  if (at >= 0) top = r[at].y;
  s->SetTextRect(left, top, right, bottom);
}

void CurvedUpArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const CurvedArrow c = CurvedArrowOf(s, 340);
  const RingPoints standing = EllipseRingOfBox(0, -1000, c.across, 2000);
  const ArcSpan p = EllipseArcSpan(standing, 270, 90);
  if (!p.count) return;
  const EnginePoint x0 = Crossing(p, [&](const EnginePoint& q) { return q.y >= c.a3; });
  const int32_t top = x0.y / 2;
  int32_t left = 0, right = 1000, bottom = 1000;
  const RingPoints second = EllipseRingOfBox(c.offset, -1000, c.across, 2000);
  const ArcSpan q = EllipseArcSpan(second, 0, -120);
  const auto passes = [&](const EnginePoint& pt) { return pt.y >= c.a3 && pt.x >= c.middle; };
  const int32_t first = FirstIndex(q, 0, q.count, passes);
  if (first >= 0) {
    right = Quarter(x0.x - c.band, q[first].x + c.band);
    const int32_t at = FirstIndex(q, first, q.count, [&](const EnginePoint& pt) { return passes(pt) && pt.x <= right; });
    if (at >= 0) bottom = q[at].y;
  }
  const ArcSpan r = EllipseArcSpan(standing, 180, 90);
  const int32_t at = FirstIndex(r, 0, r.count, [&](const EnginePoint& pt) { return pt.y >= bottom; });
  if (at >= 0) left = r[at].x;
  s->SetTextRect(left, top, right, bottom);
}

void CurvedDownArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const CurvedArrow c = CurvedArrowOf(s, 660);
  const RingPoints standing = EllipseRingOfBox(0, 0, c.across, 2000);
  const ArcSpan p = EllipseArcSpan(standing, 90, -90);
  if (!p.count) return;
  const EnginePoint x0 = Crossing(p, [&](const EnginePoint& q) { return q.y <= c.a3; });
  const int32_t bottom = Midway(x0.y);
  int32_t left = 0, top = 0, right = 1000;
  const RingPoints second = EllipseRingOfBox(c.offset, 0, c.across, 2000);
  const ArcSpan q = EllipseArcSpan(second, 0, 90);
  const auto passes = [&](const EnginePoint& pt) { return pt.y <= c.a3; };
  const int32_t first = FirstIndex(q, 0, q.count, passes);
  if (first >= 0) {
    right = Quarter(x0.x - c.band, q[first].x + c.band);
    const int32_t at = FirstIndex(q, first, q.count, [&](const EnginePoint& pt) { return passes(pt) && pt.x <= right; });
    if (at >= 0) top = q[at].y;
  }
  const ArcSpan r = EllipseArcSpan(standing, 180, -120);
  const int32_t k = LastIndex(r, [&](const EnginePoint& pt) { return pt.x <= c.middle; });
  const int32_t at = FirstIndex(r, 0, k + 1, [&](const EnginePoint& pt) { return pt.y <= top; });
  if (at >= 0) left = r[at].x;
  s->SetTextRect(left, top, right, bottom);
}

// The y at which the arc leaves the band between the ribbon's ends (the
// last point's when it never does); `flat` for an empty arc.
int32_t OpenEdge(const ArcSpan& arc, double a1, int32_t flat) {
  if (!arc.count) return flat;
  bool inside = false;
  for (int32_t i = 0; i < arc.count; ++i) {
    const double x = arc[i].x;
    if (a1 <= x && x <= 1000 - a1)
      inside = true;
    else if (inside)
      return arc[i].y;
  }
  return arc[arc.count - 1].y;
}

// u: the depth of the ribbon's ellipses.
void EllipseRibbon(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 240), a2 = s->Adjust(2, 250);
  const double u = s->adjustSet[2] ? (1000 - ShapeGuideScale(s->adjust[2])) * 8 : 1000;
  const RingPoints ring = EllipseRingOfBox(-250, 1000 - u, 1500, u);
  s->SetTextRect(a1, a2, 1000 - a1, OpenEdge(EllipseArcSpan(ring, 320, -100), a1, 1000));
}

void EllipseRibbon2(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 240), a2 = s->Adjust(2, 750);
  const double u = s->adjustSet[2] ? ShapeGuideScale(s->adjust[2]) * 8 : 750;
  const RingPoints ring = EllipseRingOfBox(-250, 0, 1500, u);
  s->SetTextRect(a1, OpenEdge(EllipseArcSpan(ring, 140, -100), a1, 0), 1000 - a1, a2);
}

}  // namespace

PathBuilder CurvedBuilderOf(int32_t type) {
  switch (type) {
    case 102: return CurvedRightArrow;
    case 103: return CurvedLeftArrow;
    case 104: return CurvedUpArrow;
    case 105: return CurvedDownArrow;
    case 107: return EllipseRibbon;
    case 108: return EllipseRibbon2;
    default: return nullptr;
  }
}
