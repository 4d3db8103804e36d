#pragma once
// .doc colours and shadings as the document engine's colours: colours are
// 0x00BBGGRR, kDocAutoColour (0xFF000000) is automatic.
#include <cstdint>

#include "worddoc/props/prop_records.h"

// The 16-colour palette for ico 0-16; a larger value is a colour already.
uint32_t DocIcoColour(uint32_t ico);
// The grey of a shading pattern's per-mille density, or 0 for a pattern
// that is no plain density.
uint32_t DocGreyLevel(uint32_t pattern);

// A shading as an engine format's pattern code and colours.
struct DocShadingFill {
  uint8_t pattern;  // 255: none
  int32_t fore;
  int32_t back;
};
// Fills fill from shd (null: none); inTable gives none too. The back
// colour, or -1 when there is no pattern.
int32_t DocShadingPattern(const ShdProps* shd, bool inTable, DocShadingFill* fill);
// The colour a shading shows.
uint32_t DocShadingColour(const ShdProps* shd);
// Whether text on the shading should turn white (red + green + blue below 154).
int DocShadingIsDark(const ShdProps* shd, int rgb);
