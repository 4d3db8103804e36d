/*
 * Draws a shading record as a rectangle autoshape with no outline. DocShadingShape first sets the
 * fill and back colours from the record; FillByPattern then picks the pattern and reads those
 * colours back from the shape's attributes, so they must be set before it runs. Some plain fills
 * and greys return before the pattern step. A pattern number that FillByPattern does not know
 * leaves the colours as they were set.
 */
#include "worddoc/converter/doc_shading_shape.h"

#include "worddoc/converter/doc_colours.h"
#include "autoshapes/auto_shape.h"

namespace {

constexpr int32_t kRectangleShape = 1;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSolid = 1;

bool Auto(uint32_t c) { return c == kDocAutoColour; }

// Percent patterns: the fill's pattern number; the dots take the back colour
// over white.
struct PatternFill {
  // Both ends are inclusive: {51, 52, 26} gives shading patterns 51 and 52 the fill pattern 26.
  uint8_t from, to;
  int8_t pattern;
};
constexpr PatternFill kPercent[] = {
    {2, 2, 1},   {3, 3, 2},   {37, 38, 2}, {4, 4, 3},   {5, 5, 4},   {6, 6, 5},   {7, 7, 6},
    {46, 46, 6}, {8, 8, 7},   {49, 49, 7}, {9, 9, 26},  {51, 52, 26}, {10, 10, 8}, {11, 11, 27},
    {12, 12, 28}, {13, 13, 29}, {60, 60, 29},
};
constexpr int8_t kDarkLines[] = {10, 11, 39, 40};  // patterns 14-17
constexpr uint8_t kFirstLines = 18, kLastLines = 25, kLinePatternBase = 14;
struct Fourth {
  uint8_t pattern;
  int32_t value;
};
constexpr Fourth kFourth[] = {{43, 35}, {44, 38}, {57, 85}, {58, 85}};

void FillByPattern(AutoShape* s, uint32_t pattern, int32_t fore) {
  DrawAttr& a = s->attr;
  if (pattern == kSolid) {
    a.SetColor(fore);
    a.SetBackColor(int32_t(kWhite));
    return;
  }
  for (const PatternFill& p : kPercent) {
    if (pattern < p.from || pattern > p.to) continue;
    a.SetPattern(p.pattern);
    // Reads fillBackColor before the next call overwrites it with white; in the other order the
    // dots would be white on white.
    a.SetColor(p.pattern == 7 ? int32_t(kWhite) : a.fillBackColor);
    a.SetBackColor(int32_t(kWhite));
    return;
  }
  if (pattern >= 14 && pattern <= 17) {
    a.SetPattern(kDarkLines[pattern - 14]);
    if (uint32_t(a.fillBackColor) != kWhite) a.SetColor(int32_t(kWhite));
    return;
  }
  if (pattern >= kFirstLines && pattern <= kLastLines) {
    // Shading patterns 18 to 25 map in order to fill patterns 14 to 21.
    a.SetPattern(int32_t(pattern - kFirstLines + kLinePatternBase));
    if (uint32_t(a.fillBackColor) != kWhite) {
      a.SetColor(a.fillBackColor);
      a.SetBackColor(int32_t(kWhite));
    }
    return;
  }
  for (const Fourth& f : kFourth) {
    if (pattern != f.pattern) continue;
    a.fillStyle = f.value;
    a.SetColor(a.fillBackColor);
    a.SetBackColor(int32_t(kWhite));
    return;
  }
}

}  // namespace

AutoShape* DocShadingShape(const ShdProps* shd, bool rgb, const EngineRect& r) {
  if (!shd) return nullptr;
  bool foreAuto = Auto(shd->fore), backAuto = Auto(shd->back);
  uint32_t p = shd->pattern;
  if (foreAuto && backAuto && p == 0) return nullptr;
  // A zeroed RGB record counts as no shading, so black on black with pattern 0 draws nothing.
  if (rgb && shd->fore == 0 && shd->back == 0 && p == 0) return nullptr;
  AutoShape* s = AutoShapeFactory(kRectangleShape, r.left, r.top, r.right, r.bottom, 0, 0);
  if (!s) return nullptr;
  s->line.width = 0;
  s->line.color = kNoLine;
  DrawAttr& a = s->attr;
  if (rgb) {
    if (p == 0 || !foreAuto || (!backAuto && shd->back != kWhite)) {
      if (p == 0 && !backAuto && foreAuto) {
        a.SetColor(int32_t(shd->back));
        return s;
      }
      if (p == 0 && backAuto && !foreAuto) {
        a.SetColor(int32_t(shd->fore));
        return s;
      }
      // The foreground goes into the back colour because FillByPattern takes the pattern's colour
      // from there.
      a.SetColor(int32_t(shd->back));
      a.SetBackColor(int32_t(shd->fore));
    } else {
      // A pattern over automatic colours: its grey.
      a.SetColor(int32_t(DocGreyLevel(p)));
      a.SetBackColor(a.fillColor);
      // Patterns 14 to 25 are lines, which a flat grey cannot show. They go on with white as the
      // back colour, so that the line branches of FillByPattern change the pattern and keep the
      // two colours set here.
      if (p < 14 || p > 25) return s;
      a.SetColor(int32_t(shd->back));
      a.SetBackColor(int32_t(kWhite));
    }
  } else {
    if (!backAuto && p == 0) {
      a.SetColor(int32_t(DocIcoColour(shd->back)));
      return s;
    }
    a.SetColor(int32_t(DocIcoColour(shd->fore)));
    a.SetBackColor(int32_t(DocIcoColour(shd->back)));
  }
  FillByPattern(s, p, int32_t(rgb ? shd->fore : DocIcoColour(shd->fore)));
  return s;
}
