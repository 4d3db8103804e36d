/*
 * Edits, copies and scales a freeform outline held as an owned array of points. Points are stored
 * relative to the frame's corner, so MovePoint converts from page coordinates, shifts the outline
 * back to a zero origin and reports the matching frame rectangle. GetPoints hands out the stored
 * points unscaled, while MapPoints stretches them into a given box.
 */
#include "richtext/draw/freeform.h"

#include <cstring>

#include "graphics/bitmap/point_array.h"
#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_frame.h"
#include "runtime/memory/heap.h"
#include "runtime/base/numbers.h"

namespace {

EnginePoint* CopyPoints(const EnginePoint* source, int32_t n) {
  if (n <= 0 || !source) return nullptr;
  EnginePoint* copy = static_cast<EnginePoint*>(MemAlloc(size_t(n) * sizeof(EnginePoint)));
  if (copy) std::memcpy(copy, source, size_t(n) * sizeof(EnginePoint));
  return copy;
}

int32_t Scale(int32_t v, int32_t extent, int32_t boxExtent) {
  // An outline without extent in this direction cannot be scaled; 0 avoids the division and puts
  // its points on the edge.
  if (boxExtent == 0) return 0;
  return MulDivRoundF(v, extent, boxExtent);
}

}  // namespace

FreeformElement::~FreeformElement() { MemFree(points); }

void FreeformElement::SetPoints(const EnginePoint* source, int32_t n) {
  // The old array goes first, so source must not point into this element's own points.
  MemFree(points);
  points = CopyPoints(source, n);
  // The count drops to 0 when there is no array, so the loops over pointCount never touch a null
  // pointer.
  pointCount = points ? n : 0;
}

void FreeformElement::FlipVertical(int32_t height) {
  // Unsigned subtraction wraps on overflow, where signed arithmetic would be undefined.
  for (int32_t i = 0; i < pointCount; i++) points[i].y = int32_t(uint32_t(height) - uint32_t(points[i].y));
}

void FreeformElement::FlipHorizontal(int32_t width) {
  for (int32_t i = 0; i < pointCount; i++) points[i].x = int32_t(uint32_t(width) - uint32_t(points[i].x));
}

int FreeformElement::MovePoint(const EngineRect& frameRect, int32_t x, int32_t y, int32_t index, EngineRect* newRect) {
  if (index < 0 || index >= pointCount) return 0;
  int32_t oldLeft = frameRect.left, oldTop = frameRect.top;
  PointSet(&points[index], WrapSub(x, oldLeft), WrapSub(y, oldTop));
  EngineRect box;
  PointListBounds(&box, points, pointCount);
  // With the frame at (1000, 1000), dragging point (0, 0) to (980, 1000) stores (-20, 0). The box
  // then starts at -20, every point moves right by 20, and the frame's left becomes 980, so the
  // other points stay in place on the page.
  for (int32_t i = 0; i < pointCount; i++) PointOffset(&points[i], WrapSub(0, box.left), WrapSub(0, box.top));
  RectOffset(&box, oldLeft, oldTop);
  *newRect = box;
  return 1;
}

EnginePoint* FreeformElement::GetPoints(int32_t, int32_t, int32_t, int32_t, int32_t* countOut) {
  EnginePoint* copy = CopyPoints(points, pointCount);
  *countOut = copy ? pointCount : 0;
  return copy;
}

DrawElement* FreeformElement::Clone() const {
  FreeformElement* copy = new FreeformElement;
  // The clone needs an array of its own, since each destructor frees its points.
  copy->SetPoints(points, pointCount);
  copy->closed = closed;
  copy->spare = spare;
  DrawElementCopyProperties(copy, const_cast<FreeformElement*>(this));
  return copy;
}

EnginePoint* FreeformElement::MapPoints(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  EnginePoint* out = static_cast<EnginePoint*>(MemAlloc(size_t(pointCount + 1) * sizeof(EnginePoint)));
  if (!out) return nullptr;
  EngineRect box = {0, 0, 0, 0};
  if (pointCount > 0) PointListBounds(&box, points, pointCount);
  int32_t boxWidth = WrapSub(box.right, box.left), boxHeight = WrapSub(box.bottom, box.top);
  for (int32_t i = 0; i < pointCount; i++) {
    out[i].x = WrapAdd(left, Scale(points[i].x, WrapSub(right, left), boxWidth));
    out[i].y = WrapAdd(top, Scale(points[i].y, WrapSub(bottom, top), boxHeight));
  }
  // The extra slot is always written: it repeats the first point of a closed outline and is a zero
  // point otherwise.
  out[pointCount] = (closed && pointCount > 0) ? out[0] : EnginePoint{};
  return out;
}
