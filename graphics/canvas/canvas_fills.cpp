// Filled shapes with the brush: polygons by scan conversion, ellipses and
// chords by row lines, pies, rounded rectangles and Bezier figures, and the
// shaded fill that takes its pixels from a prepared bitmap.
//
// Only the scan lines the canvas can draw are converted, in bands of bounded
// size, so neither huge bounds nor polygons with very many points make the
// crossing lists grow without bound.
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "graphics/canvas/polygon_crossings.h"
#include "runtime/containers/ptr_array.h"
#include "runtime/memory/heap.h"

using namespace canvas_detail;

namespace {

// About this many crossings are converted before their spans are painted.
constexpr int32_t kBandCrossings = 1 << 16;

EngineRect PointsBounds(const EnginePoint* points, int64_t n) {
  EngineRect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int64_t i = 1; i < n; ++i) {
    r.left = std::min(r.left, points[i].x);
    r.top = std::min(r.top, points[i].y);
    r.right = std::max(r.right, points[i].x);
    r.bottom = std::max(r.bottom, points[i].y);
  }
  return r;
}

bool AllOnOneRow(const EnginePoint* points, int64_t n) {
  for (int64_t i = 1; i < n; ++i)
    if (points[i].y != points[0].y) return false;
  return true;
}

// The spans' area: bounds cut to the target and the clip rectangle. Bounds
// are inclusive; the result is used half-open, as the span rules read it.
bool SpanArea(const Canvas& c, const PixelTarget& t, const EngineRect* bounds, Area* out) {
  Area a = DrawableArea(c, t);
  a.left = std::max(a.left, bounds->left);
  a.top = std::max(a.top, bounds->top);
  a.right = std::min(a.right, bounds->right);
  a.bottom = std::min(a.bottom, bounds->bottom);
  if (a.right < a.left || a.bottom < a.top) return false;
  *out = a;
  return true;
}

// Calls span(y, x0, x1) for the half-open column runs [x0, x1) of each row
// within the area. `single` keeps the rule that a pair whose clamped span is
// empty still paints its one column when that lies inside the area.
template <class Span>
void ForEachSpan(const Area& a, const DynArray* rows, const DynArray* crossings, int mode,
                 bool single, Span span) {
  const int32_t nRows = rows->Count<CrossingRow>();
  const int32_t nXs = crossings->Count<int32_t>();
  int32_t at = 0;
  for (int32_t r = 0; r < nRows; ++r) {
    const CrossingRow row = rows->Item<CrossingRow>(r);
    const int32_t first = at;
    at += row.count;
    if (row.count < 0 || at > nXs) return;
    if (row.y < a.top) continue;
    if (row.y >= a.bottom) return;
    const int32_t* xs = &crossings->Item<int32_t>(first);
    // Sorted crossings pair into disjoint runs, so the alternate rule's
    // toggling equals painting each run once; it only drops the one-column
    // rule for empty runs.
    const bool toggled = mode == kFillAlternate && row.count >= 3;
    for (int32_t i = 0; i + 1 < row.count; i += 2) {
      const int32_t x0 = xs[i], x1 = xs[i + 1];
      if (x0 > a.right || x1 < a.left) continue;
      const int32_t lo = std::max(x0, a.left), hi = std::min(x1, a.right);
      if (lo < hi) {
        span(row.y, lo, hi);
      } else if (lo == hi && single && !toggled && lo >= a.left && lo < a.right) {
        span(row.y, lo, lo + 1);
      }
    }
  }
}


}  // namespace

void Canvas::FillSpans(const EngineRect* bounds, const DynArray* rows, const DynArray* crossings,
                       uint32_t packed, int mode) {
  PixelTarget t;
  Area a;
  if (bounds == nullptr || !t.Open(target) || !SpanArea(*this, t, bounds, &a)) return;
  PixelPainter paint(alpha, rasterOp, uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
  const bool masked = clipMask != nullptr && (clipFlags & kClipMaskUse);
  ForEachSpan(a, rows, crossings, mode, true, [&](int32_t y, int32_t x0, int32_t x1) {
    uint16_t* row = t.Row(y);
    if (!masked) {
      paint.PutRun(row + x0, x1 - x0);
      return;
    }
    for (int32_t x = x0; x < x1; ++x)
      if (ClipMask::Allows(clipMask, MaskPos(*this, x, y))) paint.Put(row + x);
  });
}

void Canvas::MarkSpansInMask(const EngineRect* bounds, const DynArray* rows,
                             const DynArray* crossings, int mode) {
  PixelTarget t;
  Area a;
  if (bounds == nullptr || clipMask == nullptr || !t.Open(target) || !SpanArea(*this, t, bounds, &a))
    return;
  MaskLayer* top = ClipMask::TopLayer(clipMask);
  if (top == nullptr) return;
  ForEachSpan(a, rows, crossings, mode, true, [&](int32_t y, int32_t x0, int32_t x1) {
    MaskLayer::FillRun(top, MaskPos(*this, x0, y), x1 - x0, 1);
  });
}

void Canvas::CopySpansFrom(DibImage* into, const EngineRect* bounds, const DynArray* rows,
                           const DynArray* crossings, const DibImage* source, int mode,
                           uint8_t copyAlpha) {
  PixelTarget t, s;
  Area a;
  if (bounds == nullptr || !t.Open(into) || !s.Open(source)) return;
  // The clip rectangle and the target here are those of the bitmap painted.
  Area full = DrawableArea(*this, t);
  a.left = std::max(full.left, bounds->left);
  a.top = std::max(full.top, bounds->top);
  a.right = std::min<int64_t>({full.right, bounds->right, int64_t(bounds->left) + s.width});
  a.bottom = std::min<int64_t>({full.bottom, bounds->bottom, int64_t(bounds->top) + s.height});
  if (a.right <= a.left || a.bottom <= a.top) return;
  ForEachSpan(a, rows, crossings, mode, false, [&](int32_t y, int32_t x0, int32_t x1) {
    uint16_t* row = t.Row(y);
    const uint16_t* src = s.Row(int32_t(int64_t(y) - bounds->top)) - int64_t(bounds->left);
    for (int32_t x = x0; x < x1; ++x) {
      uint16_t p = src[x];
      if (copyAlpha == 255)
        row[x] = p;
      else
        row[x] = BlendRgb(row[x], uint8_t(PixelRed8(p)), uint8_t(PixelGreen8(p)),
                          uint8_t(PixelBlue8(p)), copyAlpha);
    }
  });
}

namespace {

enum class SpanUse { kPaint, kMark, kCopy };

// Converts the rings band by band over the scan lines the canvas can draw
// and hands each band's lists to the span painter.
template <class Consume>
void ScanBands(const Canvas& c, const PolygonRings& rings, const EngineRect& bounds,
               Consume consume) {
  PixelTarget t;
  if (!t.Open(c.target)) return;
  Area a = DrawableArea(c, t);
  if (a.Empty()) return;
  int64_t y = std::max<int64_t>(bounds.top, a.top);
  const int64_t last = std::min<int64_t>(bounds.bottom, int64_t(a.bottom) - 1);
  DynArray rows, xs;
  rows.Init();
  xs.Init();
  while (y <= last) {
    rows.Resize(0);
    xs.Resize(0);
    y = rings.Scan(y, last, kBandCrossings, &rows, &xs);
    consume(&rows, &xs);
  }
  rows.Destroy();
  xs.Destroy();
}


// Fills the rings' inside in the brush colour, or marks it in the clip mask
// while the mask records.
void FillRings(Canvas& c, PolygonRings& rings, const EngineRect& bounds) {
  const bool record = c.IsRecordingMask();
  const uint32_t colour = c.brush->Packed();
  ScanBands(c, rings, bounds, [&](const DynArray* rows, const DynArray* xs) {
    if (record)
      c.MarkSpansInMask(&bounds, rows, xs, c.fillMode);
    else
      c.FillSpans(&bounds, rows, xs, colour, c.fillMode);
  });
}
}  // namespace

int Canvas::PolygonFill(const EnginePoint* points, int32_t count) {
  if (!BrushPaints() || points == nullptr || count < 2) return 0;
  // Every scan line crosses an edge unless all points share one row.
  if (count >= 3 && !AllOnOneRow(points, count)) {
    const EngineRect bounds = PointsBounds(points, count);
    PolygonRings rings;
    rings.SetFillMode(fillMode);
    if (rings.InitPolygon(points, count, nullptr, nullptr)) {
      FillRings(*this, rings, bounds);
    }
    rings.Destroy();
    return 1;
  }
  // A line or a flat polygon still shows, as its outline in the brush colour.
  BrushPen brushPen(*this);
  return PolygonOutline(points, count);
}

int Canvas::PolyPolygonFill(const EnginePoint* points, const uint16_t* counts, int32_t polygons) {
  if (!BrushPaints()) return 0;
  if (points == nullptr || counts == nullptr || polygons <= 0) return 1;
  int64_t total = 0;
  for (int32_t i = 0; i < polygons; ++i) total += counts[i];
  if (total <= 0) return 1;
  const EngineRect bounds = PointsBounds(points, total);
  PolygonRings rings;
  rings.SetFillMode(fillMode);
  if (rings.InitPolyPolygon(points, counts, polygons)) {
    FillRings(*this, rings, bounds);
  }
  rings.Destroy();
  return 1;
}

int Canvas::Polygon(const EnginePoint* points, int32_t count) {
  if (!PolygonFill(points, count)) return 0;
  PolygonOutline(points, count);
  return 1;
}

int Canvas::PolyPolygon(const EnginePoint* points, const uint16_t* counts, int32_t polygons) {
  if (polygons == 0 || !PolyPolygonFill(points, counts, polygons)) return 0;
  PolyPolygonOutline(points, counts, polygons);
  return 1;
}

void Canvas::FillPolygonShaded(const EnginePoint* points, int32_t count, const PtrArray* subPaths,
                               const DynArray* kinds, const EngineRect* bounds,
                               BitmapHolder* source) {
  if (points == nullptr || count < 3 || bounds == nullptr || source == nullptr ||
      source->dib == nullptr)
    return;
  PolygonRings rings;
  rings.SetFillMode(fillMode);
  if (rings.InitPolygon(points, count, subPaths, kinds)) {
    ScanBands(*this, rings, *bounds, [&](const DynArray* rows, const DynArray* xs) {
      CopySpansFrom(target, bounds, rows, xs, source->dib, fillMode, alpha);
    });
  }
  rings.Destroy();
}

// ---- ellipses, chords, pies ----

void Canvas::FillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!BrushPaints()) return;
  BrushPen brushPen(*this);
  TraceArc(left, top, right, bottom, 0.0f, 360.0f, 0, 0);
  FillEllipseSpans(left, top, right, bottom);
}

void Canvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  FillEllipse(left, top, right, bottom);
  EllipseOutline(left, top, right, bottom);
}

void Canvas::ChordFill(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                       int32_t end) {
  if (!BrushPaints()) return;
  BrushPen brushPen(*this);
  TraceArc(left, top, right, bottom, float(start), float(end), 1, 1);
  FillChordSpans(left, top, right, bottom, start, end);
}

void Canvas::PieFill(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start,
                     int32_t end) {
  if (!BrushPaints()) return;
  BrushPen brushPen(*this);
  const double cx = double((int64_t(left) + right) / 2), cy = double((int64_t(top) + bottom) / 2);
  MoveTo(cx, cy);
  TraceArc(left, top, right, bottom, float(start), float(end), 1, 0);
  LineTo(cx, cy);
  FillPieSpans(left, top, right, bottom, start, end);
}

int Canvas::BezierFigure(const EnginePoint* points, int32_t count) {
  PolyBezierFill(points, count);
  return PolyBezierOutline(points, count);
}
