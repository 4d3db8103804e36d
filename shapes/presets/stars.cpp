// Outline builders of the stars and seals: ring stars from two ellipses
// (computed or fixed factors), ring stars from circle arcs, the four-point
// star and the two fixed seals.
#include <bit>

#include "graphics/bitmap/ellipse.h"
#include "runtime/base/engine_math.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

// Builds the point outline of each star and seal type in a 1440 by 1440 space centred on 720,
// except for the arc stars, which switch the extent to 566. BuildOutline picks the builder by
// type, turns the adjust values into ratios or percentages and hands them on. Outer and inner
// points alternate in the computed stars, starting with an outer one. Those builders all fill the
// shape's single outline list and finish it with OutlineTail.
constexpr double kMmSpace = std::bit_cast<double>(uint64_t(0x4081B76EDDBB76EE));  // 14400 / 25.4
constexpr int32_t kSpace = 566;

class StarShape : public PageShape {
 public:
  explicit StarShape(int32_t id) {
    type = id;
    outline.Init();
  }
  ~StarShape() override { outline.Destroy(); }
  void BuildOutline() override;

  PointList outline;

 private:
  // When fixedCos is given, fixedSin must be too, each with 2 * n entries; theta0 is then ignored.
  void FromEllipses(int32_t n, double theta0, double cy, double rx, double ry, double r, const double* fixedCos,
                    const double* fixedSin);
  void FromArcs(int32_t n, int32_t delta, int32_t inner, double v);
  void Star4();
  // n counts points, so xy must hold 2 * n numbers, x before y.
  void Fixed(const double* xy, int32_t n) {
    SetPoints(&outline, xy, n);
    OutlineTail(&outline);
  }
  // n is 1-based. An unset value is overwritten in adjust with its fallback while adjustSet stays
  // false; Xml(1, 19098, 2e-5) then gives 0.38196.
  double Xml(int32_t n, int32_t fallback, double unit) {
    if (!adjustSet[n - 1]) adjust[n - 1] = fallback;
    return adjust[n - 1] * unit;
  }
};

void StarShape::FromEllipses(int32_t n, double theta0, double cy, double rx, double ry, double r,
                             const double* fixedCos, const double* fixedSin) {
  if (PointListResize(&outline, 2 * n)) {
    for (int32_t k = 0; k < 2 * n; ++k) {
      double s, c;
      if (fixedCos) {
        c = fixedCos[k];
        s = fixedSin[k];
      } else {
        // The angle falls by half a tip spacing per point. With n = 5 and theta0 = 162 it runs
        // 162, 126, 90, so k = 2 is the top tip.
        DegreesSinCos(theta0 - k * (180.0 / n), &s, &c);
      }
      const double px = (k & 1) ? r * rx : rx, py = (k & 1) ? r * ry : ry;
      // Page y grows downwards, hence the minus: falling angles walk clockwise on the page. When
      // cy equals ry the top tip lands on y = 0.
      PutPoint(&outline, k, 720 + px * c, cy - py * s);
    }
  }
  OutlineTail(&outline);
}

// Angles are in sixteenths of a degree, so n * delta must make 5760, a full turn. v is the inner
// circle's diameter as a percentage of the outer one's.
void StarShape::FromArcs(int32_t n, int32_t delta, int32_t inner, double v) {
  extentW = extentH = kSpace;
  const int32_t b = ShapeCoord(v * kMmSpace), e = ShapeCoord((100 - v) * kMmSpace);
  // Integer division drops the fractions. A v of about 76.04 gives side 431 and at 67, which
  // centres the inner box in 566 to within a unit.
  const int32_t at = e / 200, side = b / 100;
  // The two circles' polygons once; each point is the first of its arc.
  PointList outer, in;
  outer.Init();
  in.Init();
  EllipsePolygon(&outer, 0, 0, kSpace, kSpace);
  // An empty or absurd inner circle (v of 0, a huge adjust value) puts
  // the inner points on the centre.
  const bool hasInner = v != 0 && PresetEllipse(&in, at, at, side, side);
  if (PointListResize(&outline, 2 * n)) {
    const EnginePoint centre{kSpace / 2, kSpace / 2};
    for (int32_t k = 0; k < n; ++k) {
      EnginePoint p = centre;
      FirstArcPoint(&outer, k * delta, delta, &p);
      *PointAt(&outline, 2 * k) = p;
      p = centre;
      if (hasInner) FirstArcPoint(&in, k * delta + inner, delta, &p);
      *PointAt(&outline, 2 * k + 1) = p;
    }
  }
  in.Destroy();
  outer.Destroy();
  OutlineTail(&outline);
}

// d is how far each inner point lies from the centre along both x and y. An XML value of 12500
// gives s = 180 and d of about 127.3; a non-XML value of 8100 gives the same, since it counts
// inwards from the rim, with 10800 at the centre.
void StarShape::Star4() {
  double d;
  if (fromXml) {
    const int32_t s = ShapeCoord(Xml(1, 12500, 1e-5) * 1440);
    d = s * MathCos(DegToRad(45));
  } else if (adjustSet[0]) {
    const int32_t s = ShapeCoord((1 - adjust[0] * (1.0 / 10800)) * 720);
    d = s * MathCos(DegToRad(45));
  } else {
    d = 115;
  }
  const double p[16] = {720, 0,    720 + d, 720 - d, 1440, 720, 720 + d, 720 + d,
                        720, 1440, 720 - d, 720 + d, 0,    720, 720 - d, 720 - d};
  Fixed(p, 8);
}

void StarShape::BuildOutline() {
  switch (type) {
    case 187: Star4(); return;
    case 12: {
      // Records without the XML flag use these constants and ignore their adjust values.
      double r = 0.38, hf = 0.52573, vf = 0.552785;
      if (fromXml) {
        r = Xml(1, 19098, 2e-5);
        hf = Xml(2, 105146, 5e-6);
        vf = Xml(3, 110557, 5e-6);
      }
      // The ellipse is larger than the half box so that the tips touch its edges: rx is about 757,
      // and 757 * cos 18 is 720, which puts the first tip at x = 0.
      FromEllipses(5, 162, vf * 1440, hf * 1440, vf * 1440, r, nullptr, nullptr);
      return;
    }
    case 324: {
      const double r = Xml(1, 28868, 2e-5), hf = Xml(2, 115470, 5e-6);
      // The first tip is at 150 degrees, where the cosine is 0.866; the default rx of about 831
      // brings it out to x = 0.
      FromEllipses(6, 150, 720, hf * 1440, 720, r, nullptr, nullptr);
      return;
    }
    case 325: {
      const double r = Xml(1, 34601, 2e-5), hf = Xml(2, 102572, 5e-6), vf = Xml(3, 105210, 5e-6);
      // From 192.857 degrees clockwise in steps of 180 / 7.
      static constexpr double kCos[14] = {-0.97493, -0.97493, -0.78183, -0.43388, 0,       0.43388,  0.78183,
                                          0.97493,  0.97493,  0.78183,  0.43388,  0,       -0.43388, -0.78183};
      static constexpr double kSin[14] = {-0.22252, 0.22252,  0.62349,  0.90097,  1,        0.90097, 0.62349,
                                          0.22252,  -0.22252, -0.62349, -0.90097, -1,       -0.90097, -0.62349};
      FromEllipses(7, 0, vf * 1440, hf * 1440, vf * 1440, r, kCos, kSin);
      return;
    }
    case 326: {
      const double r = Xml(1, 42533, 2e-5), hf = Xml(2, 105146, 5e-6);
      // From 162 degrees clockwise in steps of 18.
      static constexpr double kCos[20] = {-0.95106, -0.80902, -0.58779, -0.30902, 0,        0.30902, 0.58779,
                                          0.80902,  0.95106,  1,        0.95106,  0.80902,  0.58779, 0.30902,
                                          0,        -0.30902, -0.58779, -0.80902, -0.95106, -1};
      static constexpr double kSin[20] = {0.30902, 0.58779,  0.80902,  0.95106,  1,        0.95106, 0.80902,
                                          0.58779, 0.30902,  0,        -0.30902, -0.58779, -0.80902, -0.95106,
                                          -1,      -0.95106, -0.80902, -0.58779, -0.30902, 0};
      FromEllipses(10, 0, 720, hf * 1440, 720, r, kCos, kSin);
      return;
    }
    case 327: {
      const double r = Xml(1, 37500, 2e-5);
      // Twelve tips include the four axis directions, so plain radii of 720 already reach the box.
      FromEllipses(12, 180, 720, 720, 720, r, nullptr, nullptr);
      return;
    }
    case 58:
    case 59:
    case 92:
    case 60: {
      // An unadjusted 58 takes this table in both formats, so below here a 58 has its first adjust
      // value set.
      if (type == 58 && !adjustSet[0]) {
        static constexpr double kStar8[32] = {720,  0,    950,  201,  1238, 201,  1238, 489,  1440, 720, 1238,
                                              950,  1238, 1238, 950,  1238, 720,  1440, 489,  1238, 201, 1238,
                                              201,  950,  0,    720,  201,  489,  201,  201,  489,  201};
        Fixed(kStar8, 16);
        return;
      }
      // inner is the angle from an outer point to the next inner one: half of delta for 16, 24 and
      // 32 tips, 352 for 8.
      int32_t n = 8, delta = 720, inner = 352;
      if (type == 59) n = 16, delta = 360, inner = 180;
      if (type == 92) n = 24, delta = 240, inner = 120;
      if (type == 60) n = 32, delta = 180, inner = 90;
      double v;
      if (!fromXml) {
        if (type != 58 && !adjustSet[0]) adjust[0] = 2588;
        // Non-XML values count inwards from the rim: 0 gives 100, 10800 gives 0, and the default
        // 2588 about 76.04.
        v = (1 - adjust[0] * (1.0 / 10800)) * 100;
      } else {
        if (type != 58 && !adjustSet[0]) adjust[0] = 37500;
        // 50000 corresponds to v = 100, where the inner circle coincides with the outer one. Types
        // 58 and 59 are not capped.
        if ((type == 92 || type == 60) && adjustSet[0] && adjust[0] > 50000) adjust[0] = 50000;
        v = type == 92 ? adjust[0] * 0.002 : adjust[0] * 2e-5 * 100;
      }
      FromArcs(n, delta, inner, v);
      return;
    }
    case 71: {
      static constexpr double kSeal[48] = {28,   149,  489, 414, 554,  149,  720,  380, 964, 0,   943, 353,
                                           1224, 292,  1108, 482, 1411, 543,  1173, 699, 1432, 883, 1123, 862,
                                           1216, 1209, 936, 957, 878,  1317, 705,  991, 561, 1446, 511, 1039,
                                           316,  1181, 381, 937, 7,    971,  252,  781, 0,   577, 309, 502};
      Fixed(kSeal, 24);
      return;
    }
    case 72: {
      static constexpr double kSeal[56] = {993, 13,   964, 392,  1195, 223,  1130, 446,  1432, 452,  1130, 635,
                                           1224, 763, 1087, 831, 1252, 1047, 979,  966,  993,  1162, 806,  1068,
                                           770, 1264, 655, 1162, 576,  1318, 504,  1216, 331,  1440, 316,  1223,
                                           86,  1196, 223, 1034, 0,    872,  266,  790,  79,   561,  360,  527,
                                           302, 250,  568, 432,  648,  135,  763,  297};
      Fixed(kSeal, 28);
      return;
    }
    default: BoxOutline(); return;
  }
}

}  // namespace

// Returns a new object for the caller to own, or null for other types. A type added here needs its
// own case in BuildOutline, or it is drawn by BoxOutline.
PageShape* NewStarShape(int32_t type) {
  switch (type) {
    case 12: case 58: case 59: case 60: case 71: case 72: case 92: case 187: case 324: case 325: case 326:
    case 327:
      return new StarShape(type);
    default: return nullptr;
  }
}
