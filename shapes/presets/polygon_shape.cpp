// The free polygon (type 206) and the vertex-list shape (100): vertices
// carried in their own property records, straight or as chains of cubic
// Bezier segments, scaled by their own extent into the 1440 geometry space.
#include "graphics/bitmap/bezier.h"
#include "shapes/core/shape_classes.h"

namespace {

void AppendPoint(DynArray* list, const EnginePoint* p) {
  int32_t n = PointCount(list);
  if (PointListResize(list, n + 1)) *PointAt(list, n) = *p;
}

// Flattens the four points from index i and appends the curve.
void AppendCurve(DynArray* list, const DynArray* points, int32_t i) {
  PointList four;
  four.Init();
  if (PointListResize(&four, 4)) {
    for (int32_t k = 0; k < 4; ++k) *PointAt(&four, k) = *PointAt(points, i + k);
    PointList flat;
    BezierToPolyline(&four, &flat);
    int32_t n = PointCount(list), m = PointCount(&flat);
    if (PointListResize(list, n + m))
      for (int32_t k = 0; k < m; ++k) *PointAt(list, n + k) = *PointAt(&flat, k);
    flat.Destroy();
  }
  four.Destroy();
}

// v / range * 1440; a range of 0 (all vertices on one line) puts the
// coordinate at 0 rather than dividing by it.
int32_t Scale(int32_t v, int32_t range) { return range ? ShapeCoord(double(v) / range * 1440) : 0; }

}  // namespace

void FreeformShape::BuildOutline() {
  int32_t rx = VertexRangeX(this), ry = VertexRangeY(this);
  int32_t n = PointCount(&vertexList);
  PointList scaled;
  scaled.Init();
  if (!PointListResize(&scaled, n)) n = 0;
  for (int32_t i = 0; i < n; ++i) {
    const EnginePoint* p = PointAt(&vertexList, i);
    PointSet(PointAt(&scaled, i), Scale(p->x, rx), Scale(p->y, ry));
  }
  outlineList.Resize(0);
  int32_t kinds = segmentKinds.Count<int32_t>();
  if (kinds == 0) {
    if (!curveFlag) {
      PointListCopy(&outlineList, &scaled);
    } else {
      for (int32_t s = 0; s + 3 < n; s += 3) AppendCurve(&outlineList, &scaled, s);
    }
  } else {
    int32_t d = 0;
    for (int32_t k = 0; k < kinds; ++k) {
      bool straight = segmentKinds.Item<int32_t>(k) == 1 || kinds > n;
      if (straight) {
        if (d + 1 >= n) break;
        AppendPoint(&outlineList, PointAt(&scaled, d));
        AppendPoint(&outlineList, PointAt(&scaled, d + 1));
        d += 1;
      } else {
        if (d + 3 >= n) break;
        AppendCurve(&outlineList, &scaled, d);
        d += 3;
      }
    }
  }
  scaled.Destroy();
  OutlineTail(&outlineList);
}

// Straight and curved segments by the segment kinds, the vertex index
// moving one point for a straight segment and three for a curve; a kind
// that needs vertices past the last one ends the walk. Vertices left after
// the last kind close the figure as straight segments.
void VertexListShape::BuildOutline() {
  int32_t rx = VertexRangeX(this), ry = VertexRangeY(this);
  int32_t n = PointCount(&vertexList);
  PointList scaled;
  scaled.Init();
  if (!PointListResize(&scaled, n)) n = 0;
  for (int32_t i = 0; i < n; ++i) {
    const EnginePoint* p = PointAt(&vertexList, i);
    PointSet(PointAt(&scaled, i), Scale(p->x, rx), Scale(p->y, ry));
  }
  outlineList.Resize(0);
  const int32_t kinds = segmentKinds.Count<int32_t>();
  if (kinds == 0) {
    PointListCopy(&outlineList, &scaled);
  } else {
    int32_t i = 0;
    for (int32_t k = 0; k < kinds; ++k) {
      if (segmentKinds.Item<int32_t>(k) == 1) {
        if (i + 1 >= n) break;
        AppendPoint(&outlineList, PointAt(&scaled, i));
        AppendPoint(&outlineList, PointAt(&scaled, i + 1));
        i += 1;
      } else {
        if (i + 3 >= n) break;
        AppendCurve(&outlineList, &scaled, i);
        i += 3;
      }
    }
    for (int32_t k = PointCount(&outlineList) > 0 ? i + 1 : i; k < n; ++k)
      AppendPoint(&outlineList, PointAt(&scaled, k));
  }
  scaled.Destroy();
  vertices.Resize(0);
  OutlineTail(&outlineList);
}
