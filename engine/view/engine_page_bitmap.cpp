#include "engine/view/engine_page_bitmap.h"

#include "engine/event/engine_globals.h"
#include "engine/view/engine_object.h"
#include "graphics/canvas/canvas.h"
#include "runtime/state/engine_state.h"

BitmapHolder* EnginePageBitmap() {
  EngineObject* obj = GetEngineObject();
  if (!obj || g_TvOutMode == 1) return nullptr;
  if (g_EngineState != 0x4000 && g_EngineState != 0x4004) return nullptr;
  // Once the view's canvas draws into it, the bitmap holds the page being
  // drawn or shown: a picture decoded for that page (a metafile played into
  // a bitmap of its own) would scale through it and overwrite its first rows.
  if (obj->canvas && obj->pageBitmap.dib && obj->canvas->target == obj->pageBitmap.dib) return nullptr;
  return &obj->pageBitmap;
}
