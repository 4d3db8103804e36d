/*
 * Changes an engine's render or hinting mode and empties its glyph cache, so that glyphs made
 * under the old mode are not reused.
 */
#include "fonts/engine/glyph_test_hooks.h"

#include "fonts/engine/engine_context.h"
#include "fonts/engine/font_store.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/glyph_engine.h"

void GlyphEngineSetScanConverter(GlyphEngine* e, int32_t renderMode, int32_t sampleExponent,
                                 int32_t mono) {
  if (!e) return;
  e->renderMode = renderMode;
  if (e->store) GlyphCacheEmpty(e->store->cache);
  // Without a context the render mode still changes, but the exponent and mono are dropped.
  if (!e->context) return;
  e->context->scanSampleExponent = sampleExponent;
  e->context->scanMono = mono;
}

void GlyphEngineSetHintingMode(GlyphEngine* e, int32_t mode) {
  if (!e) return;
  e->hintingMode = mode;
  if (e->store) GlyphCacheEmpty(e->store->cache);
  GlyphEngineForgetSize(e);
}
