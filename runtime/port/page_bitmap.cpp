/*
 * Hands out the engine object's page bitmap, or null without that object, with g_TvOutMode at 1,
 * or in states other than 0x4000 and 0x4004.
 */
#include "runtime/port/page_bitmap.h"

#include "runtime/state/engine_state.h"

BitmapHolder* CurrentPageBitmap() {
  if (!GetEngineObject() || g_TvOutMode == 1) return nullptr;
  if (g_EngineState != 0x4000 && g_EngineState != 0x4004) return nullptr;
  return static_cast<BitmapHolder*>(EngineObjectPageBitmap());
}
