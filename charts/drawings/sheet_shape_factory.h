#pragma once
// The drawing objects of a worksheet by Office drawing shape type and by
// BIFF object type.
#include <cstdint>

class SheetShape;
class SheetDrawingObject;
class XlsSheet;

// The shape of a preset type; none for types without a class (0, 14, 17,
// 18, 24-31, 100, 129, 189-201, 203-205, 207, 208, the DrawingML-only
// presets) and for -1 while the current workbook is an .xlsx one.
SheetShape* SheetShapeFactory(int32_t type);
// The object of an OBJ record's object type: 1 line, 2 rectangle, 3 oval,
// 4 arc, 5 chart (a chart shape with its model), 6 text box, 8 picture,
// 9 polygon; none for the others.
SheetDrawingObject* SheetObjectCreate(int16_t objectType, XlsSheet* sheet);
