#pragma once
// The heap sizes some figures by the engine screen, whose record lives in
// the numbers module of the port. Referenced weakly so that the heap links
// on its own (tests of the heap alone); without it the handset's VGA screen
// (480 x 640, 16 bits) is assumed.
#include <cstdint>

int32_t ScreenWidth() __attribute__((weak));
int32_t ScreenHeight() __attribute__((weak));
int32_t ScreenBitsPerPixel() __attribute__((weak));

inline int32_t HeapScreenWidth() { return ScreenWidth ? ScreenWidth() : 480; }
inline int32_t HeapScreenHeight() { return ScreenHeight ? ScreenHeight() : 640; }
inline int32_t HeapScreenBitsPerPixel() { return ScreenBitsPerPixel ? ScreenBitsPerPixel() : 16; }
