// The glyph font engine on arbitrary bytes: the input opened as a font in
// memory (TrueType, collection or the engine's own format), then glyphs
// produced at several sizes, weights, slants and angles, blended into a
// bitmap as the canvas does, and measured; two of the styles go through the
// auto-hinter (hint modes 3 and 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/glyph_test_hooks.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/text/font_engine_holder.h"

namespace {

// Engine blocks from the system allocator, so that AddressSanitizer sees
// each one (the arena would hide overruns between its blocks).
void* SystemAlloc(int32_t n) { return n > 0 ? std::malloc(size_t(n)) : nullptr; }
void SystemFree(void* p) { std::free(p); }

void Exercise(GlyphEngine* e, const uint8_t* data, size_t size) {
  static DibImage* target = DibCreate(96, 96, 16);
  uint16_t codes[24] = {'A', 'B', 'a', 'b', 'c', ' ', 0xAC00, 0xAC01, 0xACFC, 0xD7A3, 0x25A1, 0x4E00};
  for (int i = 0; i < 12 && 2 * i + 1 < int(size); ++i) codes[12 + i] = uint16_t((data[2 * i] << 8) | data[2 * i + 1]);
  struct Style { int32_t size, bold, italic, angle, subpixel, bitmaps, hinting; } styles[] = {
      {20, 0, 0, 0, 0, 0, 1}, {12, 1, 1, 0, 0, 1, 3}, {7, 0, 0, 90, 1, 0, 0}, {40, 1, 0, 33, 0, 0, 1},
      {16, 0, 1, 270, 1, 1, 1}, {93, 0, 0, 180, 0, 0, 1}};
  for (const Style& s : styles) {
    GlyphEngineSetHintingMode(e, s.hinting);
    GlyphEngineSetSize(e, s.size, s.size);
    GlyphEngineSetBold(e, s.bold);
    GlyphEngineSetItalic(e, s.italic);
    GlyphEngineSetAngle(e, s.angle);
    GlyphEngineSetSubpixel(e, s.subpixel);
    GlyphEngineSetBitmaps(e, s.bitmaps);
    for (uint16_t c : codes) {
      GlyphRecord* g = GlyphEngineGetGlyph(e, c);
      if (g && g->image && target) {
        FontEngineBlendGlyph(target, g, 40 + g->left, 40 - g->bottom, TextClipBox{0, 0, 96, 96}, 0x336699, 0);
      }
    }
    int32_t width = 0;
    GlyphEngineTextWidth(e, &width, nullptr, 24, codes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 20)) return 0;
  GlyphEngineInitGlobals();
  g_GlyphStore.release(g_GlyphStore.cache);
  g_GlyphStore.cache = nullptr;
  g_GlyphStore.alloc = SystemAlloc;
  g_GlyphStore.release = SystemFree;
  GlyphCacheCreate(&g_GlyphStore, kGlyphCacheCapacity, kGlyphCacheMinSize, kGlyphCacheMaxSize);
  GlyphEngine* e = GlyphEngineCreate(nullptr);
  if (e && GlyphEngineOpenFont(e, data, uint32_t(size))) Exercise(e, data, size);
  if (e) GlyphEngineDestroy(e);
  GlyphEngineReleaseGlobals();
  return 0;
}
