#pragma once
// The shape classes' factory for the page model's 'e' records. Only the
// shapes that show a bitmap of the page's image list have a class so far;
// every other type answers "no shape", so its records are kept and written
// but draw nothing.
#include "pagemodel/records/page_shape.h"

// The page shape object for a record's type, with its box set and its
// properties applied; null for a type that has no class.
PageShape* ShapesCreate(ShapeRecord* record);

// Makes ShapesCreate the page model's shape factory.
void ShapesInstallFactory();
