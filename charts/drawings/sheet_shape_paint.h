#pragma once
// What the fill and line painters of the workbook model draw of a sheet
// shape: its path items, each an outline of the autoshape form in the
// shape's 1000 by 1000 box, scaled into a canvas rectangle, and the
// arrowheads of its line at the path items its line-end anchors name.
#include <cstdint>

#include "autoshapes/auto_shape.h"
#include "pagemodel/core/heap_object.h"
#include "workbook/model/xls_pen.h"

class Canvas;
class SheetShape;

// One path item: the outline's first byte is the stroke kind, its second
// the fill mode, as the painters read them.
struct SheetShapePath : SheetPathItem, EngineHeapObject {
  SheetShapePath(int32_t n, uint8_t stroke, uint8_t fill) : outline(n, stroke, fill) {
    strokeKind = stroke;
    fillMode = fill;
  }
  AutoShapePath outline;
};

// Draws the outline scaled into the rectangle with the canvas's current pen
// and brush: closed figures filled and framed, open lines stroked,
// ellipses and arcs from their boxes.
void SheetShapeDrawPath(Canvas* canvas, const AutoShapePath* outline, int32_t left, int32_t top, int32_t right,
                        int32_t bottom);

// Draws the arrowheads of the line ends at the shape's line-end anchors
// (an end whose item or segment lies outside the path items is passed
// over) with a solid pen and brush of the 0x00BBGGRR colour, sized by the
// heads' size classes and the line's width in pixels. The number of heads
// drawn.
int32_t SheetLineEndsDraw(const LineEnds* ends, Canvas* canvas, int32_t widthPx, int32_t left, int32_t top,
                          int32_t right, int32_t bottom, const SheetShape* shape, uint32_t colour);
