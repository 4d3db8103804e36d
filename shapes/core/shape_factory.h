#pragma once
// The shape factory behind the page model's 'e' records: the record's page
// shape of the class of its type, with box, properties, from-XML flag and
// outline in place, left in the record (which owns it). 234 type values
// have a class: 1-202, 206, 210, 211, 300-327 and 401.
#include "shapes/core/page_shape.h"

class ShapeRecord;

// The record's page shape, made on the first call; the same object on every
// later one; null for a type without a class (the slot stays empty).
PageShapeObject* ShapesCreate(ShapeRecord* record);

// A new object of the type's class with its type id, not yet built; null
// for a type without a class or when memory is refused.
PageShape* ShapeNewOfType(int32_t type);

// Makes ShapesCreate the page model's shape factory (at engine start-up).
void ShapesInstallFactory();
