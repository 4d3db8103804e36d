#include "shapes/shape_factory.h"

PageShape* ShapesCreate(ShapeRecord*) { return nullptr; }

void ShapesInstallFactory() { ShapeFactorySetHook(ShapesCreate); }
