// The graphics library's registration point, and the readers over it.
#include "graphics/graphics_hooks.h"

#include "graphics/bitmap/page_bitmap.h"

GraphicsHooks g_GraphicsHooks = {nullptr, nullptr};

uint8_t GraphicsViewOpen() { return g_GraphicsHooks.viewOpen ? g_GraphicsHooks.viewOpen() : 0; }

BitmapHolder* CurrentPageBitmap() {
  return g_GraphicsHooks.pageBitmap ? g_GraphicsHooks.pageBitmap() : nullptr;
}
