// Outline builders of the rectangle family and of the shaded solids: cube,
// can and donut.
#include <bit>

#include "graphics/bitmap/ellipse.h"
#include "runtime/state/engine_state.h"
#include "shapes/core/shape_classes.h"

namespace {

constexpr double kXmlCubeUnit = std::bit_cast<double>(uint64_t(0x3F8D7DBF487FCB93));  // 1440 / 100000
constexpr double kXmlCubeDefault = std::bit_cast<double>(uint64_t(0x4076800000000001));
constexpr double kCanScale = std::bit_cast<double>(uint64_t(0x400AF5C28F5C28F6));  // 3.37
constexpr double kXmlDonutUnit = std::bit_cast<double>(uint64_t(0x3F772EF0AE536502));  // 566 / 100000
constexpr int32_t kSolidSpace = 566;
// Angles run in sixteenths of a degree, 360 * 16 = 5760, with 0 at the right side; a negative
// sweep goes clockwise on the page.
constexpr int32_t kFullTurn = 5760;
constexpr int32_t kHalfTurn = 2880;
// Ellipses wider or higher than this (geometry units; the solids' space is
// 566) come only from absurd adjust values: they would need millions of
// points, so the shape is left without that part.
constexpr int32_t kMostEllipseExtent = 1 << 15;

void Put(DynArray* list, int32_t i, double x, double y) { PointFromDoubles(PointAt(list, i), x, y); }

// An extent of 32768 still passes. On false the list is empty, so no points of an earlier build
// stay behind.
bool EllipseArc(DynArray* list, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) {
  if (w > kMostEllipseExtent || w < -kMostEllipseExtent || h > kMostEllipseExtent || h < -kMostEllipseExtent) {
    list->Resize(0);
    g_EngineStatus = kShapeFailedStatus;
    return false;
  }
  EllipseArcPoints(list, x, y, w, h, start, sweep);
  return true;
}

}  // namespace

void RectangleShape::BuildOutline() {
  // 1440 whatever the extents: a rectangle always fills its box.
  if (PointListResize(&outline, 4)) {
    PointSet(PointAt(&outline, 0), 0, 0);
    PointSet(PointAt(&outline, 1), 1440, 0);
    PointSet(PointAt(&outline, 2), 1440, 1440);
    PointSet(PointAt(&outline, 3), 0, 1440);
  }
  OutlineTail(&outline);
}

void CubeShape::BuildOutline() {
  double v;
  if (!fromXml)
    v = adjustSet[0] ? AdjustValue(1, true, 0) * 1440.0 : 360.0;
  else
    v = adjustSet[0] ? adjust[0] * kXmlCubeUnit : kXmlCubeDefault;
  // The depth is corrected by the aspect to be equally long both ways on the page. At width 100,
  // height 200 and v 360, dx is 360 and dy 180, which are 25 page units each.
  double w = width, h = height, dx, dy;
  if (w < h) {
    dx = v;
    dy = v * w / h;
  } else {
    dx = v * h / w;
    dy = v;
  }
  if (PointListResize(&outline, 6)) {
    Put(&outline, 0, 0, dy);
    Put(&outline, 1, dx, 0);
    Put(&outline, 2, 1440, 0);
    Put(&outline, 3, 1440, 1440 - dy);
    Put(&outline, 4, 1440 - dx, 1440);
    Put(&outline, 5, 0, 1440);
  }
  // Both faces repeat corners of the outline and share the inner corner (1440 - dx, dy), so a
  // change to one list has to be carried into the others.
  if (PointListResize(&topFace, 4)) {
    Put(&topFace, 0, 0, dy);
    Put(&topFace, 1, dx, 0);
    Put(&topFace, 2, 1440, 0);
    Put(&topFace, 3, 1440 - dx, dy);
  }
  if (PointListResize(&sideFace, 4)) {
    Put(&sideFace, 0, 1440 - dx, dy);
    Put(&sideFace, 1, 1440, 0);
    Put(&sideFace, 2, 1440, 1440 - dy);
    Put(&sideFace, 3, 1440 - dx, 1440);
  }
  MapOutline(&outline);
  AddSubpath(&topFace, kFaceLighter);
  AddSubpath(&sideFace, kFaceDarker);
  Rotate();
  Flip(1);
  Flip(0);
}

void CanShape::BuildOutline() {
  double v;
  if (fromXml) {
    if (!adjustSet[0]) adjust[0] = 25000;
    // 25000 gives 0.125, so a is 70.75 and the lid ellipse 141 high. The cap of 0.25, applied
    // after the aspect correction, holds the lid to half the can's height.
    v = adjust[0] * 1e-5 * 0.5;
    if (height > width) v = v * width / height;
    if (v > 0.25) v = 0.25;
  } else {
    v = adjustSet[0] ? AdjustValue(1, false, kCanScale) : 0.125;
  }
  double a = v * 566.0;
  extentW = extentH = kSolidSpace;
  // Ellipses of no height would be flat lines, so the can becomes a plain box without a lid
  // sub-path.
  if (a == 0) {
    if (PointListResize(&outline, 4)) {
      PointSet(PointAt(&outline, 0), 0, 0);
      PointSet(PointAt(&outline, 1), kSolidSpace, 0);
      PointSet(PointAt(&outline, 2), kSolidSpace, kSolidSpace);
      PointSet(PointAt(&outline, 3), 0, kSolidSpace);
    }
    MapOutline(&outline);
  } else {
    int32_t e = ShapeCoord(2 * a);
    PointList upper, lower;
    upper.Init();
    lower.Init();
    // The upper arc goes from the left over the top to the right, the lower one from the right
    // under the bottom to the left; joined, they close along the straight sides. If the first is
    // refused, the second is not computed.
    bool fits = EllipseArc(&upper, 0, 0, kSolidSpace, e, kHalfTurn, -kHalfTurn) &&
                EllipseArc(&lower, 0, ShapeCoord(566.0 - 2 * a), kSolidSpace, e, 0, -kHalfTurn);
    int32_t n = PointCount(&upper), m = PointCount(&lower);
    // 1999 points keep step 1; 5000 give step 3 and 1667 points. The lower arc is thinned by the
    // upper one's step.
    int32_t s = n / 2000 + 1;
    // Long arcs are thinned to every s-th point.
    int32_t taken = (n + s - 1) / s, takenLower = (m + s - 1) / s;
    if (fits && PointListResize(&outline, taken + takenLower)) {
      int32_t k = 0;
      for (int32_t i = 0; i < n; i += s) *PointAt(&outline, k++) = *PointAt(&upper, i);
      for (int32_t i = 0; i < m; i += s) *PointAt(&outline, k++) = *PointAt(&lower, i);
    } else {
      outline.Resize(0);
    }
    if (fits) EllipseArc(&topEllipse, 0, 0, kSolidSpace, e, 0, kFullTurn);
    MapOutline(&outline);
    if (fits) AddSubpath(&topEllipse, kFaceLighter);
    lower.Destroy();
    upper.Destroy();
  }
  Rotate();
  Flip(1);
  Flip(0);
}

void DonutShape::BuildOutline() {
  double tx, ty;
  if (fromXml) {
    if (!adjustSet[0]) adjust[0] = 25000;
    double t = adjust[0] * kXmlDonutUnit;
    double w = width, h = height;
    // At width 200 and height 100 an adjust of 25000 gives tx 70.75 and ty 141.5, 25 page units
    // each, so the ring is evenly thick. The other branch uses one fraction for both, and that
    // ring follows the box's proportions.
    if (h < w) {
      tx = t * h / w;
      ty = t;
    } else if (h > w) {
      tx = t;
      ty = t * w / h;
    } else {
      tx = ty = t;
    }
  } else {
    tx = ty = adjustSet[0] ? AdjustValue(1, true, 0) * 566.0 : 141.0;
  }
  extentW = extentH = kSolidSpace;
  EllipseArc(&outline, 0, 0, kSolidSpace, kSolidSpace, 0, kFullTurn);
  bool hasHole = EllipseArc(&hole, ShapeCoord(tx), ShapeCoord(ty), ShapeCoord(566.0 - 2 * tx),
                            ShapeClamp(kSolidSpace - int64_t(ShapeCoord(2 * ty))), 0, kFullTurn);
  MapOutline(&outline);
  if (hasHole) AddSubpath(&hole, kSubpathHole);
  Rotate();
  Flip(1);
  Flip(0);
}
