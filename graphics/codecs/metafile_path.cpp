// EMF paths: the figures that lines and curves make between the begin and
// end records, filled, stroked or made the clip by the record that uses
// the path. Once only the canvas's clip mask held a path, marked by the
// pen's pixels: a figure's inside was never filled (a rounded box lost its
// colour), its closing side never drawn, and its outline came out in the
// brush's colour.
#include "graphics/codecs/metafile_state.h"

#include "graphics/bitmap/bezier.h"
#include "graphics/canvas/canvas_pixels.h"
#include "graphics/canvas/canvas_shape_limits.h"
#include "runtime/memory/heap.h"

namespace {

int32_t PointCount(const MetafilePath& p) { return p.points.Count<EnginePoint>(); }
int32_t FigureCount(const MetafilePath& p) { return p.figures.Count<MetafileFigure>(); }

EnginePoint CurrentPoint(const Canvas* c) {
  return {canvas_detail::TruncSat(c->curX), canvas_detail::TruncSat(c->curY)};
}

// Sets the array's used size to bytes, its block growing by doubling, so
// that a path built point by point copies its points a few times only.
bool GrowTo(DynArray& a, int32_t bytes) {
  if (bytes > a.Capacity()) {
    const int32_t used = a.Size();
    const int64_t doubled = 2 * int64_t(a.Capacity());
    const int32_t room = doubled > bytes && doubled < INT32_MAX / 2 ? int32_t(doubled) : bytes;
    if (!a.Resize(room) || !a.Resize(used)) return false;
  }
  return a.Resize(bytes) != 0;
}

void Forget(MetafilePath& p) {
  p.points.Resize(0);
  p.figures.Resize(0);
  p.extending = 0;
}

// A new figure holding p; a figure that holds one point alone (a move with
// nothing drawn from it) is taken over instead. False when the path has no
// room left.
bool StartFigure(MetafilePath& path, EnginePoint p) {
  const int32_t figures = FigureCount(path), points = PointCount(path);
  if (figures > 0) {
    MetafileFigure& last = path.figures.Item<MetafileFigure>(figures - 1);
    if (last.count == 1 && last.first == points - 1) {
      path.points.Item<EnginePoint>(last.first) = p;
      last.closed = 0;
      path.extending = 1;
      return true;
    }
  }
  path.extending = 0;
  if (points >= kMetafilePathPoints) return false;
  if (!GrowTo(path.points, (points + 1) * int32_t(sizeof(EnginePoint)))) return false;
  if (!GrowTo(path.figures, (figures + 1) * int32_t(sizeof(MetafileFigure)))) {
    path.points.Resize(points * int32_t(sizeof(EnginePoint)));
    return false;
  }
  path.points.Item<EnginePoint>(points) = p;
  path.figures.Item<MetafileFigure>(figures) = {points, 1, 0};
  path.extending = 1;
  return true;
}

// Appends points to the figure being extended, as many as it and the path
// have room for; a point where the figure already stands adds nothing.
void Extend(MetafilePath& path, const EnginePoint* points, int32_t n) {
  const int32_t figures = FigureCount(path);
  if (!path.extending || figures == 0) return;
  MetafileFigure& last = path.figures.Item<MetafileFigure>(figures - 1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t have = PointCount(path);
    const EnginePoint& end = path.points.Item<EnginePoint>(have - 1);
    if (points[i].x == end.x && points[i].y == end.y) continue;
    if (last.count >= kMetafileFigurePoints || have >= kMetafilePathPoints) return;
    if (!GrowTo(path.points, (have + 1) * int32_t(sizeof(EnginePoint)))) return;
    path.points.Item<EnginePoint>(have) = points[i];
    ++last.count;
  }
}

// Lines go on from the current point: a closed figure, or none, starts a
// new one there.
void ExtendFromCurrent(MetafilePlayback* pb, const EnginePoint* points, int32_t n) {
  MetafilePath& path = pb->path;
  if (path.extending || StartFigure(path, CurrentPoint(pb->canvas))) Extend(path, points, n);
  pb->canvas->MoveTo(points[n - 1].x, points[n - 1].y);
}

// The flattened poly-Bezier handed to take(points, n); a curve beyond the
// canvas's limits goes as the lines between its end points.
template <class Take>
void Flatten(const EnginePoint* curve, int32_t n, Take take) {
  DynArray flat;
  flat.Init();
  if (canvas_detail::CurveWithinLimits(curve, n) && PolyBezierToPoints(&flat, curve, n)) {
    take(&flat.Item<EnginePoint>(0), flat.Count<EnginePoint>());
  } else {
    for (int32_t i = 3; i < n; i += 3) take(&curve[i], 1);
  }
  flat.Destroy();
}

// Each figure's point count in 16 bits, for the canvas; null when memory is
// short.
uint16_t* FigureCounts(const MetafilePath& path) {
  const int32_t figures = FigureCount(path);
  auto* counts = static_cast<uint16_t*>(MemAlloc(size_t(figures) * sizeof(uint16_t)));
  if (!counts) return nullptr;
  for (int32_t i = 0; i < figures; ++i) counts[i] = uint16_t(path.figures.Item<MetafileFigure>(i).count);
  return counts;
}

// The inside of every figure (each closed for the purpose), by the state's
// fill rule, in the canvas's brush.
void FillFigures(MetafilePlayback* pb) {
  const MetafilePath& path = pb->path;
  uint16_t* counts = FigureCounts(path);
  if (!counts) return;
  Canvas* c = pb->canvas;
  const uint8_t mode = c->fillMode;
  c->fillMode = pb->state.winding ? kFillWinding : kFillAlternate;
  c->PolyPolygonFill(&path.points.Item<EnginePoint>(0), counts, FigureCount(path));
  c->fillMode = mode;
  MemFree(counts);
}

void StrokeFigures(MetafilePlayback* pb) {
  const MetafilePath& path = pb->path;
  Canvas* c = pb->canvas;
  for (int32_t i = 0; i < FigureCount(path); ++i) {
    const MetafileFigure& f = path.figures.Item<MetafileFigure>(i);
    const EnginePoint* p = &path.points.Item<EnginePoint>(f.first);
    if (f.closed) c->PolygonOutline(p, f.count);
    else c->Polyline(p, f.count);
  }
}

}  // namespace

void MetafilePathBegin(MetafilePlayback* pb) {
  Forget(pb->path);
  pb->path.open = 1;
  pb->path.masking = 0;
}

void MetafilePathEnd(MetafilePlayback* pb) {
  pb->path.open = 0;
  if (pb->path.masking) pb->canvas->EndMaskRecording();
}

void MetafilePathMaskShapes(MetafilePlayback* pb) {
  if (pb->path.masking) return;
  pb->path.masking = 1;
  pb->canvas->BeginMaskRecording(1);
}

void MetafilePathMoveTo(MetafilePlayback* pb, EnginePoint p) {
  StartFigure(pb->path, p);
  pb->canvas->MoveTo(p.x, p.y);
}

void MetafilePathLinesTo(MetafilePlayback* pb, const EnginePoint* points, int32_t n) {
  if (points && n > 0) ExtendFromCurrent(pb, points, n);
}

void MetafilePathCurvesTo(MetafilePlayback* pb, const EnginePoint* points, int32_t n) {
  if (!points || n <= 0 || n % 3 != 0 || n == INT32_MAX) return;
  auto* curve = static_cast<EnginePoint*>(MemAlloc(sizeof(EnginePoint) * (size_t(n) + 1)));
  if (!curve) return;
  curve[0] = CurrentPoint(pb->canvas);
  for (int32_t i = 0; i < n; ++i) curve[i + 1] = points[i];
  Flatten(curve, n + 1, [&](const EnginePoint* flat, int32_t count) { ExtendFromCurrent(pb, flat, count); });
  pb->canvas->MoveTo(points[n - 1].x, points[n - 1].y);
  MemFree(curve);
}

void MetafilePathAddFigure(MetafilePlayback* pb, const EnginePoint* points, int32_t n, bool closed) {
  if (!points || n <= 0) return;
  MetafilePath& path = pb->path;
  path.extending = 0;
  if (!StartFigure(path, points[0])) return;
  Extend(path, points + 1, n - 1);
  if (closed) path.figures.Item<MetafileFigure>(FigureCount(path) - 1).closed = 1;
  path.extending = 0;
}

void MetafilePathAddCurves(MetafilePlayback* pb, const EnginePoint* points, int32_t n) {
  if (!points || n < 4 || (n - 1) % 3 != 0) return;
  MetafilePath& path = pb->path;
  path.extending = 0;
  if (!StartFigure(path, points[0])) return;
  Flatten(points, n, [&](const EnginePoint* flat, int32_t count) { Extend(path, flat, count); });
  path.extending = 0;
}

void MetafilePathCloseFigure(MetafilePlayback* pb) {
  MetafilePath& path = pb->path;
  const int32_t figures = FigureCount(path);
  if (!path.extending || figures == 0) return;
  MetafileFigure& last = path.figures.Item<MetafileFigure>(figures - 1);
  last.closed = 1;
  path.extending = 0;
  const EnginePoint start = path.points.Item<EnginePoint>(last.first);
  pb->canvas->MoveTo(start.x, start.y);
}

void MetafilePathDraw(MetafilePlayback* pb, bool fill, bool stroke) {
  Canvas* c = pb->canvas;
  if (pb->path.masking) {
    // What the clip mask recorded of the path (shapes other than figures).
    if (fill) c->FillThroughMask();
    if (stroke) c->FrameThroughMask();
    // The path is used up: its mask no longer narrows what is drawn next
    // (the figures' outlines first), unless it is the clip.
    if (!pb->state.clipPathInUse) c->FreeClipMask();
  }
  if (FigureCount(pb->path) > 0) {
    if (fill && MetafileHasBrush(pb)) FillFigures(pb);
    if (stroke && MetafileHasPen(pb)) StrokeFigures(pb);
  }
  Forget(pb->path);
  pb->path.open = 0;
  pb->path.masking = 0;
}

void MetafilePathClip(MetafilePlayback* pb) {
  Canvas* c = pb->canvas;
  if (FigureCount(pb->path) > 0) {
    if (pb->path.masking) c->ResumeMaskRecording();
    else c->BeginMaskRecording(1);
    if (c->IsRecordingMask()) {
      // Recording marks the inside whatever the brush's colour.
      ColorValue solid(0u);
      ColorValue* previous = c->SelectBrush(&solid);
      FillFigures(pb);
      c->SelectBrush(previous);
      c->EndMaskRecording();
    }
  }
  c->UseClipMask();
  pb->state.clipPathInUse = 1;
  Forget(pb->path);
  pb->path.open = 0;
  pb->path.masking = 0;
}

void MetafilePathAbort(MetafilePlayback* pb) {
  if (pb->path.masking) pb->canvas->FreeClipMask();
  Forget(pb->path);
  pb->path.open = 0;
  pb->path.masking = 0;
}
