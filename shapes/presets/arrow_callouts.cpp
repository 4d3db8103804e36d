// Outline builders of the arrow callouts: a text box with one, two or four
// block arrows pointing out of it, as one closed outline in the 1440 space.
// Four positions shape every one: e the box's edge facing the (first)
// arrow, h the head's base, t the head's side corner and s the shaft's
// edge, each a fraction of the box.
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

// Binary adjust values are counted in 21600ths and XML ones in 100000ths, so 10800 and 50000 both
// mean one half. kXmlHalf serves values that span both sides of the centre line.
constexpr double kBinary = 1.0 / 21600;
constexpr double kXml = 1e-5;
constexpr double kXmlHalf = 5e-6;

class ArrowCalloutShape : public PageShape {
 public:
  explicit ArrowCalloutShape(int32_t id) {
    type = id;
    outline.Init();
  }
  ~ArrowCalloutShape() override { outline.Destroy(); }
  void BuildOutline() override;

  PointList outline;

 private:
  // Adjust values are numbered from 1 here and in X and Default, while the array starts at 0.
  int32_t& A(int32_t n) { return adjust[n - 1]; }
  double X(int32_t n) const { return adjust[n - 1] * kXml; }
  // The default is written into adjust but adjustSet stays clear, so the next build stores it
  // afresh.
  void Default(int32_t n, int32_t v) {
    if (!adjustSet[n - 1]) adjust[n - 1] = v;
  }
  // The binary defaults: millimetre counts made units, times a factor.
  void BinaryDefaults(const int32_t* mm, double factor) {
    // For 64 and a factor of 1.5: 64 * 14400 / 254 gives 3628, then 5442, about 0.252 of the box.
    for (int32_t n = 1; n <= 4; ++n) Default(n, ShapeCoord(double(MulDivRoundF(mm[n - 1], 14400, 254)) * factor));
  }
  // n counts points, so xy must hold 2 * n fractions. The tail runs even when the resize fails.
  void Emit(const double* xy, int32_t n) {
    if (PointListResize(&outline, n))
      for (int32_t i = 0; i < n; ++i) PutPoint(&outline, i, xy[2 * i] * 1440.0, xy[2 * i + 1] * 1440.0);
    OutlineTail(&outline);
  }
  void Quad();
};

void ArrowCalloutShape::Quad() {
  double e, sx, sy, tx, ty, hx, hy;
  if (!fromXml) {
    static constexpr int32_t kMm[4] = {64, 96, 32, 111};
    BinaryDefaults(kMm, 1.5);
    e = A(1) * kBinary;
    tx = ty = A(2) * kBinary;
    hx = hy = A(3) * kBinary;
    sx = sy = A(4) * kBinary;
  } else {
    Default(1, 18515);
    Default(2, 18515);
    Default(3, 18515);
    Default(4, 48123);
    // The order matters, since each limit uses values already limited. A head half-width of 30000
    // allows a shaft up to 60000 and a head length up to 20000; that length in turn allows a box
    // up to 60000. The box is raised to the shaft's width last.
    if (A(2) > 50000) A(2) = 50000;
    if (int64_t(A(1)) > 2 * int64_t(A(2))) A(1) = ShapeClamp(2 * int64_t(A(2)));
    if (int64_t(A(3)) > 50000 - int64_t(A(2))) A(3) = ShapeClamp(50000 - int64_t(A(2)));
    if (int64_t(A(4)) > 100000 - 2 * int64_t(A(3))) A(4) = ShapeClamp(100000 - 2 * int64_t(A(3)));
    if (A(4) < A(1)) A(4) = A(1);
    const double kx = AspectX(this), ky = AspectY(this);
    // The box's edge is a plain share of both sides, while the arrow's measures below go through
    // the aspect of their own axis.
    e = 0.5 - A(4) * kXmlHalf;
    sx = 0.5 - kx * (A(1) * kXmlHalf);
    sy = 0.5 - ky * (A(1) * kXmlHalf);
    tx = 0.5 - kx * X(2);
    ty = 0.5 - ky * X(2);
    hx = kx * X(3);
    hy = ky * X(3);
  }
  // Clockwise from the left tip: left, top, right and bottom arrow. Only the near positions are
  // computed; the far ones are 1 minus them, which keeps the shape symmetric.
  const double v[64] = {0,      0.5,    hx,     ty,     hx,     sy,     e,      sy,     e,      e,      sx,
                        e,      sx,     hy,     tx,     hy,     0.5,    0,      1 - tx, hy,     1 - sx, hy,
                        1 - sx, e,      1 - e,  e,      1 - e,  sy,     1 - hx, sy,     1 - hx, ty,     1,
                        0.5,    1 - hx, 1 - ty, 1 - hx, 1 - sy, 1 - e,  1 - sy, 1 - e,  1 - e,  1 - sx, 1 - e,
                        1 - sx, 1 - hy, 1 - tx, 1 - hy, 0.5,    1,      tx,     1 - hy, sx,     1 - hy, sx,
                        1 - e,  e,      1 - e,  e,      1 - sy, hx,     1 - sy, hx,     1 - ty};
  Emit(v, 32);
}

void ArrowCalloutShape::BuildOutline() {
  if (type == 83) {
    Quad();
    return;
  }
  double e, t, h, s;
  const double kx = AspectX(this), ky = AspectY(this);
  if (!fromXml) {
    // One set for each direction of the head: types 77 and 79 have it near 0, types 78 and 80 near
    // 1. These counts are coarser than those for two heads, hence the factor 15 instead of 1.5.
    static constexpr int32_t kOneHead[4] = {8, 6, 4, 9};
    static constexpr int32_t kOneHeadFar[4] = {17, 6, 21, 9};
    static constexpr int32_t kTwoHeads[4] = {64, 64, 32, 95};
    if (type == 77 || type == 79) BinaryDefaults(kOneHead, 15.0);
    else if (type == 78 || type == 80) BinaryDefaults(kOneHeadFar, 15.0);
    else BinaryDefaults(kTwoHeads, 1.5);
    e = A(1) * kBinary;
    t = A(2) * kBinary;
    h = A(3) * kBinary;
    s = A(4) * kBinary;
  } else {
    const bool twoHeads = type == 81 || type == 82;
    Default(1, 25000);
    Default(2, 25000);
    Default(3, 25000);
    Default(4, twoHeads ? 48123 : 64977);
    if (type == 82 && int64_t(A(1)) > 2 * int64_t(A(2))) A(1) = ShapeClamp(2 * int64_t(A(2)));
    // Arrows left and right measure across by the height, along by the
    // width; up and down the other way round.
    const bool horizontal = type == 77 || type == 78 || type == 81;
    const double across = horizontal ? ky : kx, along = horizontal ? kx : ky;
    // Both forms give half of what the shaft leaves free across the box and differ only in
    // rounding.
    if (type == 79 || type == 80)
      s = across == 1.0 ? 0.5 - A(1) * kXmlHalf : 0.5 - (X(1) * across) * 0.5;
    else
      s = (1 - X(1) * across) * 0.5;
    t = 0.5 - X(2) * across;
    const bool far = type == 78 || type == 80;
    // Positions are measured from the left or top, so a head on the far side is counted back from
    // 1. With an aspect of 1 the defaults give h = 0.25 and e = 0.35023 for type 77, and h = 0.75
    // and e = 0.64977 for type 78.
    h = far ? 1 - X(3) * along : X(3) * along;
    e = twoHeads ? (1 - X(4)) * 0.5 : (far ? X(4) : 1 - X(4));
    // The box may not reach past the base of the head; at the limit the shaft has no length.
    if (far ? e > h : e < h) e = h;
    // A smaller position means a wider part, so this keeps the shaft no wider than the head.
    if (s < t) s = t;
  }
  switch (type) {
    case 77: {
      const double v[22] = {0, 0.5, h, t, h, s, e, s, e, 0, 1, 0, 1, 1, e, 1, e, 1 - s, h, 1 - s, h, 1 - t};
      Emit(v, 11);
      return;
    }
    case 78: {
      const double v[22] = {0, 0, e, 0, e, s, h, s, h, t, 1, 0.5, h, 1 - t, h, 1 - s, e, 1 - s, e, 1, 0, 1};
      Emit(v, 11);
      return;
    }
    case 79: {
      const double v[22] = {0.5, 0, 1 - t, h, 1 - s, h, 1 - s, e, 1, e, 1, 1, 0, 1, 0, e, s, e, s, h, t, h};
      Emit(v, 11);
      return;
    }
    case 80: {
      const double v[22] = {0, 0, 1, 0, 1, e, 1 - s, e, 1 - s, h, 1 - t, h, 0.5, 1, t, h, s, h, s, e, 0, e};
      Emit(v, 11);
      return;
    }
    case 81: {
      const double v[36] = {e,     0,     1 - e, 0,     1 - e, s, 1 - h, s,     1 - h, t,     1,     0.5,
                            1 - h, 1 - t, 1 - h, 1 - s, 1 - e, 1 - s, 1 - e, 1, e,     1,     e,     1 - s,
                            h,     1 - s, h,     1 - t, 0,     0.5,   h,     t, h,     s,     e,     s};
      Emit(v, 18);
      return;
    }
    // Type 82 arrives here: 83 has left at the top, and the factory admits only 77 to 83.
    default: {
      const double v[36] = {0.5,   0,     1 - t, h,     1 - s, h,     1 - s, e, 1,     e, 1,     1 - e,
                            1 - s, 1 - e, 1 - s, 1 - h, 1 - t, 1 - h, 0.5,   1, t,     1 - h, s,     1 - h,
                            s,     1 - e, 0,     1 - e, 0,     e,     s,     e, s,     h, t,     h};
      Emit(v, 18);
      return;
    }
  }
}

}  // namespace

PageShape* NewArrowCalloutShape(int32_t type) {
  return type >= 77 && type <= 83 ? new ArrowCalloutShape(type) : nullptr;
}
