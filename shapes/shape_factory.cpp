#include "shapes/shape_factory.h"

#include "shapes/picture_shape.h"

// Stand-in: the shape classes are not part of this build; only picture
// frames and picture-filled rectangles are drawn, every other type answers
// "no shape".
PageShape* ShapesCreate(ShapeRecord* record) { return PictureShapeCreate(record); }

void ShapesInstallFactory() { ShapeFactorySetHook(ShapesCreate); }
