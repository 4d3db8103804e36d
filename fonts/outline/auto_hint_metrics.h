#pragma once
// Global metrics of the auto-hinter: standard widths and blue zones of a
// script, measured once per font at the unscaled size, and their scaling to
// the current size.
#include <cstdint>

struct GlyphEngine;

constexpr int32_t kAutoHintMaxWidths = 16;
constexpr int32_t kAutoHintBlueZones = 6;
constexpr int32_t kAutoHintBlueChars = 12;

enum : uint32_t { kBlueActive = 1, kBlueTop = 2, kBlueAdjustsScale = 4 };

// round(atan(i / 256) * 256 / pi): angles count 256 for pi.
extern const uint8_t kAutoHintArctan[256];
// The characters measured for each blue zone.
extern const char* const kAutoHintBlueStrings[kAutoHintBlueZones];

struct AutoHintWidth {
  int32_t org, cur, fit;
};
struct AutoHintBlue {
  AutoHintWidth ref, shoot;
  uint32_t flags;
};
struct AutoHintAxis {
  int32_t scale, delta, lastScale, lastDelta;
  int32_t widthCount;
  AutoHintWidth widths[kAutoHintMaxWidths];
  int32_t edgeDistanceThreshold;
  int32_t blueCount;
  AutoHintBlue blues[kAutoHintBlueZones];
};
struct AutoHintScaler {
  int32_t xScale, yScale, xDelta, yDelta, renderMode, flags;
};
struct AutoHintMetrics {
  int32_t script;
  int32_t unitsPerEm;
  AutoHintScaler scaler;
  AutoHintAxis axis[2];  // x, y
};

// Edge distance thresholds from the widths.
void AutoHintInitWidths(AutoHintMetrics* metrics);
// The standard widths from the segments of the reference character, loaded
// through the engine at the unscaled size.
void AutoHintMeasureWidths(GlyphEngine* engine, AutoHintMetrics* metrics, uint16_t code);
// Measures the six latin blue zones from the unscaled outlines of their
// characters, loaded through the engine.
void AutoHintInitBlues(GlyphEngine* engine, AutoHintMetrics* metrics);
// Latin scaling of one axis (0 x, 1 y) with the scaler's scale and delta.
void AutoHintScaleAxis(AutoHintMetrics* metrics, int axis);
// Sets up the metrics of a script (latin or CJK) for the engine's font.
void AutoHintMetricsInit(GlyphEngine* engine, AutoHintMetrics* metrics, int32_t script);
