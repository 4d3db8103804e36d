#pragma once
// The engine's drawing surface: one global record.
#include <cstdint>

struct EngineScreen {
  int32_t dpi;           // 96 after initialisation; printing changes it
  int32_t deviceHeight;  // as the shell last reported the screen
  int32_t deviceWidth;
  int32_t bitsPerPixel;  // 16 on the handset
  int32_t height;        // current drawing surface, normally the device size
  int32_t width;
};

extern EngineScreen g_EngineScreen;

int32_t DefaultDpi();
int32_t GetDpi();
// Sets the DPI when v > 0; returns v either way.
int32_t SetDpi(int32_t v);
int32_t ScreenWidth();
int32_t ScreenHeight();
int32_t ScreenBitsPerPixel();
// The view's size in page orientation: width and height swap for any
// rotation (degrees) other than 0 and 180. The first argument is unused.
int32_t ScreenWidthRotated(int32_t ignored, int32_t rotation);
int32_t ScreenHeightRotated(int32_t ignored, int32_t rotation);
