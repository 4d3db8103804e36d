// Outline builders of the banner-like presets: ribbons with folded ends,
// ribbons whose band follows an ellipse, scrolls with rolled ends, and
// waves. Folds and curls are darker faces (kind 3), the scroll's inner curl
// a further part of the fill (kind 6); creases and the curl's edge are
// extra outlines. An arc that has no point (a fold or roll too small to
// show) leaves out every point taken from it.
#include "runtime/state/engine_state.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

constexpr double kXml = 1e-5;
constexpr int32_t kSmallSpace = 566;
constexpr int32_t kFoldWidth = 115;
constexpr double kWaveUnits = 566.9291338582677;  // 14400 / 25.4

int32_t T(double v) { return ShapeCoord(v); }

// The type picks one of the private builders. The object owns its five lists, which are
// initialised once and reused when the outline is built again, so a builder empties a list before
// appending to it.
class RibbonShape : public PageShape {
 public:
  explicit RibbonShape(int32_t id) {
    type = id;
    outline.Init();
    for (PointList& l : parts) l.Init();
  }
  ~RibbonShape() override {
    for (int32_t i = 3; i >= 0; --i) parts[i].Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  // Two fold (or three curl) sub-paths and the extra outlines.
  PointList outline, parts[4];

 private:
  int32_t& A(int32_t n) { return adjust[n - 1]; }
  // Writes the default into adjust but leaves adjustSet as it was; afterwards A(n) can be read
  // whether or not the value was given.
  void Default(int32_t n, int32_t v) {
    if (!adjustSet[n - 1]) adjust[n - 1] = v;
  }
  double Bin(int32_t n, double fallback) const { return adjustSet[n - 1] ? AdjustValue(n, true, 0) : fallback; }
  void Finish(const DynArray* s1, const DynArray* s2, const DynArray* s3, int32_t kind1, const DynArray* e1,
              const DynArray* e2);
  void Ribbon();
  void Ribbon2();
  void EllipseRibbon();
  void Scroll();
  void Wave();
  void DoubleWave();
};

// Appends every point of an arc and gives it back for its end points.
struct Arc {
  // The result of PresetArc can be dropped, since a refused box leaves the list empty. Builders
  // ask Empty() before using an end point, because First() and Last() give a default point for an
  // empty list.
  Arc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) {
    PresetArc(&points.list, x, y, w, h, start, sweep);
  }
  bool Empty() const { return points.Count() == 0; }
  EnginePoint First() const { return points.First(); }
  EnginePoint Last() const { return points.Last(); }
  void AppendTo(DynArray* list) const { AppendSampled(list, &points.list, 1); }
  WorkList points;
};

void Line(DynArray* list, double x1, double y1, double x2, double y2) {
  list->Resize(0);
  AppendPoint(list, x1, y1);
  AppendPoint(list, x2, y2);
}

// The outline is mapped before a face is added, and the rotation and flips come last. A null face
// is left out, while an empty one is still passed on. e2 counts only together with e1 and may be
// null.
void RibbonShape::Finish(const DynArray* s1, const DynArray* s2, const DynArray* s3, int32_t kind1,
                         const DynArray* e1, const DynArray* e2) {
  MapOutline(&outline);
  if (s1) AddSubpath(s1, kind1);
  if (s2) AddSubpath(s2, kFaceDarker);
  if (s3) AddSubpath(s3, kFaceDarker);
  if (e1) MapExtraOutlines(e1, e2);
  Rotate();
  Flip(1);
  Flip(0);
}

// The tails reach from 0 to 1440 - y and the band from y to 1440, inset by x at both sides; the
// outline runs clockwise from the top left. The adjust values trade places between the formats:
// XML gives the height first and the band's width second, the other branch the inset first and the
// height second. The XML defaults make x = (1 - 0.5) * 0.5 * 1440 = 360 and y about 240.
void RibbonShape::Ribbon() {
  double x, y;
  if (fromXml) {
    Default(2, 50000);
    Default(1, 16667);
    x = (1 - A(2) * kXml) * 0.5 * 1440;
    y = A(1) * kXml * 1440;
  } else {
    x = Bin(1, 0.24) * 1440;
    y = Bin(2, 0.12) * 1440;
  }
  const int32_t h = T(y * 0.5);
  outline.Resize(0);
  AppendPoint(&outline, 0, 0);
  const Arc a1(T(x + 72), 0, kFoldWidth, h, 1440, -1440);
  a1.AppendTo(&outline);
  if (y != 0 && !a1.Empty()) {
    // For y 240 the arc is 120 high and ends at its right side, at 60; adding 180 reaches 240, the
    // band's top edge.
    AppendPoint(&outline, a1.Last().x, a1.Last().y + 0.75 * y);
    AppendPoint(&outline, 1440 - x - 115.2 - 57.6, a1.Last().y + 0.75 * y);
  }
  Arc(T(1440 - x - 115.2 - 57.6), 0, kFoldWidth, h, 2880, -1440).AppendTo(&outline);
  AppendPoint(&outline, 1440, 0);
  AppendPoint(&outline, 1267.2, (1440 - y) * 0.5);
  AppendPoint(&outline, 1440, 1440 - y);
  AppendPoint(&outline, 1440 - x, 1440 - y);
  Arc(T(1440 - x - 115.2), T(1440 - y + y * 0.5), kFoldWidth, h, 0, -1440).AppendTo(&outline);
  Arc(T(x), T(1440 - y + y * 0.5), kFoldWidth, h, 4320, -1440).AppendTo(&outline);
  AppendPoint(&outline, x, 1440 - y);
  AppendPoint(&outline, 0, 1440 - y);
  AppendPoint(&outline, 172.8, (1440 - y) * 0.5);
  parts[0].Resize(0);
  parts[1].Resize(0);
  if (y != 0) {
    // A fold is two arcs closed by a corner that takes x from one and y from the other, so it is
    // dropped whole unless both have points.
    const Arc l1(T(x + 72), 0, kFoldWidth, h, 0, -1440), l2(T(x), T(y) / 2, kFoldWidth, h, 1440, 2880);
    if (!l1.Empty() && !l2.Empty()) {
      l1.AppendTo(&parts[0]);
      l2.AppendTo(&parts[0]);
      AppendPoint(&parts[0], l1.First().x, l2.Last().y);
    }
    const Arc r1(T(1440 - x - 115.2), h, kFoldWidth, h, 4320, 2880);
    const Arc r2(T(1440 - x - 115.2 - 57.6), 0, kFoldWidth, h, 4320, -1440);
    if (!r1.Empty() && !r2.Empty()) {
      r1.AppendTo(&parts[1]);
      r2.AppendTo(&parts[1]);
      AppendPoint(&parts[1], r2.Last().x, r1.First().y);
    }
  }
  // The creases end at the middle height of the curls: for y 240 they run from 180 to 1380.
  Line(&parts[2], x, 0.75 * y, x, 1440 - 0.25 * y);
  Line(&parts[3], 1440 - x, 0.75 * y, 1440 - x, 1440 - 0.25 * y);
  Finish(&parts[0], &parts[1], nullptr, kFaceDarker, &parts[2], &parts[3]);
}

// Ribbon turned over: the band starts at 0 and the tails are lowered by f, which is 1440 - u. The
// XML limits are written back into adjust; a width of 25000 to 75000 keeps x between 540 and 180.
void RibbonShape::Ribbon2() {
  double x, u;
  if (fromXml) {
    Default(1, 16667);
    Default(2, 50000);
    if (A(1) > 33333) A(1) = 33333;
    if (A(2) > 75000) A(2) = 75000;
    if (A(2) < 25000) A(2) = 25000;
    x = (1 - A(2) * kXml) * 0.5 * 1440;
    u = (1 - A(1) * kXml) * 1440;
  } else {
    x = Bin(1, 0.24) * 1440;
    u = Bin(2, 0.88) * 1440;
  }
  const double f = 1440 - u, twoThirds = 0.6666666666666666, third = 0.3333333333333333;
  const int32_t g = T(f * twoThirds);
  outline.Resize(0);
  AppendPoint(&outline, 0, f);
  AppendPoint(&outline, x, f);
  Arc(T(x), 0, kFoldWidth, g, 2880, -1440).AppendTo(&outline);
  Arc(T(1440 - x - 115.2), 0, kFoldWidth, g, 1440, -1440).AppendTo(&outline);
  AppendPoint(&outline, 1440 - x, f);
  AppendPoint(&outline, 1440, f);
  AppendPoint(&outline, 1267.2, u * 0.5 + f);
  AppendPoint(&outline, 1440, 1440);
  const Arc a5(T(1440 - x - 115.2 - 57.6), T(1440 - f * twoThirds), kFoldWidth, g, 4320, -1440);
  a5.AppendTo(&outline);
  if (f != 0 && !a5.Empty()) {
    // For f 240 the arcs are 160 high and a5 ends at 1360; 240 less is 1120, the band's bottom
    // edge and also the top of the fold boxes at u - f / 3.
    AppendPoint(&outline, a5.Last().x, a5.Last().y - f);
    AppendPoint(&outline, x + 187.2, a5.Last().y - f);
  }
  Arc(T(x + 72), T(1440 - f * twoThirds), kFoldWidth, g, 0, -1440).AppendTo(&outline);
  AppendPoint(&outline, 0, 1440);
  AppendPoint(&outline, 172.8, u * 0.5 + f);
  parts[0].Resize(0);
  parts[1].Resize(0);
  if (f != 0) {
    const Arc r1(T(1440 - x - 115.2 - 57.6), T(1440 - f * twoThirds), kFoldWidth, g, 2880, -1440);
    const Arc r2(T(1440 - x - 115.2), T(u - f * third), kFoldWidth, g, 4320, 2880);
    if (!r1.Empty() && !r2.Empty()) {
      r1.AppendTo(&parts[0]);
      r2.AppendTo(&parts[0]);
      AppendPoint(&parts[0], r1.First().x, r2.Last().y);
    }
    const Arc l1(T(x), T(u - f * third), kFoldWidth, g, 1440, 2880);
    const Arc l2(T(x + 72), T(1440 - f * twoThirds), kFoldWidth, g, 1440, -1440);
    if (!l1.Empty() && !l2.Empty()) {
      l1.AppendTo(&parts[1]);
      l2.AppendTo(&parts[1]);
      AppendPoint(&parts[1], l2.Last().x, l1.First().y);
    }
  }
  Line(&parts[2], x, f * third, x, u);
  Line(&parts[3], 1440 - x, f * third, 1440 - x, u);
  Finish(&parts[0], &parts[1], nullptr, kFaceDarker, &parts[2], &parts[3]);
}

// A walk over an arc's points of index 0, step, 2 step, ... appending those
// inside [lo, hi] in x; the first outside point after an appended one ends
// it.
struct Run {
  // stop is the last point looked at: the one that ended the walk, or the arc's last visited point
  // if none did. So stopped only tells that the arc had a point, and any that one lay inside. The
  // marker point goes in ahead of the first inside point, which lets marker and into be the same
  // list.
  Run(const Arc& arc, double lo, double hi, int32_t step, DynArray* into, bool markFirst = false,
      DynArray* marker = nullptr) {
    const int32_t n = arc.points.Count();
    for (int32_t i = 0; i < n; i += step) {
      const EnginePoint p = arc.points.At(i);
      stop = p;
      stopped = true;
      if (p.x >= lo && p.x <= hi) {
        if (!any) {
          first = p;
          if (markFirst && marker) AppendPoint(marker, 498.08, p.y / 2.0);
        }
        any = true;
        AppendPoint(into, p);
      } else if (any) {
        break;
      }
    }
  }
  bool any = false, stopped = false;
  EnginePoint first{}, stop{};
};

// The edges are slices of ellipses 849 wide, 1.5 times the 566 space and centred on it, so across
// the shape a curve bends by about an eighth of the ellipse's height. Hence the factor 8: the XML
// default of 12500 gives wd = 0.125 * 8 * 566 = 566 and a bend of about 71.
void RibbonShape::EllipseRibbon() {
  const bool lower = type == 107;
  double x, u, wd;
  if (fromXml) {
    Default(1, 25000);
    Default(2, 50000);
    Default(3, 12500);
    if (A(1) > 100000) A(1) = 100000;
    if (A(2) > 75000) A(2) = 75000;
    if (A(2) < 25000) A(2) = 25000;
    // An A(1) of 40000 puts the floor of A(3) at 10000, one of 100000 at 100000. With A(1) already
    // capped, the floor does not pass any A(1) from 0 up, so the following cap cannot undo it.
    const double least = 1.5 * A(1) - 50000;
    const int32_t raise = T(least > 0 ? least : 0);
    if (A(3) < raise) A(3) = raise;
    if (A(3) > A(1)) A(3) = A(1);
    x = (0.5 - A(2) * 5e-6) * 566;
    wd = A(3) * kXml * 8 * 566;
    u = lower ? A(1) * kXml * 566 : (1 - A(1) * kXml) * 566;
  } else {
    x = Bin(1, 0.24) * 566;
    u = Bin(2, lower ? 0.25 : 0.75) * 566;
    if (lower)
      wd = adjustSet[2] ? (1 - AdjustValue(3, true, 0)) * 8 * 566 : 566;
    else
      wd = adjustSet[2] ? AdjustValue(3, true, 0) * 8 * 566 : 566;
  }
  const int32_t h = T(wd);
  int32_t tops[4];
  int32_t angles[4][2];
  if (lower) {
    tops[0] = T(wd * 0.125 - wd);
    tops[1] = T(u - wd);
    tops[2] = T(566 - u - wd * 0.875);
    tops[3] = T(566 - wd);
    // 3520 and 5120 are 220 and 320 degrees: the first two arcs run left to right along the
    // ellipse's lower half, the last two back. They begin and end outside 0 to 566, and Run skips
    // those points.
    const int32_t a[4][2] = {{3520, 1600}, {3520, 1600}, {5120, -1600}, {5120, -1600}};
    for (int32_t i = 0; i < 4; ++i) angles[i][0] = a[i][0], angles[i][1] = a[i][1];
  } else {
    tops[0] = 0;
    tops[1] = T(566 - wd * 0.125 - u);
    tops[2] = T(u);
    tops[3] = T(566 - wd * 0.125);
    const int32_t a[4][2] = {{2240, -1600}, {2240, -1600}, {640, 1600}, {640, 1600}};
    for (int32_t i = 0; i < 4; ++i) angles[i][0] = a[i][0], angles[i][1] = a[i][1];
  }
  const Arc a0(-141, tops[0], 849, h, angles[0][0], angles[0][1]);
  const Arc a1(-141, tops[1], 849, h, angles[1][0], angles[1][1]);
  const Arc a2(-141, tops[2], 849, h, angles[2][0], angles[2][1]);
  const Arc a3(-141, tops[3], 849, h, angles[3][0], angles[3][1]);
  const double far = 566 - x;
  outline.Resize(0);
  parts[0].Resize(0);
  parts[1].Resize(0);
  if (lower) {
    // The outline takes every third arc point and the folds take all. It goes along the upper
    // edges of tail, band and tail, then back along the lower ones.
    const Run r1(a0, 0, x + 73.58, 3, &outline);
    Run(a1, x, far, 3, &outline);
    const Run r3(a0, far - 73.58, 566, 3, &outline);
    // The notch, at 0.88 * 566 = 498.08, has to precede the tail's lower edge. The tail's upper
    // corner lies near 0, so half the edge's y is the middle.
    Run(a2, far, 566, 3, &outline, true, &outline);
    const Run r5(a3, x, far, 3, &outline);
    const Run r6(a2, 0, x, 3, &outline);
    AppendPoint(&outline, 67.92, r6.stop.y / 2.0);
    const Run left(a1, x, r1.stop.x, 1, &parts[0]);
    if (r1.stopped) AppendPoint(&parts[0], r1.stop);
    const Run right(a1, r3.first.x, far, 1, &parts[1]);
    if (r3.any) AppendPoint(&parts[1], r3.first);
    // r5 walks from right to left, so its first point belongs to the crease at far and its stop to
    // the one at x.
    Line(&parts[2], x, left.first.y, x, r5.stop.y);
    Line(&parts[3], far, right.stop.y, far, r5.first.y);
  } else {
    const Run r1(a1, 0, x, 3, &outline);
    const Run r2(a0, x, far, 3, &outline);
    const Run r3(a1, far, 566, 3, &outline);
    // These tails reach down to 566, so the notch lies midway between the upper edge and 566: an
    // edge at 141 gives 353.5.
    AppendPoint(&outline, 498.08, (566 - r3.stop.y) * 0.5 + r3.stop.y);
    const Run r5(a3, far - 73.58, 566, 3, &outline);
    Run(a2, x, far, 3, &outline);
    const Run r7(a3, 0, x + 73.58, 3, &outline);
    AppendPoint(&outline, 67.92, (566 - r1.stop.y) * 0.5 + r1.stop.y);
    const Run first(a2, r5.stop.x, far, 1, &parts[0]);
    if (r5.stopped) AppendPoint(&parts[0], r5.stop);
    const Run second(a2, x, r7.first.x, 1, &parts[1]);
    if (r7.any) AppendPoint(&parts[1], r7.first);
    Line(&parts[2], x, r2.first.y, x, second.stop.y);
    Line(&parts[3], far, r2.stop.y, far, first.first.y);
  }
  Finish(&parts[0], &parts[1], nullptr, kFaceDarker, &parts[2], &parts[3]);
}

void RibbonShape::Scroll() {
  double a;
  if (fromXml) {
    Default(1, 12500);
    a = A(1) * kXml;
  } else {
    a = Bin(1, 0.12);
  }
  // Makes the rolls equally thick both ways on the page: at width 200, height 100 and a 0.125, s
  // is 35.375 and t 70.75, 12.5 page units each.
  const double s = height < width && width != 0 ? a * (double(height) / width) * 566 : a * 566;
  const double t = width < height && height != 0 ? a * (double(width) / height) * 566 : a * 566;
  const int32_t p = T(s), q = T(t);
  for (PointList& l : parts) l.Resize(0);
  outline.Resize(0);
  // Without a roll the scroll is a plain box. The parts were emptied above, and there are no faces
  // for Finish to add.
  if (s == 0) {
    const double box[8] = {0, 0, 566, 0, 566, 566, 0, 566};
    SetPoints(&outline, box, 4);
    OutlineTail(&outline);
    return;
  }
  if (type == 97) {
    const Arc o1(p, 0, p, q, 2880, -1440), o2(T(566 - s), 0, p, q, 1440, -2880);
    const Arc o3(T(566 - 2 * s), T(566 - t), p, q, 0, -1440), o4(0, T(566 - t), p, q, 4320, -2880);
    o1.AppendTo(&outline);
    o2.AppendTo(&outline);
    // This corner leads from the underside of the upper roll to the sheet's right edge, where o3
    // begins, so it needs a point from both arcs.
    if (!o2.Empty() && !o3.Empty()) AppendPoint(&outline, o3.First().x, o2.Last().y);
    o3.AppendTo(&outline);
    o4.AppendTo(&outline);
    AppendPoint(&outline, s, 566 - t);
    // The inner edge of the lower curl, a half ellipse of half the roll's size. parts[0] and
    // parts[2] both use it, so the two faces meet without a gap.
    const Arc c(T(s * 0.5 - s * 0.25), T(566 - t), T(s * 0.5), T(t * 0.5), 1440, -2880);
    c.AppendTo(&parts[0]);
    AppendPoint(&parts[0], s, 566 - t * 0.5);
    AppendPoint(&parts[0], s, 566 - t);
    Arc(p, 0, p, q, 0, -1440).AppendTo(&parts[1]);
    Arc(T(s * 1.5 - s * 0.25), T(t * 0.5), T(s * 0.5), T(t * 0.5), 4320, -2880).AppendTo(&parts[1]);
    Arc(0, T(566 - t), p, q, 0, -4320).AppendTo(&parts[2]);
    c.AppendTo(&parts[2]);
    AppendPoint(&parts[2], s, 566 - t * 0.5);
    Arc(p, 0, p, q, 1440, -2880).AppendTo(&parts[3]);
    if (!o2.Empty()) AppendPoint(&parts[3], o2.Last());
  } else {
    // The same construction with the axes exchanged: the rolls stand at the left and right, and s
    // and t swap their parts.
    const Arc o1(0, q, p, q, 2880, -1440), o2(T(566 - s), 0, p, q, 2880, -2880);
    const Arc o3(T(566 - s), T(566 - 2 * t), p, q, 0, -1440), o4(0, T(566 - t), p, q, 0, -2880);
    o1.AppendTo(&outline);
    AppendPoint(&outline, 566 - s, t);
    o2.AppendTo(&outline);
    o3.AppendTo(&outline);
    if (!o3.Empty()) AppendPoint(&outline, s, o3.Last().y);
    o4.AppendTo(&outline);
    const Arc c(T(566 - s), T(t * 0.5 - t * 0.25), T(s * 0.5), T(t * 0.5), 0, -2880);
    c.AppendTo(&parts[0]);
    AppendPoint(&parts[0], 566 - s, t);
    AppendPoint(&parts[0], 566 - s * 0.5, t);
    const Arc f1(0, q, p, q, 4320, 1440), f2(T(s * 0.5), T(t * 1.5 - t * 0.25), T(s * 0.5), T(t * 0.5), 0, 2880);
    f1.AppendTo(&parts[1]);
    f2.AppendTo(&parts[1]);
    if (!f1.Empty() && !f2.Empty()) AppendPoint(&parts[1], f2.Last().x, f1.First().y);
    Arc(T(566 - s), 0, p, q, 2880, -4320).AppendTo(&parts[2]);
    c.AppendTo(&parts[2]);
    Arc(0, q, p, q, 2880, 2880).AppendTo(&parts[3]);
    if (!o4.Empty()) AppendPoint(&parts[3], o4.First());
  }
  Finish(&parts[0], &parts[1], &parts[2], kSubpathPart, &parts[3], nullptr);
}

namespace {

// The wave curve over a rectangle, appended forwards or backwards.
void AppendWave(DynArray* list, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t shift,
                bool reversed) {
  // A band beyond the preset sizes comes only from absurd adjust values:
  // its curve would take millions of points, so it is left out.
  const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top, at = int64_t(left) + shift;
  // Unlike PresetArc this leaves the list as it is, since it may already hold the opposite edge.
  // The sums are made in 64 bits so that they cannot overflow before the test.
  if (w > kMostPresetEllipse || w < -kMostPresetEllipse || h > kMostPresetEllipse || h < -kMostPresetEllipse ||
      at > kMostPresetEllipse || at < -kMostPresetEllipse) {
    g_EngineStatus = kShapeFailedStatus;
    return;
  }
  EngineRect r;
  RectSet(&r, ShapeClamp(at), top, ShapeClamp(int64_t(right) + shift), bottom);
  // The curve has to be released here once its points are copied; null means there is nothing to
  // append or release.
  PointList* curve = BuildWaveCurve(&r);
  if (!curve) return;
  AppendSampled(list, curve, 1, reversed);
  PointListFree(curve);
}

// trunc(v x c) / 100 in whole units.
int32_t WaveUnits(double v) { return T(v * kWaveUnits) / 100; }

}  // namespace

void RibbonShape::Wave() {
  double a, s;
  if (fromXml) {
    Default(1, 12500);
    Default(2, 0);
    if (A(1) > 20000) A(1) = 20000;
    if (A(2) < -10000) A(2) = -10000;
    if (A(2) > 10000) A(2) = 10000;
    a = A(1) * 0.001;
    s = A(2) * 0.001 + 50;
  } else {
    Default(1, 2743);
    Default(2, 10800);
    a = A(1) / 216.0;
    s = A(2) / 216.0;
  }
  // s is 50 for an upright wave. An XML skew of 10000 gives s 60 and dd 20: the curves are 453
  // wide, the top one starts at 0 and the bottom one at 113, which ends at 566. A negative skew
  // shifts the top one instead.
  const double dd = (s - 50) * 2, ad = dd < 0 ? -dd : dd;
  const int32_t m = WaveUnits(100 - ad);
  outline.Resize(0);
  AppendWave(&outline, 0, 0, m, T(a * 2 * kWaveUnits) / 100, dd < 0 ? WaveUnits(ad) : 0, false);
  // Walked backwards, so that the bottom edge continues from the right end of the top one and the
  // figure closes. For a 12.5 the bands are 0 to 141 and 425 to 566.
  AppendWave(&outline, 0, T((1 - a / 50) * kWaveUnits), m, 566, dd > 0 ? WaveUnits(dd) : 0, true);
  OutlineTail(&outline);
}

void RibbonShape::DoubleWave() {
  double a, s;
  if (fromXml) {
    Default(1, 6250);
    Default(2, 0);
    a = A(1) * 0.001;
    s = A(2) * 0.001 + 50;
  } else {
    Default(1, 1382);
    Default(2, 10800);
    a = A(1) / 216.0;
    s = A(2) / 216.0;
  }
  // One of the two waves along an edge. At s 50 it is 283 wide, with the pair at 0 and 283. At s
  // 60 it is 226, the top pair at 0 and 226 and the bottom pair at 113 and 340.
  const int32_t m = s > 50 ? WaveUnits(100 - s) : WaveUnits(s);
  const int32_t e = T(a * 2 * kWaveUnits) / 100, b = WaveUnits(100 - 2 * a);
  outline.Resize(0);
  AppendWave(&outline, 0, 0, m, e, s < 50 ? WaveUnits(100 - 2 * s) : 0, false);
  AppendWave(&outline, 0, 0, m, e, WaveUnits(100 - s), false);
  // The right wave comes before the left one here because the bottom edge is walked from right to
  // left.
  AppendWave(&outline, 0, b, m, b + e, WaveUnits(s), true);
  AppendWave(&outline, 0, b, m, b + e, s > 50 ? WaveUnits(100 - (100 - s) * 2) : 0, true);
  OutlineTail(&outline);
}

void RibbonShape::BuildOutline() {
  // The two straight ribbons compute in 1440 units and leave the extents as they are; the other
  // builders work in 566.
  if (type != 53 && type != 54) extentW = extentH = kSmallSpace;
  switch (type) {
    case 53: Ribbon(); return;
    case 54: Ribbon2(); return;
    case 107: case 108: EllipseRibbon(); return;
    case 97: case 98: Scroll(); return;
    case 64: Wave(); return;
    default: DoubleWave(); return;
  }
}

}  // namespace

// This list has to agree with the switch in BuildOutline, where a type without a case of its own
// is drawn as a double wave, as 188 is.
PageShape* NewRibbonShape(int32_t type) {
  switch (type) {
    case 53: case 54: case 64: case 97: case 98: case 107: case 108: case 188: return new RibbonShape(type);
    default: return nullptr;
  }
}
