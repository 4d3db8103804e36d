/*
 * Answers size, colour depth and DPI queries from one global record; the sizes come from its
 * current surface fields, not the device ones.
 */
#include "runtime/state/screen.h"

// Until the shell reports its screen, the handset's VGA screen.
EngineScreen g_EngineScreen = {96, 640, 480, 16, 640, 480};

int32_t DefaultDpi() { return 96; }
int32_t GetDpi() { return g_EngineScreen.dpi; }

int32_t SetDpi(int32_t v) {
  if (v > 0) g_EngineScreen.dpi = v;
  return v;
}

int32_t ScreenWidth() { return g_EngineScreen.width; }
int32_t ScreenHeight() { return g_EngineScreen.height; }
int32_t ScreenBitsPerPixel() { return g_EngineScreen.bitsPerPixel; }

int32_t ScreenWidthRotated(int32_t, int32_t rotation) {
  // With the start values, 480 wide and 640 high, rotation 90 gives width 640 here and height 480
  // below.
  return (rotation != 0 && rotation != 180) ? g_EngineScreen.height : g_EngineScreen.width;
}

int32_t ScreenHeightRotated(int32_t, int32_t rotation) {
  return (rotation != 0 && rotation != 180) ? g_EngineScreen.width : g_EngineScreen.height;
}
