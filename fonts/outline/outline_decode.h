#pragma once
// The engine's own outline format: decoding of simple and composite glyphs
// into the context's outline block, with their hint programs.
#include <cstdint>

struct GlyphEngine;

// Loads the glyph of one level of the level stack; 1, or 0 when a nested
// load failed or the data does not fit the work area.
int LoadGlyphLevel(GlyphEngine* engine, int32_t level);
