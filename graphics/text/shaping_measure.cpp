// Measures for the Thai operations: the UI text engine's width and size.
#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "runtime/state/engine_state.h"

int32_t ShapingCharWidth(uint16_t c) { return CharWidth(g_FontEngineHolder, &c); }

int32_t ShapingFontSize() { return FontEngineGetSize(g_FontEngineHolder); }
