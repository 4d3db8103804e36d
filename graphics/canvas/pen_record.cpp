/*
 * Sets up pens and turns their styles into dash lengths. The setters keep the width at 1 or more,
 * and colour changes hand back the old colour so a caller can restore it. DashPatternBuild works
 * from its arguments alone and does not read a pen's dashKind or dashUnit.
 */
#include "graphics/canvas/pen_record.h"

#include <algorithm>

void PenRecord::PenRecordRgb(int32_t s, int32_t w, uint8_t r, uint8_t g, uint8_t b) {
  red = r;
  green = g;
  blue = b;
  style = s;
  dashKind = 1;
  width = std::max<int32_t>(w, 1);
  dashUnit = width;
}

void PenRecord::Set(int32_t s, int32_t w, uint32_t packed) {
  SetRgb(s, w, uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

void PenRecord::SetRgb(int32_t s, int32_t w, uint8_t r, uint8_t g, uint8_t b) {
  red = r;
  green = g;
  blue = b;
  style = s;
  width = std::max<int32_t>(w, 1);
}

void PenRecord::SetDash(uint8_t kind) {
  dashKind = kind;
  // The unit comes from the width at this call, raised to a minimum for the kind: for kind 3,
  // width 2 gives 4 and width 9 stays 9.
  switch (kind) {
    case 1: dashUnit = width; break;
    case 2: dashUnit = std::max<int32_t>(width, 3); break;
    case 3:
    case 4: dashUnit = std::max<int32_t>(width, 4); break;
    case 5: dashUnit = std::max<int32_t>(width, 6); break;
    default: break;
  }
}

uint32_t PenRecord::SetColor(uint8_t r, uint8_t g, uint8_t b) {
  uint32_t previous = Packed();
  red = r;
  green = g;
  blue = b;
  return previous;
}

uint32_t PenRecord::SetColorPacked(uint32_t packed) {
  return SetColor(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

int DashPatternBuild(int32_t out[kMaxDashEntries], int32_t width, int32_t style) {
  static const uint8_t kStyle23[] = {1, 1};
  static const uint8_t kStyle4[] = {3, 3};
  static const uint8_t kStyle5[] = {3, 2, 1, 2};
  static const uint8_t kStyle6[] = {6, 3};
  static const uint8_t kStyle7[] = {6, 2, 1, 2};
  static const uint8_t kStyle89[] = {6, 2, 1, 2, 1, 2};
  const uint8_t* factors = nullptr;
  int count = 0;
  switch (style) {
    case 2:
    case 3: factors = kStyle23; count = 2; break;
    case 4: factors = kStyle4; count = 2; break;
    case 5: factors = kStyle5; count = 4; break;
    case 6: factors = kStyle6; count = 2; break;
    case 7: factors = kStyle7; count = 4; break;
    case 8:
    case 9: factors = kStyle89; count = 6; break;
    default: return 0;
  }
  // Each length is a factor times the width, so style 7 at width 3 gives 18, 6, 3, 6.
  for (int i = 0; i < count; ++i) {
    int64_t length = int64_t(factors[i]) * width;
    // Zero or negative widths give entries of 1, so no dash or gap is empty.
    out[i] = int32_t(std::clamp<int64_t>(length, 1, INT32_MAX));
  }
  return count;
}
