// Outline builders of the bent, U-turn, circular and curved arrows. The
// left-up and bent-up arrows work in the 1440 space; the others in a 566
// space, where bentArrow and circularArrow turn fractions into units with
// L = 72000 / 127 and the curved arrows with 566.
#include "runtime/base/engine_math.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

// Turns an arrow's type and adjust values into closed point lists. BuildOutline picks a builder by
// type, and the builder reads the adjust values on one of two scales, chosen by fromXml: parts of
// 21600 or parts of 100000. On the XML path, defaults and limits are written back into adjust
// before any coordinate is worked out, so their order matters. The straight arrows hand fractions
// to Emit, while the rest sample arcs into work lists and join them with the corner points of the
// head. Curved is the one builder that also fills face and does its own mapping, rotating and
// flipping.
constexpr double kBinary = 1.0 / 21600;
constexpr double kXml = 1e-5;
constexpr double kL = 72000.0 / 127;
constexpr int32_t kSpace = 566;
// The bar of bentUpArrow is this much thicker than its shaft is wide.
constexpr double kBarToShaft = 79.0 / 68;
constexpr int32_t kMostArcSamples = 2000;

int32_t Unit(double f) { return ShapeCoord(f * kL); }

// Both lists are initialised in the constructor and destroyed in reverse order by the destructor.
// The numbered helpers count adjust values from 1, as the builders do, while the arrays count from
// 0.
class BentArrowShape : public PageShape {
 public:
  explicit BentArrowShape(int32_t id) {
    type = id;
    outline.Init();
    face.Init();
  }
  ~BentArrowShape() override {
    face.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline, face;

 private:
  // Returns a reference, so the limits applied through it change the shape's stored adjust value
  // and not a copy.
  int32_t& A(int32_t n) { return adjust[n - 1]; }
  // Writes the default but leaves adjustSet alone, so the value still counts as unset on the next
  // build and is written again.
  void Default(int32_t n, int32_t v) {
    if (!adjustSet[n - 1]) adjust[n - 1] = v;
  }
  double Bin(int32_t n, double fallback) const { return adjustSet[n - 1] ? adjust[n - 1] * kBinary : fallback; }
  // Takes n pairs of fractions. When the resize fails no point is written, but OutlineTail still
  // runs on whatever the list holds.
  void Emit(const double* xy, int32_t n) {
    if (PointListResize(&outline, n))
      for (int32_t i = 0; i < n; ++i) PutPoint(&outline, i, xy[2 * i] * 1440.0, xy[2 * i + 1] * 1440.0);
    OutlineTail(&outline);
  }
  void LeftUp();
  void BentUp();
  void Bent();
  void UTurn();
  void Circular();
  void Curved();
};

// One head points left and one up, and their shafts meet in the lower right corner. Either path
// yields 12 points, starting on the left head's base.
void BentArrowShape::LeftUp() {
  if (!fromXml) {
    const double a1 = Bin(1, 3.0 / 7), a2 = Bin(2, 6.0 / 7), a3 = Bin(3, 2.0 / 7);
    // p3 mirrors p5 about the head's centre line p4, which keeps the shaft centred. With the
    // defaults p3 = 4/7, p5 = 6/7 and p4 = 5/7.
    const double p1 = a3, p2 = a1, p3 = (1 + a1) - a2, p4 = (1 + a1) * 0.5, p5 = a2;
    const double v[24] = {p1, p2, p1, p3, p3, p3, p3, p1, p2, p1, p4, 0, 1, p1, p5, p1, p5, p5, p1, p5, p1, 1, 0, p4};
    Emit(v, 12);
    return;
  }
  Default(1, 25000);
  Default(2, 25000);
  Default(3, 25000);
  // A(2) must be capped first because the next two limits are derived from it: 60000 becomes
  // 50000, after which A(1) may reach 100000 and A(3) is cut to 0. The doubling is done in 64 bits
  // so that an extreme value can't overflow.
  if (A(2) > 50000) A(2) = 50000;
  if (int64_t(A(1)) > 2 * int64_t(A(2))) A(1) = ShapeClamp(2 * int64_t(A(2)));
  if (int64_t(A(3)) > 100000 - 2 * int64_t(A(2))) A(3) = ShapeClamp(100000 - 2 * int64_t(A(2)));
  const double kx = AspectX(this), ky = AspectY(this);
  // a1 is half the shaft width and d2 the full head width, hence the factors 5e-6 and 2e-5. With
  // all three at 25000 and kx = 1, the head runs from x2 = 0.5 to 1 round x4 = 0.75, and the shaft
  // from 0.625 to 0.875.
  const double a1 = A(1) * 5e-6, a2 = A(2) * kXml, d2 = A(2) * 2e-5, a3 = A(3) * kXml;
  const double x1 = a3 * kx, y1 = a3 * ky, x2 = 1 - d2 * kx, y2 = 1 - d2 * ky, x4 = 1 - a2 * kx, y4 = 1 - a2 * ky;
  const double x3 = x4 - a1 * kx, x5 = x4 + a1 * kx, y3 = y4 - a1 * ky, y5 = y4 + a1 * ky;
  const double v[24] = {0, y4, x1, y2, x1, y3, x3, y3, x3, y1, x2, y1, x4, 0, 1, y1, x5, y1, x5, y5, x1, y5, x1, 1};
  Emit(v, 12);
}

void BentArrowShape::BentUp() {
  double x1, x2, x3, x4, y1, y2;
  if (!fromXml) {
    const double a1 = Bin(1, 3.0 / 7), a2 = Bin(2, 6.0 / 7), a3 = Bin(3, 1.0 / 3);
    x1 = a1;
    x3 = (1 + a1) * 0.5;
    x4 = a2;
    x2 = (1 + a1) - a2;
    y1 = a3;
    // The bracket is the shaft width x4 - x2. The defaults give 2/7, so the bar is 2/7 * 79/68 =
    // 0.332 thick and its top lies at 0.668.
    y2 = 1 - (2 * a2 - 1 - a1) * kBarToShaft;
  } else {
    Default(1, 25000);
    Default(2, 25000);
    Default(3, 25000);
    const double kx = AspectX(this), ky = AspectY(this), a1 = A(1) * kXml, a2 = A(2) * kXml;
    x1 = 1 - 2 * a2 * kx;
    x3 = (x1 + 1) * 0.5;
    x4 = (1 - a2 * kx) + a1 * kx * 0.5;
    x2 = (x1 + 1) - x4;
    y1 = A(3) * kXml * ky;
    // q4 and q1 are the vertical counterparts of x4 and x1, so 2 * q4 - 1 - q1 comes down to a1 *
    // ky. At 25000 and ky = 1 the bar is 0.25 * 79/68 = 0.290 thick.
    const double q4 = a1 * ky * 0.5 + (1 - a2 * ky), q1 = 1 - 2 * a2 * ky;
    y2 = 1 - (2 * q4 - 1 - q1) * kBarToShaft;
  }
  const double v[18] = {x1, y1, x3, 0, 1, y1, x4, y1, x4, 1, 0, 1, 0, y2, x2, y2, x2, y1};
  Emit(v, 9);
}

void BentArrowShape::Bent() {
  WorkList outer, inner;
  outline.Resize(0);
  if (!fromXml) {
    const double a1 = Bin(1, 15126.0 / 21600), a2 = Bin(2, 2913.0 / 21600);
    const double g1 = 12158.0 / 21600, g2 = 12427.0 / 21600;
    // u and o are the top and bottom edges of the shaft, and x is the base of the head. The
    // defaults give u = 76, o = 242 and x = 397; the head itself keeps its fixed height of 319.
    const int32_t u = Unit(a2), o = Unit(g1 - a2), x = Unit(a1);
    const double b = (g1 - 2 * a2) * (116.0 / 113);
    const int32_t v = Unit(b), y = Unit(g2 - b);
    // Angles are sixteenths of a degree, counterclockwise from the right: 2880 is the left end,
    // and -1440 a quarter turn to the top. The inner arc sweeps the other way, from top to left,
    // because the outline comes back along it after the head.
    PresetArc(&outer.list, 0, u, 652, 2 * o, 2880, -1440);
    PresetArc(&inner.list, v, o, 2 * y, 2 * u, 1440, 1440);
    AppendSampled(&outline, &outer.list, 1);
    const double head[10] = {double(x), double(u), double(x), 0, 566, 159, double(x), 319, double(x), double(o)};
    for (int32_t i = 0; i < 5; ++i) AppendPoint(&outline, head[2 * i], head[2 * i + 1]);
    AppendSampled(&outline, &inner.list, 1);
    const double foot[8] = {double(v), 319, double(v), 566, 0, 566, 0, 319};
    for (int32_t i = 0; i < 4; ++i) AppendPoint(&outline, foot[2 * i], foot[2 * i + 1]);
  } else {
    Default(1, 25000);
    Default(2, 25000);
    Default(3, 25000);
    Default(4, 43750);
    if (double(A(2)) > 50000) A(2) = 50000;
    // Relies on the cap of A(2) just above; the shaft can't become wider than the whole head.
    if (int64_t(A(1)) > 2 * int64_t(A(2))) A(1) = ShapeClamp(2 * int64_t(A(2)));
    if (A(3) > 50000) A(3) = 50000;
    const double kx = AspectX(this), ky = AspectY(this);
    const double thx = A(1) * kx * kXml, thy = A(1) * ky * kXml, awx = A(2) * kx * kXml, awy = A(2) * ky * kXml;
    const double ahx = A(3) * kx * kXml, ahy = A(3) * ky * kXml;
    double bdx = A(4) * kx * kXml, bdy = A(4) * ky * kXml;
    auto least = [](double p, double q) { return p < q ? p : q; };
    // The bend may not run past the base of the head in x, nor past the bottom edge in y, where it
    // starts from the shaft's top edge. With all shares at 0.25 mostX is 0.75, the smaller of 0.75
    // and 0.875.
    const double mostX = least(1 - ahx, 1 - (awx - thx * 0.5)), mostY = least(1 - ahy, 1 - (awy - thy * 0.5));
    if (bdx > mostX) bdx = mostX;
    if (bdy > mostY) bdy = mostY;
    // The inner bend is the outer one less the shaft thickness: 0.4375 - 0.25 = 0.1875. A shaft
    // thicker than the bend gives 0 instead of a negative size, which leaves a square inner
    // corner.
    const double bd2x = bdx - thx > 0 ? bdx - thx : 0, bd2y = bdy - thy > 0 ? bdy - thy : 0;
    const double d = (awy - thy * 0.5) * kL;
    const int32_t x4 = Unit(1 - ahx), t = Unit(thx), y3 = ShapeCoord(thy * kL / 2 + awy * kL);
    PresetArc(&outer.list, 0, ShapeCoord(d), ShapeCoord(bdx * 2 * kL), ShapeCoord(bdy * 2 * kL), 2880, -1440);
    PresetArc(&inner.list, t, y3, ShapeCoord(bd2x * 2 * kL), ShapeCoord(bd2y * 2 * kL), 1440, 1440);
    AppendSampled(&outline, &outer.list, 1);
    AppendPoint(&outline, x4, ShapeCoord(d));
    AppendPoint(&outline, x4, 0);
    AppendPoint(&outline, kSpace, Unit(awy));
    AppendPoint(&outline, x4, ShapeCoord(awy * 2 * kL));
    AppendPoint(&outline, x4, y3);
    AppendSampled(&outline, &inner.list, 1);
    AppendPoint(&outline, t, ShapeCoord(bd2y * 2 * kL + thy * kL / 2 + awy * kL));
    AppendPoint(&outline, t, kSpace);
    AppendPoint(&outline, 0, kSpace);
    AppendPoint(&outline, 0, ShapeCoord(bdy * 2 * kL + d));
  }
  OutlineTail(&outline);
}

// A fixed outline: the adjust values get their defaults and limits only.
void BentArrowShape::UTurn() {
  if (fromXml) {
    Default(1, 25000);
    Default(2, 25000);
    Default(3, 25000);
    Default(4, 43750);
    Default(5, 75000);
    if (A(2) > 25000) A(2) = 25000;
    if (double(A(1)) > 2.0 * A(2)) A(1) = ShapeCoord(2.0 * A(2));
  } else {
    static constexpr int32_t kDefaults[5] = {28423, 25000, 24316, 38705, 62678};
    for (int32_t n = 1; n <= 5; ++n) Default(n, kDefaults[n - 1]);
  }
  WorkList outer, inner;
  // The outer half ellipse runs from the left over the top and ends at (487, 221), level with the
  // head's base. The inner one runs back from (328, 220) to the left leg at x = 158.
  PresetArc(&outer.list, 0, 0, 487, 442, 2880, -2880);
  PresetArc(&inner.list, 158, 158, 170, 124, 0, 2880);
  outline.Resize(0);
  // The added 1 keeps the step from being 0: up to 1999 points it is 1, from 2000 on it is 2.
  AppendSampled(&outline, &outer.list, outer.Count() / kMostArcSamples + 1);
  AppendPoint(&outline, 566, 221);
  AppendPoint(&outline, 411, 379);
  AppendPoint(&outline, 255, 221);
  AppendSampled(&outline, &inner.list, inner.Count() / kMostArcSamples + 1);
  AppendPoint(&outline, 158, 566);
  AppendPoint(&outline, 0, 566);
  OutlineTail(&outline);
}

void BentArrowShape::Circular() {
  int32_t s, e;
  double a;
  if (!fromXml) {
    Default(1, 11796480);
    Default(2, 23592960);
    Default(3, 5400);
    // The angle sits in the upper 16 bits as whole degrees: 11796480 >> 16 is 180 and 23592960 >>
    // 16 is 360. The cast to int16_t brings back the sign of a negative angle.
    s = int16_t(uint32_t(A(1)) >> 16);
    e = int16_t(uint32_t(A(2)) >> 16);
    a = A(3) * kBinary;
  } else {
    Default(1, 12500);
    Default(2, 1142319);
    Default(3, 20457681);
    Default(4, 10800000);
    Default(5, 12500);
    // A(5) has to be settled before A(1), whose limit is twice A(5).
    if (adjustSet[4] && A(5) > 25000) A(5) = 25000;
    if (double(A(1)) > 2.0 * A(5)) A(1) = ShapeCoord(2.0 * A(5));
    // The product divides by 60000, so 10800000 becomes 180 degrees and the default end 20457681
    // becomes 340 once the fraction is dropped.
    s = ShapeCoord(A(4) * 0.0001 * (1.0 / 6));
    e = ShapeCoord(A(3) * 0.0001 * (1.0 / 6));
    a = 0.5 - A(1) * kXml;
  }
  // g is the sweep in degrees and must not be positive, so that the arrow runs clockwise. From 180
  // to 360 it is -180; from 270 to 90 the difference of 180 is turned into -180 too. Equal angles
  // leave a sweep of 0.
  int64_t g = int64_t(s) - e;
  if (s > e) g -= 360;
  double sinT, cosT, sinP, cosP;
  DegreesSinCos(-double(e), &sinT, &cosT);
  // A quarter turn on from the end angle gives the direction in which the head points. The signs
  // are reversed because the adjust angles grow clockwise.
  DegreesSinCos(-double(e) - 90, &sinP, &cosP);
  // The head's corners stand 0.125 outside the outer circle (radius 0.5) and 0.125 inside the
  // inner one (radius a). With a = 0.25 and an end at 360 degrees, p1 is (637, 283), beyond the
  // 566 space, and p2 is (354, 283).
  const EnginePoint p1{ShapeCoord(cosT * 354.3307086614173 + 283.46456692913387), ShapeCoord((0.5 - sinT * 0.625) * kL)};
  const EnginePoint p2{ShapeCoord((a - 0.125) * cosT * kL + 283.46456692913387),
                       ShapeCoord((0.5 - (a - 0.125) * sinT) * kL)};
  const EnginePoint m{ShapeClamp((int64_t(p1.x) + p2.x) / 2), ShapeClamp((int64_t(p1.y) + p2.y) / 2)};
  // t is half the distance between the two corners, so the head is half as long as it is wide. For
  // a = 0.25, t is 0.25 and the tip lies 141 units from the middle m, at (495, 424).
  const double t = 0.375 - a * 0.5;
  const EnginePoint p3{ShapeClamp(int64_t(m.x) - ShapeCoord(t * cosP * -kL)),
                       ShapeClamp(int64_t(m.y) - ShapeCoord(t * sinP * kL))};
  WorkList outer, inner;
  const int32_t i = Unit(0.5 - a), j = ShapeCoord(a * 2 * kL);
  PresetArc(&outer.list, 0, 0, kSpace, kSpace, ShapeCoord(-double(s) * 16), ShapeCoord(double(g) * 16));
  // Starts at the end angle and sweeps back by -g, so that the outline returns to where the outer
  // arc began.
  PresetArc(&inner.list, i, i, j, j, ShapeCoord(-double(e) * 16), ShapeCoord(-double(g) * 16));
  outline.Resize(0);
  AppendSampled(&outline, &outer.list, outer.Count() / kMostArcSamples + 1);
  AppendPoint(&outline, p1);
  AppendPoint(&outline, p3);
  AppendPoint(&outline, p2);
  AppendSampled(&outline, &inner.list, inner.Count() / kMostArcSamples + 1);
  OutlineTail(&outline);
}

// curvedRightArrow is the model: a band between two equal ellipse arcs,
// one moved across the band, a head at one end, and a darker face over the
// curled part. Left mirrors it; down and up exchange x and y.
void BentArrowShape::Curved() {
  const bool right = type == 102, left = type == 103, up = type == 104;
  const bool horizontal = right || left;
  double v, b, u;
  if (!fromXml) {
    v = adjustSet[0] ? AdjustValue(1, true, 0) : 0.6;
    b = adjustSet[1] ? AdjustValue(2, true, 0) : 0.9;
    u = adjustSet[2] ? AdjustValue(3, true, 0) : (right ? 0.67 : type == 105 ? 0.66 : 0.34);
  } else {
    Default(1, 25000);
    Default(2, 50000);
    Default(3, 25000);
    const double kx = AspectX(this), ky = AspectY(this);
    if (horizontal) {
      double a1 = A(1) * kXml, a2 = A(2) * kXml;
      // The head width may reach half the long side, measured in short sides: for 200 by 100, r is
      // 0.5 and a2 may go up to 1. An empty shape uses r = 1, which avoids a division by zero.
      const double lo = width < height ? width : height, hi = width < height ? height : width;
      const double r = hi > 0 && lo > 0 ? lo / hi : 1.0;
      if (a2 > 0.5 / r) a2 = 0.5 / r;
      // Must follow the cap of a2, since a band wider than the head would turn the overhang F
      // negative.
      if (a1 > a2) a1 = a2;
      v = 1 - a2 * ky;
      b = 1 - (a2 * ky - a1 * ky) * 0.5;
      u = right ? 1 - A(3) * kXml * kx : A(3) * kXml * kx;
    } else {
      if (A(1) > 100000) A(1) = 100000;
      const double a1 = A(1) * kXml, a2 = A(2) * kXml;
      v = 1 - a2 * kx;
      b = 1 - (a2 * kx - a1 * kx) * 0.5;
      u = up ? A(3) * kXml * ky : 1 - A(3) * kXml * ky;
    }
  }
  // G is the head's width and F its overhang on either side of the band, so G - 2 * F is the
  // band's thickness. With v = 0.5 and b = 0.875, G is 283, F is 70.75 and shift is 141.
  const double V = v * 566, B = b * 566, U = u * 566, F = 566 - B, G = 566 - V;
  const int32_t shift = ShapeCoord(G - 2 * F);
  const double q = horizontal ? 1.0526315789473684 : 1.0526315789473686;
  const int32_t S = ShapeCoord(509.40000000000003 - (503.74 - ((V + 566) - B)) * q);
  // A box, the start and sweep used for the band, and those used for the face, with angles in
  // sixteenths of a degree. The boxes are 1132 long, twice the space, so half of the ellipse falls
  // inside it.
  struct Arc {
    int32_t x, y, w, h, start, sweep, faceStart, faceSweep;
  };
  Arc a1, a2;
  switch (type) {
    case 102:
      // The two band sweeps run in opposite directions: out to the head along a1, back from it
      // along a2. The list would cross itself if both went the same way.
      a1 = {0, 0, 1132, S, 2880, 1440, 1440, 1920};
      a2 = {0, shift, 1132, S, 4320, -1440, 1440, 1440};
      break;
    case 103:
      a1 = {-566, 0, 1132, S, 0, -1440, 1440, -1440};
      a2 = {-566, shift, 1132, S, 4320, 1440, 0, 1440};
      break;
    case 104:
      a1 = {0, -566, S, 1132, 4320, 1440, 2880, 1440};
      a2 = {shift, -566, S, 1132, 5760, -1440, 4320, -1440};
      break;
    default:
      a1 = {0, 0, S, 1132, 1440, -1440, 2880, -1920};
      a2 = {shift, 0, S, 1132, 0, 1440, 2880, -1440};
      break;
  }
  // Along the head's axis: x for right and left, y for up and down.
  auto along = [&](const EnginePoint& p) { return horizontal ? p.x : p.y; };
  // Tells whether a point is on the band's side of the head's base U. Right and down have the head
  // at the high end, left and up at the low end.
  auto kept = [&](const EnginePoint& p) {
    const double c = along(p);
    return right || type == 105 ? c <= U : c >= U;
  };
  auto moved = [&](const EnginePoint& p, double by) {
    return horizontal ? EnginePoint{p.x, ShapeCoord(p.y + by)} : EnginePoint{ShapeCoord(p.x + by), p.y};
  };
  WorkList arc1, arc2;
  PresetArc(&arc1.list, a1.x, a1.y, a1.w, a1.h, a1.start, a1.sweep);
  PresetArc(&arc2.list, a2.x, a2.y, a2.w, a2.h, a2.start, a2.sweep);
  outline.Resize(0);
  const int32_t n1 = arc1.Count(), n2 = arc2.Count();
  int32_t stop = n1;
  // Takes every third point up to the first one beyond the base. If none is beyond it, stop stays
  // n1 and the whole arc is used.
  for (int32_t i = 0; i < n1; i += 3) {
    if (!kept(arc1.At(i))) {
      stop = i;
      break;
    }
    AppendPoint(&outline, arc1.At(i));
  }
  // The point just before the stop, inside the list; none on an empty arc.
  const bool hasCorner = n1 > 0;
  int32_t before = stop - 1;
  if (before < 0) before = 0;
  if (before > n1 - 1) before = n1 - 1;
  // Steps outward from the band by the overhang to reach the first corner of the head; corner2
  // below does the same on the other side with +F.
  const EnginePoint corner1 = hasCorner ? moved(arc1.At(before), -F) : EnginePoint{};
  if (hasCorner) AppendPoint(&outline, corner1);
  // Stays true while points beyond the base are skipped, so the tip and the second corner go in
  // just before the first point of the returning arc that is kept.
  bool first = true;
  for (int32_t i = 0; i < n2; i += 3) {
    const EnginePoint p = arc2.At(i);
    if (!kept(p)) continue;
    if (first && hasCorner) {
      const EnginePoint corner2 = moved(p, F);
      const double h1 = horizontal ? corner1.y : corner1.x, h2 = horizontal ? corner2.y : corner2.x;
      const double mid = h1 + (h2 - h1) * 0.5;
      const double end = right || type == 105 ? 566 : 0;
      if (horizontal) AppendPoint(&outline, end, mid);
      else AppendPoint(&outline, mid, end);
      AppendPoint(&outline, corner2);
    }
    first = false;
    AppendPoint(&outline, p);
  }
  // The face over the curl.
  PresetArc(&arc1.list, a1.x, a1.y, a1.w, a1.h, a1.faceStart, a1.faceSweep);
  PresetArc(&arc2.list, a2.x, a2.y, a2.w, a2.h, a2.faceStart, a2.faceSweep);
  face.Resize(0);
  if (left || up) {
    AppendSampled(&face, &arc1.list, 3);
    AppendSampled(&face, &arc2.list, 3);
  } else {
    // For right and down the face covers the curl up to just short of the middle: with F = 70.75
    // the limit is 247.6.
    const double threshold = 283 - F * 0.5;
    auto last = [&](const WorkList& arc) {
      for (int32_t i = arc.Count() - 1; i >= 0; --i)
        if ((right ? arc.At(i).y : arc.At(i).x) <= threshold) return i;
      return 0;
    };
    const int32_t m1 = last(arc1), m2 = last(arc2);
    // Goes forward along the first arc and back along the second, which closes the face as a ring.
    // When no point is under the threshold the index is 0, and the check against Count keeps an
    // empty arc from being read.
    for (int32_t i = 0; i <= m1 && i < arc1.Count(); i += 3) AppendPoint(&face, arc1.At(i));
    for (int32_t i = m2; i >= 0 && i < arc2.Count(); i -= 3) AppendPoint(&face, arc2.At(i));
  }
  // The face is added before Rotate and Flip, so that both parts are in place when the shape is
  // turned.
  MapOutline(&outline);
  AddSubpath(&face, kFaceDarker);
  Rotate();
  Flip(1);
  Flip(0);
}

void BentArrowShape::BuildOutline() {
  // Types 89 and 90 keep the extent they already have, because their points are in the 1440 space.
  if (type != 89 && type != 90) extentW = extentH = kSpace;
  switch (type) {
    case 89: LeftUp(); return;
    case 90: BentUp(); return;
    case 91: Bent(); return;
    case 99: Circular(); return;
    case 101: UTurn(); return;
    default: Curved(); return;
  }
}

}  // namespace

// Returns a new object that the caller has to delete, or nullptr for a type outside the list. A
// type added here without a case in BuildOutline would be drawn by Curved.
PageShape* NewBentArrowShape(int32_t type) {
  switch (type) {
    case 89: case 90: case 91: case 99: case 101: case 102: case 103: case 104: case 105:
      return new BentArrowShape(type);
    default: return nullptr;
  }
}
