#pragma once
// The page model's view of a drawable shape object and of the factory that
// makes one for an 'e' record. The shape classes live in a layer above the
// page model: they install their factory with ShapeFactorySetHook; until
// then (and for any type they do not know) a record has no shape object and
// draws nothing.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

struct EngineRect;
struct PageView;
class PageModelPage;
class PropertyRecord;
class ShapeRecord;

class PageShapeObject : public EngineHeapObject {
 public:
  virtual ~PageShapeObject();
  // Applies one property record by its type.
  virtual void SetProperty(const PropertyRecord* prop) = 0;
  // The page-unit rectangle the drawing sizes its work bitmaps by.
  virtual void Bounds(EngineRect* out) = 0;
  // 1 when the shape casts a shadow.
  virtual int32_t HasShadow() = 0;
  // The page-unit offset of the shadow pass.
  virtual void ShadowOffset(int32_t* dx, int32_t* dy) const = 0;
  // Draws the shape once with the page origin at pixel (x, y); with shadow
  // set, its shadow.
  virtual void Draw(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t x, int32_t y,
                    int32_t shadow) = 0;

  int32_t type = 0;  // shape type number (rotation may change it)
  // Set once the object is whole; an object left half-built by an unwind
  // stays with its record (which frees it) but is never drawn.
  uint8_t complete = 0;
};

// Makes the shape object of a record: box set and every property applied;
// null for a type it cannot build.
using ShapeFactoryHook = PageShapeObject* (*)(ShapeRecord* record);

// Installs the shape classes' factory; null restores the default, which
// builds nothing.
void ShapeFactorySetHook(ShapeFactoryHook hook);
ShapeFactoryHook ShapeFactoryGetHook();

// The record's shape object, made on the first call and kept in the record;
// null when there is none or it was never completed.
PageShapeObject* ShapeFactory(ShapeRecord* record);
