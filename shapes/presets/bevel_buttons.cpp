// Outline builders of the bevel and of the twelve action buttons: an outer
// rectangle and four shaded faces round an inner one, the frame equally
// wide on all four sides on the page. The buttons draw no icon; those from
// the XML formats are plain rectangles.
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

constexpr int32_t kBevel = 84;
constexpr double kBevelFrame = 0.125;
constexpr double kButtonFrame = 0.0625;

bool IsActionButton(int32_t t) { return t >= 189 && t <= 200; }

class BevelShape : public PageShape {
 public:
  explicit BevelShape(int32_t id) {
    type = id;
    for (PointList& l : lists) l.Init();
  }
  ~BevelShape() override {
    for (int32_t i = 4; i >= 0; --i) lists[i].Destroy();
  }
  void BuildOutline() override;

  // The outline, then the left, top, bottom and right faces.
  PointList lists[5];
};

// Fills the outline and the four faces in the 1440 space.
void BevelFrameOutline(PageShape* s, DynArray* main, DynArray* left, DynArray* top, DynArray* bottom,
                       DynArray* right) {
  const double box[8] = {0, 0, 1440, 0, 1440, 1440, 0, 1440};
  if (s->fromXml && IsActionButton(s->type)) {
    SetPoints(main, box, 4);
    return;
  }
  double v;
  if (s->fromXml) {
    if (!s->adjustSet[0]) s->adjust[0] = 12500;
    v = s->adjust[0] * 1e-5;
  } else if (s->adjustSet[0]) {
    v = s->AdjustValue(1, true, 0);
  } else {
    v = s->type == kBevel ? kBevelFrame : kButtonFrame;
  }
  double fx = v, fy = v;
  if (s->height > s->width) fy = v * s->width / s->height;
  if (s->width > s->height) fx = v * s->height / s->width;
  const double x1 = fx * 1440, x2 = (1 - fx) * 1440, y1 = fy * 1440, y2 = (1 - fy) * 1440;
  SetPoints(main, box, 4);
  const double l[8] = {0, 0, x1, y1, x1, y2, 0, 1440};
  const double t[8] = {0, 0, 1440, 0, x2, y1, x1, y1};
  const double b[8] = {0, 1440, x1, y2, x2, y2, 1440, 1440};
  const double r[8] = {1440, 0, 1440, 1440, x2, y2, x2, y1};
  SetPoints(left, l, 4);
  SetPoints(top, t, 4);
  SetPoints(bottom, b, 4);
  SetPoints(right, r, 4);
}

void BevelShape::BuildOutline() {
  BevelFrameOutline(this, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4]);
  MapOutline(&lists[0]);
  AddSubpath(&lists[1], kFaceLighterStill);
  AddSubpath(&lists[2], kFaceLighter);
  AddSubpath(&lists[3], kFaceDarker);
  AddSubpath(&lists[4], kFaceDarkerStill);
  Rotate();
  Flip(1);
  Flip(0);
  for (PointList& list : lists) list.Resize(0);
}

}  // namespace

PageShape* NewBevelShape(int32_t type) {
  return type == kBevel || IsActionButton(type) ? new BevelShape(type) : nullptr;
}
