#include "engine/view/page_bitmap.h"

#include "engine/event/engine_state.h"
#include "engine/view/engine_object.h"
#include "runtime/state/engine_state.h"

BitmapHolder* EnginePageBitmap() {
  EngineObject* obj = GetEngineObject();
  if (!obj || g_TvOutMode == 1) return nullptr;
  if (g_EngineState != 0x4000 && g_EngineState != 0x4004) return nullptr;
  return &obj->pageBitmap;
}
