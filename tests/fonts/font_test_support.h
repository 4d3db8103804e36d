/*
 * Gives each font test a fresh glyph engine on its own heap and skips tests whose font is not
 * installed. A test calls REQUIRE_FONT, then Open, then sets a size and asks engine_ for glyphs or
 * widths. FreeType serves as an independent reference for advances.
 */
#pragma once
// An engine heap, the glyph engine's globals and one instance, for the font
// tests; and the Debian font files they read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "fonts/engine/glyph_engine.h"
#include "support/engine_heap_scope.h"

inline const char* kNanumGothic = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
inline const char* kNanumGothicBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
inline const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// Opens the file for reading, so one that exists but cannot be read counts as missing.
inline bool FileExists(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// An unreadable file and an empty one both give an empty vector.
inline std::vector<uint8_t> ReadFileBytes(const char* path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path, "rb");
  if (!f) return out;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper.
#define REQUIRE_FONT(path) \
  if (!FileExists(path)) GTEST_SKIP() << "font " << (path) << " is not installed"

class GlyphEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override {
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
  }
  bool Open(const char* path) { return GlyphEngineOpenFont(engine_, path) == 1; }
  // Width of a UTF-16 text.
  int32_t Width(std::u16string text) {
    // Stays -1 if the engine writes no width.
    int32_t w = -1;
    GlyphEngineTextWidth(engine_, &w, nullptr, int32_t(text.size()),
                         reinterpret_cast<const uint16_t*>(text.c_str()));
    return w;
  }
  static int32_t MaxCoverage(const GlyphRecord* g) {
    int32_t m = 0;
    for (int32_t i = 0; i < g->length; ++i) m = g->image[i] > m ? g->image[i] : m;
    return m;
  }
  // Each code draws with ink in the selected face at small and large sizes,
  // with the advance from hmtx as FreeType scales it from the face's file.
  void ExpectDrawnWithFreeTypesAdvances(const char* path, const std::vector<uint16_t>& codes) {
    // The caller must already have opened the same file in engine_; path is opened here only for
    // FreeType.
    FT_Library ft;
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(ft, path, 0, &face), 0);
    for (int32_t pixels : {9, 16, 48, 92, 200}) {
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, FT_UInt(pixels), FT_UInt(pixels)), 0);
      GlyphEngineSetSize(engine_, pixels, pixels);
      for (uint16_t code : codes) {
        SCOPED_TRACE(testing::Message() << std::hex << code << std::dec << " at " << pixels);
        GlyphRecord* g = GlyphEngineGetGlyph(engine_, code);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->kind, kGlyphCoverage);
        EXPECT_GE(MaxCoverage(g), kFullCoverage / 2);
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        // linearHoriAdvance is 16.16 pixels, so adding 0x8000 rounds to the nearest: 20.6 gives
        // 21.
        EXPECT_NEAR(g->advance, (face->glyph->linearHoriAdvance + 0x8000) >> 16, 1);
      }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the heap outlives the
  // engine.
  EngineHeapScope heap_;
  GlyphEngine* engine_ = nullptr;
};
