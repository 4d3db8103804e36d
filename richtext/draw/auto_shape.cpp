/*
 * Creates, flips and copies shapes that hold a type, adjust values and flip flags but no outline
 * of their own. Both the factory and CloneFor allocate a new element and hand it to the caller,
 * and Clone is CloneFor with the shape's own bounds.
 */
#include "richtext/draw/auto_shape.h"

namespace {

// Office drawing shape types run from 1 to 202; 0 is not a shape.
constexpr int32_t kFirstShapeType = 1;
constexpr int32_t kLastShapeType = 202;

}  // namespace

// A toggle, so two flips cancel out; the height plays no part.
void AutoShape::FlipVertical(int32_t) { flipVertical = uint8_t(!flipVertical); }

void AutoShape::FlipHorizontal(int32_t) { flipHorizontal = uint8_t(!flipHorizontal); }

DrawElement* AutoShape::Clone() const { return CloneFor(&bounds); }

// Takes its bounds from rect, which must not be null, and the rest from this shape.
AutoShape* AutoShape::CloneFor(const EngineRect* rect) const {
  AutoShape* copy = new AutoShape;
  copy->shapeType = shapeType;
  for (int i = 0; i < kAutoShapeAdjusts; i++) {
    copy->adjust[i] = adjust[i];
    copy->adjustSet[i] = adjustSet[i];
  }
  copy->flipVertical = flipVertical;
  copy->flipHorizontal = flipHorizontal;
  copy->bounds = *rect;
  copy->lineKind = lineKind;
  copy->lineDash = lineDash;
  copy->lineCompound = lineCompound;
  copy->rotation = rotation;
  // Line, attributes and shadow belong to the base class and are copied there; that function takes
  // a non-const source, hence the cast.
  DrawElementCopyProperties(copy, const_cast<AutoShape*>(this));
  return copy;
}

void AutoShape::MapTextRect(EngineRect* insets, int32_t, int32_t, int32_t, int32_t) const {
  RectSet(insets, 0, 0, 0, 0);
}

void AutoShape::RebuildIfAdjusted(int32_t, int32_t, int32_t, int32_t) {}

AutoShape* AutoShapeFactory(int32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int flipVertical, int flipHorizontal) {
  AutoShape* shape = new AutoShape;
  // Types 1 to 202 are kept; 0, 203 or a negative type becomes -1.
  shape->shapeType = (type >= kFirstShapeType && type <= kLastShapeType) ? type : kShapeGeneric;
  RectSet(&shape->bounds, left, top, right, bottom);
  // The flag starts at 0 in a new shape, so this one toggle sets it to 1.
  if (flipVertical) shape->FlipVertical(bottom - top);
  if (flipHorizontal) shape->FlipHorizontal(right - left);
  return shape;
}
