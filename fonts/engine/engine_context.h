#pragma once
// The engine-wide context: pools, the outline block that loaders, hinting
// and the renderer share, the per-axis grids, the per-glyph effect fields and
// the work area's carved arrays.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "fonts/engine/font_records.h"

struct AutoHintModule;

// One glyph part found by the character lookup.
struct GlyphPart {
  int8_t left;
  int8_t bottom;
  uint8_t width;
  uint8_t height;
  const uint8_t* start;  // data start (advanced past what the readers took)
  const uint8_t* end;
  uint8_t* buffer;       // where data read from a file goes
  int32_t xOffset;       // pixels (bitmap blocks) or font units (outline blocks)
};

// The lookup result: block, font, metrics and one record per glyph part.
struct GlyphLevelStack {
  const uint8_t* block;
  uint32_t blockLimit;  // readable bytes from the block on
  FontStream* font;
  int32_t count;
  int32_t advance;
  int32_t reference;
  int32_t bearing;
  int32_t bearingValid;
  int32_t capacity;      // part records available
  uint8_t* bufferEnd;    // end of the level data buffers
  GlyphPart* parts;
  int32_t componentLoads;  // own-format components loaded for the glyph so far
};

// Hinting grid of one axis.
struct AxisGrid {
  uint8_t touchBit;   // 0x10 x, 0x20 y
  int32_t shift;      // oversampling exponent
  int32_t scale;      // pixels per em << shift
  int32_t halfStep;   // 32 << shift
  int32_t stepMask;   // (64 << shift) - 1
  int32_t widening;
  int32_t* unhinted;
  int32_t* current;
};

// Parameters of a stem hint program, cleared at its start.
struct StemParameters {
  int32_t referencePosition;
  int32_t snapThreshold;
  int32_t standardWidth;
  int32_t standardWidthThreshold;
  int32_t thinningLimit;
  int32_t thinningPercentage;
  int32_t referencePoint;
};

// Pixel size of the TrueType face.
struct TrueTypeSize {
  uint16_t ppemX;
  uint16_t ppemY;
  int32_t scaleX;  // 16.16, font units to 26.6
  int32_t scaleY;
  int32_t ppem;
  int32_t ratioX;
  int32_t ratioY;
  int32_t computed;
};

// The embedded strike chosen for the current size and the glyph found in it.
struct StrikeState {
  const FontStream* font;  // the face the choice was made for
  int32_t xSize;
  int32_t ySize;
  int32_t table;          // bitmap size table offset in EBLC, -1 none
  uint8_t block[40];      // acts as a block of kind 7 for the found glyph
  int32_t imageFormat;
  int32_t imageOffset;    // in EBDT
  int32_t imageLength;
  uint8_t metrics[8];     // height, width, bearingX, bearingY, advance (+ vertical)
  int32_t ascender;       // the strike's horizontal ascender and descender
  int32_t descender;
  uint32_t indexStart;    // first glyph of the bitmap size table
};

struct GlyphEngineContext {
  GlyphFontStore* store;
  void* scratch;
  int32_t scratchSize;
  int32_t workSize;
  int32_t workOwned;
  uint8_t* work;
  int32_t imageSize;
  int32_t imageOwned;
  uint8_t* image;

  // Outline block.
  int32_t totalContours;
  int32_t totalPoints;
  int16_t* contourEnds;
  int32_t* x;
  int32_t* y;
  uint8_t* tags;
  int32_t* unhintedX;
  int32_t* unhintedY;
  int32_t levelContours;
  int32_t levelPoints;
  int16_t* levelContourEnds;
  int32_t* levelX;
  int32_t* levelY;
  uint8_t* levelTags;
  int32_t* levelUnhintedX;
  int32_t* levelUnhintedY;
  int32_t cubic;
  int32_t unitsPerEm;
  AxisGrid xAxis;
  AxisGrid yAxis;
  StemParameters stem;
  GlyphLevelStack* levels;

  // Per glyph.
  int32_t italicEffect;
  int32_t boldEffect;
  int32_t outlineEffect;
  int32_t shadowEffect;
  int32_t edgeSmoothing;
  int32_t angle;
  int32_t hintingMode;
  int32_t ppemX;
  int32_t ppemY;
  int32_t modeWord;
  int32_t oversampling;
  int32_t mono;
  int32_t horizontalFactor;
  // Render mode 7 (the own scan converter): samples per pixel as an
  // exponent, and 1-bit output; only test hooks change them.
  int32_t scanSampleExponent;
  int32_t scanMono;
  TrueTypeSize size;
  StrikeState strike;

  // Work area capacities and the arrays carved from it.
  int32_t pointCapacity;
  int32_t contourCapacity;
  int32_t levelCapacity;
  int32_t levelDataSize;
  FT_Vector* renderPoints;
  short* renderContours;
  char* renderTags;
  uint8_t* componentData;      // glyph data of TrueType components read from a file
  uint32_t componentDataSize;
  uint8_t* scanBlock;  // the scan converter's work block, kept until the next glyph
  int32_t scanBlockSize;

  FT_Library freetype;
  AutoHintModule* autoHint;
};

extern GlyphEngineContext g_GlyphContext;
extern GlyphFontStore g_GlyphStore;
