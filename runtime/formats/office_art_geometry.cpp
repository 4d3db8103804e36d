#include "runtime/formats/office_art_geometry.h"

#include <cmath>

#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

// Segment kinds (the top three bits of an entry).
enum : uint16_t {
  kLineTo = 0,
  kCurveTo = 1,
  kMoveTo = 2,
  kClose = 3,
  kEnd = 4,
  kEscape = 5,
  kClientEscape = 6,
};
constexpr uint16_t kSegmentCountMask = 0x1FFF;
// An escape keeps its code in bits 8-12 and its vertex count below.
constexpr uint16_t kEscapeVertexMask = 0xFF;
constexpr int32_t kEscapeCodeShift = 8;
constexpr uint16_t kEscapeCodeMask = 0x1F;

// Escape codes that draw.
enum : uint16_t {
  kAngleEllipseTo = 1,
  kAngleEllipse = 2,
  kArcTo = 3,
  kArc = 4,
  kClockwiseArcTo = 5,
  kClockwiseArc = 6,
  kQuadrantX = 7,
  kQuadrantY = 8,
  kQuadraticBezier = 9,
};

constexpr int32_t kVerticesPerCurve = 3;
constexpr int32_t kArcVertices = 4;
constexpr int32_t kAngleEllipseVertices = 3;
constexpr int32_t kQuadraticVertices = 2;
constexpr int32_t kFramePoints = 2;
constexpr int32_t kInitialCapacity = 16;
// Angles of 16 bits or less are whole degrees, wider ones 16.16 degrees.
constexpr double kFixedAngleLimit = 65535.0;
constexpr double kFixedOne = 65536.0;
constexpr double kPi = 3.14159265358979323846;
// The control distance of a quarter ellipse drawn as one cubic.
constexpr double kQuarterKappa = 0.55228474983079339840;

struct Point {
  double x, y;
};

int32_t RoundToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483647.0) return -2147483647;
  return int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

bool Grow(int32_t** items, int32_t* capacity, int32_t need, int32_t width) {
  if (need <= *capacity) return true;
  int32_t grown = *capacity ? *capacity : kInitialCapacity;
  while (grown < need) grown *= 2;
  auto* p = static_cast<int32_t*>(MemRealloc(*items, size_t(grown) * size_t(width) * sizeof(int32_t)));
  if (!p) return false;
  *items = p;
  *capacity = grown;
  return true;
}

// Appends points and kinds; full once the point limit is reached.
class ChainWriter {
 public:
  explicit ChainWriter(OfficeArtChain* c) : c_(c) {}

  bool full() const { return full_; }
  bool open() const { return open_; }
  Point current() const { return {double(c_->points[2 * (c_->pointCount - 1)]), double(c_->points[2 * c_->pointCount - 1])}; }

  // A new figure at p: reached by a straight segment from the figure before.
  bool Start(Point p) {
    if (!Room(1) || !Grow(&c_->figureStarts, &c_->figureCapacity, c_->figureCount + 1, 2)) {
      full_ = true;
      return false;
    }
    const bool jump = c_->pointCount > 0;
    Put(p);
    if (jump) PutKind(kOfficeArtStraight);
    // The figure's own segments begin after the move.
    c_->figureStarts[2 * c_->figureCount] = c_->pointCount - 1;
    c_->figureStarts[2 * c_->figureCount + 1] = c_->kindCount;
    c_->figureCount++;
    figureStart_ = c_->pointCount - 1;
    open_ = true;
    return true;
  }
  bool Line(Point p) {
    if (!Room(1)) return false;
    Put(p);
    PutKind(kOfficeArtStraight);
    return true;
  }
  bool Cubic(Point a, Point b, Point p) {
    if (!Room(kVerticesPerCurve)) return false;
    Put(a);
    Put(b);
    Put(p);
    PutKind(kOfficeArtCubic);
    return true;
  }
  // Back to the figure's first point, unless the figure ends there.
  bool Close() {
    if (!open_ || c_->pointCount - figureStart_ < 2) return true;
    const int32_t* first = c_->points + 2 * figureStart_;
    const int32_t* last = c_->points + 2 * (c_->pointCount - 1);
    if (first[0] == last[0] && first[1] == last[1]) return true;
    return Line({double(first[0]), double(first[1])});
  }
  void End() { open_ = false; }

 private:
  bool Room(int32_t n) {
    if (full_ || c_->pointCount + n > kOfficeArtMaxChainPoints - kFramePoints ||
        !Grow(&c_->points, &c_->pointCapacity, c_->pointCount + n, 2) ||
        !Grow(&c_->kinds, &c_->kindCapacity, c_->kindCount + 1, 1)) {
      full_ = true;
      return false;
    }
    return true;
  }
  void Put(Point p) {
    c_->points[2 * c_->pointCount] = RoundToInt32(p.x);
    c_->points[2 * c_->pointCount + 1] = RoundToInt32(p.y);
    c_->pointCount++;
  }
  void PutKind(int32_t k) { c_->kinds[c_->kindCount++] = k; }

  OfficeArtChain* c_;
  int32_t figureStart_ = 0;
  bool open_ = false;
  bool full_ = false;
};

// The part of an ellipse from parameter t0 to t1 (radians, in the file's
// y-down space, so growing t turns clockwise on the page) as cubics of at
// most a quarter turn each.
bool EllipseArc(ChainWriter* w, Point centre, double rx, double ry, double t0, double t1) {
  const double sweep = t1 - t0;
  int32_t pieces = int32_t(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9));
  if (pieces < 1) pieces = 1;
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double t = t0;
  for (int32_t i = 0; i < pieces; i++) {
    const double u = t + step;
    const Point a = {centre.x + rx * (std::cos(t) - k * std::sin(t)), centre.y + ry * (std::sin(t) + k * std::cos(t))};
    const Point b = {centre.x + rx * (std::cos(u) + k * std::sin(u)), centre.y + ry * (std::sin(u) - k * std::cos(u))};
    if (!w->Cubic(a, b, {centre.x + rx * std::cos(u), centre.y + ry * std::sin(u)})) return false;
    t = u;
  }
  return true;
}

bool SamePoint(Point a, Point b) {
  return RoundToInt32(a.x) == RoundToInt32(b.x) && RoundToInt32(a.y) == RoundToInt32(b.y);
}

// Reaches p: a straight segment from the current point (none when it is
// there already), or the start of a figure without one.
bool LineOrStart(ChainWriter* w, Point p) {
  if (!w->open()) return w->Start(p);
  return SamePoint(w->current(), p) || w->Line(p);
}

// An arc of the ellipse inside the box of corners a and b, from the radial
// through s to the radial through e; "to" arcs join the current point.
bool BoxArc(ChainWriter* w, const Point v[kArcVertices], bool clockwise, bool joins) {
  const Point centre = {(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2};
  const double rx = std::fabs(v[1].x - v[0].x) / 2, ry = std::fabs(v[1].y - v[0].y) / 2;
  // Parameters of the radials; a box without extent keeps the direction.
  auto parameter = [&](Point p) {
    return std::atan2(ry > 0 ? (p.y - centre.y) / ry : p.y - centre.y, rx > 0 ? (p.x - centre.x) / rx : p.x - centre.x);
  };
  const double t0 = parameter(v[2]);
  double t1 = parameter(v[3]);
  // Clockwise on the page is growing t; the same radial twice is a whole turn.
  if (clockwise) {
    while (t1 <= t0) t1 += 2 * kPi;
  } else {
    while (t1 >= t0) t1 -= 2 * kPi;
  }
  const Point start = {centre.x + rx * std::cos(t0), centre.y + ry * std::sin(t0)};
  if (!(joins ? LineOrStart(w, start) : w->Start(start))) return false;
  return EllipseArc(w, centre, rx, ry, t0, t1);
}

double Degrees(int32_t v) { return std::fabs(double(v)) > kFixedAngleLimit ? v / kFixedOne : double(v); }

// Centre, radii, then the start and end angles in degrees, clockwise on
// the page (the y-down space of the vertices); at most one whole turn.
bool AngleArc(ChainWriter* w, const Point v[kAngleEllipseVertices], const int32_t raw[2], bool joins) {
  const double t0 = Degrees(raw[0]) * kPi / 180;
  double sweep = (Degrees(raw[1]) - Degrees(raw[0])) * kPi / 180;
  if (sweep > 2 * kPi) sweep = 2 * kPi;
  if (sweep < -2 * kPi) sweep = -2 * kPi;
  const double rx = std::fabs(v[1].x), ry = std::fabs(v[1].y);
  const Point start = {v[0].x + rx * std::cos(t0), v[0].y + ry * std::sin(t0)};
  if (!(joins ? LineOrStart(w, start) : w->Start(start))) return false;
  return EllipseArc(w, v[0], rx, ry, t0, t0 + sweep);
}

// A quarter ellipse from the current point to p, leaving it level (x first)
// or upright.
bool Quadrant(ChainWriter* w, Point p, bool levelFirst) {
  const Point s = w->current();
  if (levelFirst)
    return w->Cubic({s.x + kQuarterKappa * (p.x - s.x), s.y}, {p.x, p.y + kQuarterKappa * (s.y - p.y)}, p);
  return w->Cubic({s.x, s.y + kQuarterKappa * (p.y - s.y)}, {p.x + kQuarterKappa * (s.x - p.x), p.y}, p);
}

class Walk {
 public:
  Walk(const OfficeArtArray& vertices, ChainWriter* w) : v_(vertices), w_(w) {}

  bool HasVertices(uint32_t n) const { return next_ + n <= v_.count; }
  Point Take() {
    int32_t x = 0, y = 0;
    OfficeArtVertexAt(v_, next_++, &x, &y);
    return {double(x), double(y)};
  }
  void TakeRaw(int32_t* x, int32_t* y) { OfficeArtVertexAt(v_, next_++, x, y); }
  void Skip(uint32_t n) { next_ = n > v_.count - next_ ? v_.count : next_ + n; }
  // A drawing segment without a current point starts at the next vertex.
  bool EnsureStart() {
    if (w_->open()) return true;
    if (!HasVertices(1)) return false;
    return w_->Start(Take());
  }

  // False once the walk must stop.
  bool Segment(uint16_t s) {
    const uint16_t kind = s >> 13;
    const uint32_t count = s & kSegmentCountMask;
    switch (kind) {
      case kLineTo:
        if (count && !EnsureStart()) return false;
        for (uint32_t i = 0; i < count; i++)
          if (!HasVertices(1) || !w_->Line(Take())) return false;
        return true;
      case kCurveTo:
        if (count && !EnsureStart()) return false;
        for (uint32_t i = 0; i < count; i++) {
          if (!HasVertices(kVerticesPerCurve)) return false;
          const Point a = Take(), b = Take(), p = Take();
          if (!w_->Cubic(a, b, p)) return false;
        }
        return true;
      case kMoveTo:
        return HasVertices(1) && w_->Start(Take());
      case kClose: return w_->Close();
      case kEnd: w_->End(); return true;
      case kEscape: return Escape((s >> kEscapeCodeShift) & kEscapeCodeMask, s & kEscapeVertexMask);
      case kClientEscape: Skip(s & kEscapeVertexMask); return true;
      default: return true;
    }
  }

 private:
  bool Escape(uint16_t code, uint32_t n) {
    switch (code) {
      case kArcTo:
      case kArc:
      case kClockwiseArcTo:
      case kClockwiseArc:
        for (; n >= kArcVertices; n -= kArcVertices) {
          if (!HasVertices(kArcVertices)) return false;
          Point v[kArcVertices];
          for (Point& p : v) p = Take();
          const bool clockwise = code == kClockwiseArcTo || code == kClockwiseArc;
          if (!BoxArc(w_, v, clockwise, code == kArcTo || code == kClockwiseArcTo)) return false;
        }
        break;
      case kAngleEllipseTo:
      case kAngleEllipse:
        for (; n >= kAngleEllipseVertices; n -= kAngleEllipseVertices) {
          if (!HasVertices(kAngleEllipseVertices)) return false;
          Point v[kAngleEllipseVertices];
          v[0] = Take();
          v[1] = Take();
          int32_t angles[2] = {0, 0};
          TakeRaw(&angles[0], &angles[1]);
          if (!AngleArc(w_, v, angles, code == kAngleEllipseTo)) return false;
        }
        break;
      case kQuadrantX:
      case kQuadrantY: {
        bool level = code == kQuadrantX;
        for (; n > 0; n--, level = !level) {
          if (!HasVertices(1)) return false;
          if (!w_->open()) {
            if (!w_->Start(Take())) return false;
            continue;
          }
          if (!Quadrant(w_, Take(), level)) return false;
        }
        break;
      }
      case kQuadraticBezier:
        if (n >= kQuadraticVertices && !EnsureStart()) return false;
        for (; n >= kQuadraticVertices; n -= kQuadraticVertices) {
          if (!HasVertices(kQuadraticVertices)) return false;
          const Point s = w_->current(), c = Take(), p = Take();
          const Point a = {s.x + 2.0 / 3 * (c.x - s.x), s.y + 2.0 / 3 * (c.y - s.y)};
          const Point b = {p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y)};
          if (!w_->Cubic(a, b, p)) return false;
        }
        break;
      default: break;
    }
    // Vertices of a group cut short, and those of escapes that only set
    // drawing modes, are passed over.
    Skip(n);
    return true;
  }

  const OfficeArtArray& v_;
  ChainWriter* w_;
  uint32_t next_ = 0;
};

// The vertices joined as the shape path says.
void JoinVertices(Walk* walk, ChainWriter* w, uint32_t count, int32_t shapePath) {
  const bool curves = shapePath == kOfficeArtPathCurves || shapePath == kOfficeArtPathCurvesClosed;
  if (!walk->EnsureStart()) return;
  uint32_t left = count - 1;
  if (curves) {
    for (; left >= uint32_t(kVerticesPerCurve); left -= kVerticesPerCurve) {
      const Point a = walk->Take(), b = walk->Take(), p = walk->Take();
      if (!w->Cubic(a, b, p)) return;
    }
  } else {
    for (; left > 0; left--)
      if (!w->Line(walk->Take())) return;
  }
  if (shapePath != kOfficeArtPathLines && shapePath != kOfficeArtPathCurves) w->Close();
}

}  // namespace

bool OfficeArtReadArray(const uint8_t* data, uint32_t length, OfficeArtArray* out) {
  *out = OfficeArtArray{};
  if (!data || length < kOfficeArtArrayHeaderBytes) return false;
  const uint16_t size = LoadLe16(data + 4);
  const uint32_t elementBytes = size == kOfficeArtTruncatedElements ? 4 : size;
  if (elementBytes == 0) return false;
  const uint32_t held = (length - kOfficeArtArrayHeaderBytes) / elementBytes;
  const uint32_t count = LoadLe16(data);
  out->elements = data + kOfficeArtArrayHeaderBytes;
  out->count = count < held ? count : held;
  out->elementBytes = elementBytes;
  return true;
}

bool OfficeArtVertexAt(const OfficeArtArray& a, uint32_t i, int32_t* x, int32_t* y) {
  if (i >= a.count) return false;
  const uint8_t* p = a.elements + size_t(i) * a.elementBytes;
  if (a.elementBytes == 8) {
    *x = int32_t(LoadLe32(p));
    *y = int32_t(LoadLe32(p + 4));
    return true;
  }
  if (a.elementBytes == 4) {
    *x = int16_t(LoadLe16(p));
    *y = int16_t(LoadLe16(p + 2));
    return true;
  }
  return false;
}

bool OfficeArtSegmentAt(const OfficeArtArray& a, uint32_t i, uint16_t* segment) {
  if (i >= a.count || (a.elementBytes != 2 && a.elementBytes != 4)) return false;
  *segment = LoadLe16(a.elements + size_t(i) * a.elementBytes);
  return true;
}

bool OfficeArtBuildChain(const OfficeArtArray& vertices, const OfficeArtArray* segments, int32_t shapePath,
                         OfficeArtChain* chain) {
  chain->pointCount = chain->kindCount = chain->figureCount = 0;
  if (vertices.elementBytes != 4 && vertices.elementBytes != 8) return false;
  ChainWriter w(chain);
  Walk walk(vertices, &w);
  uint16_t s = 0;
  if (segments && segments->count > 0 && OfficeArtSegmentAt(*segments, 0, &s)) {
    for (uint32_t i = 0; i < segments->count && !w.full(); i++)
      if (!OfficeArtSegmentAt(*segments, i, &s) || !walk.Segment(s)) break;
  } else if (vertices.count > 0) {
    JoinVertices(&walk, &w, vertices.count, shapePath);
  }
  return chain->kindCount > 0;
}

void OfficeArtMapPoints(int32_t* points, int32_t count, const int32_t geometry[4], int32_t width, int32_t height) {
  const double sx = geometry[2] ? double(width) / geometry[2] : 1.0;
  const double sy = geometry[3] ? double(height) / geometry[3] : 1.0;
  for (int32_t i = 0; i < count; i++) {
    int32_t* p = points + 2 * i;
    if (geometry[2]) p[0] = RoundToInt32((double(p[0]) - geometry[0]) * sx);
    if (geometry[3]) p[1] = RoundToInt32((double(p[1]) - geometry[1]) * sy);
  }
}

void OfficeArtChainMap(OfficeArtChain* chain, const int32_t geometry[4], int32_t width, int32_t height) {
  OfficeArtMapPoints(chain->points, chain->pointCount, geometry, width, height);
}

void OfficeArtFramePoints(const int32_t* points, int32_t count, int32_t width, int32_t height, int32_t frame[4]) {
  int64_t lo[2] = {0, 0}, hi[2] = {0, 0};
  for (int32_t i = 0; i < count; i++)
    for (int32_t axis = 0; axis < 2; axis++) {
      const int64_t v = points[2 * i + axis];
      if (i == 0 || v < lo[axis]) lo[axis] = v;
      if (i == 0 || v > hi[axis]) hi[axis] = v;
    }
  const int64_t extent[2] = {width > 0 ? width : 0, height > 0 ? height : 0};
  for (int32_t axis = 0; axis < 2; axis++) {
    // The frame starts at 0 unless the vertices reach out of the box; a
    // span wider than the box is its own frame.
    const bool wide = hi[axis] - lo[axis] > extent[axis];
    int64_t first = 0;
    if (wide || lo[axis] < 0) first = lo[axis];
    else if (hi[axis] > extent[axis]) first = hi[axis] - extent[axis];
    const int64_t last = wide ? hi[axis] : first + extent[axis];
    frame[axis] = int32_t(first);
    frame[2 + axis] = int32_t(last > 2147483647 ? 2147483647 : last);
  }
}

bool OfficeArtChainAddFrame(OfficeArtChain* chain, int32_t width, int32_t height) {
  if (chain->kindCount == 0 || chain->pointCount == 0) return false;
  if (!Grow(&chain->points, &chain->pointCapacity, chain->pointCount + kFramePoints, 2)) return false;
  OfficeArtFramePoints(chain->points, chain->pointCount, width, height, chain->points + 2 * chain->pointCount);
  chain->pointCount += kFramePoints;
  return true;
}

void OfficeArtChainFree(OfficeArtChain* chain) {
  MemFree(chain->points);
  MemFree(chain->kinds);
  MemFree(chain->figureStarts);
  *chain = OfficeArtChain{};
}
