/*
 * Sets up and releases the point lists that the shape classes' outline builders work in, and takes
 * in the vertex data of the two vertex-list classes. Each constructor runs Init on its lists
 * before use, and the destructor pairs every Init with a Destroy. Property records then fill the
 * vertex list, whose extents the range functions measure.
 */
#include "shapes/core/shape_classes.h"

#include "pagemodel/records/property_record.h"

RectangleShape::RectangleShape(int32_t id) {
  outline.Init();
  type = id;
}

RectangleShape::~RectangleShape() { outline.Destroy(); }

CubeShape::CubeShape() {
  outline.Init();
  topFace.Init();
  sideFace.Init();
  type = kShapeCube;
}

CubeShape::~CubeShape() {
  sideFace.Destroy();
  topFace.Destroy();
  outline.Destroy();
}

CanShape::CanShape() {
  outline.Init();
  topEllipse.Init();
  type = kShapeCan;
}

CanShape::~CanShape() {
  topEllipse.Destroy();
  outline.Destroy();
}

DonutShape::DonutShape() {
  outline.Init();
  hole.Init();
  type = kShapeDonut;
}

DonutShape::~DonutShape() {
  hole.Destroy();
  outline.Destroy();
}

// Leaves the type id unset, since the polygon and vertex-list constructors each assign their own.
VertexListBase::VertexListBase() {
  vertexList.Init();
  segmentKinds.Init();
  outlineList.Init();
}

VertexListBase::~VertexListBase() {
  outlineList.Destroy();
  segmentKinds.Destroy();
  vertexList.Destroy();
}

void VertexListBase::SetProperty(const PropertyRecord* prop) {
  if (!prop) return;
  if (prop->type == kPropPoints) {
    const auto* p = static_cast<const PropertyPoints*>(prop);
    curveFlag = int8_t(p->flag);
    int32_t n = int32_t(p->points.Count());
    // Resizing to the record's count makes a later record replace the earlier vertices instead of
    // appending.
    if (!PointListResize(&vertexList, n)) return;
    for (int32_t i = 0; i < n; ++i) PointSet(PointAt(&vertexList, i), p->points[uint32_t(i)].x, p->points[uint32_t(i)].y);
    return;
  }
  if (prop->type == kPropValueList) {
    const auto* v = static_cast<const PropertyValueList*>(prop);
    int32_t n = int32_t(v->values.Count());
    // Resize counts bytes, so the limit of 536870911 entries keeps n * 4 within int32.
    if (n > (INT32_MAX / 4) || !segmentKinds.Resize(n * 4)) return;
    for (int32_t i = 0; i < n; ++i) segmentKinds.Item<int32_t>(i) = int32_t(v->values[uint32_t(i)]);
    return;
  }
  PageShape::SetProperty(prop);
}

namespace {

int32_t Range(const DynArray* list, bool x) {
  int32_t n = PointCount(list);
  if (n < 1) return 0;
  int32_t lo = x ? PointAt(list, 0)->x : PointAt(list, 0)->y, hi = lo;
  for (int32_t i = 1; i < n; ++i) {
    int32_t v = x ? PointAt(list, i)->x : PointAt(list, i)->y;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  // Subtracts in 64 bits: 2000000000 minus -2000000000 is 4000000000, which then saturates instead
  // of overflowing.
  return ShapeClamp(int64_t(hi) - lo);
}

}  // namespace

int32_t VertexRangeX(const VertexListBase* shape) { return Range(&shape->vertexList, true); }
int32_t VertexRangeY(const VertexListBase* shape) { return Range(&shape->vertexList, false); }
