// Outline builders of the curved basic shapes: arc, block arc, the
// no-symbol, the smiley face, the sun and the moon, all assembled from arcs
// of the canvas's ellipse polygons.
#include <bit>

#include "graphics/bitmap/ellipse.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

constexpr double kSmileBase = std::bit_cast<double>(uint64_t(0x407B0BA5BC7DEA01));    // 16514 * 566 / 21600
constexpr double kSmileScale = std::bit_cast<double>(uint64_t(0x404314CE3F52516A));   // 21600 / 566
constexpr double kSmileDepth = std::bit_cast<double>(uint64_t(0xBFE20A32FEFAE680));   // about -283 / 502
constexpr double kSunRay = std::bit_cast<double>(uint64_t(0x3F86B9303BA17CF1));       // about 6.28 / 566
// About 566.93, slightly more than kSpace; Moon scales its inner arc by it.
constexpr double kMmSpace = std::bit_cast<double>(uint64_t(0x4081B76EDDBB76EE));      // 14400 / 25.4
// Arc and BlockArc build in a 700-unit square, the others on 566 units. Each builder stores its
// space in extentW and extentH before it maps its outline.
constexpr int32_t kArcSpace = 700;
constexpr int32_t kSpace = 566;

double SinDeg(double d) {
  double s, c;
  DegreesSinCos(d, &s, &c);
  return s;
}
double CosDeg(double d) {
  double s, c;
  DegreesSinCos(d, &s, &c);
  return c;
}

// Appends every k-th point of the list to the output.
void AppendThinned(DynArray* out, const DynArray* list, int32_t k) {
  const int32_t c = PointCount(list), n = PointCount(out);
  // A step below 1 would keep the loop from advancing.
  if (k < 1) k = 1;
  // The share is rounded up: 10 points with k = 3 copy indexes 0, 3, 6 and 9, and (10 + 2) / 3 is
  // 4.
  if (!PointListResize(out, n + (c + k - 1) / k)) return;
  int32_t j = n;
  for (int32_t i = 0; i < c; i += k) *PointAt(out, j++) = *PointAt(list, i);
}

// The constructor initialises the outline and all eight parts and the destructor releases them, so
// builders fill those lists directly. Lists local to a builder need their own Init and Destroy.
class ArcFaceShape : public PageShape {
 public:
  explicit ArcFaceShape(int32_t id) {
    type = id;
    outline.Init();
    for (PointList& l : parts) l.Init();
  }
  ~ArcFaceShape() override {
    for (PointList& l : parts) l.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline;
  PointList parts[8];  // the arc alone, holes, eyes and mouth, or rays

 private:
  void Arc();
  void BlockArc();
  void NoSmoking();
  void Smiley();
  void Sun();
  void Moon();
  // Runs last in the builders that use parts, once the outline and the parts are mapped or added.
  // Rotation comes before the mirroring; the two do not commute in general.
  void Tail() {
    Rotate();
    Flip(1);
    Flip(0);
  }
  // n counts from 1. A missing value is replaced by its fallback in adjust itself, while adjustSet
  // stays clear. The factor is 1 / 60000, so 16200000 becomes 270 degrees.
  double XmlAngle(int32_t n, int32_t fallback) {
    if (!adjustSet[n - 1]) adjust[n - 1] = fallback;
    return adjust[n - 1] * 1e-4 * (1.0 / 6);
  }
};

void ArcFaceShape::Arc() {
  extentW = extentH = kArcSpace;
  PointList arc;
  arc.Init();
  double cx = 350, cy = 350;
  bool built = false;
  if (fromXml) {
    // PresetArc takes sixteenths of a degree. The fallbacks 270 and 0 give a start of -4320 and a
    // sweep of -1440, a quarter turn.
    const double st = XmlAngle(1, 16200000), en = XmlAngle(2, 0);
    built = PresetArc(&arc, 0, 0, kArcSpace, kArcSpace, ShapeCoord(-st * 16), ShapeCoord(-(360 - st + en) * 16));
  } else {
    // Binary angles are degrees in 16.16 fixed point. Values 3 and 4 are fractions of 21600 that
    // help to size the box of a partial arc.
    const double a1 = adjustSet[0] ? adjust[0] / 65536.0 : -90, a2 = adjustSet[1] ? adjust[1] / 65536.0 : 0;
    const double k3 = adjustSet[2] ? adjust[2] / 21600.0 : 0.0, k4 = adjustSet[3] ? adjust[3] / 21600.0 : 1.0;
    double s = -a1, e = -a2;
    // After the change of sign, an angle below -180 is brought back by one turn: -270 becomes 90.
    if (s < -180) s += 360;
    if (e < -180) e += 360;
    // Sorts an angle into quarter A, B, C or D (0 to 3). The lower bound belongs to the class, so
    // -90 is B, 0 is C and 90 is D.
    auto cls = [](double a) { return a < -90 ? 0 : a < 0 ? 1 : a < 90 ? 2 : 3; };
    const int32_t cs = cls(s), ce = cls(e);
    // The sweep is negative in both forms. Equal angles take the second and give -360, a full
    // ellipse.
    const double sweep = s > e ? -(s - e) : -(360 - e + s);
    // wx and hy say how much of the ellipse the box must hold, in radii, and xo and yo shift it.
    // The starting 2, 2, 0, 0 fits the whole ellipse into the box and stays in force for pairs not
    // listed below.
    double wx = 2, hy = 2, xo = 0, yo = 0;
    if (s > e) {
      // The pair of quarters becomes one number, start * 4 + end. The default angles give s = 90
      // and e = 0, so D, C is 14: wx = 1, hy = 1, xo = -1, yo = 0. The ellipse is then 1400 wide
      // and starts at x = -700, and its top right quarter fills the 700 box.
      switch (cs * 4 + ce) {
        case 0: wx = k3; hy = 1; xo = k3 - 1; yo = -1; break;                        // A, A
        case 4: wx = CosDeg(-s) + k3; hy = 1; xo = k3 - 1; yo = -1; break;           // B, A
        case 5: wx = CosDeg(-s); hy = SinDeg(-e); xo = -1; yo = -1; break;           // B, B
        case 8: wx = k3 + 1; hy = k4 + 1; xo = k3 - 1; yo = k4 - 1; break;           // C, A
        case 9: wx = 1; hy = SinDeg(-e) + k4; xo = -1; yo = k4 - 1; break;           // C, B
        case 10: wx = CosDeg(e); hy = k4; xo = -1; yo = k4 - 1; break;               // C, C
        case 12: wx = k3 + 1; hy = 2; xo = k3 - 1; yo = 0; break;                    // D, A
        case 13: wx = k3 + 1; hy = SinDeg(-e) + k4; xo = k3 - 1; yo = 0; break;      // D, B
        case 14: wx = CosDeg(e) + k3; hy = 1; xo = k3 - 1; yo = 0; break;            // D, C
        case 15: wx = k3; hy = k4; xo = k3 - 1; yo = k4 - 1; break;                  // D, D
        default: break;
      }
    } else {
      switch (cs * 4 + ce) {
        case 1: hy = SinDeg(s + 180 > -e ? s + 180 : -e) + 1; break;                 // A, B
        case 2: wx = CosDeg(e) + 1; hy = 1; break;                                   // A, C
        case 3: wx = 1; hy = SinDeg(-s) + k4; xo = k4 - 1; break;                    // A, D
        case 6: wx = CosDeg(-s < e ? -s : e) + 1; break;                             // B, C
        case 7: wx = CosDeg(-s) + 1; hy = k4 + 1; yo = k4 - 1; break;                // B, D
        case 11: hy = k4 + 1; yo = k4 - 1; break;                                    // C, D
        default: break;                                                              // same class
      }
    }
    // A box factor of 0 (or a non-finite one) has no ellipse: no outline.
    const double fx = 1 / wx, fy = 1 / hy;
    // Subtracting a number from itself gives 0 only when it is finite, so this also stops
    // infinities and NaN.
    if (wx != 0 && hy != 0 && fx - fx == 0 && fy - fy == 0) {
      built = PresetArc(&arc, ShapeCoord(fx * xo * 700), ShapeCoord(fy * yo * 700), ShapeCoord(fx * 2 * 700),
                        ShapeCoord(fy * 2 * 700), ShapeCoord(s * 16), ShapeCoord(sweep * 16));
      // The ellipse's centre in the box, used as the corner of the pie. In the D, C default it is
      // 0, 700, the lower left corner.
      cx = (xo + 1) * fx * 700;
      cy = (yo + 1) * fy * 700;
    }
  }
  if (built) {
    // The step keeps the arc to at most 1300 points: 2600 points give a step of 3 and 867 points.
    AppendThinned(&outline, &arc, PointCount(&arc) / 1300 + 1);
    AppendPoint(&outline, cx, cy);
    // The outline is the pie with its centre as last point; parts[0] is the same list without it,
    // the bare arc. The copy is taken before mapping because each list is mapped by its own call.
    PointListCopy(&parts[0], &outline);
    PointListResize(&parts[0], PointCount(&outline) - 1);
  }
  arc.Destroy();
  MapOutline(&outline);
  MapExtraOutlines(&parts[0]);
  Tail();
}

void ArcFaceShape::BlockArc() {
  extentW = extentH = kArcSpace;
  PointList outer, inner;
  outer.Init();
  inner.Init();
  if (fromXml) {
    const double st = XmlAngle(1, 10800000), en = XmlAngle(2, 0);
    if (!adjustSet[2]) adjust[2] = 25000;
    // With the fallbacks 180 and 0 the sweep is 180. The inner arc starts at the end angle and
    // runs back by the same amount, so the two arcs in sequence close the band.
    const double sw = 360 - st + en;
    const double X = adjust[2] * 1e-5 * AspectX(this), Y = adjust[2] * 1e-5 * AspectY(this);
    PresetArc(&outer, 0, 0, kArcSpace, kArcSpace, ShapeCoord(-st * 16), ShapeCoord(-sw * 16));
    PresetArc(&inner, ShapeCoord(X * 700), ShapeCoord(Y * 700), ShapeCoord((1 - 2 * X) * 700),
              ShapeCoord((1 - 2 * Y) * 700), ShapeCoord(-en * 16), ShapeCoord(sw * 16));
  } else {
    const double t = adjustSet[0] ? adjust[0] / 65536.0 : 180, r = adjustSet[1] ? adjust[1] / 21600.0 : 0.25;
    double os, ow, is, iw;
    // In all three branches the inner arc starts where the outer one ends and has the opposite
    // sweep. For the default t = 180 the outer runs from 180 by -180 to 0, and the inner from 360,
    // the same direction, by 180.
    if (t < -90) {
      os = -t;
      ow = 2 * t + 180;
      is = t + 180;
      iw = -(2 * t + 180);
    } else if (t < 90) {
      os = t + 180;
      ow = 2 * (90 - t);
      is = 360 - t;
      iw = -2 * (90 - t);
    } else {
      os = 360 - t;
      ow = -(2 * (180 - t) + 180);
      is = t + 180;
      iw = 2 * (180 - t) + 180;
    }
    // r is the inner radius as a fraction of the box: 0.25 gives a square of side 350 placed at
    // 175.
    const int32_t at = ShapeCoord((0.5 - r) * 700), side = ShapeCoord(r * 1400);
    PresetArc(&outer, 0, 0, kArcSpace, kArcSpace, ShapeCoord(os * 16), ShapeCoord(ow * 16));
    PresetArc(&inner, at, at, side, side, ShapeCoord(is * 16), ShapeCoord(iw * 16));
  }
  // Each arc is thinned to at most 650 points, so the band holds no more than 1300.
  AppendThinned(&outline, &outer, PointCount(&outer) / 650 + 1);
  AppendThinned(&outline, &inner, PointCount(&inner) / 650 + 1);
  inner.Destroy();
  outer.Destroy();
  MapOutline(&outline);
  Tail();
}

void ArcFaceShape::NoSmoking() {
  extentW = extentH = kSpace;
  double t;
  if (fromXml) {
    if (!adjustSet[0]) adjust[0] = 18750;
    // At the cap t is 283 before the aspect is applied, which leaves an inner diameter d of 0.
    if (adjust[0] > 50000) adjust[0] = 50000;
    t = adjust[0] * 1e-5 * 566.0;
    if (height < width) t = t * height / width;
  } else {
    t = adjustSet[0] ? AdjustValue(1, true, 0) * 566.0 : 67.92;
  }
  const double d = 566 - 2 * t;
  // The square of half the chord that the bar's edge, t / 2 from the centre, cuts from the inner
  // circle of radius d / 2. p is half the angle of that chord: t = 67.92 gives d = 430.16, a root
  // of about 212 and p of about 81 degrees.
  double g = d * d * 0.25 - t * t * 0.25;
  const double q = MathSqrt(g < 0 ? -g : g);
  double p;
  // A bar of no width would divide by zero and takes 90, two half circles. The binary value 7200
  // is set to exactly 0 instead of being computed.
  if (t != 0)
    p = (!fromXml && adjustSet[0] && adjust[0] == 7200) ? 0 : MathAtan(q / (t * 0.5)) * 57.324840764331206;
  else
    p = 90;
  EllipseArcPoints(&outline, 0, 0, kSpace, kSpace, 0, 5760);
  MapOutline(&outline);
  const int32_t L = ShapeCoord(t), D = ShapeCoord(d);
  if (p != 0) {
    // The holes are centred on 45 and 225 degrees, leaving the bar on the other diagonal. With p =
    // 81 the first runs from 126 to -36. Neither is added unless both could be built.
    const bool fits = PresetArc(&parts[0], L, L, D, D, ShapeCoord((p + 45) * 16), ShapeCoord(-2 * p * 16)) &&
                      PresetArc(&parts[1], L, L, D, D, ShapeCoord((225 - p) * 16), ShapeCoord(2 * p * 16));
    if (fits) {
      AddSubpath(&parts[0], kSubpathHole);
      AddSubpath(&parts[1], kSubpathHole);
    }
  } else if (PresetArc(&parts[0], L, L, D, D, 0, 5760)) {
    AddSubpath(&parts[0], kFacePlain);
  }
  Tail();
}

void ArcFaceShape::Smiley() {
  extentW = extentH = kSpace;
  double u;
  if (fromXml) {
    if (!adjustSet[0]) adjust[0] = 4653;
    // XML values are offsets from the flat mouth at about 432.7: the default 4653 adds about 26.3
    // and gives a smile.
    u = adjust[0] * 0.00566 + kSmileBase;
  } else {
    u = adjustSet[0] ? AdjustValue(1, true, 0) * 566.0 : 452.8;
  }
  // The height of the mouth's ellipse grows with the distance of u from the flat position. For u =
  // 452.8 that is 17280 in 21600ths, 766 past 16514, and k is about 432.
  double k = (16514 - u * kSmileScale) * kSmileDepth;
  if (k < 0) k = -k;
  EllipsePolygon(&outline, 0, 0, kSpace, kSpace);
  EllipsePolygon(&parts[0], 169, 169, 56, 56);
  EllipsePolygon(&parts[1], 339, 169, 56, 56);
  // Above the flat position the mouth is the bottom of its ellipse, 235 to 305 degrees. Below it,
  // it is the top, from 125 back to 55, a frown. At equality a height of 5 stands in for a k of
  // zero.
  if (u > kSmileBase)
    PresetArc(&parts[2], 0, ShapeCoord(u - k), kSpace, ShapeCoord(k), 3760, 1120);
  else if (u == kSmileBase)
    PresetArc(&parts[2], 0, ShapeCoord(u), kSpace, 5, 3760, 1120);
  else
    PresetArc(&parts[2], 0, ShapeCoord(u), kSpace, ShapeCoord(k), 2000, -1120);
  MapOutline(&outline);
  AddSubpath(&parts[0], kFaceDarker);
  AddSubpath(&parts[1], kFaceDarker);
  MapExtraOutlines(&parts[2]);
  Tail();
}

// The point of an ellipse (its polygon given) at the angle in degrees: the
// first of a one-degree run, or, for polygons of fewer than 360 points, the
// polygon point at the angle's share of the count; the fallback for an
// empty one.
EnginePoint CirclePoint(const DynArray* polygon, int32_t degrees, EnginePoint fallback) {
  EnginePoint p = fallback;
  if (FirstArcPoint(polygon, degrees * 16, 16, &p)) return p;
  const int32_t c = PointCount(polygon);
  if (c > 0) {
    // A full turn is 5760 sixteenths: 45 degrees on a polygon of 200 points gives 720 * 200 / 5760
    // = 25. The product is formed in 64 bits.
    int64_t i = int64_t(NormalizeAngle16(degrees * 16)) * c / 5760;
    if (i < 0) i += c;
    if (i >= c) i = c - 1;
    p = *PointAt(polygon, int32_t(i));
  }
  return p;
}

void ArcFaceShape::Sun() {
  extentW = extentH = kSpace;
  double v;
  if (fromXml) {
    if (!adjustSet[0]) adjust[0] = 25000;
    v = adjust[0] * 0.00566;
  } else {
    v = adjustSet[0] ? AdjustValue(1, true, 0) * 566.0 : 141.5;
  }
  // R is the radius of the circle on which the rays have their bases and A the angle each base
  // spans. With the default v = 141.5 they come to about 174 and 27 degrees, outside the disc's
  // radius of 141.5.
  const double R = (0.8 - (0.125 - v * 0.0017667844522968198) * -1.4836363636363636) * 283.0;
  const double A = ((R * kSunRay) - 0.76) * 360.0 / (R * 0.0017667844522968198 * 50.24);
  const int32_t N = ShapeCoord(R), M = ShapeCoord(A);
  const int32_t side = ShapeCoord(566.0 - 2 * v);
  PresetArc(&outline, ShapeCoord(v), ShapeCoord(v), side, side, 0, 5760);
  MapOutline(&outline);
  // Rays only on a ray circle of sane size.
  const int64_t n2 = 2 * int64_t(N);
  if (n2 <= kMostPresetEllipse && n2 >= -kMostPresetEllipse) {
    const int32_t l = int32_t((kSpace - n2) / 2);
    PointList circle, rayCircle;
    circle.Init();
    rayCircle.Init();
    EllipsePolygon(&circle, 0, 0, kSpace, kSpace);
    EllipsePolygon(&rayCircle, l, l, int32_t(n2), int32_t(n2));
    const EnginePoint centre{kSpace / 2, kSpace / 2};
    for (int32_t ray = 0; ray < 8; ++ray) {
      const int32_t theta = ray * 45;
      EnginePoint tip;
      // The four axis tips are written out so that they touch the box exactly; the diagonal ones
      // are looked up on the full circle. Angles run counterclockwise, so ray 2 at 90 degrees
      // points to y = 0.
      switch (ray) {
        case 0: tip = {566, 283}; break;
        case 2: tip = {283, 0}; break;
        case 4: tip = {0, 283}; break;
        case 6: tip = {283, 566}; break;
        default: tip = CirclePoint(&circle, theta, centre); break;
      }
      PointList& r = parts[ray];
      // A failed resize drops this ray only.
      if (!PointListResize(&r, 3)) continue;
      *PointAt(&r, 0) = tip;
      *PointAt(&r, 1) = CirclePoint(&rayCircle, theta - M / 2, centre);
      *PointAt(&r, 2) = CirclePoint(&rayCircle, theta + M / 2, centre);
      AddSubpath(&r, kSubpathPart);
    }
    rayCircle.Destroy();
    circle.Destroy();
  }
  Tail();
}

void ArcFaceShape::Moon() {
  extentW = 283;
  extentH = kSpace;
  const double a = AdjustOrHalf();
  PointList outer, inner;
  outer.Init();
  inner.Init();
  // From -90 degrees back by 180: the left half of a 566 circle, which fills the 283-wide box.
  EllipseArcPoints(&outer, 0, 0, kSpace, kSpace, -1440, -2880);
  // Only fractions between -1/3 and 1 have an inner arc; others keep the
  // outer half alone.
  const double g = (a + 1) * (a + 1) * 0.25 - a * a;
  if (g > 0) {
    const double s = MathSqrt(g);
    const double r = (a + 1) * 0.5 / s;
    // phi is half the inner arc's angle, chosen so that its ends meet the tips of the outer half.
    // For a = 0.5, r is about 1.34 and phi about 48, so the arc runs from 132 to 228 degrees.
    const double phi = RadToDeg(MathAsin(0.5 / (r * 0.5)));
    // The angles are converted to whole degrees before the factor 16, unlike in the other builders
    // here.
    PresetArc(&inner, ShapeCoord(a * 283.46456692913387), ShapeCoord((0.5 - r * 0.5) * kMmSpace),
              ShapeCoord((a + 1) * kMmSpace), ShapeCoord(r * kMmSpace), ShapeCoord(180 - phi) * 16,
              ShapeCoord(2 * phi) * 16);
  }
  AppendThinned(&outline, &outer, 3);
  AppendThinned(&outline, &inner, 3);
  inner.Destroy();
  outer.Destroy();
  OutlineTail(&outline);
}

void ArcFaceShape::BuildOutline() {
  switch (type) {
    case kShapeArc: Arc(); return;
    case 95: BlockArc(); return;
    case kShapeNoSymbol: NoSmoking(); return;
    case 96: Smiley(); return;
    case 183: Sun(); return;
    case 184: Moon(); return;
    default: BoxOutline(); return;
  }
}

}  // namespace

PageShape* NewArcFaceShape(int32_t type) {
  // The same types as the cases of BuildOutline. A case added there needs its number here too, or
  // no shape is created for it.
  if (type == kShapeArc || type == 95 || type == kShapeNoSymbol || type == 96 || type == 183 || type == 184)
    return new ArcFaceShape(type);
  return nullptr;
}
