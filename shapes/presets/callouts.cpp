// Outline builders of the callouts: line callouts (box, leader, accent bar),
// the 90-degree callouts, the balloon, the wedge callouts with their tips
// and the cloud with its bubbles.
#include "graphics/bitmap/ellipse.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

constexpr double kBinary = 1.0 / 21600;
constexpr int32_t kSpace = 566;

int32_t Mm(int32_t k) { return MulDivRoundF(k, 14400, 254); }

bool IsLineCalloutType(int32_t t) { return (t >= 41 && t <= 52) || (t >= 178 && t <= 181); }
bool IsAccentType(int32_t t) { return (t >= 44 && t <= 46) || (t >= 50 && t <= 52); }

class CalloutShape : public PageShape {
 public:
  explicit CalloutShape(int32_t id) {
    type = id;
    outline.Init();
    for (PointList& l : parts) l.Init();
  }
  ~CalloutShape() override {
    for (PointList& l : parts) l.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline;
  // Leader and accent bar; or the cloud's four inner arcs and three bubbles.
  PointList parts[7];

 private:
  void Box() {
    const double p[8] = {0, 0, 1440, 0, 1440, 1440, 0, 1440};
    SetPoints(&outline, p, 4);
  }
  void LineCallout();
  void RightAngleCallout();
  // The tip of the balloon and rectangular wedges, in 1/21600 of the box.
  void TipValues(int32_t* X, int32_t* Y);
  int32_t TipSegment(int32_t X, int32_t Y) const;
  void Wedge(bool rounded);
  void WedgeEllipse();
  void Cloud();
  void Tail() {
    Rotate();
    Flip(1);
    Flip(0);
  }
};

void CalloutShape::LineCallout() {
  double o[8] = {};
  CalloutLeader(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7]);
  const int32_t group = (type - 41) % 3 + 1, n = group + 1;
  Box();
  PointList& leader = parts[0];
  if (PointListResize(&leader, n))
    for (int32_t j = 0; j < n; ++j)
      PutPoint(&leader, j, o[2 * j] * (adjustSet[2 * j] ? 1440.0 : 1), o[2 * j + 1] * (adjustSet[2 * j + 1] ? 1440.0 : 1));
  MapOutline(&outline);
  if (IsAccentType(type) && PointCount(&leader) == n) {
    const int32_t a = PointAt(&leader, fromXml ? 0 : n - 1)->x;
    const double bar[4] = {double(a), 0, double(a), 1440};
    SetPoints(&parts[1], bar, 2);
    MapExtraOutlines(&leader, &parts[1]);
  } else {
    MapExtraOutlines(&leader);
  }
  Tail();
}

void CalloutShape::RightAngleCallout() {
  Box();
  PointList& leader = parts[0];
  double p[4];
  if (adjustSet[1] && adjustSet[3]) {
    const double x1 = adjustSet[0] ? double(ShapeCoord(adjust[0] * kBinary * 1440)) : -120.0;
    const double x2 = adjustSet[2] ? double(ShapeCoord(adjust[2] * kBinary * 1440)) : -120.0;
    p[0] = x1;
    p[1] = adjust[1] * kBinary * 1440;
    p[2] = x2;
    p[3] = adjust[3] * kBinary * 1440;
  } else {
    p[0] = p[2] = -Mm(2);
    p[1] = Mm(3);
    p[3] = Mm(3) + 1440;
  }
  SetPoints(&leader, p, 2);
  MapOutline(&outline);
  MapExtraOutlines(&leader);
  Tail();
}

void CalloutShape::TipValues(int32_t* X, int32_t* Y) {
  if (!fromXml || type == 17) {
    if (!adjustSet[0]) adjust[0] = 1536;
    if (!adjustSet[1]) adjust[1] = 25931;
    *X = adjust[0];
    *Y = adjust[1];
    return;
  }
  if (!adjustSet[0]) adjust[0] = -20833;
  if (!adjustSet[1]) adjust[1] = 62500;
  *X = ShapeCoord((adjust[0] * 1e-5 + 0.5) * 21600.0);
  *Y = ShapeCoord((adjust[1] * 1e-5 + 0.5) * 21600.0);
}

// The segment (0-7 in the order top left, top right, right upper, right
// lower, bottom right, bottom left, left lower, left upper) that takes the
// tip; -1 for a tip over the box.
int32_t CalloutShape::TipSegment(int32_t X, int32_t Y) const {
  const int64_t x = X, y = Y;
  if (y < 0) {
    if (x < 0) return -x <= -y ? 0 : 7;
    if (x <= 10800) return 0;
    if (x <= 21600) return 1;
    return x - 21600 > -y ? 2 : 1;
  }
  if (y <= 21600) {
    if (x < 0) return y <= 10800 ? 7 : 6;
    if (x <= 21600) return -1;
    return y <= 10800 ? 2 : 3;
  }
  if (x < 0) return -x <= y ? 5 : 6;
  if (x <= 10800) return 5;
  if (x <= 21600) return 4;
  return x <= y ? 4 : 3;
}

void CalloutShape::Wedge(bool rounded) {
  int32_t X, Y;
  TipValues(&X, &Y);
  EnginePoint tip;
  PointFromDoubles(&tip, X * kBinary * 1440.0, Y * kBinary * 1440.0);
  const int32_t e1 = Mm(42) / 10, e2 = Mm(104) / 10, e3 = 1440 - e2, e4 = 1440 - e1;
  const EnginePoint edges[16] = {{e1, 0},    {e2, 0},    {e3, 0},    {e4, 0},    {1440, e1}, {1440, e2},
                                 {1440, e3}, {1440, e4}, {e4, 1440}, {e3, 1440}, {e2, 1440}, {e1, 1440},
                                 {0, e4},    {0, e3},    {0, e2},    {0, e1}};
  PointList arcs[4];
  for (PointList& l : arcs) l.Init();
  int32_t step = 1, perCorner = 1;
  if (rounded) {
    const int32_t r = Mm(84) / 10, far = 1440 - r;
    static constexpr int32_t kStart[4] = {2880, 1440, 0, 4320};
    const int32_t boxX[4] = {0, far, far, 0}, boxY[4] = {0, 0, far, far};
    for (int i = 0; i < 4; ++i) EllipseArcPoints(&arcs[i], boxX[i], boxY[i], r, r, kStart[i], -1440);
    const int32_t n = PointCount(&arcs[0]);
    step = n / 1500 + 1;
    perCorner = (n + step - 1) / step;
  }
  static constexpr EnginePoint kCorners[4] = {{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}};
  if (PointListResize(&outline, 4 * perCorner + 16)) {
    int32_t k = 0;
    for (int side = 0; side < 4; ++side) {
      if (rounded) {
        const int32_t c = PointCount(&arcs[side]);
        for (int32_t i = 0, taken = 0; i < c && taken < perCorner; i += step, ++taken)
          *PointAt(&outline, k++) = *PointAt(&arcs[side], i);
      } else {
        *PointAt(&outline, k++) = kCorners[side];
      }
      for (int j = 0; j < 4; ++j) *PointAt(&outline, k++) = edges[4 * side + j];
    }
    PointListResize(&outline, k);
  }
  for (PointList& l : arcs) l.Destroy();
  EngineRect body;
  RectSet(&body, 0, 0, 1440, 1440);
  if (!RectContainsPointStrict(&body, &tip)) {
    const int32_t segment = TipSegment(X, Y);
    int32_t at = 0;
    if (segment >= 0) {
      const int32_t side = segment / 2, part = segment % 2;
      at = (side + 1) * perCorner + 4 * side + 1 + 2 * part;
    }
    PointListInsert(&outline, at, &tip);
  }
  OutlineTail(&outline);
}

void CalloutShape::WedgeEllipse() {
  double dx, dy, fx, fy;
  if (!fromXml) {
    if (!adjustSet[0]) adjust[0] = 1388;
    if (!adjustSet[1]) adjust[1] = 25931;
    dx = double(adjust[0]) - 10800;
    dy = double(adjust[1]) - 10800;
    fx = adjust[0] * kBinary;
    fy = adjust[1] * kBinary;
  } else {
    if (!adjustSet[0]) adjust[0] = -20833;
    if (!adjustSet[1]) adjust[1] = 62500;
    dx = adjust[0] * 1e-5 * 21600.0;
    dy = adjust[1] * 1e-5 * 21600.0;
    fx = adjust[0] * 1e-5 + 0.5;
    fy = adjust[1] * 1e-5 + 0.5;
  }
  extentW = extentH = kSpace;
  const EnginePoint tip{ShapeCoord(fx * 5669291.338582677) / 10000, ShapeCoord(fy * 5669291.338582677) / 10000};
  double angle = 250;
  if (adjustSet[0] && adjustSet[1]) {
    const double theta = MathAtan2(dy, dx) * 57.29577951471995;
    angle = dy > 0 ? 360 - theta : theta < 0 ? -theta : theta;
  }
  PointList arc;
  arc.Init();
  EllipseArcPoints(&arc, 0, 0, kSpace, kSpace, (ShapeCoord(angle) + 10) * 16, 5440);
  const int32_t n = PointCount(&arc), d = n / 3000 + 1, taken = (n + d - 1) / d;
  const int64_t ix = ShapeCoord(dx), iy = ShapeCoord(dy);
  const bool withTip = (ix < 0 ? -ix : ix) >= 10800 || (iy < 0 ? -iy : iy) >= 10800;
  if (PointListResize(&outline, taken + (withTip ? 1 : 0))) {
    for (int32_t i = 0, k = 0; i < n; i += d) *PointAt(&outline, k++) = *PointAt(&arc, i);
    if (withTip) *PointAt(&outline, taken) = tip;
  }
  arc.Destroy();
  OutlineTail(&outline);
}

void CalloutShape::Cloud() {
  double tx, ty;
  if (fromXml) {
    if (!adjustSet[0]) adjust[0] = -20833;
    if (!adjustSet[1]) adjust[1] = 62500;
    tx = (adjust[0] * 1e-5 + 0.5) * 566.0;
    ty = (adjust[1] * 1e-5 + 0.5) * 566.0;
  } else {
    tx = adjustSet[0] ? AdjustValue(1, true, 3.37) * 566.0 : 40.0;
    ty = adjustSet[1] ? AdjustValue(2, true, 3.37) * 566.0 : 692.0;
  }
  const bool negX = !(tx > 283), negY = !(ty > 283);
  const double ax = negX ? 283 - tx : tx - 283, ay = negY ? 283 - ty : ty - 283;
  const double d = MathSqrt(ay * ay + ax * ax);
  extentW = extentH = kSpace;
  struct ArcSpec {
    int32_t x, y, w, h, start, sweep;
  };
  static constexpr ArcSpec kArcs[11] = {
      {175, 16, 141, 191, 2448, -1728}, {283, 0, 124, 203, 2480, -1840},  {379, 0, 130, 181, 2480, -2480},
      {418, 67, 135, 186, 1184, -1600}, {384, 147, 181, 249, 592, -1872}, {345, 294, 147, 203, 0, -1952},
      {203, 294, 181, 271, 5600, -2160}, {62, 226, 209, 305, 4800, -1392}, {11, 305, 113, 158, 4720, -2528},
      {0, 186, 113, 158, 3760, -2240},  {50, 50, 175, 237, 3280, -2560}};
  PointList arc;
  arc.Init();
  for (const ArcSpec& a : kArcs) {
    EllipseArcPoints(&arc, a.x, a.y, a.w, a.h, a.start, a.sweep);
    const int32_t c = PointCount(&arc), n = PointCount(&outline);
    if (!PointListResize(&outline, n + (c + 3) / 4)) continue;
    for (int32_t i = 0, k = n; i < c; i += 4) *PointAt(&outline, k++) = *PointAt(&arc, i);
  }
  arc.Destroy();
  static constexpr ArcSpec kInner[4] = {{418, 67, 135, 186, 5344, -528},
                                        {345, 294, 147, 203, 1120, -1120},
                                        {203, 294, 181, 271, 3440, -240},
                                        {0, 186, 113, 158, 4320, -560}};
  for (int i = 0; i < 4; ++i)
    EllipseArcPoints(&parts[i], kInner[i].x, kInner[i].y, kInner[i].w, kInner[i].h, kInner[i].start, kInner[i].sweep);
  const double L = d - 96.22000000000001 - 62.26 - 16.98 - 283;
  // A tip on the centre has no direction: the first two bubbles sit there.
  const double k1 = d != 0 ? (L * 0.3333333333333333 + 331.11) / d : 0;
  const double k2 = d != 0 ? (L * 0.6666666666666666 + 410.35) / d : 0;
  const double ks[3] = {k1, k2, 1};
  const double half[3] = {48.11000000000001, 31.13, 16.98};
  const int32_t size[3] = {96, 62, 33};
  for (int i = 0; i < 3; ++i) {
    const double cx = negX ? 283 - ks[i] * ax : ks[i] * ax + 283;
    const double cy = negY ? 283 - ks[i] * ay : ks[i] * ay + 283;
    EllipseArcPoints(&parts[4 + i], ShapeCoord(cx - half[i]), ShapeCoord(cy - half[i]), size[i], size[i], 0, 5760);
  }
  MapOutline(&outline);
  for (int i = 0; i < 3; ++i) AddSubpath(&parts[4 + i], kSubpathPart);
  MapExtraOutlines(&parts[0], &parts[1], &parts[2], &parts[3]);
  Tail();
}

void CalloutShape::BuildOutline() {
  if (type >= 41 && type <= 52) {
    LineCallout();
    return;
  }
  switch (type) {
    case 178: case 179: case 180: case 181: RightAngleCallout(); return;
    case 17: Wedge(true); return;
    case 61: Wedge(false); return;
    case 62: Wedge(true); return;
    case 63: WedgeEllipse(); return;
    case 106: Cloud(); return;
    default: BoxOutline(); return;
  }
}

}  // namespace

PageShape* NewCalloutShape(int32_t type) {
  if (IsLineCalloutType(type) || type == 17 || type == 61 || type == 62 || type == 63 || type == 106)
    return new CalloutShape(type);
  return nullptr;
}
