/*
 * Prepares a context in place for one document and canvas, and later drops its borrowed pointers,
 * releasing only the line ends of the automatic pen.
 */
#include "sheet/page/sheet_draw_context.h"

#include <cstring>

void SheetDrawContext::Init(SheetDrawContext* context, XlsDocument* document, Canvas* canvas) {
  context->canvas = canvas;
  context->document = document;
  // The fields are reset one by one because the context's copy assignment is deleted.
  context->colour = ColorValue();
  context->pen = PenRecord();
  context->automaticPen.SetDefault(1);
  context->automaticBrush.SetDefault(1);
  context->words[0] = context->words[1] = 0;
  context->drawable = nullptr;
  std::memset(context->scratch, 0, sizeof context->scratch);
}

void SheetDrawContext::Destroy(SheetDrawContext* context) {
  context->automaticPen.ReleaseLineEnds();
  context->canvas = nullptr;
  context->document = nullptr;
  context->drawable = nullptr;
}
