// Outline builders of the presets only the XML formats name: snipped and
// rounded rectangles, the math signs, three regular polygons, pie, chord
// and teardrop, the frame figures and the cloud. Coordinates are fractions
// of the 1440 space unless given in units. A record of these types without
// the XML flag is built the same way: its values can only be XML values.
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

constexpr double kXml = 1e-5;
// Bar ends of the plus, minus and multiply signs, and of the others.
constexpr double kCrossLeft = 0.1325, kCrossRight = 0.8675;
constexpr double kBarLeft = 190.872 / 1440, kBarRight = 1249.128 / 1440;
constexpr int32_t kRoundSpace = 700;
constexpr int32_t kCloudSpace = 566;

class XmlPresetShape : public PageShape {
 public:
  explicit XmlPresetShape(int32_t id) {
    type = id;
    outline.Init();
    work.Init();
  }
  ~XmlPresetShape() override {
    work.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline, work;

 private:
  // Fraction of adjust value n, its default stored when unset.
  double F(int32_t n, int32_t fallback) { return XmlAdjust(this, n, fallback); }
  void Emit(const double* xy, int32_t n) {
    if (PointListResize(&outline, n))
      for (int32_t i = 0; i < n; ++i) PutPoint(&outline, i, xy[2 * i] * 1440.0, xy[2 * i + 1] * 1440.0);
    OutlineTail(&outline);
  }
  void Point(double x, double y) { AppendPoint(&outline, x * 1440.0, y * 1440.0); }
  // A quarter of the ellipse in the corner box (fractions), walked
  // clockwise on the page from the arc's first end; an empty arc (a corner
  // of size 0) leaves the box's own corner.
  void Corner(double x0, double y0, double x1, double y1, int32_t start, double cornerX, double cornerY);
  void SnipOrRound();
  void MathSign();
  void NotEqual();
  void Divide();
  void Round();
  void Cloud();
};

void XmlPresetShape::Corner(double x0, double y0, double x1, double y1, int32_t start, double cornerX,
                            double cornerY) {
  const int32_t l = ShapeCoord(x0 * 1440), t = ShapeCoord(y0 * 1440);
  WorkList arc;
  PresetArc(&arc.list, l, t, SaturatingSub(ShapeCoord(x1 * 1440), l), SaturatingSub(ShapeCoord(y1 * 1440), t), start,
            -1440);
  if (arc.Count() == 0) {
    Point(cornerX, cornerY);
    return;
  }
  AppendSampled(&outline, &arc.list, 1);
}

void XmlPresetShape::SnipOrRound() {
  const double kx = AspectX(this), ky = AspectY(this);
  int32_t d1 = 16667, d2 = 0;
  if (type == 302) {
    d1 = 0;
    d2 = 16667;
  } else if (type == 303) {
    d2 = 16667;
  }
  const double a1 = F(1, d1);
  const double a2 = (type == 300 || type == 304) ? 0 : F(2, d2);
  const double x1 = a1 * kx, y1 = a1 * ky, x2 = a2 * kx, y2 = a2 * ky;
  outline.Resize(0);
  switch (type) {
    case 300: {
      const double v[10] = {0, 0, 1 - x1, 0, 1, y1, 1, 1, 0, 1};
      Emit(v, 5);
      return;
    }
    case 301: {
      const double v[16] = {x1, 0, 1 - x1, 0, 1, y1, 1, 1 - y2, 1 - x2, 1, x2, 1, 0, 1 - y2, 0, y1};
      Emit(v, 8);
      return;
    }
    case 302: {
      const double v[16] = {x1, 0, 1 - x2, 0, 1, y2, 1, 1 - y1, 1 - x1, 1, x2, 1, 0, 1 - y2, 0, y1};
      Emit(v, 8);
      return;
    }
    case 303:
      Point(0, y1);
      Corner(0, 0, 2 * x1, 2 * y1, 2880, 0, 0);
      Point(1 - x2, 0);
      Point(1, y2);
      Point(1, 1);
      Point(0, 1);
      break;
    case 304:
      Point(0, 0);
      Corner(1 - 2 * x1, 0, 1, 2 * y1, 1440, 1, 0);
      Point(1, 1);
      Point(0, 1);
      Point(0, 0);
      break;
    default: {
      // 305: the top corners of a1, the bottom ones of a2; 306: a1 and a2
      // on the diagonals.
      const bool same = type == 305;
      const double tx = x1, ty = y1, rx = same ? x1 : x2, ry = same ? y1 : y2;
      const double bx = same ? x2 : x1, by = same ? y2 : y1, lx = x2, ly = y2;
      Point(0, y1);
      Corner(0, 0, 2 * tx, 2 * ty, 2880, 0, 0);
      Corner(1 - 2 * rx, 0, 1, 2 * ry, 1440, 1, 0);
      Corner(1 - 2 * bx, 1 - 2 * by, 1, 1, 0, 1, 1);
      Corner(0, 1 - 2 * ly, 2 * lx, 1, 4320, 0, 1);
      break;
    }
  }
  OutlineTail(&outline);
}

void XmlPresetShape::MathSign() {
  const double a1 = F(1, 23520);
  if (type == 308) {
    const double v[8] = {kCrossLeft, (1 - a1) / 2, kCrossRight, (1 - a1) / 2,
                         kCrossRight, (1 + a1) / 2, kCrossLeft, (1 + a1) / 2};
    Emit(v, 4);
    return;
  }
  if (type == 311) {
    const double a2 = F(2, 11760);
    const double y1 = 0.5 - a2 / 2 - a1, y2 = 0.5 - a2 / 2, y3 = 0.5 + a2 / 2, y4 = 0.5 + a2 / 2 + a1;
    const double v[16] = {kBarLeft, y1, kBarRight, y1, kBarRight, y2, kBarLeft, y2,
                          kBarLeft, y3, kBarRight, y3, kBarRight, y4, kBarLeft, y4};
    Emit(v, 8);
    return;
  }
  // Plus and multiply.
  const double x1 = a1 * AspectX(this), y1 = a1 * AspectY(this);
  const double cx1 = (1 - x1) / 2, cx2 = (1 + x1) / 2, cy1 = (1 - y1) / 2, cy2 = (1 + y1) / 2;
  const double v[24] = {kCrossLeft, cy1, cx1, cy1, cx1, kCrossLeft, cx2, kCrossLeft, cx2, cy1, kCrossRight, cy1,
                        kCrossRight, cy2, cx2, cy2, cx2, kCrossRight, cx1, kCrossRight, cx1, cy2, kCrossLeft, cy2};
  if (type == 309) rotation = int16_t((rotation + 45) % 360);
  Emit(v, 12);
}

void XmlPresetShape::NotEqual() {
  F(1, 23520);
  F(2, 6600000);
  F(3, 11760);
  if (adjust[1] < 4200000) adjust[1] = 4200000;
  if (adjust[1] > 6600000) adjust[1] = 6600000;
  const int64_t most = 100000 - 2 * int64_t(adjust[0]);
  if (adjust[2] > most) adjust[2] = ShapeClamp(most);
  const double T = adjust[0] * kXml, G = adjust[2] * kXml, theta = adjust[1] / 60000.0;
  const double y1 = 0.5 - G / 2 - T, y2 = 0.5 - G / 2, y3 = 0.5 + G / 2, y4 = 0.5 + G / 2 + T;
  const double t = 720 * MathTan(DegToRad(theta - 90));
  const double L = MathSqrt(MathPowInt(720, 2) + MathPowInt(t, 2));
  const double x0 = 720 + t - T * L;
  auto xl = [&](double y) { return x0 - 2 * t * y; };
  auto xr = [&](double y) { return xl(y) + 2 * T * L; };
  double p3x, p3y, p4x, p4y;
  if (theta - 90 > 0) {
    p3x = x0;
    p3y = 0;
    p4x = x0 + 1036800 * T / L;
    p4y = 1440 * T * t / L;
  } else {
    p3x = x0 + 2 * T * L - 1036800 * T / L;
    p3y = -1440 * T * t / L;
    p4x = x0 + 2 * T * L;
    p4y = 0;
  }
  const double bl = kBarLeft * 1440, br = kBarRight * 1440;
  const double v[40] = {bl,          y1 * 1440, xl(y1),      y1 * 1440, p3x,    p3y,       p4x,    p4y,
                        xr(y1),      y1 * 1440, br,          y1 * 1440, br,     y2 * 1440, xr(y2), y2 * 1440,
                        xr(y3),      y3 * 1440, br,          y3 * 1440, br,     y4 * 1440, xr(y4), y4 * 1440,
                        1440 - p3x,  1440 - p3y, 1440 - p4x, 1440 - p4y, xl(y4), y4 * 1440, bl,     y4 * 1440,
                        bl,          y3 * 1440, xl(y3),      y3 * 1440, xl(y2), y2 * 1440, bl,     y2 * 1440};
  SetPoints(&outline, v, 20);
  OutlineTail(&outline);
}

// The bar is the outline; the two dots are separate parts of the fill
// area, each an ellipse of its box.
void XmlPresetShape::Divide() {
  const double a1 = F(1, 23520), a2 = F(2, 5880), a3 = F(3, 11760);
  double r = a3, g = a2;
  const double hw = width > 0 && height > 0 ? double(height) / double(width) : 1.0;
  double rr = r * hw;
  if (rr > 0.36745) {
    rr = 0.36745;
    r = 0.36745 / hw;
  }
  if (g > 0.7349 - 4 * r - a1 / 2) g = 0.7349 - 4 * r - a1 / 2;
  const double v[8] = {kBarLeft, 0.5 - a1 / 2, kBarRight, 0.5 - a1 / 2, kBarRight, 0.5 + a1 / 2, kBarLeft, 0.5 + a1 / 2};
  if (PointListResize(&outline, 4))
    for (int32_t i = 0; i < 4; ++i) PutPoint(&outline, i, v[2 * i] * 1440.0, v[2 * i + 1] * 1440.0);
  MapOutline(&outline);
  const double tops[2] = {0.5 - a1 / 2 - g - 2 * r, 0.5 + a1 / 2 + g};
  for (double top : tops) {
    const int32_t l = ShapeCoord((0.5 - rr) * 1440), t = ShapeCoord(top * 1440);
    const int32_t w = ShapeCoord((0.5 + rr) * 1440) - l, h = ShapeCoord((top + 2 * r) * 1440) - t;
    work.Resize(0);
    if (w > 0 && h > 0) PresetEllipse(&work, l, t, w, h);
    AddSubpath(&work, kSubpathPart);
  }
  Rotate();
  Flip(1);
  Flip(0);
}

// Pie and chord: the arc from the first angle clockwise to the second, the
// pie's closed through the centre. The teardrop: three quarters of the circle, from the right
// through the bottom and the left up to the top, closed through its tip on
// the diagonal towards the top-right corner (at the corner for 100000).
void XmlPresetShape::Round() {
  extentW = extentH = kRoundSpace;
  int32_t start, sweep;
  double tipX = kRoundSpace / 2, tipY = kRoundSpace / 2;
  if (type == 318) {
    const double a = F(1, 100000);
    tipX = kRoundSpace / 2 * (1 + a);
    tipY = kRoundSpace / 2 * (1 - a);
    start = 0;
    sweep = -4320;
  } else {
    F(1, type == 316 ? 0 : 2700000);
    F(2, 16200000);
    const double t1 = adjust[0] * 0.0001 * (1.0 / 6), t2 = adjust[1] * 0.0001 * (1.0 / 6);
    start = ShapeCoord(-t1 * 16);
    sweep = ShapeCoord(-((360 - t1) + t2) * 16);
  }
  work.Resize(0);
  PresetArc(&work, 0, 0, kRoundSpace, kRoundSpace, start, sweep);
  outline.Resize(0);
  AppendSampled(&outline, &work, PointCount(&work) / 1300 + 1);
  // The chord closes straight across its arc; the pie through the centre.
  if (type != 317) AppendPoint(&outline, tipX, tipY);
  OutlineTail(&outline);
}

void XmlPresetShape::Cloud() {
  extentW = extentH = kCloudSpace;
  static constexpr int32_t kArcs[11][6] = {
      {175, 16, 141, 191, 2448, -1728}, {283, 0, 124, 203, 2480, -1840},  {379, 0, 130, 181, 2480, -2480},
      {418, 67, 135, 186, 1184, -1600}, {384, 147, 181, 249, 592, -1872}, {345, 294, 147, 203, 0, -1952},
      {203, 294, 181, 271, 5600, -2160}, {62, 226, 209, 305, 4800, -1392}, {11, 305, 113, 158, 4720, -2528},
      {0, 186, 113, 158, 3760, -2240},  {50, 50, 175, 237, 3280, -2560}};
  outline.Resize(0);
  for (const auto& a : kArcs) {
    work.Resize(0);
    PresetArc(&work, a[0], a[1], a[2], a[3], a[4], a[5]);
    AppendSampled(&outline, &work, 4);
  }
  OutlineTail(&outline);
}

void XmlPresetShape::BuildOutline() {
  switch (type) {
    case 300: case 301: case 302: case 303: case 304: case 305: case 306: SnipOrRound(); return;
    case 307: case 308: case 309: case 311: MathSign(); return;
    case 310: Divide(); return;
    case 312: NotEqual(); return;
    case 313: {
      const double hf = F(1, 102572), vf = F(2, 105210);
      const double v[14] = {720 - 701.9496 * hf, 880.2144 * vf,       720 - 562.9176 * hf, 720 * vf - 448.9128 * vf,
                            720,                 0,                   720 + 562.9176 * hf, 720 * vf - 448.9128 * vf,
                            720 + 701.9496 * hf, 880.2144 * vf,       720 + 312.3936 * hf, 1368.6984 * vf,
                            720 - 312.3936 * hf, 1368.6984 * vf};
      SetPoints(&outline, v, 7);
      OutlineTail(&outline);
      return;
    }
    case 314: {
      const double vf = F(1, 105146);
      const double c36 = MathCos(DegToRad(36)), c72 = MathCos(DegToRad(72));
      const double s36 = MathSin(DegToRad(36)), s72 = MathSin(DegToRad(72));
      const double v[20] = {0,               720,
                            720 - 720 * c36, 720 - 720 * vf * s36,
                            720 - 720 * c72, 720 - 720 * vf * s72,
                            720 + 720 * c72, 720 - 720 * vf * s72,
                            720 + 720 * c36, 720 - 720 * vf * s36,
                            1440,            720,
                            720 + 720 * c36, 720 + 720 * vf * s36,
                            720 + 720 * c72, 720 + 720 * vf * s72,
                            720 - 720 * c72, 720 + 720 * vf * s72,
                            720 - 720 * c36, 720 + 720 * vf * s36};
      SetPoints(&outline, v, 10);
      OutlineTail(&outline);
      return;
    }
    case 315: {
      static constexpr double kAt[4] = {2894.0 / 15, 7906.0 / 15, 13694.0 / 15, 18706.0 / 15};
      const double a = kAt[0], b = kAt[1], c = kAt[2], d = kAt[3];
      const double v[24] = {0, b, a, a, b, 0, c, 0, d, a, 1440, b, 1440, c, d, d, c, 1440, b, 1440, a, d, 0, c};
      SetPoints(&outline, v, 12);
      OutlineTail(&outline);
      return;
    }
    case 316: case 317: case 318: Round(); return;
    case 319: {
      // The outer square, then the inner rectangle the other way round,
      // both closed: the even-odd fill leaves the inside empty, and the
      // outline painter strokes the two rectangles apart.
      const double a1 = F(1, 12500), x1 = a1 * AspectX(this), y1 = a1 * AspectY(this);
      const double v[20] = {0,  0,  1,      0,      1,      1,      0,      1,      0,      0,
                            x1, y1, x1,     1 - y1, 1 - x1, 1 - y1, 1 - x1, y1,     x1,     y1};
      Emit(v, 10);
      return;
    }
    case 320: {
      const double y1 = F(1, 33333) * AspectY(this), x2 = F(2, 33333) * AspectX(this);
      outline.Resize(0);
      Point(0, 0);
      if (y1 != 0) Point(1, 0);
      else Point(x2, 0);
      Point(1 - y1, y1);
      Point(x2, y1);
      Point(x2, 1 - x2);
      if (x2 != 0) Point(0, 1);
      else Point(0, y1);
      OutlineTail(&outline);
      return;
    }
    case 321: {
      const double y1 = F(1, 50000) * AspectY(this), x2 = F(2, 50000) * AspectX(this);
      const double v[12] = {0, 0, x2, 0, x2, 1 - y1, 1, 1 - y1, 1, 1, 0, 1};
      Emit(v, 6);
      return;
    }
    case 322: {
      const double a1 = F(1, 50000);
      const double v[8] = {a1, 0, 1, 0, 0, 1, 0, a1};
      Emit(v, 4);
      return;
    }
    default: Cloud(); return;
  }
}

}  // namespace

PageShape* NewXmlPresetShape(int32_t type) {
  return type >= 300 && type <= 323 ? new XmlPresetShape(type) : nullptr;
}
