/*
 * Works out where text goes inside a preset shape, as left, top, right and bottom in the 1000 by
 * 1000 box. SheetTextRectRule wraps its arguments in a Rule and switches on the shape type; simple
 * shapes store their rectangle on the spot, while stars, waves, arcs, curved arrows and ribbons
 * have helpers. Adjust values that are not set are replaced by a default that belongs to the type.
 * The bounds matter just for shapes whose insets must look equal on both axes, and these call the
 * sides lambda before they use its factors. Nothing is kept between calls.
 */
#include "charts/drawings/sheet_text_rect.h"

#include "autoshapes/ellipse_ring.h"
#include "autoshapes/shape_guide.h"
#include "charts/drawings/sheet_shape.h"
#include "runtime/base/geometry.h"

namespace {

// Adjust values beyond ten turns of the shape space say nothing more; they
// are held there so that rings and integer steps stay small.
constexpr int32_t kAdjustLimit = 21600 * 10;

// Borrows the caller's adjust arrays for the length of one call and holds the bounds, from which
// it takes nothing but width and height.
struct Rule {
  const int32_t* adjust;
  const uint8_t* set;
  int32_t left, top, right, bottom;

  // Holds the value within plus or minus 216000, so 300000 comes back as 216000.
  int32_t Raw(int i) const {
    int32_t v = adjust[i];
    return v < -kAdjustLimit ? -kAdjustLimit : v > kAdjustLimit ? kAdjustLimit : v;
  }
  bool Set(int i) const { return set[i] != 0; }
  // Scaled adjust value i, or the default in the 1000 box.
  double A(int i, double def) const { return Set(i) ? ShapeGuideScale(Raw(i)) : def; }
  int32_t Width() const { return Extent(left, right); }
  int32_t HeightInclusive() const { return Extent(top, bottom); }
  // The plain difference, one less than the inclusive height: 10 to 20 gives 10 here and 11 there.
  // Types 2 and 186 use this one, so swapping the two shifts their insets slightly.
  int32_t HeightDifference() const { return bottom - top; }
  // Counts both edges and keeps the sign: 10 to 20 gives 11, 20 to 10 gives -11. An unset far edge
  // gives 0, which makes ShortSide keep its factors at 1. The subtraction runs in 64 bits so that
  // distant edges cannot overflow it.
  static int32_t Extent(int32_t a, int32_t b) {
    if (b == kRectUnset) return 0;
    int64_t d = int64_t(b) - a;
    return int32_t(d >= 0 ? d + 1 : d - 1);
  }
};

// Short-side factors; bounds without an area keep both at 1.
void ShortSide(double w, double h, double* kx, double* ky) {
  *kx = *ky = 1;
  if (w <= 0 || h <= 0) return;
  // Scales the inset on the longer axis down so that it covers the same distance as on the shorter
  // one. For 200 by 100, kx is 0.5 and ky 1, so an inset of 100 box units is 10 pixels both ways.
  if (h <= w)
    *kx = h / w;
  else
    *ky = w / h;
}

// Coordinates come back as whole numbers, so the rectangles built from them have truncated edges.
EnginePoint E(double x0, double y0, double w, double h, int32_t angle) {
  int32_t p[2];
  SheetEllipsePoints(x0, y0, w, h, angle, p);
  return EnginePoint{p[0], p[1]};
}

// NaN fails the comparison with itself and gives 0. Large values are held at two thousand million
// either way, because converting a double outside the int32_t range is undefined.
int32_t Trunc(double v) {
  if (!(v == v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return int32_t(v);
}

void Store(double* out, double l, double t, double r, double b) { out[0] = l, out[1] = t, out[2] = r, out[3] = b; }

// The points at 135 and 315 degrees are the upper left and lower right corners of the rectangle
// inscribed in the ellipse; for the whole box that is about 146 to 853 on both axes.
void Ellipse135To315(double* out, double x0, double y0, double w, double h) {
  EnginePoint a = E(x0, y0, w, h, 135), b = E(x0, y0, w, h, 315);
  Store(out, a.x, a.y, b.x, b.y);
}

// Insets an ellipse by the adjust value and takes its inscribed rectangle. A value of 5400 gives p
// 50, x0 250 and s 500, an ellipse from 250 to 750; x0 + s + x0 is 1000, so it stays centred. Type
// 58 without a value uses fixed numbers instead.
void Star(const Rule& q, int32_t type, double* out) {
  double x0, s;
  if (!q.Set(0) && type == 58) {
    x0 = 140, s = 720;
  } else {
    int32_t adj = q.Set(0) ? q.Raw(0) : 2588;
    double p = (1 - adj * (1.0 / 10800)) * 100;
    x0 = (100 - p) * 5;
    s = p * 10;
  }
  Ellipse135To315(out, x0, x0, s, s);
}

// The halvings are integer divisions that drop the remainder at each step, so merging them would
// move the edges. The default 2743 gives t 253 and k 126, hence top 126 + 190 = 316 and bottom 876
// - 185 = 691.
void Wave(const Rule& q, double* out) {
  int32_t adj = q.Set(0) ? q.Raw(0) : 2743;
  double s = adj * (1.0 / 216);
  int64_t t = Trunc(s * 2000 * 0.01), k = t / 2;
  int64_t top = k + (2 * t + 1 - k) / 2;
  int64_t bottom = (1500 + t) / 2 - (749 - k - t) / 2;
  Store(out, 0, double(top), 1000, double(bottom));
}

// Same integer halving as in Wave. The default 1382 gives t 127, p 872, k 63 and m 935, hence top
// 63 + 96 = 159 and bottom 935 - 95 = 840.
void DoubleWave(const Rule& q, double* out) {
  int32_t adj = q.Set(0) ? q.Raw(0) : 1382;
  double s = adj * (1.0 / 216);
  int64_t t = Trunc(s * 20), p = Trunc((100 - s * 2) * 10);
  int64_t k = t / 2, top = k + (2 * t + 1 - k) / 2;
  int64_t m = (2 * p + t) / 2, bottom = m - (m + t - p + 1) / 2;
  Store(out, 0, double(top), 1000, double(bottom));
}

void BlockArc(const Rule& q, double* out) {
  int32_t theta = 0;
  if (q.Set(0)) {
    // The angle is the signed upper half of the value, in whole degrees. It is read past Raw,
    // whose limit would cut off larger angles.
    int32_t d = int16_t(uint32_t(q.adjust[0]) >> 16);
    // Turns the stored angle into one for E: 180 becomes 0, the same as with no value, 45 becomes
    // 315 and -135 becomes 45. The point at that angle supplies the bottom edge, so 180 puts it at
    // mid-height.
    theta = d < -90 ? d + 180 : d < 90 ? 360 - d : d - 180;
  }
  EnginePoint a = E(0, 0, 1000, 1000, 135), b = E(0, 0, 1000, 1000, 315), c = E(0, 0, 1000, 1000, theta);
  Store(out, a.x, a.y, b.x, c.y);
}

// The curved arrows walk point runs of their arcs; a search that finds no
// point keeps the matching edge of the whole box.
void CurvedArrow(const Rule& q, int32_t type, double* out) {
  double a1 = q.A(0, 600), a2 = q.A(1, 900);
  double a3 = q.A(2, type == 102 ? 670 : type == 105 ? 660 : 340);
  // With the defaults 600 and 900, e is 100, y2 200, hh 700 and c 450, so the first ellipse spans
  // 0 to 700 across the arrow and the second 200 to 900.
  double e = 1000 - a2, y2 = (1000 - a1) - e * 2;
  double hh = 900 - (890 - ((a1 + 1000) - a2)) * 1.0526315789473684, c = 500 - e * 0.5;
  double left = 0, top = 0, right = 1000, bottom = 1000;
  auto walkKept = [](const RingPoints& run, auto test, EnginePoint* kept) {
    bool any = false;
    for (int32_t i = 0; i < run.count; i++) {
      // Stops at the first point that fails, so what is kept is the last of the leading run, not
      // the last match anywhere. If the first point fails, the kept point stays unwritten and the
      // result is false.
      if (!test(run.points[i])) break;
      *kept = run.points[i];
      any = true;
    }
    return any;
  };
  EnginePoint p;
  // Type 105 is 102 with x and y exchanged, the arcs swept the other way; "along" and "across"
  // hide the exchange in the loops.
  if (type == 102 || type == 105) {
    bool right102 = type == 102;
    RingPoints P = right102 ? EllipseArcRun(0, 0, 2000, hh, 180, 90) : EllipseArcRun(0, 0, hh, 2000, 90, -90);
    RingPoints Q = right102 ? EllipseArcRun(0, y2, 2000, hh, 270, -90) : EllipseArcRun(y2, 0, hh, 2000, 0, 90);
    bool kept = walkKept(P, [&](const EnginePoint& v) { return (right102 ? v.x : v.y) <= a3; }, &p);
    bool first = true, found = false;
    double edge = 0;  // bottom (102) or right (105)
    // Without a kept point p holds nothing to measure from, so the loop is skipped and the box
    // edges stand.
    for (int32_t i = 0; kept && i < Q.count; i++) {
      const EnginePoint& v = Q.points[i];
      double along = right102 ? v.x : v.y, across = right102 ? v.y : v.x;
      if (along > a3) continue;
      if (first) {
        first = false;
        double pa = right102 ? p.x : p.y, pc = right102 ? p.y : p.x;
        double l = pc - e, o = across + e;
        // Half way from the kept point to the far side of the box: 670 gives 835.
        double near = Trunc((1000 - pa) * 0.5 + pa);
        // Reduces to a quarter of the way from l to o: 100 and 300 give 150.
        edge = Trunc(((o - l) * 0.5 + l - l) * 0.5 + l);
        if (right102) right = near, bottom = edge;
        else bottom = near, right = edge;
      }
      // Tested on the same point that has just set the edge, so one point can supply both sides.
      if (!found && across <= edge) {
        found = true;
        if (right102) left = v.x;
        else top = v.y;
      }
    }
    RingPoints S = right102 ? EllipseArcRun(0, 0, 2000, hh, 90, 120) : EllipseArcRun(0, 0, hh, 2000, 180, -120);
    int32_t j = -1;
    // Searched from the end for the last point not beyond c. If there is none, j stays -1, the
    // next loop does not run and the edge keeps its box value.
    for (int32_t i = S.count - 1; i >= 0; i--)
      if ((right102 ? S.points[i].y : S.points[i].x) <= c) {
        j = i;
        break;
      }
    for (int32_t i = 0; i <= j; i++) {
      const EnginePoint& v = S.points[i];
      if (right102 ? v.x <= left : v.y <= top) {
        if (right102) top = v.y;
        else left = v.x;
        break;
      }
    }
  } else {
    // The mirrored pair: the ellipses start at -1000, so their other half falls inside the box.
    // Type 104 is 103 with x and y exchanged.
    bool left103 = type == 103;
    RingPoints P = left103 ? EllipseArcRun(-1000, 0, 2000, hh, 0, -90) : EllipseArcRun(0, -1000, hh, 2000, 270, 90);
    RingPoints Q = left103 ? EllipseArcRun(-1000, y2, 2000, hh, 270, 120) : EllipseArcRun(y2, -1000, hh, 2000, 0, -120);
    bool kept = walkKept(P, [&](const EnginePoint& v) { return (left103 ? v.x : v.y) >= a3; }, &p);
    bool first = true, found = false;
    double edge = 0;  // bottom (103) or right (104)
    for (int32_t i = 0; kept && i < Q.count; i++) {
      const EnginePoint& v = Q.points[i];
      double along = left103 ? v.x : v.y, across = left103 ? v.y : v.x;
      if (along < a3 || across < c) continue;
      if (first) {
        first = false;
        double pa = left103 ? p.x : p.y, pc = left103 ? p.y : p.x;
        // Here d is the same distance as o - l in the branch above, so the edge is again a quarter
        // of the way from l.
        double l = pc - e, d = ((across + e) - pc) + e;
        edge = Trunc(((d * 0.5 + l) - l) * 0.5 + l);
        // Half way between 0 and the kept point: 340 gives 170.
        if (left103) bottom = edge, left = int32_t(pa) / 2;
        else right = edge, top = int32_t(pa) / 2;
      }
      if (!found && across <= edge) {
        found = true;
        if (left103) right = v.x;
        else bottom = v.y;
      }
    }
    RingPoints S = left103 ? EllipseArcRun(-1000, y2, 2000, hh, 90, -90) : EllipseArcRun(0, -1000, hh, 2000, 180, 90);
    for (int32_t i = 0; i < S.count; i++) {
      const EnginePoint& v = S.points[i];
      if (left103 ? v.x >= left : v.y >= bottom) {
        if (left103) top = v.y;
        else left = v.x;
        break;
      }
    }
  }
  Store(out, left, top, right, bottom);
}

// The y at which a walk along the run leaves the band a1..1000 - a1.
double RibbonWalk(const RingPoints& run, double a1, double fallback) {
  if (run.count <= 0) return fallback;
  bool inside = false;
  for (int32_t i = 0; i < run.count; i++) {
    const EnginePoint& v = run.points[i];
    bool in = v.x >= a1 && v.x <= 1000 - a1;
    // Leaving counts only after a point inside the band, so points before the band are passed
    // over. A run that never leaves, or never enters, yields its last point's y.
    if (in) inside = true;
    else if (inside) return v.y;
  }
  return run.points[run.count - 1].y;
}

void Ribbon(const Rule& q, int32_t type, double* out) {
  double a1 = q.A(0, 240), a2 = q.A(1, type == 107 ? 250 : 750);
  // Height of the ellipse that bends the ribbon. Type 107 measures the value from the bottom and
  // 108 from the top, so scaled values of 875 and 125 both give 1000. The ellipse rests on the
  // bottom of the box for 107 and hangs from the top for 108, and the walk finds the matching text
  // edge.
  double t = q.Set(2) ? (type == 107 ? (1000 - q.A(2, 0)) * 8 : q.A(2, 0) * 8) : (type == 107 ? 1000 : 750);
  if (type == 107)
    Store(out, a1, a2, 1000 - a1, RibbonWalk(EllipseArcRun(-250, 1000 - t, 1500, t, 320, -100), a1, 1000));
  else
    Store(out, a1, RibbonWalk(EllipseArcRun(-250, 0, 1500, t, 140, -100), a1, 0), 1000 - a1, a2);
}

}  // namespace

// Writes four doubles to o and returns true, or returns false with o untouched, so the caller must
// test the result before reading it. The pointers are not checked for null.
bool SheetTextRectRule(int32_t type, const int32_t adjust[10], const uint8_t adjustSet[10], int32_t left, int32_t top,
                       int32_t right, int32_t bottom, double* o) {
  Rule q{adjust, adjustSet, left, top, right, bottom};
  double kx = 1, ky = 1;
  auto sides = [&](bool differenceHeight) {
    ShortSide(q.Width(), differenceHeight ? q.HeightDifference() : q.HeightInclusive(), &kx, &ky);
  };
  switch (type) {
    // On a shape 200 wide and 100 high the default insets are 41.7 at the sides and 83.3 at top
    // and bottom, equal distances on the page.
    case 2: {
      sides(true);
      double a = q.A(0, 500.0 / 3);
      Store(o, kx * a * 0.5, ky * a * 0.5, 1000 - kx * a * 0.5, 1000 - ky * a * 0.5);
      return true;
    }
    case 3: case 23: case 57: case 63: case 96: case 99: case 120: case 123: case 124: case 131:
      Ellipse135To315(o, 0, 0, 1000, 1000);
      return true;
    case 4: case 110: case 125: case 126: Store(o, 250, 250, 750, 750); return true;
    case 5: {
      double a = q.A(0, 500);
      Store(o, a * 0.5, 500, 1000 - a * 0.5, 1000);
      return true;
    }
    case 6: Store(o, 0, 500, 500, 1000); return true;
    case 7: case 8: {
      double a = q.A(0, 250);
      Store(o, a, a, 1000 - a, 1000 - a);
      return true;
    }
    case 9: {
      double a = q.A(0, 250);
      Store(o, a * 0.5, 250, 1000 - a * 0.5, 750);
      return true;
    }
    case 10: {
      sides(false);
      double a = q.A(0, 31630.0 / 108);
      Store(o, kx * a * 0.5, ky * a * 0.5, 1000 - kx * a * 0.5, 1000 - ky * a * 0.5);
      return true;
    }
    case 11: case 21: {
      sides(false);
      double a = q.A(0, type == 11 ? 250 : 500.0 / 3);
      Store(o, kx * a, ky * a, 1000 - kx * a, 1000 - ky * a);
      return true;
    }
    case 12: Store(o, 320, 400, 680, 780); return true;
    // The right edge lies half way between a1 and the side of the box: 750 gives 875.
    case 13: {
      double a1 = q.A(0, 750), a2 = q.A(1, 250);
      Store(o, 0, a2, 1000 - (1000 - a1) * 0.5, 1000 - a2);
      return true;
    }
    // Inset at the top and right alone; equal sides and the default give 0, 250, 750, 1000.
    case 16: {
      sides(false);
      double a = q.A(0, 250);
      Store(o, 0, ky * a, 1000 - kx * a, 1000);
      return true;
    }
    case 22: {
      double a = q.A(0, 125);
      Store(o, 0, a * 2, 1000, 1000 - a);
      return true;
    }
    case 53: {
      double a1 = q.A(0, 240), a2 = q.A(1, 120);
      Store(o, a1, a2, 1000 - a1, 1000 - a2 * 0.5 * 0.5);
      return true;
    }
    // With the default 880, the 120 units left below a2 put the top at 40 and the bottom at 840.
    case 54: {
      double a1 = q.A(0, 240), a2 = q.A(1, 880);
      Store(o, a1, (1000 - a2) * (2.0 / 3) * 0.5, 1000 - a1, a2 - (1000 - a2) * (1.0 / 3));
      return true;
    }
    case 56: Store(o, 162.4, 181.65, 837.6, 1000); return true;
    case 58: case 59: case 60: case 92: Star(q, type, o); return true;
    case 62: Store(o, 10500.0 / 127, 10500.0 / 127, 116500.0 / 127, 116500.0 / 127); return true;
    case 64: Wave(q, o); return true;
    case 65: {
      double a = q.A(0, 875);
      Store(o, 0, 0, 1000, (1000 - a) * (1.0 / 6) + a);
      return true;
    }
    case 66: {
      double a1 = q.A(0, 250), a2 = q.A(1, 250);
      Store(o, a1 * 0.5, a2, 1000, 1000 - a2);
      return true;
    }
    case 67: {
      double a1 = q.A(0, 750), a2 = q.A(1, 250);
      Store(o, a2, 0, 1000 - a2, a1);
      return true;
    }
    case 68: {
      double a1 = q.A(0, 250), a2 = q.A(1, 250);
      Store(o, a2, a1 * 0.5, 1000 - a2, 1000);
      return true;
    }
    case 69: {
      double a = q.A(0, 200);
      Store(o, a * 0.5, 250, 1000 - a * 0.5, 750);
      return true;
    }
    case 70: {
      double a1 = q.A(0, 250), a2 = q.A(1, 200);
      Store(o, a1, a2 * 0.5, 1000 - a1, 1000 - a2 * 0.5);
      return true;
    }
    case 71: Store(o, 215, 18500.0 / 53, 780, 31750.0 / 53); return true;
    case 72: Store(o, 250, 26000.0 / 71, 680, 158000.0 / 213); return true;
    case 73: Store(o, 45000.0 / 127, 50000.0 / 127, 80000.0 / 127, 75000.0 / 127); return true;
    case 74: Store(o, 247.5, 11500.0 / 107, 752.5, 71750.0 / 107); return true;
    // The first adjust value plays no part in the rectangle; a2 sets top and bottom, a3 the sides.
    case 76: {
      double a2 = q.A(1, 400), a3 = q.A(2, 200);
      Store(o, a3 * 0.5, a2, 1000 - a3 * 0.5, 1000 - a2);
      return true;
    }
    case 77: Store(o, q.A(0, 40000.0 / 127), 0, 1000, 1000); return true;
    case 78: Store(o, 0, 0, q.A(0, 85000.0 / 127), 1000); return true;
    case 79: Store(o, 0, q.A(0, 40000.0 / 127), 1000, 1000); return true;
    case 80: Store(o, 0, 0, 1000, q.A(0, 85000.0 / 127)); return true;
    case 81: {
      double a = q.A(0, 42500.0 / 127);
      Store(o, a, 0, 1000 - a, 1000);
      return true;
    }
    case 82: {
      double a = q.A(0, 32000.0 / 127);
      Store(o, 0, a, 1000, 1000 - a);
      return true;
    }
    case 83: case 84: {
      double a = q.A(0, type == 83 ? 32000.0 / 127 : 125);
      Store(o, a, a, 1000 - a, 1000 - a);
      return true;
    }
    // Text sits on one side: to the right for 85 and 87, to the left for 86 and 88.
    case 85: case 86: case 87: case 88: {
      double a = q.A(0, 250.0 / 3);
      double l = type == 85 ? 300 : type == 87 ? 650 : 0, r = type == 86 ? 700 : type == 88 ? 350 : 1000;
      Store(o, l, a * 0.5, r, 1000 - a * 0.5);
      return true;
    }
    // The defaults give about 143, 571, 857 and 857; a2 serves as both right and bottom.
    case 89: {
      double a1 = q.A(0, 3000.0 / 7), a2 = q.A(1, 6000.0 / 7), a3 = q.A(2, 2000.0 / 7);
      Store(o, a3 * 0.5, (a1 + 1000) - a2, a2, a2);
      return true;
    }
    case 90: {
      double a1 = q.A(0, 3000.0 / 7), a2 = q.A(1, 6000.0 / 7);
      Store(o, 0, 1000 - ((a2 * 2 - 1000) - a1) * 79 / 68, a2, 1000);
      return true;
    }
    case 91: {
      double a1 = q.A(0, 12605.0 / 18);
      Store(o, 62135.0 / 108, 30395.0 / 216, (1000 - a1) * 0.5 + a1, 30395.0 / 72);
      return true;
    }
    case 93: {
      double a1 = q.A(0, 760), a2 = q.A(1, 240);
      Store(o, 155, a2, (1000 - a1) * 0.5 + a1, 1000 - a2);
      return true;
    }
    case 94: {
      double a1 = q.A(0, 95000.0 / 127), a2 = q.A(1, 30000.0 / 127);
      Store(o, (1000 - a1) * 0.5, a2, (1000 - a1) * 0.5 + a1, 1000 - a2);
      return true;
    }
    case 95: BlockArc(q, o); return true;
    case 97: case 98: {
      // A value that is set but scales to zero gives no rectangle; an unset one takes 120 and
      // does.
      if (q.Set(0) && q.A(0, 0) == 0) return false;
      double a = q.A(0, 120);
      if (type == 97)
        Store(o, a, a, 1000 - a, 1000 - a * 0.5);
      else
        Store(o, a, a, 1000 - a * 0.5, 1000 - a);
      return true;
    }
    case 101: Store(o, 0, 390, 280, 1000); return true;
    case 102: case 103: case 104: case 105: CurvedArrow(q, type, o); return true;
    // Each edge is one coordinate of a point on a different ellipse, so all four are constants.
    case 106: {
      Store(o, E(20, 540, 200, 280, 295).x, E(90, 90, 310, 420, 45).y, E(610, 520, 260, 360, 70).x,
            E(360, 520, 320, 480, 350).y);
      return true;
    }
    case 107: case 108: Ribbon(q, type, o); return true;
    case 111: case 119: Store(o, 25000.0 / 127, 0, 102000.0 / 127, 1000); return true;
    case 112: Store(o, 15000.0 / 127, 0, 112000.0 / 127, 1000); return true;
    case 113: Store(o, 25000.0 / 127, 25000.0 / 127, 1000, 1000); return true;
    case 114: Store(o, 0, 0, 1000, 800); return true;
    case 115: Store(o, 0, 170, 860, 800); return true;
    case 116: Store(o, 70, 500.0 / 3, 930, 2500.0 / 3); return true;
    case 117: Store(o, 30000.0 / 127, 0, 97000.0 / 127, 1000); return true;
    case 118: case 121: Store(o, 0, 25000.0 / 127, 1000, 1000); return true;
    case 122: Store(o, 0, 200, 1000, 800); return true;
    case 127: Store(o, 250, 500, 750, 1000); return true;
    case 128: Store(o, 250, 0, 750, 500); return true;
    case 130: Store(o, 160, 0, 840, 1000); return true;
    case 132: Store(o, 0, 250, 1000, 875); return true;
    case 133: Store(o, 125, 0, 750, 1000); return true;
    case 134: Store(o, 280, 0, 860, 1000); return true;
    case 135: {
      EnginePoint a = E(0, 0, 1000, 1000, 45), b = E(0, 0, 1000, 1000, 315);
      Store(o, 0, a.y, b.x, b.y);
      return true;
    }
    case 176: Store(o, 50, 50, 950, 950); return true;
    case 177: Store(o, 0, 0, 1000, 500); return true;
    // The defaults 300, 400 and 200 give 70, 571.4, 930 and 857.1.
    case 182: {
      double a1 = q.A(0, 300), a2 = q.A(1, 400), a3 = q.A(2, 200);
      Store(o, a3 * 0.7 * 0.5, a2 * 10 / 7, 1000 - a3 * 0.7 * 0.5, (a1 * 10 / 7 + 1000) - a2 * 10 / 7);
      return true;
    }
    // The ellipse is inset by the value on all sides: 250 leaves one 500 across, whose inscribed
    // rectangle runs from about 323 to 676.
    case 183: {
      double a = q.A(0, 250);
      Ellipse135To315(o, a, a, 1000 - a * 2, 1000 - a * 2);
      return true;
    }
    // The ellipse is twice the box's width, so the box holds its left half. The default gives
    // about 34, 370, 500 and 629.
    case 184: {
      double f = q.Set(0) ? q.Raw(0) / 21600.0 : 0.5;
      EnginePoint a = E(0, 0, 2000, 1000, 165), b = E(0, 0, 2000, 1000, 195);
      Store(o, a.x, a.y, f * 1000, b.y);
      return true;
    }
    case 185: {
      sides(false);
      double f = q.Set(0) ? q.Raw(0) / 21600.0 : 1.0 / 6;
      Store(o, kx * f * 500, ky * f * 500, 1000 - kx * f * 500, 1000 - ky * f * 500);
      return true;
    }
    case 186: {
      sides(true);
      double f = q.Set(0) ? q.Raw(0) / 21600.0 : 1.0 / 12, c = 254.0 / 265;
      // The left inset is three times the right one: equal sides and the default give about 120
      // and 40.
      Store(o, kx * f * c * 1500, ky * f * 500, (1000 - kx * f * c * 1000) + kx * f * c * 500, 1000 - ky * f * 500);
      return true;
    }
    case 187: {
      // Half the side of a square centred at 500. A raw value of 0 gives about 142 and 10800 gives
      // 500, the whole box; with no value it is 80, a square from 420 to 580.
      double g = q.Set(0) ? q.Raw(0) * (1.0 / 10800) * 45500 / 127 + 18000.0 / 127 : 80;
      Store(o, 500 - g, 500 - g, g + 500, g + 500);
      return true;
    }
    case 188: DoubleWave(q, o); return true;
    default: return false;
  }
}
