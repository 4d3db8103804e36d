// Outline builders of the brackets and braces, single and in pairs. Each
// fills the area closed along the box (the main outline) and shows only
// its curves: they are the extra outlines, stroked as open lines. Every
// builder works in a 566 space; fractions become units through K (a
// fraction of 1 gives 566).
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

// Builds brackets and braces out of quarter ellipses joined by straight runs. BuildOutline sets
// the extent and picks a builder, which turns the adjust values into a bend size, fills one work
// list per arc and appends the arcs in drawing order. The same points serve twice, in outline for
// the area and in curve1 and curve2 for the lines. Finish then maps the outline and the curves and
// turns the shape, so it has to come last.
constexpr double kUnits = 7200000.0 / 12700;  // K
constexpr int32_t kSpace = 566;
constexpr double kBinary = 1.0 / 21600;
constexpr double kXml = 1e-5;
// The brace pair's bends are this much narrower than high.
constexpr double kBracePairNarrowing = 254.0 / 265;

int32_t G(double f) { return ShapeCoord(f * kUnits); }

// The single shapes use curve1 alone; the pairs put the left half in curve1 and the right half in
// curve2.
class BracketShape : public PageShape {
 public:
  explicit BracketShape(int32_t id) {
    type = id;
    outline.Init();
    curve1.Init();
    curve2.Init();
  }
  ~BracketShape() override {
    curve2.Destroy();
    curve1.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline, curve1, curve2;

 private:
  // The bend: binary value / 21600 (1/12 unset); XML value / 100000 times
  // ky (8333 stored unset).
  double Bend() {
    if (!fromXml) return adjustSet[0] ? adjust[0] * kBinary : 1.0 / 12;
    if (!adjustSet[0]) adjust[0] = 8333;
    return adjust[0] * kXml * AspectY(this);
  }
  void Bracket();
  void Brace();
  void BracketPair();
  void BracePair();
  void Finish(bool pair);
};

// The curves are mapped before Rotate and Flip, so they turn along with the area. pair must be
// true whenever curve2 has been filled.
void BracketShape::Finish(bool pair) {
  MapOutline(&outline);
  if (pair)
    MapExtraOutlines(&curve1, &curve2);
  else
    MapExtraOutlines(&curve1);
  Rotate();
  Flip(1);
  Flip(0);
}

// Goes from the top of the open edge round the first bend, down the side and round the second bend
// back to that edge. The default binary bend of 1/12 gives r = 47, so the straight run goes from y
// = 47 to 519.
void BracketShape::Bracket() {
  double v = Bend();
  // At 0.5 the two bends meet halfway down; beyond that they would overlap.
  if (fromXml && v > 0.5) v = 0.5;
  const int32_t r = G(v);
  const bool left = type == 85;
  WorkList a, b;
  // The box is twice as wide as the space, so one quarter of the ellipse spans the full width.
  // Doubling r with SaturatingAdd keeps a huge bend from overflowing.
  PresetArc(&a.list, left ? 0 : -kSpace, 0, 2 * kSpace, SaturatingAdd(r, r), 1440, left ? 1440 : -1440);
  PresetArc(&b.list, left ? 0 : -kSpace, G(1 - 2 * v), 2 * kSpace, SaturatingAdd(r, r), left ? 2880 : 0,
            left ? 1440 : -1440);
  // One step serves both arcs, as they have the same size. It is 1 below 2000 points and never 0.
  const int32_t step = a.Count() / 2000 + 1;
  const int32_t edge = left ? kSpace : 0, side = left ? 0 : kSpace;
  outline.Resize(0);
  AppendPoint(&outline, edge, 0);
  AppendSampled(&outline, &a.list, step);
  AppendPoint(&outline, side, r);
  AppendPoint(&outline, side, G(1 - v));
  AppendSampled(&outline, &b.list, step);
  AppendPoint(&outline, edge, kSpace);
  PointListCopy(&curve1, &outline);
  Finish(false);
}

void BracketShape::Brace() {
  double m;
  if (!fromXml) {
    // m is the height of the tip and comes from the second adjust value; the bend comes from the
    // first.
    m = adjustSet[1] ? adjust[1] * kBinary : 0.5;
  } else {
    if (!adjustSet[1]) adjust[1] = 50000;
    m = adjust[1] * kXml;
  }
  double v = Bend();
  if (fromXml) {
    // Two bends have to fit above the tip and two below, so the shorter part sets the limit: m =
    // 0.5 allows 0.25, m = 0.2 only 0.1.
    const double most = (m < 1 - m ? m : 1 - m) / 2;
    if (v > most) v = most;
  }
  const int32_t r = G(v);
  const bool left = type == 87;
  // near centres the end arcs on the open edge and far centres the tip arcs on the opposite side,
  // so that all four meet the upright at x = 283.
  const int32_t near = left ? 283 : -283, far = left ? -283 : 283;
  WorkList arcs[4];
  PresetArc(&arcs[0].list, near, 0, kSpace, SaturatingAdd(r, r), 1440, left ? 1440 : -1440);
  PresetArc(&arcs[1].list, far, G(m - 2 * v), kSpace, SaturatingAdd(r, r), left ? 0 : 2880, left ? -1440 : 1440);
  PresetArc(&arcs[2].list, far, G(m), kSpace, SaturatingAdd(r, r), 1440, left ? -1440 : 1440);
  PresetArc(&arcs[3].list, near, G(1 - 2 * v), kSpace, SaturatingAdd(r, r), left ? 2880 : 0, left ? 1440 : -1440);
  const int32_t step = arcs[0].Count() / 1500 + 1;
  const int32_t edge = left ? kSpace : 0, tip = left ? 0 : kSpace;
  outline.Resize(0);
  AppendPoint(&outline, edge, 0);
  AppendSampled(&outline, &arcs[0].list, step);
  AppendPoint(&outline, 283, r);
  AppendPoint(&outline, 283, G(m - v));
  AppendSampled(&outline, &arcs[1].list, step);
  AppendPoint(&outline, tip, G(m));
  AppendSampled(&outline, &arcs[2].list, step);
  // Adds before the fraction is dropped; two separately truncated terms could come out one unit
  // lower.
  AppendPoint(&outline, 283, ShapeCoord(m * kUnits + v * kUnits));
  AppendPoint(&outline, 283, G(1 - v));
  AppendSampled(&outline, &arcs[3].list, step);
  AppendPoint(&outline, edge, kSpace);
  PointListCopy(&curve1, &outline);
  Finish(false);
}

void BracketShape::BracketPair() {
  const double v = AdjustOrSixth();
  const double x = v * AspectX(this), y = v * AspectY(this);
  outline.Resize(0);
  curve1.Resize(0);
  curve2.Resize(0);
  // Without a bend there are no arcs to sample, so the area is the full box and the curves are its
  // left and right sides.
  if (x == 0) {
    const double box[8] = {0, 0, 0, kSpace, kSpace, kSpace, kSpace, 0};
    SetPoints(&outline, box, 4);
    SetPoints(&curve1, box, 2);
    SetPoints(&curve2, box + 6, 1);
    AppendPoint(&curve2, kSpace, kSpace);
    Finish(true);
    return;
  }
  const int32_t rx = G(x), ry = G(y);
  WorkList arcs[4];
  // The four arcs follow one another counterclockwise from the top, each starting at the angle
  // where the last one ended. No points are needed for the straight sides, which arise where one
  // arc is joined to the next. At 1/6 in both directions the radii are 94.
  PresetArc(&arcs[0].list, 0, 0, SaturatingAdd(rx, rx), SaturatingAdd(ry, ry), 1440, 1440);
  PresetArc(&arcs[1].list, 0, G(1 - 2 * y), SaturatingAdd(rx, rx), SaturatingAdd(ry, ry), 2880, 1440);
  PresetArc(&arcs[2].list, G(1 - 2 * x), G(1 - 2 * y), SaturatingAdd(rx, rx), SaturatingAdd(ry, ry), 4320,
            1440);
  PresetArc(&arcs[3].list, G(1 - 2 * x), 0, SaturatingAdd(rx, rx), SaturatingAdd(ry, ry), 0, 1440);
  for (WorkList& a : arcs) AppendSampled(&outline, &a.list, 3);
  AppendSampled(&curve1, &arcs[0].list, 3);
  AppendSampled(&curve1, &arcs[1].list, 3);
  AppendSampled(&curve2, &arcs[2].list, 3);
  AppendSampled(&curve2, &arcs[3].list, 3);
  Finish(true);
}

void BracketShape::BracePair() {
  double v;
  if (!fromXml) {
    v = adjustSet[0] ? adjust[0] * kBinary : 1.0 / 12;
  } else {
    if (!adjustSet[0]) adjust[0] = 8333;
    v = adjust[0] * kXml;
  }
  const double x = v * AspectX(this) * kBracePairNarrowing, y = v * AspectY(this);
  outline.Resize(0);
  curve1.Resize(0);
  curve2.Resize(0);
  if (x == 0) {
    const double box[8] = {0, 0, 0, kSpace, kSpace, kSpace, kSpace, 0};
    SetPoints(&outline, box, 4);
    SetPoints(&curve1, box, 2);
    // The right side runs from bottom to top, in the same direction as the arcs of the right brace
    // below.
    SetPoints(&curve2, box + 4, 2);
    Finish(true);
    return;
  }
  const int32_t rx = G(x), ry = G(y);
  struct Arc {
    int32_t left, top, start, sweep;
  };
  // Four arcs for the left brace, then four for the right, both listed from top to bottom. A brace
  // is two bends wide, which is why the right one's outer boxes begin at 1 - 3 * x.
  const Arc table[8] = {{rx, 0, 1440, 1440},
                        {SaturatingSub(0, rx), G(0.5 - 2 * y), 0, -1440},
                        {SaturatingSub(0, rx), 283, 1440, -1440},
                        {rx, G(1 - 2 * y), 2880, 1440},
                        {G(1 - 3 * x), 0, 0, 1440},
                        {G(1 - x), G(0.5 - 2 * y), 4320, -1440},
                        {G(1 - x), 283, 2880, -1440},
                        {G(1 - 3 * x), G(1 - 2 * y), 4320, 1440}};
  WorkList arcs[8];
  for (int32_t i = 0; i < 8; ++i)
    PresetArc(&arcs[i].list, table[i].left, table[i].top, SaturatingAdd(rx, rx), SaturatingAdd(ry, ry),
              table[i].start, table[i].sweep);
  // Left brace from top to bottom, right brace from bottom to top.
  static constexpr int32_t kOrder[8] = {0, 1, 2, 3, 7, 6, 5, 4};
  for (int32_t i = 0; i < 8; ++i) {
    // The area takes every fifth point and the stroked curves every third, so the visible lines
    // are the smoother ones.
    AppendSampled(&outline, &arcs[kOrder[i]].list, 5);
    AppendSampled(i < 4 ? &curve1 : &curve2, &arcs[kOrder[i]].list, 3);
  }
  Finish(true);
}

void BracketShape::BuildOutline() {
  // Has to match the space in which the builders place their points, since Finish maps them
  // afterwards.
  extentW = extentH = kSpace;
  switch (type) {
    case 85: case 86: Bracket(); return;
    case 87: case 88: Brace(); return;
    case 185: BracketPair(); return;
    default: BracePair(); return;
  }
}

}  // namespace

// Hands the caller a new object to delete, or nullptr for other types. Type 186 has no case of its
// own in BuildOutline and reaches BracePair through the default.
PageShape* NewBracketShape(int32_t type) {
  switch (type) {
    case 85: case 86: case 87: case 88: case 185: case 186: return new BracketShape(type);
    default: return nullptr;
  }
}
