/*
 * Turns a page model record into a built page shape. A type number is checked against the ranges
 * that have a class, matched to the dedicated classes, then offered to the family makers in turn.
 * The new shape takes its box and properties from the record before its outline is built, and its
 * complete flag is set last. The page model reaches this code through the installed hook.
 */
#include "shapes/core/shape_factory.h"

#include <initializer_list>

#include "pagemodel/records/shape_record.h"
#include "shapes/core/bullet_mark.h"
#include "shapes/core/shape_classes.h"
#include "shapes/presets/preset_families.h"

namespace {

bool IsEmptyType(int32_t t) { return t == 14 || t == 18 || (t >= 24 && t <= 31) || t == 129 || t == 201; }

bool HasClass(int32_t t) {
  return (t >= 1 && t <= 202) || t == kShapeFreeform || t == kShapeBulletMark || t == kShapePictureObject ||
         (t >= 300 && t <= 327) || t == kShapeSlideBackground;
}

}  // namespace

PageShape* ShapeNewOfType(int32_t t) {
  if (!HasClass(t)) return nullptr;
  if (t == kShapeRectangle || t == 109 || IsWordArtType(t) || t == kShapeTextBox) return new RectangleShape(t);
  // The object gets the plain rectangle's type id, so later tests on its type treat it as a
  // rectangle.
  if (t == kShapeSlideBackground) return new RectangleShape(kShapeRectangle);
  if (t == kShapePictureFrame || t == kShapePictureObject) return new PictureFrameShape(kShapePictureFrame);
  if (t == kShapeCube) return new CubeShape;
  if (t == kShapeCan) return new CanShape;
  if (t == kShapeDonut) return new DonutShape;
  if (t == kShapeFreeform) return new FreeformShape;
  if (t == kShapeVertexList) return new VertexListShape;
  if (t == kShapeBulletMark) return new PageBulletMark;
  if (IsEmptyType(t)) return new EmptyPageShape(t);
  using Family = PageShape* (*)(int32_t);
  // The first maker to return an object wins; a null passes the type on to the next family.
  for (Family make : {NewConnectorShape, NewBasicShape, NewBlockArrowShape, NewFlowchartShape, NewStarShape,
                      NewArcFaceShape, NewCalloutShape, NewArrowCalloutShape, NewBentArrowShape, NewRibbonShape,
                      NewBracketShape, NewBevelShape, NewXmlPresetShape})
    if (PageShape* s = make(t)) return s;
  return nullptr;
}

PageShapeObject* ShapesCreate(ShapeRecord* record) {
  if (!record) return nullptr;
  // A filled slot is returned as it is, so a shape whose building was cut short is not built
  // again.
  if (record->shape) return record->shape;
  PageShape* s = ShapeNewOfType(record->shapeType);
  // Into the slot at once: should building unwind, the record still frees
  // the object, and the page model never draws it (it is not complete).
  record->shape = s;
  if (!s) return nullptr;
  s->left = record->x;
  s->top = record->y;
  s->width = record->fullWidth;
  s->height = record->fullHeight;
  // The sum is taken in 64 bits and clamped, so a box near the coordinate limit cannot overflow.
  s->centerX = ShapeClamp(int64_t(s->left) + s->width / 2);
  s->centerY = ShapeClamp(int64_t(s->top) + s->height / 2);
  // Properties go in before BuildOutline, so the builder sees their final values.
  for (const PropertyRecord* prop : record->properties)
    if (prop) s->SetProperty(prop);
  s->fromXml = int8_t(record->fromXml);
  s->BuildOutline();
  s->complete = 1;
  return s;
}

void ShapesInstallFactory() { ShapeFactorySetHook(ShapesCreate); }
