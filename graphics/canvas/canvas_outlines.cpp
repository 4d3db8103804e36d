// Outlines with the pen: rectangle frames, polylines and polygon outlines,
// elliptical arcs, pies, ellipses, rounded rectangles and Bezier curves. Each
// ends up as MoveTo / LineTo calls.
#include <cmath>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "runtime/base/engine_math.h"

using namespace canvas_detail;

namespace {

double Mid(int32_t a, int32_t b) { return double((int64_t(a) + b) / 2); }

}  // namespace

void Canvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (RefuseOutline()) return;
  const double l = left, t = top, r = double(int64_t(right) - 1), b = double(int64_t(bottom) - 1);
  if (pen->width > 1) {
    // Wide sides are centred on the border pixels and meet in full corners.
    if (l >= r || t >= b) {
      // No inside: the sides make one block.
      const int64_t w = pen->width, h = w / 2;
      FillRectColor(target, Sat32(int64_t(left) - h), Sat32(int64_t(top) - h),
                    Sat32(int64_t(r) - h + w), Sat32(int64_t(b) - h + w), pen->red, pen->green,
                    pen->blue);
      return;
    }
    MoveTo(l, t);
    LineTo(r, t);
    LineTo(r, b);
    LineTo(l, b);
    LineTo(l, t);
    return;
  }
  // One-pixel sides leave out their far ends: each side starts where the
  // previous one stopped, so no pixel is painted twice (XOR stays exact).
  MoveTo(l, t);
  LineTo(r, t);
  LineTo(r, b);
  MoveTo(right, b);
  LineTo(l, b);
  LineTo(l, t);
}

void Canvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  FillRect(left, top, right, bottom);
  FrameRect(left, top, right, bottom);
}

int Canvas::Polyline(const EnginePoint* points, int32_t count) {
  if (RefuseOutline() || points == nullptr || count < 2) return 0;
  MoveTo(points[0].x, points[0].y);
  for (int32_t i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
  return 1;
}

int Canvas::PolylineTo(const EnginePoint* points, int32_t count) {
  if (RefuseOutline() || points == nullptr || count <= 0) return 0;
  for (int32_t i = 0; i < count; ++i) LineTo(points[i].x, points[i].y);
  MoveTo(points[count - 1].x, points[count - 1].y);
  return 1;
}

int Canvas::PolygonOutline(const EnginePoint* points, int32_t count) {
  if (RefuseOutline() || points == nullptr || count < 2) return 0;
  MoveTo(points[0].x, points[0].y);
  for (int32_t i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
  LineTo(points[0].x, points[0].y);
  return 1;
}

int Canvas::PolyPolygonOutline(const EnginePoint* points, const uint16_t* counts,
                               int32_t polygons) {
  if (RefuseOutline()) return 0;
  if (points == nullptr || counts == nullptr) return polygons <= 0;
  const EnginePoint* p = points;
  for (int32_t i = 0; i < polygons; ++i) {
    PolygonOutline(p, counts[i]);
    p += counts[i];
  }
  return 1;
}

void Canvas::TraceArc(int32_t left, int32_t top, int32_t right, int32_t bottom, float start,
                      float end, int lineFirst, int close) {
  const int64_t w64 = int64_t(right) - left, h64 = int64_t(bottom) - top;
  const float cx = float(left + w64 / 2), cy = float(top + h64 / 2);
  const float w = float(w64), h = float(h64);
  // Angles far beyond a few turns only lose float precision; bring them back
  // near zero (the same directions), so the walk always advances.
  if (std::fabs(start) > 3600.0f && std::isfinite(start) && std::isfinite(end)) {
    double turns = std::trunc(double(start) / 360.0) * 360.0;
    start = float(double(start) - turns);
    end = float(double(end) - turns);
  }
  float sweep = end - start;
  if (sweep < 0) sweep += 360.0f;
  if (sweep > 720.0f) sweep = 720.0f;  // further turns retrace the ellipse
  float t0, t1;
  if (sweep > 0) {
    t0 = start * 0.0027777778f * 6.283184f;
    t1 = (start + sweep) * 0.0027777778f * 6.283184f;
  } else {
    t0 = t1 = start * 0.0027777778f * 6.283184f;
  }
  auto pointAt = [&](float theta, float* px, float* py) {
    float c = float(MathCos(double(theta)));
    float s = float(MathSin(double(theta)));
    *px = cx + float(TruncSat(double(c * w * 0.5f)));
    *py = cy - float(TruncSat(double(s * h * 0.5f)));
  };
  float x0, y0;
  pointAt(t0, &x0, &y0);
  if (!lineFirst) MoveTo(x0, y0);
  LineTo(x0, y0);
  float lastX = x0, lastY = y0;
  for (float theta = t0; theta <= t1;) {
    float x, y;
    pointAt(theta, &x, &y);
    if (x != lastX || y != lastY) {
      LineTo(x, y);
      lastX = x;
      lastY = y;
    }
    float next = theta + 0.03f;
    if (!(next > theta)) break;
    theta = next;
  }
  if (!lineFirst) MoveTo(lastX, lastY);
  if (close) LineTo(x0, y0);
}

void Canvas::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                 int32_t end) {
  if (RefuseOutline()) return;
  TraceArc(left, top, right, bottom, float(start), float(end), 0, 0);
}

void Canvas::ArcTo(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                   int32_t end) {
  if (RefuseOutline()) return;
  TraceArc(left, top, right, bottom, float(start), float(end), 1, 0);
}

void Canvas::PieOutline(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                        int32_t end) {
  if (RefuseOutline()) return;
  const double cx = Mid(left, right), cy = Mid(top, bottom);
  MoveTo(cx, cy);
  TraceArc(left, top, right, bottom, float(start), float(end), 1, 0);
  LineTo(cx, cy);
}

void Canvas::EllipseOutline(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (RefuseOutline()) return;
  TraceArc(left, top, right, bottom, 0.0f, 360.0f, 0, 0);
}

