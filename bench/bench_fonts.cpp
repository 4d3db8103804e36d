// A page of mixed Latin and Hangul text through the canvas (about 3,000
// glyphs at 12 px and 500 at 40 px), with a cold and a warm glyph cache, and
// the same glyphs rendered by FreeType's own FT_Load_Glyph + FT_Render_Glyph
// (unhinted, grey) as the baseline. Each run reports "glyphs/s". Then 2,000
// ideographs of WenQuanYi Zen Hei, whose loca and hmtx are read from the
// file on demand, beside the UI font, cold, against FreeType loading and
// rendering the same glyphs. A page of Latin and Hebrew shows the cost of
// the fallback face, beside the same page drawn without it.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "fonts/engine/face_finder.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"
#include "runtime/text/engine_string.h"
#include "tests/support/engine_heap_scope.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr int32_t kIdeographs = 2000;
constexpr uint32_t kIdeographPixels = 16;
// Spread over the whole block, so that their loca and hmtx entries lie far apart.
char16_t Ideograph(int32_t i) { return char16_t(0x4E00 + (i * 10) % 20902); }
constexpr int32_t kW = 480, kH = 800;
constexpr int32_t kSmallGlyphs = 3000, kLargeGlyphs = 500;

const char* FontPath() { return kFont; }

// Lines of text: Latin words and Hangul syllables mixed, the syllables drawn
// from a vocabulary of the given size (running text repeats its syllables).
std::vector<std::u16string> MakeLines(int32_t glyphs, int32_t perLine, int32_t vocabulary) {
  const std::u16string latin = u"Paperlantern renders documents quickly ";
  std::vector<std::u16string> lines;
  std::u16string line;
  int32_t hangul = 0;
  for (int32_t i = 0; i < glyphs; ++i) {
    if ((i / 6) % 2 == 0) line += latin[size_t(i) % latin.size()];
    else line += char16_t(0xAC00 + ((hangul++ * 37) % vocabulary) * 53 % 11172);
    if (int32_t(line.size()) == perLine) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The same with letters of another script in place of the syllables: the
// UI font has none, so every sixth character changes to the fallback face
// and back. Hebrew takes Liberation Sans; Arabic, in the joined forms the
// page renderer hands the canvas, DejaVu Sans.
std::vector<std::u16string> MakeScriptLines(int32_t glyphs, int32_t perLine, char16_t firstLetter, int32_t letters) {
  std::vector<std::u16string> lines = MakeLines(glyphs, perLine, letters);
  for (std::u16string& l : lines)
    for (char16_t& c : l)
      if (c >= 0xAC00) c = char16_t(firstLetter + (c - 0xAC00) % letters);
  return lines;
}
constexpr char16_t kHebrewAlef = 0x05D0;
constexpr int32_t kHebrewLetters = 27;
constexpr char16_t kArabicFormsFirst = 0xFE8D;  // alef, isolated, to yeh, medial
constexpr int32_t kArabicForms = 104;

struct PageText {
  std::vector<std::u16string> small = MakeLines(kSmallGlyphs, 60, 200);
  std::vector<std::u16string> large = MakeLines(kLargeGlyphs, 16, 40);
};
const PageText& Text() {
  static PageText t;
  return t;
}
const PageText& HebrewText() {
  static PageText t{MakeScriptLines(kSmallGlyphs, 60, kHebrewAlef, kHebrewLetters),
                    MakeScriptLines(kLargeGlyphs, 16, kHebrewAlef, kHebrewLetters)};
  return t;
}
const PageText& ArabicText() {
  static PageText t{MakeScriptLines(kSmallGlyphs, 60, kArabicFormsFirst, kArabicForms),
                    MakeScriptLines(kLargeGlyphs, 16, kArabicFormsFirst, kArabicForms)};
  return t;
}

class CanvasPage {
 public:
  CanvasPage() {
    g_RuntimeHooks.uiFontFinder = FontPath;
    g_FontEngineHolder = FontEngineGet();
    BitmapCreate(&holder_, kW, kH);
    canvas_.SelectDib(&holder_);
  }
  ~CanvasPage() {
    canvas_.Dispose(0);
    BitmapFree(&holder_);
    FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
    g_RuntimeHooks.uiFontFinder = nullptr;
  }
  bool Ready() const { return g_FontEngineHolder != nullptr; }
  void Draw(const PageText& text = Text()) {
    DibFill(holder_.dib, 0xFFFFFF, 255);
    Lines(text.small, 12, 14);
    Lines(text.large, 40, 44);
  }
  void FlushCache() {
    GlyphFontStore* store = g_FontEngineHolder->engine->store;
    store->release(store->cache);
    store->cache = nullptr;
    GlyphCacheCreate(store, kGlyphCacheCapacity, kGlyphCacheMinSize, kGlyphCacheMaxSize);
  }

 private:
  void Lines(const std::vector<std::u16string>& lines, int32_t size, int32_t pitch) {
    canvas_.SelectFont(size, 0, 0, 0, 0, 0);
    int32_t y = 0;
    for (const std::u16string& l : lines) {
      EngineString s{};
      StrFromUnits(&s, reinterpret_cast<const uint16_t*>(l.data()), uint32_t(l.size()));
      canvas_.DrawTextSimple(&s, 0, y % kH, 0);
      StrRelease(&s);
      y += pitch;
    }
  }
  BitmapHolder holder_{nullptr};
  Canvas canvas_;
};

void BM_CanvasPageColdCache(benchmark::State& state) {
  EngineHeapScope heap;
  CanvasPage page;
  if (!page.Ready()) {
    state.SkipWithError("NanumGothic is not installed");
    return;
  }
  for (auto _ : state) {
    page.FlushCache();
    page.Draw();
  }
  state.counters["glyphs/s"] =
      benchmark::Counter(double(kSmallGlyphs + kLargeGlyphs), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CanvasPageWarmCache(benchmark::State& state) {
  EngineHeapScope heap;
  CanvasPage page;
  if (!page.Ready()) {
    state.SkipWithError("NanumGothic is not installed");
    return;
  }
  page.Draw();
  for (auto _ : state) page.Draw();
  state.counters["glyphs/s"] =
      benchmark::Counter(double(kSmallGlyphs + kLargeGlyphs), benchmark::Counter::kIsIterationInvariantRate);
}

// Latin and Hebrew or Arabic, warm: the letters drawn in the fallback face,
// and as the baseline in the UI font (boxes), the fallback switched off.
void ScriptPage(benchmark::State& state, const PageText& text, bool fallback) {
  EngineHeapScope heap;
  CanvasPage page;
  if (!page.Ready()) {
    state.SkipWithError("NanumGothic is not installed");
    return;
  }
  FaceFallbackSwitch(fallback);
  page.Draw(text);
  for (auto _ : state) page.Draw(text);
  FaceFallbackSwitch(true);
  state.counters["glyphs/s"] =
      benchmark::Counter(double(kSmallGlyphs + kLargeGlyphs), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_CanvasHebrewPageWarmCache(benchmark::State& state) { ScriptPage(state, HebrewText(), true); }
void BM_CanvasHebrewPageWarmCacheNoFallback(benchmark::State& state) { ScriptPage(state, HebrewText(), false); }
void BM_CanvasArabicPageWarmCache(benchmark::State& state) { ScriptPage(state, ArabicText(), true); }
void BM_CanvasArabicPageWarmCacheNoFallback(benchmark::State& state) { ScriptPage(state, ArabicText(), false); }

void BM_FreeTypeLoadAndRender(benchmark::State& state) {
  FT_Library ft;
  FT_Face face;
  if (FT_Init_FreeType(&ft) || FT_New_Face(ft, kFont, 0, &face)) {
    state.SkipWithError("NanumGothic is not installed");
    return;
  }
  auto run = [&](const std::vector<std::u16string>& lines, uint32_t size) {
    FT_Set_Pixel_Sizes(face, size, size);
    for (const std::u16string& l : lines)
      for (char16_t c : l) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
      }
  };
  for (auto _ : state) {
    run(Text().small, 12);
    run(Text().large, 40);
  }
  state.counters["glyphs/s"] =
      benchmark::Counter(double(kSmallGlyphs + kLargeGlyphs), benchmark::Counter::kIsIterationInvariantRate);
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
}

void BM_ZenHeiColdGlyphs(benchmark::State& state) {
  EngineHeapScope heap;
  CanvasPage page;
  GlyphEngine* e = page.Ready() ? g_FontEngineHolder->engine : nullptr;
  if (!e || !GlyphEngineSelectFaceFile(e, kChineseFont)) {
    state.SkipWithError("NanumGothic or WenQuanYi Zen Hei is not installed");
    return;
  }
  GlyphEngineSetSize(e, kIdeographPixels, kIdeographPixels);
  for (auto _ : state) {
    page.FlushCache();
    for (int32_t i = 0; i < kIdeographs; ++i) benchmark::DoNotOptimize(GlyphEngineGetGlyph(e, Ideograph(i)));
  }
  state.counters["glyphs/s"] = benchmark::Counter(double(kIdeographs), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FreeTypeZenHei(benchmark::State& state) {
  FT_Library ft;
  FT_Face face;
  if (FT_Init_FreeType(&ft) || FT_New_Face(ft, kChineseFont, 0, &face)) {
    state.SkipWithError("WenQuanYi Zen Hei is not installed");
    return;
  }
  FT_Set_Pixel_Sizes(face, kIdeographPixels, kIdeographPixels);
  for (auto _ : state)
    for (int32_t i = 0; i < kIdeographs; ++i) {
      FT_UInt index = FT_Get_Char_Index(face, Ideograph(i));
      if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  state.counters["glyphs/s"] = benchmark::Counter(double(kIdeographs), benchmark::Counter::kIsIterationInvariantRate);
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
}

BENCHMARK(BM_FreeTypeLoadAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPageColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPageWarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasHebrewPageWarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasHebrewPageWarmCacheNoFallback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasArabicPageWarmCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasArabicPageWarmCacheNoFallback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeZenHei)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZenHeiColdGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace
