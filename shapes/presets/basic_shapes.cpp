// Outline builders of the basic shapes: rounded and cut-corner boxes, the
// ellipse, triangles, parallelogram, trapezoid, hexagon, octagon, plus, the
// folded corner, the lightning bolt and the heart.
#include <bit>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/ellipse.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

// 14400 / 25.4: a corner fraction of the 566 space in geometry units.
constexpr double kMmSpace = std::bit_cast<double>(uint64_t(0x4081B76EDDBB76EE));
constexpr double kOctagonDefault = std::bit_cast<double>(uint64_t(0x3FD2BE635DAD524D));  // 6326 / 21600
constexpr int32_t kCornerSpace = 566;

int32_t Mm(int32_t k) { return MulDivRoundF(k, 14400, 254); }

// flap is filled by the folded corner alone; the other shapes are a single outline.
class BasicShape : public PageShape {
 public:
  explicit BasicShape(int32_t id) {
    type = id;
    outline.Init();
    flap.Init();
  }
  ~BasicShape() override {
    flap.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline, flap;

 private:
  void CornerBox(bool plaque);
  void FoldedCorner();
  // n counts points, two numbers each, given in the 1440 space.
  void Polygon(const double* xy, int32_t n) {
    SetPoints(&outline, xy, n);
    OutlineTail(&outline);
  }
  // The fraction of adjust value 1 of octagon and plus: binary value or
  // default, XML value with its default stored, no limit.
  double OwnFraction(double binaryDefault, int32_t xmlDefault) {
    if (!fromXml) return adjustSet[0] ? adjust[0] * (1.0 / 21600) : binaryDefault;
    return XmlAdjust(this, 1, xmlDefault);
  }
};

void BasicShape::CornerBox(bool plaque) {
  extentW = extentH = kCornerSpace;
  const double a = AdjustOrSixth();
  double X, Y;
  // The fraction refers to the shorter side, so that corners stay circular. For a = 1/6 in a box
  // 100 wide and 200 high, X is 1/6 and Y is 1/12, about 16.7 units both ways.
  if (height > width) {
    X = a;
    Y = a * width / height;
  } else {
    X = a * height / width;
    Y = a;
  }
  const int32_t rx = ShapeCoord(X * kMmSpace), ry = ShapeCoord(Y * kMmSpace);
  const int32_t xr = ShapeCoord((1 - X) * kMmSpace), yb = ShapeCoord((1 - Y) * kMmSpace);
  const int32_t ox = ShapeCoord((1 - 2 * X) * kMmSpace), oy = ShapeCoord((1 - 2 * Y) * kMmSpace);
  // The arcs are cut from whole ellipses, so these are diameters, doubled in 64 bits before
  // clamping.
  const int32_t w2 = ShapeClamp(2 * int64_t(rx)), h2 = ShapeClamp(2 * int64_t(ry));
  PointList arcs[4];
  for (PointList& l : arcs) l.Init();
  bool fits;
  if (!plaque) {
    // Quarter arcs in the order top left, top right, bottom right, bottom left, each turning
    // clockwise so that they join through the straight edges.
    fits = PresetArc(&arcs[0], 0, 0, w2, h2, 2880, -1440) && PresetArc(&arcs[1], ox, 0, w2, h2, 1440, -1440) &&
           PresetArc(&arcs[2], ox, oy, w2, h2, 0, -1440) && PresetArc(&arcs[3], 0, oy, w2, h2, -1440, -1440);
  } else {
    // The plaque's ellipses are centred on the box's corners: an origin of -rx and a width of 2 *
    // rx put the centre at 0. Their arcs turn the other way and curve into the box.
    const int32_t nx = ShapeCoord(-X * kMmSpace), ny = ShapeCoord(-Y * kMmSpace);
    fits = PresetArc(&arcs[0], nx, ny, w2, h2, -1440, 1440) && PresetArc(&arcs[1], xr, ny, w2, h2, 2880, 1440) &&
           PresetArc(&arcs[2], xr, yb, w2, h2, 1440, 1440) && PresetArc(&arcs[3], nx, yb, w2, h2, 0, 1440);
  }
  // If one arc fails all four are emptied, which leaves the eight straight points: a box with cut
  // corners.
  if (!fits)
    for (PointList& l : arcs) l.Resize(0);
  const int32_t m = PointCount(&arcs[0]);
  // One step serves all four arcs, which share the same ellipse size. Up to 1499 points it is 1,
  // and every point is kept.
  const int32_t step = m / 1500 + 1;
  int32_t taken[4];
  // Starts at 8 for the two straight points that follow each arc.
  int64_t total = 8;
  for (int i = 0; i < 4; ++i) {
    int32_t c = PointCount(&arcs[i]);
    taken[i] = (c + step - 1) / step;
    total += taken[i];
  }
  // Pair i is the edge after arc i: the end of that corner and the start of the next.
  const EnginePoint straight[8] = {{rx, 0}, {xr, 0}, {kCornerSpace, ry}, {kCornerSpace, yb},
                                   {xr, kCornerSpace}, {rx, kCornerSpace}, {0, yb}, {0, ry}};
  if (total <= INT32_MAX && PointListResize(&outline, int32_t(total))) {
    int32_t k = 0;
    for (int i = 0; i < 4; ++i) {
      const int32_t c = PointCount(&arcs[i]);
      for (int32_t j = 0; j < c; j += step) *PointAt(&outline, k++) = *PointAt(&arcs[i], j);
      *PointAt(&outline, k++) = straight[2 * i];
      *PointAt(&outline, k++) = straight[2 * i + 1];
    }
  }
  for (PointList& l : arcs) l.Destroy();
  OutlineTail(&outline);
}

void BasicShape::FoldedCorner() {
  double c;
  if (!fromXml) {
    c = adjustSet[0] ? AdjustValue(1, true, 0) * 1440.0 : 1260.0;
  } else {
    // Unlike most XML defaults here, this one is not stored in adjust.
    double u = adjustSet[0] ? adjust[0] * 1e-5 : 0.16667;
    if (height < width) u = u * height / width;
    c = (1 - u) * 1440.0;
  }
  // The page without its corner: the last edge cut runs from 1440, c to c, 1440.
  const double body[10] = {0, 0, 1440, 0, 1440, c, c, 1440, 0, 1440};
  SetPoints(&outline, body, 5);
  const double d = 1440 - c;
  // Control points of the curved upper edge of the flap. For c = 1260, d is 180 and they are 1305,
  // 1260; 1350, 1290; 1372.5, 1290; 1440, 1260. The point c, 1440 added below completes the flap.
  const double control[8] = {c + d / 4, c, c + d / 2, c + d / 6, c + 0.625 * d, c + d / 6, 1440, c};
  PointList controls;
  controls.Init();
  SetPoints(&controls, control, 4);
  PointList flat;
  BezierToPolyline(&controls, &flat);
  const int32_t n = PointCount(&flat);
  if (PointListResize(&flap, n + 1)) {
    for (int32_t i = 0; i < n; ++i) *PointAt(&flap, i) = *PointAt(&flat, i);
    PutPoint(&flap, n, c, 1440);
  }
  flat.Destroy();
  controls.Destroy();
  MapOutline(&outline);
  // The flap is added after the page's outline is mapped and before the rotation and flips.
  AddSubpath(&flap, kFaceDarker);
  Rotate();
  Flip(1);
  Flip(0);
}

void BasicShape::BuildOutline() {
  switch (type) {
    case 2: CornerBox(false); return;
    case 21: CornerBox(true); return;
    case kShapeEllipse:
      extentW = extentH = Mm(5);
      PresetEllipse(&outline, 0, 0, extentW, extentH);
      OutlineTail(&outline);
      return;
    case 5: {
      const double a = AdjustOrHalf();
      const double p[6] = {a * 1440, 0, 1440, 1440, 0, 1440};
      Polygon(p, 3);
      return;
    }
    case 6: {
      const double p[6] = {0, 0, 1440, 1440, 0, 1440};
      Polygon(p, 3);
      return;
    }
    case 7: {
      double a;
      if (!fromXml) {
        a = adjustSet[0] ? adjust[0] * (1.0 / 21600) : 0.25;
      } else {
        if (!adjustSet[0]) adjust[0] = 25000;
        // The limit grows as the box gets flatter, to keep the slant within the width. With r =
        // 0.5 it is 200000, and 200000 * 1e-5 * 0.5 gives a = 1.
        const double r = height < width ? double(height) / double(width) : 1.0;
        if (double(adjust[0]) > 100000.0 / r) adjust[0] = ShapeCoord(100000.0 / r);
        a = adjust[0] * 1e-5 * r;
      }
      const double p[8] = {a * 1440, 0, 1440, 0, (1 - a) * 1440, 1440, 0, 1440};
      Polygon(p, 4);
      return;
    }
    case 8: {
      const double a = AdjustOrQuarter();
      // The upper edge is the full width and the lower one is shortened: a = 0.25 puts its ends at
      // 360 and 1080.
      const double p[8] = {0, 0, 1440, 0, (1 - a) * 1440, 1440, a * 1440, 1440};
      Polygon(p, 4);
      return;
    }
    case 9: {
      const double a = AdjustOrQuarter();
      const double b = (1 - a) * 1440;
      const double p[12] = {a * 1440, 0, b, 0, 1440, 720, b, 1440, a * 1440, 1440, 0, 720};
      Polygon(p, 6);
      return;
    }
    case 10: {
      // Both defaults are close to 0.2929, which in a square makes all eight sides equal: 1 - 2 *
      // 0.2929 is about 0.414, as is 0.2929 times the root of 2.
      const double a = OwnFraction(kOctagonDefault, 29289);
      const double ax = a * AspectX(this), ay = a * AspectY(this);
      const double x0 = ax * 1440, x1 = (1 - ax) * 1440, y0 = ay * 1440, y1 = (1 - ay) * 1440;
      const double p[16] = {x0, 0, x1, 0, 1440, y0, 1440, y1, x1, 1440, x0, 1440, 0, y1, 0, y0};
      Polygon(p, 8);
      return;
    }
    case 11: {
      const double a = OwnFraction(0.25, 25000);
      const double ax = a * AspectX(this), ay = a * AspectY(this);
      // With a = 0.25 in a square the arms lie between 360 and 1080.
      const double x0 = ax * 1440, x1 = (1 - ax) * 1440, y0 = ay * 1440, y1 = (1 - ay) * 1440;
      const double p[24] = {x0, 0,  x1, 0,  x1, y0, 1440, y0, 1440, y1, x1, y1,
                            x1, 1440, x0, 1440, x0, y1, 0, y1, 0, y0, x0, y0};
      Polygon(p, 12);
      return;
    }
    case 65: FoldedCorner(); return;
    case 73: {
      static constexpr int32_t kGrid[22] = {10, 0, 16, 7, 14, 8, 20, 15, 18, 16, 25, 25,
                                            12, 18, 15, 17, 6, 12, 9, 10, 0, 4};
      double p[22];
      // The largest grid value, 25, becomes 1417, just short of the 1440 edge.
      for (int i = 0; i < 22; ++i) p[i] = Mm(kGrid[i]);
      Polygon(p, 11);
      return;
    }
    case 74: {
      static constexpr double kHeart[54] = {
          712,  1440, 14,   491, 0,    423, 0,    302, 36,   201, 108,  107, 136,  80,  237,  33,  302,
          13,   460,  13,   568, 47,   626, 80,   662, 107,  705, 154,  734, 154,  777, 107,  813, 80,
          871,  47,   979,  13,  1137, 13,  1202, 33,  1303, 80,  1332, 107, 1404, 201, 1440, 302, 1432,
          423,  1425, 491};
      Polygon(kHeart, 27);
      return;
    }
    default: BoxOutline(); return;
  }
}

}  // namespace

PageShape* NewBasicShape(int32_t type) {
  // Types not listed give null, so a new case in BuildOutline needs its number here as well.
  switch (type) {
    case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 21: case 65: case 73: case 74:
      return new BasicShape(type);
    default: return nullptr;
  }
}
