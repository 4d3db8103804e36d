// The engine's own scan converter against FreeType's rasterizers on the
// outlines of 1,000 NanumGothic glyphs at 16 px: 1-bit (FT_Outline_Get_Bitmap)
// and 4x4 grey (FT_Outline_Render, anti-aliased). A second pair loads
// glyphs through the engine auto-hinted (mode 3) and unhinted (mode 1).
// Each run reports "glyphs/s".
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <vector>

#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/font_store.h"
#include "fonts/engine/glyph_test_hooks.h"
#include "fonts/outline/scan_convert.h"
#include "tests/support/engine_heap_scope.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr int kGlyphs = 1000;
constexpr int kPixels = 16;

// Owns copies of one glyph's outline arrays, because FreeType reuses the face's glyph slot on the
// next load. Points are in 1/64 pixel; ends holds the index of the last point of a contour.
struct StoredOutline {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> ends;
};

// Built once, on the first call, which both raster loops make before their timing starts. If
// FreeType or the font fails to open, the list is empty and those loops draw nothing.
const std::vector<StoredOutline>& Outlines() {
  static std::vector<StoredOutline> all = [] {
    std::vector<StoredOutline> out;
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, kFont, 0, &face)) return out;
    FT_Set_Pixel_Sizes(face, kPixels, kPixels);
    // The cap of 4,000 tries ends the loop even when the font lacks enough of the characters.
    for (int i = 0; int(out.size()) < kGlyphs && i < kGlyphs * 4; ++i) {
      // Codes 0x21 to 0x7F come first, then every seventh Hangul syllable: i = 95 gives 0xAC00, i
      // = 96 gives 0xAC07.
      FT_UInt g = FT_Get_Char_Index(face, FT_ULong(i < 95 ? 0x21 + i : 0xAC00 + (i - 95) * 7));
      // Index 0 means the font has no such character. Hinting stays off so both converters get the
      // plain scaled shape.
      if (!g || FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING)) continue;
      FT_Outline& o = face->glyph->outline;
      if (o.n_points == 0) continue;
      StoredOutline s;
      s.points.assign(o.points, o.points + o.n_points);
      s.tags.assign(o.tags, o.tags + o.n_points);
      // Keeps just the on-curve bit. FreeType also stores cubic and dropout flags in a tag; with
      // those cleared, an off-curve point reads as quadratic.
      for (char& t : s.tags) t &= 1;
      s.ends.assign(o.contours, o.contours + o.n_contours);
      out.push_back(std::move(s));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
  }();
  return all;
}

// Exponent is the power of two of the subsampling: 0 gives a scale of 1, 2 gives 4 steps per pixel
// on both axes.
void OwnConverter(benchmark::State& state, int exponent, bool mono) {
  const auto& all = Outlines();
  std::vector<uint64_t> block(1 << 16);
  std::vector<uint8_t> image(1 << 16);
  std::vector<FT_Vector> points;
  for (auto _ : state) {
    for (const StoredOutline& o : all) {
      // A fresh copy keeps the shared outlines unchanged; the FreeType loop pays for the same
      // copy.
      points = o.points;
      ScanConverter s{};
      s.contours = int32_t(o.ends.size());
      s.contourEnds = o.ends.data();
      s.points = int32_t(points.size());
      s.point = points.data();
      s.tags = o.tags.data();
      s.mono = mono;
      s.dropout = 1;
      s.exponent = exponent;
      s.x = {1 << exponent, exponent, 0};
      s.y = {1 << exponent, exponent, 0};
      GlyphRecord r{};
      // Must come first: the work size and r.length used below are read after this call.
      if (!ScanPrepareGlyph(&s, &r) || r.kind == kScanBlank) continue;
      // The block is counted in 8-byte words, the need in bytes. 600,001 bytes become 75,001
      // words, rounded up.
      if (size_t(ScanWorkBytes(&s)) > block.size() * 8) block.resize(size_t(ScanWorkBytes(&s)) / 8 + 1);
      if (size_t(r.length) > image.size()) image.resize(size_t(r.length));
      // Set after the resize, which may move the buffer; the work block is attached late for the
      // same reason.
      r.image = image.data();
      ScanAttachWork(&s, block.data());
      ScanDrawOutline(&s, 1);
      ScanFill(&s);
      ScanStoreBytes(&s);
      ScanConvertBitmap(&s, &r);
      benchmark::DoNotOptimize(r.image[0]);
    }
  }
  state.counters["glyphs/s"] = benchmark::Counter(double(all.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void FreeTypeRaster(benchmark::State& state, bool mono) {
  const auto& all = Outlines();
  FT_Library lib;
  FT_Init_FreeType(&lib);
  std::vector<uint8_t> buffer(1 << 16);
  std::vector<FT_Vector> points;
  for (auto _ : state) {
    for (const StoredOutline& o : all) {
      points = o.points;
      FT_Outline outline{};
      outline.n_points = short(points.size());
      outline.n_contours = short(o.ends.size());
      outline.points = points.data();
      outline.tags = const_cast<char*>(o.tags.data());
      outline.contours = const_cast<short*>(o.ends.data());
      FT_BBox box;
      FT_Outline_Get_CBox(&outline, &box);
      // Rounds down to whole pixels, also below zero: 70 becomes 64, -10 becomes -64. The shift
      // then puts the box's corner at the bitmap's origin.
      FT_Pos x0 = box.xMin & ~63, y0 = box.yMin & ~63;
      FT_Outline_Translate(&outline, -x0, -y0);
      FT_Bitmap bitmap{};
      // The far edge rounds up: xMin 70 and xMax 650 give (704 - 64) / 64 = 10 pixels.
      bitmap.width = unsigned(((box.xMax + 63) & ~63) - x0) / 64;
      bitmap.rows = unsigned(((box.yMax + 63) & ~63) - y0) / 64;
      // Rows are padded to 4 bytes: 10 pixels take 4 bytes in mono and 12 in grey.
      bitmap.pitch = mono ? int((bitmap.width + 31) / 32 * 4) : int((bitmap.width + 3) & ~3u);
      bitmap.pixel_mode = mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
      bitmap.num_grays = 256;
      size_t bytes = size_t(bitmap.pitch) * bitmap.rows;
      if (bytes > buffer.size()) buffer.resize(bytes);
      // The buffer is reused between glyphs and FreeType does not clear it, so old pixels would
      // show through.
      std::fill(buffer.begin(), buffer.begin() + long(bytes), 0);
      bitmap.buffer = buffer.data();
      if (mono) {
        FT_Outline_Get_Bitmap(lib, &outline, &bitmap);
      } else {
        FT_Raster_Params params{};
        params.target = &bitmap;
        params.source = &outline;
        params.flags = FT_RASTER_FLAG_AA;
        FT_Outline_Render(lib, &outline, &params);
      }
      benchmark::DoNotOptimize(buffer[0]);
    }
  }
  FT_Done_FreeType(lib);
  state.counters["glyphs/s"] = benchmark::Counter(double(all.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OwnConverterMono(benchmark::State& s) { OwnConverter(s, 0, true); }
void BM_FreeTypeMono(benchmark::State& s) { FreeTypeRaster(s, true); }
void BM_OwnConverterGrey4x4(benchmark::State& s) { OwnConverter(s, 2, false); }
void BM_FreeTypeGrey(benchmark::State& s) { FreeTypeRaster(s, false); }

// Loading (and rendering) glyphs through the engine with an empty cache.
void EngineLoad(benchmark::State& state, int32_t hintingMode) {
  // Declared first so that the heap outlives the engine, which is destroyed by hand below, before
  // the globals are released.
  EngineHeapScope heap;
  GlyphEngineInitGlobals();
  GlyphEngine* e = GlyphEngineCreate(nullptr);
  GlyphEngineOpenFont(e, kFont);
  GlyphEngineSetSize(e, kPixels, kPixels);
  GlyphEngineSetHintingMode(e, hintingMode);
  std::vector<uint16_t> codes;
  for (int i = 0; i < 95; ++i) codes.push_back(uint16_t(0x21 + i));
  // Adds 305 syllables, 29 apart, to the 95 codes above.
  for (int i = 0; codes.size() < 400; ++i) codes.push_back(uint16_t(0xAC00 + i * 29));
  for (auto _ : state) {
    // Emptied inside the timed loop, so that later iterations load the glyphs again instead of
    // finding them cached.
    GlyphCacheEmpty(e->store->cache);
    for (uint16_t c : codes) benchmark::DoNotOptimize(GlyphEngineGetGlyph(e, c));
  }
  state.counters["glyphs/s"] = benchmark::Counter(double(codes.size()), benchmark::Counter::kIsIterationInvariantRate);
  GlyphEngineDestroy(e);
  GlyphEngineReleaseGlobals();
}

void BM_EngineUnhinted(benchmark::State& s) { EngineLoad(s, 1); }
void BM_EngineAutoHinted(benchmark::State& s) { EngineLoad(s, 3); }

}  // namespace

// Benchmarks run in order of registration, so each FreeType baseline comes just before the
// converter it is compared with.
BENCHMARK(BM_FreeTypeMono)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnConverterMono)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnConverterGrey4x4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineUnhinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAutoHinted)->Unit(benchmark::kMillisecond);
