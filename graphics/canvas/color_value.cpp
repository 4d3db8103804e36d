/*
 * Fills colour records from packed words or bytes; SetRgb makes them solid but keeps any earlier
 * shade and style, while SetPattern stores all of them.
 */
#include "graphics/canvas/color_value.h"

void ColorValue::SetPacked(uint32_t packed) {
  SetRgb(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

void ColorValue::SetRgb(uint8_t r, uint8_t g, uint8_t b) {
  red = r;
  green = g;
  blue = b;
  kind = kColorSolid;
}

int ColorValue::SetPattern(uint32_t packed, uint8_t shadeByte, int32_t style) {
  red = uint8_t(packed);
  green = uint8_t(packed >> 8);
  blue = uint8_t(packed >> 16);
  kind = kColorPattern;
  shade[0] = shade[1] = shade[2] = shadeByte;
  patternStyle = style;
  return 1;
}
