#pragma once
// The store of opened fonts: families, variants, the choice of a variant for
// the instance's size, weight and slant, and the loading of its data.
#include <cstdint>

#include "fonts/engine/font_records.h"

struct GlyphEngine;

int FontStoreReadAll(GlyphFontStore* store, FontStream* stream);
int FontSelectFamily(GlyphEngine* engine, int32_t fontId);
void FontSelectVariant(GlyphEngine* engine);
void FontLoadVariant(GlyphEngine* engine, FontVariant* variant);
int FontLoadData(GlyphEngine* engine, FontVariant* variant);
void FontStoreRelease(GlyphFontStore* store);
