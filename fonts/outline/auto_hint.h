#pragma once
// The auto-hinter's module: script map, face and size binding, the per-glyph
// script choice and the slot transform before rasterizing. Its measuring and
// grid fitting run only in auto-hint modes 0 (by size) and 3, which the
// engine's interface never leaves in place after a font is opened.
#include <cstdint>

#include "fonts/engine/truetype_glyph.h"
#include "fonts/outline/auto_hint_metrics.h"

struct GlyphEngine;
struct GlyphEngineContext;
struct FontStream;

constexpr int32_t kScriptMapSize = 65536;

enum : uint8_t { kScriptDummy = 0, kScriptLatin = 1, kScriptCjk = 2 };
// Context hint modes.
enum : int32_t { kHintAutomatic = 0, kHintNone = 1, kHintOff = 2, kHintAuto = 3 };

// The face as the auto-hinter sees it: the TrueType head and maxp values,
// or the limits of an own-format font's header.
struct AutoHintFace {
  int32_t unitsPerEm;
  int32_t flags;
  int32_t xMin, yMin, xMax, yMax;
  int32_t macStyle;
  int32_t lowestPpem;
  int32_t directionHint;
  int32_t glyphCount;
  int32_t maxPoints, maxContours, maxCompositePoints, maxCompositeContours;
  int32_t maxZones, maxTwilightPoints, maxStorage, maxFunctionDefs, maxInstructionDefs;
  int32_t maxStackElements, maxInstructionBytes, maxComponentElements, maxComponentDepth;
};

struct AutoHintModule {
  uint8_t* scriptMap;        // one script id per code point U+0000..U+FFFF
  const FontStream* face;    // the font bound by AutoHintSetFont
  AutoHintFace faceInfo;
  int32_t faceUnitsPerEm;
  int32_t xPixels;           // pixel sizes of the bound size (0 = unset)
  int32_t yPixels;
  int32_t cacheXSize;        // sizes the metrics cache is valid for
  int32_t cacheYSize;
  uint8_t metricsValid[3];   // per script
  AutoHintMetrics metrics[3];
  int32_t currentScript;
  int32_t busy;
  int32_t loadFlags;
  int32_t obliquePending;
  int32_t rotationPending;
  // The component records of a composite loaded for hinting.
  TrueTypeComponentList components;
};

// Bytes of the auto-hinter memory for the instance's maxima.
int32_t AutoHintMemorySize(const GlyphEngine* engine);
// Binds the module to a (new) work area; a fresh one gets its script map.
void AutoHintAttach(GlyphEngineContext* context, uint8_t* scriptMap, bool fresh);
void AutoHintBuildScriptMap(AutoHintModule* module);
void AutoHintModuleReset(AutoHintModule* module);
// The script of a code point (latin without a map).
uint8_t AutoHintScriptOf(const AutoHintModule* module, uint32_t code);
// Before a character's glyph is loaded: sets the context's hint mode and
// resets the module when the glyph is not hinted. Returns 3, or 0 when the
// character cannot be looked up while metrics are measured.
int AutoHintSelectScript(GlyphEngine* engine, uint16_t code);
// Binds the current font and pixel size; for TrueType chooses the strike.
void AutoHintSetFont(GlyphEngine* engine, FontStream* font);
// Fills the face record from the font (TrueType head and maxp, else the
// instance's header and the context's units per em).
void AutoHintFaceInit(GlyphEngine* engine, FontStream* font, AutoHintFace* face);
// 16.16 scale of pixels for units per em, as the auto-hinter's size has it.
int32_t AutoHintScale(int32_t pixels, int32_t unitsPerEm);
// In auto-hint mode 3, after the glyph was loaded at the unscaled size (a
// TrueType composite as its component records): scales the script's metrics
// to the instance's size, hints every outline of the glyph with its phantom
// points, and leaves the result in the render outline with the record's
// advance (whole pixels).
void AutoHintFinishGlyph(GlyphEngine* engine, struct GlyphRecord* record, int32_t fontAdvance);
// Slant (13/64) and rotation of the render outline before rasterizing.
void AutoHintSlotTransform(GlyphEngine* engine);
