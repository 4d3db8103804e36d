#pragma once
// The auto-hinter's glyph slot and loader: a glyph arrives in the slot as an
// outline in font units or as the component records of a composite; the
// loader hints each outline, places the components, fits the phantom points
// and, for the whole glyph, computes the hinted box, bearings and advances.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "fonts/engine/truetype_glyph.h"
#include "fonts/outline/auto_hint_metrics.h"

struct GlyphEngine;

enum : int32_t { kSlotFormatNone = 0, kSlotFormatOutline = 1, kSlotFormatComposite = 2 };
// Loader results besides 0 and the TrueType loader's errors.
enum : int32_t {
  kAutoHintErrorMemory = 2,      // no memory for a composite's records
  kAutoHintErrorPointIndex = 3,  // a component's point-matching argument outside the points
  kAutoHintErrorFormat = 4,      // neither an outline nor a composite
};

// Glyph metrics: font units as a glyph is loaded, 26.6 once the loader
// finished the whole glyph.
struct AutoHintSlotMetrics {
  int32_t width, height;
  int32_t horiBearingX, horiBearingY, horiAdvance;
  int32_t vertBearingX, vertBearingY, vertAdvance;
};

struct AutoHintSlot {
  int32_t format;
  int32_t pointCount, contourCount;
  int32_t pointCapacity, contourCapacity;
  FT_Vector* points;  // font units while loading, 26.6 after
  char* tags;
  short* contours;
  const TrueTypeComponentList* components;  // composite format
  AutoHintSlotMetrics metrics;
  int32_t advance;  // hinted horizontal advance (26.6, whole pixels)
  int32_t lsbDelta, rsbDelta;
};

struct AutoHintLoader;
// Loads glyph code into the slot (outline or composite); 0 or an error.
using AutoHintGlyphSource = int32_t (*)(AutoHintLoader* loader, int32_t code);

struct AutoHintLoader {
  AutoHintSlot* slot;
  const AutoHintMetrics* metrics;  // null: outlines are only scaled
  int32_t script;
  int32_t xScale, yScale, xDelta, yDelta;
  bool hintAdvance;  // the latin class fits the phantom points to its x edges
  bool fixedWidth;   // every glyph has the face's one advance
  // The glyph built so far (26.6), in arrays of the given capacities.
  int32_t pointCount, contourCount, pointCapacity, contourCapacity;
  FT_Vector* points;
  char* tags;
  short* contours;
  FT_Vector pp1, pp2;
  // Work memory for one outline's fitting and one composite's records at a
  // time; refused memory leaves an outline scaled and fails a composite.
  void* (*alloc)(int32_t bytes);
  void (*release)(void* block);
  AutoHintGlyphSource source;
  void* sourceContext;
  int32_t componentLoads;  // all levels of the glyph, bounded by kMaxComponentLoads
};

// Outlines of more points than this are only scaled (the fitter's arrays
// would pass a megabyte).
constexpr int32_t kAutoHintMaxFitPoints = 4096;

// Loads code (or the glyph already in the slot, -1) and everything it is
// made of; at depth 0 finishes the glyph into the slot. 0 or an error.
int32_t AutoHintLoaderLoad(AutoHintLoader* loader, int32_t code, int32_t depth);

// Glyph data and metrics for the loaders: the current level's data (code
// -1), or glyph code of the current block fetched into the part slot
// levelOffset after the current level.
struct AutoHintGlyphData {
  const uint8_t* start;
  const uint8_t* end;
  int32_t bearing, advance, zero, unitsPerEm;
  int32_t status;
};
enum : int32_t { kGlyphDataOk = 0, kGlyphDataMissing = 1, kGlyphDataUnreadable = 2 };
// The data start, or null when the glyph's data is empty (or missing:
// then status says why).
const uint8_t* AutoHintGlyphMetrics(GlyphEngine* engine, int32_t code, AutoHintGlyphData* out, int32_t levelOffset);
