/*
 * Resets a context to its defaults before storing two borrowed pointers, and later clears those
 * pointers without freeing their targets.
 */
#include "sheet/model/sheet_draw_context.h"

void SheetDrawContext::Init(SheetDrawContext* context, XlsDocument* document, Canvas* canvas) {
  *context = SheetDrawContext();
  context->canvas = canvas;
  context->document = document;
}

void SheetDrawContext::Destroy(SheetDrawContext* context) {
  context->canvas = nullptr;
  context->document = nullptr;
}
