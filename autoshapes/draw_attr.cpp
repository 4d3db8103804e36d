/*
 * Sets up, copies and edits the fill and shadow records of drawing elements. Colours pass through
 * SystemColorMap before SetColor or SetBackColor stores them, while SetPattern stores its index as
 * given. A ShadowAttr is a DrawAttr, so its init and copy run the fill versions first and then
 * handle their own fields. Shadow normalising and pattern lookup are separate helpers that keep no
 * state between calls.
 */
#include "autoshapes/draw_attr.h"

#include "graphics/canvas/fill_patterns.h"

namespace {

constexpr int32_t kSystemColors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

void SetOffset(ShadowAttr* s, int32_t x, int32_t y) {
  s->shadowOffsetX = x;
  s->shadowOffsetY = y;
}

int Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// A non-zero X offset is kept unless both Y scales are negative, which gives (-120, -120). With X
// at 0 the direction comes from the signs of three transform values looked up in kRows; signs with
// no row leave the offset as it was.
void NormalizeRich(ShadowAttr* s) {
  const int32_t d = kNormalShadowOffset;
  if (s->shadowOffsetX != 0) {
    if (s->shadowScaleYToX < 0 && s->shadowScaleYToY < 0) SetOffset(s, -d, -d);
    return;
  }
  struct Row {
    int a, b, c;
    int32_t x, y;
  };
  static const Row kRows[] = {
      {1, 1, 0, -1, 1},  {-1, 1, 0, 1, -1}, {1, -1, 0, -1, 1},  {-1, -1, 0, 1, 1},  {1, 0, -1, -1, 1},
      {-1, 0, -1, 1, 1}, {1, -1, -1, -1, 1}, {-1, -1, -1, 1, 1}, {0, 1, -1, 0, 0},   {0, -1, 0, 1, 1},
  };
  int a = Sign(s->shadowScaleYToX), b = Sign(s->shadowScaleYToY), c = Sign(s->shadowPerspectiveY);
  // For example YToX 5, YToY -3 and perspective 0 have the signs 1, -1, 0 and give (-120, 120).
  for (const Row& r : kRows) {
    if (r.a == a && r.b == b && r.c == c) {
      SetOffset(s, r.x * d, r.y * d);
      return;
    }
  }
}

// Only the first 48 fill patterns are answered.
constexpr int32_t kAnsweredPatterns = 48;

int32_t FindPattern(const uint8_t rows[8]) {
  for (int32_t i = 0; i < kFillPatternCount; i++) {
    bool same = true;
    for (int r = 0; r < 8 && same; r++) same = kFillPatterns[i][r] == rows[r];
    if (same) return i < kAnsweredPatterns ? i : -1;
  }
  return -1;
}

}  // namespace

int32_t SystemColorMap(int32_t color) {
  // -1 has every bit set and would pass the flag test, so it is ruled out first. 0x10000009 gives
  // entry 9, 0xFF0000, and 0x10000012 wraps from 18 to entry 2, 0x008000.
  if (color != -1 && (uint32_t(color) & kSystemColorFlag)) {
    uint32_t index = uint32_t(color) & 0xFF;
    // Indexes past the sixteen entries wrap onto the table.
    return kSystemColors[index % 16];
  }
  return color;
}

void DrawAttrInit(DrawAttr* attr) { DrawAttrReset(attr); }

void DrawAttrReset(DrawAttr* attr) {
  attr->fillState = kFillNone;
  attr->fillPattern = -1;
  attr->fillColor = 0xFFFFFF;
  attr->fillBackColor = 0xFFFFFF;
  attr->fillStyle = -1;
  attr->fillAlpha = 255;
}

void DrawAttrCopy(DrawAttr* dst, const DrawAttr* src) {
  dst->fillState = src->fillState;
  dst->fillPattern = src->fillPattern;
  dst->fillColor = src->fillColor;
  dst->fillBackColor = src->fillBackColor;
  dst->fillStyle = src->fillStyle;
}

void DrawAttr::SetColor(int32_t color) {
  fillColor = SystemColorMap(color);
  // A real colour leaves a pattern, gradient or picture state alone; -1 forces the colour state
  // whatever was there.
  if (fillState == kFillNone || fillColor == -1) fillState = kFillColor;
}

void DrawAttr::SetBackColor(int32_t color) { fillBackColor = SystemColorMap(color); }

void DrawAttr::SetPattern(int32_t pattern) {
  fillPattern = pattern;
  if (pattern != -1)
    fillState = kFillPattern;
  else if (fillState == kFillPattern)
    fillState = kFillColor;
}

void ShadowAttrInit(ShadowAttr* shadow) {
  DrawAttrInit(shadow);
  // Must follow DrawAttrInit, which sets this colour to white.
  shadow->fillColor = kShadowColor;
  shadow->fillBackColor = 0xFFFFFF;
  shadow->shadowOffsetX = 0;
  shadow->shadowOffsetY = 0;
  shadow->shadowKind = kShadowNone;
  shadow->shadowSecondOffsetX = 0;
  shadow->shadowSecondOffsetY = 0;
  shadow->shadowScaleXToX = 0;
  shadow->shadowScaleYToX = 0;
  shadow->shadowScaleXToY = 0;
  shadow->shadowScaleYToY = 0;
  shadow->shadowPerspectiveX = 0;
  shadow->shadowPerspectiveY = 0;
  shadow->shadowOriginX = 0;
  shadow->shadowOriginY = 0;
}

// dst keeps its own kind, scales and fillAlpha, so normalising the copy goes by dst's kind.
void ShadowAttrCopy(ShadowAttr* dst, const ShadowAttr* src) {
  DrawAttrCopy(dst, src);
  dst->shadowOffsetX = src->shadowOffsetX;
  dst->shadowOffsetY = src->shadowOffsetY;
}

void ShadowOffsetNormalize(ShadowAttr* s) {
  const int32_t d = kNormalShadowOffset;
  int32_t x = s->shadowOffsetX, y = s->shadowOffsetY;
  switch (s->shadowKind) {
    case 0:
      // An offset with a zero axis falls to the last branch: (-30, 45) becomes (-120, 120), but
      // (0, -20) becomes (120, 120).
      if (x < 0 && y < 0)
        SetOffset(s, -d, -d);
      else if (x > 0 && y < 0)
        SetOffset(s, d, -d);
      else if (x < 0 && y > 0)
        SetOffset(s, -d, d);
      else
        SetOffset(s, d, d);
      break;
    case 1:
      SetOffset(s, -d, -d);
      break;
    case 2:
      NormalizeRich(s);
      break;
    case 5:
      // Mixed signs or a zero axis keep the offset here.
      if (x > 0 && y > 0)
        SetOffset(s, d, d);
      else if (x < 0 && y < 0)
        SetOffset(s, -d, -d);
      break;
    default:
      break;
  }
}

int32_t PatternIndexFromBits(const uint8_t rows[8]) { return FindPattern(rows); }

int32_t PatternIndexFromBitsReversed(const uint8_t rows[8]) {
  uint8_t topFirst[8];
  for (int r = 0; r < 8; r++) topFirst[r] = rows[7 - r];
  return FindPattern(topFirst);
}
