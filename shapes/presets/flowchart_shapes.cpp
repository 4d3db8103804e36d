// Outline builders of the flowchart symbols and the diamond: fixed
// polygons, arcs of fixed boxes, the document curves and the inner lines
// drawn as extra outlines.
#include <initializer_list>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/ellipse.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"
#include "shapes/presets/preset_support.h"

namespace {

constexpr int32_t kSpace = 566;

int32_t Mm(int32_t k) { return MulDivRoundF(k, 14400, 254); }

struct Arc {
  int32_t x, y, w, h, start, sweep, thin;  // thin: every thin-th point
};

// Points of a list builder: fixed points and arcs in order.
class Builder {
 public:
  Builder() { out.Init(); }
  ~Builder() { out.Destroy(); }
  void Point(double x, double y) {
    int32_t n = PointCount(&out);
    if (PointListResize(&out, n + 1)) PutPoint(&out, n, x, y);
  }
  void Add(const Arc& a) {
    PointList arc;
    arc.Init();
    EllipseArcPoints(&arc, a.x, a.y, a.w, a.h, a.start, a.sweep);
    Append(&arc, a.thin);
    arc.Destroy();
  }
  void Append(const DynArray* list, int32_t thin) {
    const int32_t c = PointCount(list), n = PointCount(&out);
    const int32_t taken = (c + thin - 1) / thin;
    if (!PointListResize(&out, n + taken)) return;
    int32_t k = n;
    for (int32_t i = 0; i < c; i += thin) *PointAt(&out, k++) = *PointAt(list, i);
  }
  PointList out;
};

class FlowchartShape : public PageShape {
 public:
  explicit FlowchartShape(int32_t id) {
    type = id;
    outline.Init();
    extra1.Init();
    extra2.Init();
  }
  ~FlowchartShape() override {
    extra2.Destroy();
    extra1.Destroy();
    outline.Destroy();
  }
  void BuildOutline() override;

  PointList outline, extra1, extra2;

 private:
  void Tail(int32_t extras) {
    MapOutline(&outline);
    if (extras == 2)
      MapExtraOutlines(&extra1, &extra2);
    else if (extras == 1)
      MapExtraOutlines(&extra1);
    Rotate();
    Flip(1);
    Flip(0);
  }
  void Polygon(const double* xy, int32_t n, int32_t extras = 0) {
    SetPoints(&outline, xy, n);
    Tail(extras);
  }
  void Arcs(std::initializer_list<Arc> arcs, int32_t extras = 0) {
    extentW = extentH = kSpace;
    Builder b;
    for (const Arc& a : arcs) b.Add(a);
    PointListCopy(&outline, &b.out);
    Tail(extras);
  }
  void Document(bool multi);
};

void FlowchartShape::Document(bool multi) {
  extentW = extentH = kSpace;
  const double end = multi ? kSpace - Mm(14) / 10 : kSpace;
  const double control[8] = {0, 521, 204, 680, 419, 419, end, 453};
  PointList c;
  c.Init();
  SetPoints(&c, control, 4);
  PointList flat;
  BezierToPolyline(&c, &flat);
  Builder b;
  b.Append(&flat, 1);
  flat.Destroy();
  c.Destroy();
  if (!multi) {
    b.Point(566, 0);
    b.Point(0, 0);
    PointListCopy(&outline, &b.out);
    Tail(0);
    return;
  }
  const double d48 = Mm(85) / 100, d96 = Mm(170) / 100, x79 = Mm(14) / 10, x39 = Mm(7) / 10;
  const double ex = end, ey = 453;
  const double rest[20] = {ex, ey - d48, ex + d48, ey - d48, ex + d48, ey - d96, 566, ey - d96, 566, 0,
                           x79, 0, x79, d48, x39, d48, x39, d96, 0, d96};
  for (int i = 0; i < 10; ++i) b.Point(rest[2 * i], rest[2 * i + 1]);
  PointListCopy(&outline, &b.out);
  const double e1[6] = {ex, ey, ex, d96, 0, d96};
  const double e2[6] = {ex + d48, ey - d48, ex + d48, d48, x39, d48};
  SetPoints(&extra1, e1, 3);
  SetPoints(&extra2, e2, 3);
  Tail(2);
}

void FlowchartShape::BuildOutline() {
  const double k170 = Mm(3), k283 = Mm(5), k340 = Mm(6);
  const double k1157 = 1440 - k283;
  switch (type) {
    case 4:
    case 110: {
      const double p[8] = {720, 0, 1440, 720, 720, 1440, 0, 720};
      Polygon(p, 4);
      return;
    }
    case 111: {
      const double p[8] = {k283, 0, 1440, 0, k1157, 1440, 0, 1440};
      Polygon(p, 4);
      return;
    }
    case 112:
    case 113: {
      const double p[8] = {0, 0, 1440, 0, 1440, 1440, 0, 1440};
      if (type == 112) {
        const double a[4] = {k170, 0, k170, 1440}, b[4] = {1270, 0, 1270, 1440};
        SetPoints(&extra1, a, 2);
        SetPoints(&extra2, b, 2);
      } else {
        const double a[4] = {k283, 0, k283, 1440}, b[4] = {0, k283, 1440, k283};
        SetPoints(&extra1, a, 2);
        SetPoints(&extra2, b, 2);
      }
      Polygon(p, 4, 2);
      return;
    }
    case 114: Document(false); return;
    case 115: Document(true); return;
    case 116: Arcs({{0, 0, 158, 566, 1440, 2880, 3}, {408, 0, 158, 566, 4320, 2880, 3}}); return;
    case 117: {
      const double p[12] = {k340, 0, 1100, 0, 1440, 720, 1100, 1440, k340, 1440, 0, 720};
      Polygon(p, 6);
      return;
    }
    case 118: {
      const double p[8] = {0, k283, 1440, 0, 1440, 1440, 0, 1440};
      Polygon(p, 4);
      return;
    }
    case 119: {
      const double p[8] = {0, 0, 1440, 0, k1157, 1440, k283, 1440};
      Polygon(p, 4);
      return;
    }
    case 120:
    case 123:
    case 124: {
      extentW = extentH = kSpace;
      EllipsePolygon(&outline, 0, 0, kSpace, kSpace);
      if (type == 123) {
        PointList p, q;
        p.Init();
        q.Init();
        EllipseArcPoints(&p, 0, 0, kSpace, kSpace, 720, 1440);
        EllipseArcPoints(&q, 0, 0, kSpace, kSpace, 3600, 1440);
        const int32_t np = PointCount(&p), nq = PointCount(&q);
        if (np > 0 && nq > 0 && PointListResize(&extra1, 2) && PointListResize(&extra2, 2)) {
          *PointAt(&extra1, 0) = *PointAt(&p, 0);
          *PointAt(&extra1, 1) = *PointAt(&q, 0);
          *PointAt(&extra2, 0) = *PointAt(&p, np - 1);
          *PointAt(&extra2, 1) = *PointAt(&q, nq - 1);
        }
        q.Destroy();
        p.Destroy();
        Tail(2);
      } else if (type == 124) {
        const double a[4] = {283, 0, 283, 566}, b[4] = {0, 283, 566, 283};
        SetPoints(&extra1, a, 2);
        SetPoints(&extra2, b, 2);
        Tail(2);
      } else {
        Tail(0);
      }
      return;
    }
    case 121: {
      const double p[10] = {k283, 0, 1440, 0, 1440, 1440, 0, 1440, 0, k283};
      Polygon(p, 5);
      return;
    }
    case 122:
      Arcs({{0, 0, 283, 113, 2880, 2880, 3},
            {283, 0, 283, 113, 2880, -2880, 3},
            {283, 453, 283, 113, 0, 2880, 3},
            {0, 453, 283, 113, 0, -2880, 3}});
      return;
    case 125: {
      const double p[8] = {0, 0, 1440, 0, 0, 1440, 1440, 1440};
      Polygon(p, 4);
      return;
    }
    case 126: {
      const double p[8] = {720, 0, 1440, 720, 720, 1440, 0, 720};
      const double a[4] = {0, 720, 1440, 720};
      SetPoints(&extra1, a, 2);
      Polygon(p, 4, 1);
      return;
    }
    case 127: {
      const double p[6] = {720, 0, 1440, 1440, 0, 1440};
      Polygon(p, 3);
      return;
    }
    case 128: {
      const double p[6] = {0, 0, 1440, 0, 720, 1440};
      Polygon(p, 3);
      return;
    }
    case 130: Arcs({{0, 0, 181, 566, 1440, 2880, 3}, {385, 0, 181, 566, 4320, -2880, 3}}); return;
    case 131: {
      extentW = extentH = kSpace;
      Builder b;
      b.Add({0, 0, 566, 566, 4320, -5008, 2});
      const double x544 = kSpace - Mm(100) / 254;
      b.Point(x544, 476);
      b.Point(x544, 566);
      PointListCopy(&outline, &b.out);
      Tail(0);
      return;
    }
    case 132:
      EllipseArcPoints(&extra1, 0, 0, 566, 141, 0, 5760);
      Arcs({{0, 0, 566, 141, 2880, -2880, 3}, {0, 425, 566, 141, 0, -2880, 3}}, 1);
      return;
    case 133:
      EllipseArcPoints(&extra1, 425, 0, 141, 566, 0, 5760);
      Arcs({{0, 0, 141, 566, 4320, -2880, 3}, {425, 0, 141, 566, 1440, -2880, 3}}, 1);
      return;
    case 134: {
      extentW = extentH = kSpace;
      Builder b;
      b.Add({408, 0, 158, 566, 1440, -2880, 3});
      b.Point(158, 566);
      b.Point(0, 283);
      b.Point(158, 0);
      PointListCopy(&outline, &b.out);
      Tail(0);
      return;
    }
    case 135: {
      extentW = extentH = kSpace;
      Builder b;
      b.Point(0, 0);
      b.Add({0, 0, 566, 566, 1440, -2880, 3});
      b.Point(0, 566);
      PointListCopy(&outline, &b.out);
      Tail(0);
      return;
    }
    case 176:
      Arcs({{0, 0, 113, 113, 2880, -1440, 3},
            {453, 0, 113, 113, 1440, -1440, 3},
            {453, 453, 113, 113, 0, -1440, 3},
            {0, 453, 113, 113, -1440, -1440, 3}});
      return;
    case 177: {
      const double p[10] = {0, 0, 1440, 0, 1440, k1157, 720, 1440, 0, k1157};
      Polygon(p, 5);
      return;
    }
    default: BoxOutline(); return;
  }
}

}  // namespace

PageShape* NewFlowchartShape(int32_t type) {
  if (type == 4 || (type >= 110 && type <= 128) || (type >= 130 && type <= 135) || type == 176 || type == 177)
    return new FlowchartShape(type);
  return nullptr;
}
