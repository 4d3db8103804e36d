// The shapes built from point lists of the polygon geometry: ellipse and
// chord row lines, rounded rectangles and Bezier curves.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "graphics/canvas/canvas_shape_limits.h"
#include "runtime/memory/heap.h"

#include <algorithm>
#include <cstring>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/ellipse.h"

using namespace canvas_detail;

namespace {

// True when each row line is a plain run of pixels: a solid one-pixel pen
// and no clip mask to test or record into. A row line is then exactly the
// rectangle fill of one row that the line would make, and the rows can be
// painted straight away instead of going line by line through the pen.
bool RowLinesArePlainRuns(const Canvas& c) {
  if (c.pen == nullptr || c.pen->style == kPenNone || c.pen->DrawsNothing() || c.pen->width > 1) return false;
  if (c.dashCount != 0 && c.dashPattern != nullptr) return false;
  return c.clipMask == nullptr || c.clipFlags == 0;
}

// The row lines from P to Q (same row, different x) as the one-row fills the
// pen would make: columns min .. max - 1, cut to the clip rectangle (a run
// that the cut leaves empty at its edge still covers the one column there,
// as a rectangle fill of no width does), then to the target. The current
// point ends where the last line ended.
void PaintRowRuns(Canvas& c, const PixelTarget& t, const EnginePoint* p, const int32_t* idx,
                  int32_t rowsN) {
  const PixelPainter paint(c.alpha, c.rasterOp, c.pen->red, c.pen->green, c.pen->blue);
  const bool clip = c.HasClipRect();
  const int64_t W = t.width;
  const EnginePoint* last = nullptr;
  for (int32_t r = 0; r < rowsN; ++r) {
    if (idx[2 * r + 1] < 0) continue;
    const EnginePoint& P = p[idx[2 * r]];
    const EnginePoint& Q = p[idx[2 * r + 1]];
    last = &Q;
    int64_t l = std::min(P.x, Q.x), rt = std::max(P.x, Q.x);
    if (rt < 0 || l > W) continue;  // wholly beside the target
    if (clip) {
      l = std::max<int64_t>(l, c.clipLeft);
      rt = std::min<int64_t>(rt, c.clipRight);
      if (rt < l) continue;
    }
    if (l == rt) rt = l + 1;
    l = std::clamp<int64_t>(l, 0, W);
    rt = std::clamp<int64_t>(rt, 0, W);
    if (l == rt) continue;
    paint.PutRun(t.Row(P.y) + l, int32_t(rt - l));
  }
  if (last) c.MoveTo(last->x, last->y);
}

// Row lines of an outline polygon: for each scan line the first point on it
// and the last point on it that differs from the first, joined with the
// current pen. Only rows the canvas can draw are looked at.
void DrawRowLines(Canvas& c, const DynArray& outline, int32_t top, int32_t bottom) {
  const int32_t n = outline.Count<EnginePoint>();
  if (n <= 0) return;
  PixelTarget t;
  if (!t.Open(c.target)) return;
  Area a = DrawableArea(c, t);
  const int64_t first = std::max<int64_t>(top, a.top);
  const int64_t last = std::min<int64_t>(bottom, int64_t(a.bottom) - 1);
  if (first > last) return;
  const int32_t rowsN = int32_t(last - first + 1);
  // Per row: index of the first point, index of the last differing point.
  int32_t* idx = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * 2 * size_t(rowsN)));
  if (idx == nullptr) return;
  for (int32_t i = 0; i < 2 * rowsN; ++i) idx[i] = -1;
  const EnginePoint* p = &outline.Item<EnginePoint>(0);
  for (int32_t i = 0; i < n; ++i) {
    if (p[i].y < first || p[i].y > last) continue;
    int32_t r = int32_t(p[i].y - first);
    if (idx[2 * r] < 0) {
      idx[2 * r] = i;
    } else {
      const EnginePoint& f = p[idx[2 * r]];
      if (p[i].x != f.x || p[i].y != f.y) idx[2 * r + 1] = i;
    }
  }
  if (RowLinesArePlainRuns(c)) {
    PaintRowRuns(c, t, p, idx, rowsN);
  } else {
    for (int32_t r = 0; r < rowsN; ++r) {
      if (idx[2 * r + 1] < 0) continue;
      const EnginePoint& P = p[idx[2 * r]];
      const EnginePoint& Q = p[idx[2 * r + 1]];
      c.Line(P.x, P.y, Q.x, Q.y);
    }
  }
  MemFree(idx);
}

}  // namespace

void Canvas::FillEllipseSpans(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right == left || bottom == top || !BoxWithinLimits(left, top, right, bottom)) return;
  DynArray outline;
  outline.Init();
  EllipsePolygon(&outline, left, top, right - left, bottom - top);
  DrawRowLines(*this, outline, top, bottom);
  outline.Destroy();
}

namespace {

// The inside of an arc of the box's ellipse closed by its chord, or by the
// two radii when `centre` is set, scan-converted as one polygon.
void FillArcPolygon(Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t start, int32_t end, bool centre) {
  if (right == left || bottom == top || !BoxWithinLimits(left, top, right, bottom)) return;
  int64_t sweep = int64_t(end) - start;
  if (sweep < 0) sweep += 360;
  // In 1/16 degree; reduced the way the angle normaliser would, so that the
  // products cannot overflow.
  auto sixteenth = [](int64_t degrees) {
    int64_t v = degrees * 16;
    if (v > 5760 || v < -5760) v %= 5760;
    return int32_t(v);
  };
  DynArray outline;
  outline.Init();
  EllipseArcPoints(&outline, left, top, right - left, bottom - top, sixteenth(start),
                   sixteenth(sweep));
  int32_t n = outline.Count<EnginePoint>();
  if (n > 0 && centre && outline.Resize((n + 1) * int32_t(sizeof(EnginePoint)))) {
    outline.Item<EnginePoint>(n) = {int32_t((int64_t(left) + right) / 2),
                                    int32_t((int64_t(top) + bottom) / 2)};
    ++n;
  }
  if (n >= 3) {
    // The arc never crosses itself: both rules give the same inside.
    const uint8_t mode = c.fillMode;
    c.fillMode = kFillAlternate;
    c.PolygonFill(&outline.Item<EnginePoint>(0), n);
    c.fillMode = mode;
  }
  outline.Destroy();
}

}  // namespace

void Canvas::FillChordSpans(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int32_t start, int32_t end) {
  FillArcPolygon(*this, left, top, right, bottom, start, end, false);
}

void Canvas::FillPieSpans(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                          int32_t end) {
  FillArcPolygon(*this, left, top, right, bottom, start, end, true);
}

namespace {

// The rounded rectangle's outline points, handed to draw(points, n) when
// there are any.
template <class Draw>
void WithRoundRectPoints(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t cornerWidth, int32_t cornerHeight, Draw draw) {
  DynArray outline;
  outline.Init();
  RoundRectPoints(&outline, left, top, right, bottom, cornerWidth, cornerHeight);
  int32_t n = outline.Count<EnginePoint>();
  if (n > 0) draw(&outline.Item<EnginePoint>(0), n);
  outline.Destroy();
}

// A poly-Bezier's flattened points handed to draw(points, n); 0 for a point
// list that is no poly-Bezier, or one beyond the limits.
template <class Draw>
int WithFlatBezier(const EnginePoint* points, int32_t count, Draw draw) {
  if (points == nullptr || count <= 0 || (count - 1) % 3 != 0) return 0;
  if (!CurveWithinLimits(points, count)) return 0;
  DynArray flat;
  flat.Init();
  int result = 0;
  if (PolyBezierToPoints(&flat, points, count))
    result = draw(&flat.Item<EnginePoint>(0), flat.Count<EnginePoint>());
  flat.Destroy();
  return result;
}

}  // namespace

void Canvas::RoundRectFill(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           int32_t cornerWidth, int32_t cornerHeight) {
  if (!BrushPaints()) return;
  if (!RoundRectWithinLimits(left, top, right, bottom, cornerWidth, cornerHeight)) return;
  BrushPen brushPen(*this);
  WithRoundRectPoints(left, top, right, bottom, cornerWidth, cornerHeight,
                      [&](const EnginePoint* p, int32_t n) { PolygonFill(p, n); });
}

int Canvas::PolyBezierFill(const EnginePoint* points, int32_t count) {
  return WithFlatBezier(points, count, [&](const EnginePoint* p, int32_t n) { return PolygonFill(p, n); });
}

void Canvas::RoundRectOutline(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t cornerWidth, int32_t cornerHeight) {
  if (RefuseOutline()) return;
  if (!RoundRectWithinLimits(left, top, right, bottom, cornerWidth, cornerHeight)) return;
  WithRoundRectPoints(left, top, right, bottom, cornerWidth, cornerHeight,
                      [&](const EnginePoint* p, int32_t n) { PolygonOutline(p, n); });
}

int Canvas::PolyBezierOutline(const EnginePoint* points, int32_t count) {
  return WithFlatBezier(points, count, [&](const EnginePoint* p, int32_t n) { return Polyline(p, n); });
}

int Canvas::BezierTo(const EnginePoint* points, int32_t count) {
  if (points == nullptr || count <= 0 || count % 3 != 0 || count == INT32_MAX) return 0;
  size_t bytes = sizeof(EnginePoint) * (size_t(count) + 1);
  EnginePoint* curve = static_cast<EnginePoint*>(MemAlloc(bytes));
  if (curve == nullptr) return 0;
  curve[0].x = TruncSat(curX);
  curve[0].y = TruncSat(curY);
  std::memcpy(curve + 1, points, sizeof(EnginePoint) * size_t(count));
  int result = 0;
  if (CurveWithinLimits(curve, count + 1)) {
    DynArray flat;
    flat.Init();
    if (PolyBezierToPoints(&flat, curve, count + 1))
      result = PolylineTo(&flat.Item<EnginePoint>(0), flat.Count<EnginePoint>());
    flat.Destroy();
  }
  MemFree(curve);
  return result;
}
