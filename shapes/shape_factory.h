#pragma once
// The shape classes' factory for the page model's 'e' records. The preset
// shape classes are not built yet: every type answers "no shape", so shape
// records are kept and written but draw nothing.
#include "pagemodel/records/page_shape.h"

// The page shape object for a record's type, with its box set and its
// properties applied; null for a type that has no class.
PageShape* ShapesCreate(ShapeRecord* record);

// Makes ShapesCreate the page model's shape factory.
void ShapesInstallFactory();
