// Lines and connectors. They work on the page box itself: a binary
// connector takes its ends from the box, rotation and flips and routes
// between them; an XML one is drawn in its unturned box and then turned and
// mirrored as a whole. All leave rotation and flips spent (0) but the binary
// bent and curved ones, whose ends already hold them.
#include <cstdarg>

#include "graphics/bitmap/bezier.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"
#include "shapes/presets/preset_families.h"

namespace {

constexpr int32_t kBinaryDefault = 10800;
constexpr int32_t kXmlDefault = 50000;

class ConnectorShape : public PageShape {
 public:
  explicit ConnectorShape(int32_t id) { type = id; }
  void BuildOutline() override;

 private:
  void Ends(EnginePoint* s, EnginePoint* e) const;
  bool FirstLegHorizontal() const { return rotation == 0 || rotation == 180; }
  int32_t OffsetX(double a, const EnginePoint& s, const EnginePoint& e) const;
  int32_t OffsetY(double a, const EnginePoint& s, const EnginePoint& e) const;
  int32_t Adjust(int32_t n, int32_t fallback) {
    if (!adjustSet[n]) adjust[n] = fallback;
    return adjust[n];
  }
  double XmlFraction(int32_t n) { return Adjust(n, kXmlDefault) * 1e-5; }
  void SetVertices(const EnginePoint* p, int32_t n);
  void Route(const EnginePoint* p, int32_t n, bool curved);
  void Tail();
  void BuildLine();
  void BuildStraight();
  void BuildTwo(bool curved);
  void BuildBentThree();
  void BuildThree(bool curved);
  void BuildFour(bool curved);
  void BuildFive(bool curved);
};

EnginePoint Pt(int64_t x, int64_t y) { return EnginePoint{ShapeClamp(x), ShapeClamp(y)}; }
EnginePoint PtD(double x, double y) {
  EnginePoint p;
  PointFromDoubles(&p, x, y);
  return p;
}
// Halfway along, each coordinate truncated toward zero.
EnginePoint Mid(const EnginePoint& a, const EnginePoint& b) {
  return Pt(a.x + (int64_t(b.x) - a.x) / 2, a.y + (int64_t(b.y) - a.y) / 2);
}

// a * b / c rounded in single precision; a product beyond int32 (absurd
// adjust values) is formed in doubles rather than wrapped.
int32_t MulDivRoundChecked(int32_t a, int32_t b, int32_t c) {
  int64_t product = int64_t(a) * b;
  if (product > INT32_MAX || product < INT32_MIN) return MulDivRoundD(a, b, c);
  return MulDivRoundF(a, b, c);
}

void ConnectorShape::Ends(EnginePoint* s, EnginePoint* e) const {
  const int32_t l = left, t = top;
  const int32_t r = ShapeClamp(int64_t(left) + width), b = ShapeClamp(int64_t(top) + height);
  // Corners: 0 (L, T), 1 (R, T), 2 (L, B), 3 (R, B); the end is the opposite
  // corner (3 - start).
  int32_t start;
  const int32_t flips = (flipH ? 1 : 0) | (flipV ? 2 : 0);
  if (rotation == 0) {
    static constexpr int32_t kStart[4] = {0, 1, 2, 3};
    start = kStart[flips];
  } else if (rotation == 180) {
    static constexpr int32_t kStart[4] = {3, 2, 1, 0};
    start = kStart[flips];
  } else if (rotation == 90) {
    static constexpr int32_t kStart[4] = {1, 0, 3, 2};
    start = kStart[flips];
  } else {
    static constexpr int32_t kStart[4] = {2, 3, 0, 1};
    start = kStart[flips];
  }
  auto corner = [&](int32_t k) { return EnginePoint{(k & 1) ? r : l, (k & 2) ? b : t}; };
  *s = corner(start);
  *e = corner(3 - start);
}

int32_t ConnectorShape::OffsetX(double a, const EnginePoint& s, const EnginePoint& e) const {
  int32_t v = ShapeCoord(a * (double(width) / 21600));
  return e.x < s.x ? ShapeClamp(-int64_t(v)) : v;
}

int32_t ConnectorShape::OffsetY(double a, const EnginePoint& s, const EnginePoint& e) const {
  int32_t v = ShapeCoord(a * (double(height) / 21600));
  return e.y < s.y ? ShapeClamp(-int64_t(v)) : v;
}

void ConnectorShape::SetVertices(const EnginePoint* p, int32_t n) {
  if (!PointListResize(&vertices, n)) return;
  for (int32_t i = 0; i < n; ++i) *PointAt(&vertices, i) = p[i];
}

void ConnectorShape::Route(const EnginePoint* p, int32_t n, bool curved) {
  if (!curved) {
    SetVertices(p, n);
    return;
  }
  const EnginePoint* list[9];
  for (int32_t i = 0; i < n && i < 9; ++i) list[i] = &p[i];
  CurvedConnectorPointsList(&vertices, n, list);
}

void ConnectorShape::Tail() {
  if (rotation != 0) {
    EnginePoint centre{centerX, centerY};
    RotatePoints(&centre, &vertices, rotation);
  }
  Flip(1);
  Flip(0);
  flipH = flipV = 0;
  rotation = 0;
}

void ConnectorShape::BuildLine() {
  const int64_t r = int64_t(left) + width, b = int64_t(top) + height;
  EnginePoint p[2] = {Pt(left, top), Pt(r, b)};
  SetVertices(p, 2);
  const int32_t rot = rotation;
  if (rot != 0) {
    int32_t turn = rot;
    const bool quarter = (rot >= 45 && rot <= 134) || (rot >= 225 && rot <= 314) || (rot >= -135 && rot <= -46) ||
                         (rot >= -315 && rot <= -226);
    if (!fromXml && quarter) {
      double g = RadToDeg(MathAtan2(double(b - top), double(r - left)));
      turn = ShapeClamp(int64_t(rot) + 90 - 2 * int64_t(RoundFloatToInt(float(g))));
    }
    EnginePoint centre{centerX, centerY};
    RotatePoints(&centre, &vertices, turn);
  }
  Flip(1);
  Flip(0);
  flipH = flipV = 0;
  rotation = 0;
}

void ConnectorShape::BuildStraight() {
  EnginePoint p[2] = {Pt(left, top), Pt(int64_t(left) + width, int64_t(top) + height)};
  SetVertices(p, 2);
  if (fromXml && rotation != 0) {
    EnginePoint centre{centerX, centerY};
    RotatePoints(&centre, &vertices, rotation);
  }
  Flip(1);
  Flip(0);
  flipH = flipV = 0;
  rotation = 0;
}

void ConnectorShape::BuildTwo(bool curved) {
  if (fromXml) {
    const int64_t r = int64_t(left) + width, b = int64_t(top) + height;
    EnginePoint p[3] = {Pt(left, top), Pt(r, top), Pt(r, b)};
    Route(p, 3, curved);
    Tail();
    return;
  }
  EnginePoint s, e;
  Ends(&s, &e);
  EnginePoint k = FirstLegHorizontal() ? EnginePoint{e.x, s.y} : EnginePoint{s.x, e.y};
  EnginePoint p[3] = {s, k, e};
  Route(p, 3, curved);
}

void ConnectorShape::BuildBentThree() {
  EnginePoint s, e;
  Ends(&s, &e);
  const int32_t a1 = Adjust(0, kBinaryDefault);
  if (!FirstLegHorizontal()) {
    int32_t c = MulDivRoundChecked(ShapeClamp(int64_t(e.y) - s.y), a1, 21600);
    EnginePoint p[4] = {s, Pt(s.x, int64_t(s.y) + c), Pt(e.x, int64_t(s.y) + c), e};
    SetVertices(p, 4);
  } else {
    int32_t c = MulDivRoundChecked(ShapeClamp(int64_t(e.x) - s.x), a1, 21600);
    EnginePoint p[4] = {s, Pt(int64_t(s.x) + c, s.y), Pt(int64_t(s.x) + c, e.y), e};
    SetVertices(p, 4);
  }
}

void ConnectorShape::BuildThree(bool curved) {
  if (fromXml) {
    const double a = AdjustOrHalf();
    const double x = left + width * a;
    const int64_t r = int64_t(left) + width, b = int64_t(top) + height;
    if (!curved) {
      EnginePoint p[4] = {Pt(left, top), PtD(x, top), PtD(x, double(b)), Pt(r, b)};
      Route(p, 4, false);
    } else {
      EnginePoint p[5] = {Pt(left, top), PtD(x, top), PtD(x, top + height * 0.5), PtD(x, double(b)), Pt(r, b)};
      Route(p, 5, true);
    }
    Tail();
    return;
  }
  EnginePoint s, e;
  Ends(&s, &e);
  const int32_t a1 = Adjust(0, kBinaryDefault);
  EnginePoint p1, q;
  if (FirstLegHorizontal()) {
    p1 = Pt(int64_t(s.x) + OffsetX(a1, s, e), s.y);
    q = EnginePoint{p1.x, e.y};
  } else {
    p1 = Pt(s.x, int64_t(s.y) + OffsetY(a1, s, e));
    q = EnginePoint{e.x, p1.y};
  }
  if (!curved) {
    EnginePoint p[4] = {s, p1, q, e};
    Route(p, 4, false);
  } else {
    EnginePoint p[5] = {s, p1, Mid(p1, q), q, e};
    Route(p, 5, true);
  }
}

void ConnectorShape::BuildFour(bool curved) {
  if (fromXml) {
    const double a1 = XmlFraction(0), a2 = XmlFraction(1);
    const double x1 = left + width * a1, y1 = top + height * a2;
    const int64_t r = int64_t(left) + width, b = int64_t(top) + height;
    if (!curved) {
      EnginePoint p[5] = {Pt(left, top), PtD(x1, top), PtD(x1, y1), PtD(double(r), y1), Pt(r, b)};
      Route(p, 5, false);
    } else {
      EnginePoint p[7] = {Pt(left, top),
                          PtD(x1, top),
                          PtD(x1, top + height * a2 * 0.5),
                          PtD(x1, y1),
                          PtD(x1 + (1 - a1) * width * 0.5, y1),
                          PtD(double(r), y1),
                          Pt(r, b)};
      Route(p, 7, true);
    }
    Tail();
    return;
  }
  EnginePoint s, e;
  Ends(&s, &e);
  const int32_t a1 = Adjust(0, kBinaryDefault), a2 = Adjust(1, kBinaryDefault);
  EnginePoint p1, p2, p3;
  if (FirstLegHorizontal()) {
    p1 = Pt(int64_t(s.x) + OffsetX(a1, s, e), s.y);
    p2 = Pt(p1.x, int64_t(s.y) + OffsetY(a2, s, e));
    p3 = EnginePoint{e.x, p2.y};
  } else {
    p1 = Pt(s.x, int64_t(s.y) + OffsetY(a1, s, e));
    p2 = Pt(int64_t(s.x) + OffsetX(a2, s, e), p1.y);
    p3 = EnginePoint{p2.x, e.y};
  }
  if (!curved) {
    EnginePoint p[5] = {s, p1, p2, p3, e};
    Route(p, 5, false);
  } else {
    EnginePoint p[7] = {s, p1, Mid(p1, p2), p2, Mid(p2, p3), p3, e};
    Route(p, 7, true);
  }
}

void ConnectorShape::BuildFive(bool curved) {
  if (fromXml) {
    const double a1 = XmlFraction(0), a2 = XmlFraction(1), a3 = XmlFraction(2);
    const double x1 = left + width * a1, y1 = top + height * a2, x3 = left + width * a3;
    const int64_t r = int64_t(left) + width, b = int64_t(top) + height;
    if (!curved) {
      EnginePoint p[6] = {Pt(left, top), PtD(x1, top), PtD(x1, y1), PtD(x3, y1), PtD(x3, double(b)), Pt(r, b)};
      Route(p, 6, false);
    } else {
      EnginePoint p[9] = {Pt(left, top),
                          PtD(x1, top),
                          PtD(x1, top + height * a2 * 0.5),
                          PtD(x1, y1),
                          PtD(x1 + (a3 - a1) * width * 0.5, y1),
                          PtD(x3, y1),
                          PtD(x3, y1 + (1 - a2) * height * 0.5),
                          PtD(x3, double(b)),
                          Pt(r, b)};
      Route(p, 9, true);
    }
    Tail();
    return;
  }
  EnginePoint s, e;
  Ends(&s, &e);
  const int32_t a1 = Adjust(0, kBinaryDefault), a2 = Adjust(1, kBinaryDefault), a3 = Adjust(2, kBinaryDefault);
  const double a31 = double(a3) - double(a1);
  EnginePoint p1, p2, p3, p4;
  if (FirstLegHorizontal()) {
    p1 = Pt(int64_t(s.x) + OffsetX(a1, s, e), s.y);
    p2 = Pt(p1.x, int64_t(s.y) + OffsetY(a2, s, e));
    p3 = Pt(int64_t(p2.x) + OffsetX(a31, s, e), p2.y);
    p4 = EnginePoint{p3.x, e.y};
  } else {
    p1 = Pt(s.x, int64_t(s.y) + OffsetY(a1, s, e));
    p2 = Pt(int64_t(s.x) + OffsetX(a2, s, e), p1.y);
    p3 = Pt(p2.x, int64_t(p2.y) + OffsetY(a31, s, e));
    p4 = EnginePoint{e.x, p3.y};
  }
  if (!curved) {
    EnginePoint p[6] = {s, p1, p2, p3, p4, e};
    Route(p, 6, false);
  } else {
    EnginePoint p[9] = {s, p1, Mid(p1, p2), p2, Mid(p2, p3), p3, Mid(p3, p4), p4, e};
    Route(p, 9, true);
  }
}

void ConnectorShape::BuildOutline() {
  switch (type) {
    case kShapeLine: BuildLine(); break;
    case 32: BuildStraight(); break;
    case 33: BuildTwo(false); break;
    case 34:
      if (fromXml)
        BuildThree(false);
      else
        BuildBentThree();
      break;
    case 35: BuildFour(false); break;
    case 36: BuildFive(false); break;
    case 37: BuildTwo(true); break;
    case 38: BuildThree(true); break;
    case 39: BuildFour(true); break;
    case 40: BuildFive(true); break;
    default: break;
  }
}

}  // namespace

PageShape* NewConnectorShape(int32_t type) {
  if (type == kShapeLine || (type >= 32 && type <= 40)) return new ConnectorShape(type);
  return nullptr;
}
