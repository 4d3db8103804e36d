// Measures for the Thai operations.
#include "graphics/text/shaping.h"

namespace {
const ShapingMetrics* g_metrics = nullptr;
}

void ShapingSetMetrics(const ShapingMetrics* metrics) { g_metrics = metrics; }

// STAND-IN: to be CharWidth and FontEngineGetSize of g_FontEngineHolder.
int32_t ShapingCharWidth(uint16_t c) {
  return g_metrics && g_metrics->charWidth ? g_metrics->charWidth(c) : 0;
}

int32_t ShapingFontSize() { return g_metrics && g_metrics->fontSize ? g_metrics->fontSize() : 0; }
