#pragma once
// What the sheet side draws and measures text with: the canvas, a colour and
// pen to hand it, the workbook whose fonts the painters select, and the
// automatic pen and brush of drawing objects. The page builder makes one
// per page build; the cell text painter and the drawing objects that render
// themselves borrow it.
#include <cstdint>

#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "workbook/model/xls_pen.h"

class Canvas;
class XlsDocument;
class XlsDrawable;

struct SheetDrawContext {
  SheetDrawContext() = default;
  SheetDrawContext(const SheetDrawContext&) = delete;
  SheetDrawContext& operator=(const SheetDrawContext&) = delete;

  Canvas* canvas = nullptr;
  ColorValue colour;
  PenRecord pen;
  XlsDocument* document = nullptr;
  XlsPen automaticPen;
  XlsBrush automaticBrush;
  int32_t words[2] = {0, 0};
  XlsDrawable* drawable = nullptr;  // not owned
  uint8_t scratch[3][6] = {};

  static void Init(SheetDrawContext* context, XlsDocument* document, Canvas* canvas);
  static void Destroy(SheetDrawContext* context);
};
