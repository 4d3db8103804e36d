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

class PageShape : public EngineHeapObject {
 public:
  virtual ~PageShape();
  // Applies one property record by its type.
  virtual void SetProperty(const PropertyRecord* prop) = 0;
  // The box united with the vertex and sub-path boxes.
  virtual void Bounds(EngineRect* out) = 0;
  // 1 when the shadow is on and the shape is not a picture frame holding a
  // picture.
  virtual int32_t HasShadow() = 0;
  // Draws fill, outline and text at the pixel origin; with shadowPass set,
  // the shadow.
  virtual void Render(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t originX,
                      int32_t originY, int32_t shadowPass) = 0;

  int32_t type = 0;  // shape type number
  int32_t left = 0;  // twips
  int32_t top = 0;
};

// Makes the shape object of a record: box set and every property applied;
// null for a type it cannot build.
using ShapeFactoryHook = PageShape* (*)(ShapeRecord* record);

// Installs the shape classes' factory; null restores the default, which
// builds nothing.
void ShapeFactorySetHook(ShapeFactoryHook hook);
ShapeFactoryHook ShapeFactoryGetHook();

// The record's shape object, made on the first call and kept in the record.
PageShape* ShapeFactory(ShapeRecord* record);
