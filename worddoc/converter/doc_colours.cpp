/*
 * Resolves .doc colours and shading into plain colour values, engine pattern codes and a
 * dark-or-light answer. Values up to 16 index a palette and larger ones pass through unchanged.
 * The three shading functions each read the shading record on their own; DocShadingIsDark also
 * turns a pattern's density into a grey through DocGreyLevel before it adds up the channels.
 */
#include "worddoc/converter/doc_colours.h"

namespace {

constexpr uint32_t kPalette[17] = {
    0x000000, 0x000000, 0xFF0000, 0xC0C000, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

struct Density {
  uint8_t pattern;
  uint16_t perMille;
};
constexpr Density kDensities[] = {
    {2, 950},  {3, 900},  {4, 800},  {5, 750},  {6, 700},  {7, 600},  {8, 500},  {9, 400},  {10, 300},
    {11, 250}, {12, 200}, {13, 100}, {36, 925}, {37, 875}, {38, 850}, {43, 650}, {44, 625}, {46, 550},
    {49, 450}, {51, 375}, {52, 350}, {57, 150}, {58, 125}, {60, 50},
};

struct PatternRange {
  uint8_t from, to, code;
};
// The ranges do not overlap, so their order does not matter; patterns outside them, such as 0, 1
// or 26 to 34, get no code.
constexpr PatternRange kPatternCodes[] = {
    {2, 3, 3},   {35, 39, 3}, {4, 5, 4},   {19, 19, 4}, {25, 25, 4}, {40, 44, 4}, {6, 7, 5},
    {45, 49, 5}, {8, 9, 6},   {50, 54, 6}, {10, 13, 7}, {55, 62, 7}, {14, 14, 11}, {20, 20, 11},
    {15, 15, 9}, {21, 21, 9}, {16, 16, 13}, {22, 22, 13}, {17, 17, 14}, {23, 23, 14}, {18, 18, 16}, {24, 24, 16},
};
constexpr uint8_t kNoPattern = 255;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kDarkSum = 154;

bool Auto(uint32_t c) { return c == kDocAutoColour; }

}  // namespace

uint32_t DocIcoColour(uint32_t ico) { return ico <= 16 ? kPalette[ico] : ico; }

uint32_t DocGreyLevel(uint32_t pattern) {
  for (const Density& d : kDensities) {
    if (d.pattern != pattern) continue;
    // Adding 500 rounds to nearest: pattern 12 gives (51000 + 500) / 1000 = 51, and the
    // multiplication copies it into all three bytes as 0x333333.
    uint32_t g = (255 * d.perMille + 500) / 1000;
    return g * 0x010101;
  }
  return 0;
}

int32_t DocShadingPattern(const ShdProps* shd, bool inTable, DocShadingFill* fill) {
  fill->pattern = kNoPattern;
  fill->fore = fill->back = -1;
  if (!shd || inTable) return -1;
  for (const PatternRange& r : kPatternCodes) {
    if (shd->pattern < r.from || shd->pattern > r.to) continue;
    fill->pattern = r.code;
    fill->fore = int32_t(DocIcoColour(shd->fore));
    fill->back = int32_t(DocIcoColour(shd->back));
    return fill->back;
  }
  return -1;
}

uint32_t DocShadingColour(const ShdProps* shd) {
  if (Auto(shd->fore) && Auto(shd->back) && shd->pattern == 0) return kWhite;
  if (!Auto(shd->back) && shd->pattern == 0) return DocIcoColour(shd->back);
  // Reached by every non-zero pattern, whatever its back colour, and by pattern 0 when only fore
  // is set.
  return DocIcoColour(shd->fore);
}

int DocShadingIsDark(const ShdProps* shd, int rgb) {
  uint32_t c;
  if (rgb) {
    if (Auto(shd->fore) && Auto(shd->back) && shd->pattern == 0) return 0;
    // The density counts only over an automatic or white back; over another back the automatic
    // fore is kept and the result is not dark.
    if (shd->pattern != 0 && Auto(shd->fore) && (Auto(shd->back) || shd->back == kWhite))
      c = DocGreyLevel(shd->pattern);
    else if (!Auto(shd->back) && Auto(shd->fore) && shd->pattern == 0)
      c = shd->back;
    else
      c = shd->fore;
  } else {
    c = !Auto(shd->back) && shd->pattern == 0 ? DocIcoColour(shd->back) : DocIcoColour(shd->fore);
  }
  if (Auto(c)) return 0;
  int32_t sum = int32_t(c & 0xFF) + int32_t((c >> 8) & 0xFF) + int32_t((c >> 16) & 0xFF);
  // The limit is exclusive: grey 51 sums to 153 and is dark, grey 64 (pattern 11) sums to 192 and
  // is not.
  return sum < kDarkSum ? 1 : 0;
}
