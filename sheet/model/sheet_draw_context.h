#pragma once
// What the sheet side draws and measures text with: the canvas, a colour and
// pen to hand it, and the workbook whose fonts the painters select. The page
// builder makes one per page build; the cell text painter and the drawing
// objects that render themselves borrow it.
#include <cstdint>

#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"

class Canvas;
class XlsDocument;

struct SheetDrawContext {
  Canvas* canvas = nullptr;
  ColorValue colour;
  PenRecord pen;
  XlsDocument* document = nullptr;
  // Stand-in: the automatic XlsPen and XlsBrush of drawing objects, with the
  // drawable and the scratch buffers they paint through, join this context
  // with the pens and brushes of the drawing layer.
  int32_t words[2] = {0, 0};

  static void Init(SheetDrawContext* context, XlsDocument* document, Canvas* canvas);
  static void Destroy(SheetDrawContext* context);
};
