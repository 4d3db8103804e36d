#pragma once
// Loading a glyph: lookup, effect fields, scaling of outlines to 26.6 device
// units and the pen steps.
#include <cstdint>

struct GlyphEngine;
struct GlyphRecord;

// Non-zero when the code was found (the record measured, outline loaded).
int GlyphLoad(GlyphEngine* engine, uint16_t code, GlyphRecord* record);
int GlyphScale(GlyphEngine* engine, GlyphRecord* record);
