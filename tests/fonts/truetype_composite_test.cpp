// TrueType composites built byte by byte: nesting at and past the depth
// bound, glyphs that refer to themselves, and trees whose fan-out would
// multiply into billions of component loads.
#include <map>
#include <string>

#include "fonts/engine/glyph_test_hooks.h"
#include "fonts/engine/truetype_glyph.h"
#include "fonts/font_test_support.h"
#include "fonts/truetype_font_builder.h"

namespace {

class TrueTypeCompositeTest : public GlyphEngineTest {
 protected:
  // Opens the font and loads glyph `glyph` directly; the loader's error.
  int32_t LoadError(const std::vector<Bytes>& glyphs, int32_t glyph) {
    font_ = BuildTrueTypeFont(glyphs);
    if (GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())) != 1) return -1;
    GlyphEngineSetSize(engine_, 20, 20);
    // Fetches a glyph, so that the face and its level stack are in place.
    if (!GlyphEngineGetGlyph(engine_, 'A')) return -2;
    int32_t advance = 0;
    return TrueTypeLoadGlyph(engine_, glyph, 0, &advance);
  }
  Bytes font_;
};

// Glyph 1 a square, glyph k + 1 a composite of glyph k: glyph d + 1 nests d deep.
std::vector<Bytes> Chain(int32_t depth) {
  std::vector<Bytes> g{Bytes{}, TrueTypeSquare()};
  for (int32_t i = 1; i <= depth; ++i) g.push_back(TrueTypeComposite({uint16_t(i)}));
  return g;
}

TEST_F(TrueTypeCompositeTest, NestingUpToTheBoundLoadsAndOneMoreIsRefused) {
  struct Case { int32_t depth; int32_t error; } cases[] = {
      {1, 0}, {kMaxComponentDepth, 0}, {kMaxComponentDepth + 1, kGlyphErrorComposite}, {9, kGlyphErrorComposite}};
  for (const Case& c : cases) {
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    EXPECT_EQ(LoadError(Chain(c.depth), c.depth + 1), c.error) << "depth " << c.depth;
    if (c.error == 0) {
      EXPECT_EQ(engine_->context->totalPoints, 4 + 4) << "the square and its phantom points";
      // Through the interface the nested glyph draws the square.
      GlyphRecord* r = GlyphEngineGetGlyph(engine_, uint16_t('A' + c.depth));
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->kind, kGlyphCoverage);
      EXPECT_EQ(MaxCoverage(r), kFullCoverage);
    }
  }
}

TEST_F(TrueTypeCompositeTest, CompositesReferringToThemselvesAreRefused) {
  // Glyph 2 refers to itself; glyphs 3 and 4 to each other; glyph 5 to the
  // square and then to itself.
  std::vector<Bytes> g{Bytes{}, TrueTypeSquare(), TrueTypeComposite({2}), TrueTypeComposite({4}),
                       TrueTypeComposite({3}), TrueTypeComposite({1, 5})};
  for (int32_t glyph : {2, 3, 4, 5}) {
    EXPECT_EQ(LoadError(g, glyph), kGlyphErrorComposite) << "glyph " << glyph;
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
  }
  font_ = BuildTrueTypeFont(g);
  ASSERT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
  for (uint16_t code = 'B'; code <= 'E'; ++code) GlyphEngineGetGlyph(engine_, code);  // no crash, no hang
  // The auto-hinter's loader follows components itself.
  GlyphEngineSetHintingMode(engine_, 3);
  for (uint16_t code = 'B'; code <= 'E'; ++code) GlyphEngineGetGlyph(engine_, code);
}

// Glyph 1 has no points; glyph k + 1 holds the most components allowed, all
// glyph k. Loading glyph 5 whole would load glyph 1 kMaxComponents^4 times.
std::vector<Bytes> FanOut() {
  std::vector<Bytes> g{Bytes{}, TrueTypeNoPoints()};
  for (uint16_t level = 1; level <= kMaxComponentDepth; ++level)
    g.push_back(TrueTypeComposite(std::vector<uint16_t>(kMaxComponents, level)));
  g.push_back(TrueTypeSquare());
  return g;
}

TEST_F(TrueTypeCompositeTest, WideComponentTreesEndQuickly) {
  std::vector<Bytes> g = FanOut();
  EXPECT_EQ(LoadError(g, kMaxComponentDepth + 1), kGlyphErrorComposite);
  for (int32_t mode : {1, 3}) {
    GlyphEngineSetHintingMode(engine_, mode);
    GlyphEngineGetGlyph(engine_, uint16_t('A' + kMaxComponentDepth));
    // The engine still loads glyphs afterwards.
    GlyphRecord* r = GlyphEngineGetGlyph(engine_, uint16_t('A' + kMaxComponentDepth + 1));
    ASSERT_NE(r, nullptr) << "mode " << mode;
    EXPECT_EQ(MaxCoverage(r), kFullCoverage) << "mode " << mode;
  }
}

}  // namespace

namespace {

// EBLC and EBDT with one strike at 12 pixels: glyph 1 an 8 x 8 black square
// (image format 1); glyphs 2 and 3 composites (image format 8) of the given
// components.
std::map<std::string, Bytes> Strike(const std::vector<uint16_t>& parts2, const std::vector<uint16_t>& parts3) {
  Bytes ebdt;
  Put32(ebdt, 0x20000);
  auto metrics = [](Bytes& b) { b.insert(b.end(), {8, 8, 0, 8, 9}); };
  std::vector<uint32_t> offsets;
  offsets.push_back(uint32_t(ebdt.size()));
  metrics(ebdt);
  ebdt.insert(ebdt.end(), 8, 0xFF);
  uint32_t square = uint32_t(ebdt.size()) - offsets[0];
  for (const auto* parts : {&parts2, &parts3}) {
    offsets.push_back(uint32_t(ebdt.size()));
    metrics(ebdt);
    ebdt.push_back(0);  // pad
    Put16(ebdt, uint32_t(parts->size()));
    for (uint16_t p : *parts) {
      Put16(ebdt, p);
      ebdt.push_back(0);
      ebdt.push_back(0);
    }
  }
  offsets.push_back(uint32_t(ebdt.size()));
  // Index subtables (format 1): glyph 1 in image format 1, glyphs 2-3 in 8.
  Bytes sub1, sub2;
  Put16(sub1, 1); Put16(sub1, 1); Put32(sub1, offsets[0]);
  Put32(sub1, 0); Put32(sub1, square);
  Put16(sub2, 1); Put16(sub2, 8); Put32(sub2, offsets[1]);
  for (int i = 1; i <= 3; ++i) Put32(sub2, offsets[size_t(i)] - offsets[1]);
  Bytes array;
  Put16(array, 1); Put16(array, 1); Put32(array, 16);
  Put16(array, 2); Put16(array, 3); Put32(array, uint32_t(16 + sub1.size()));
  Bytes eblc;
  Put32(eblc, 0x20000);
  Put32(eblc, 1);
  Put32(eblc, 8 + 48);
  Put32(eblc, uint32_t(array.size() + sub1.size() + sub2.size()));
  Put32(eblc, 2);
  Put32(eblc, 0);
  eblc.insert(eblc.end(), {10, 0xFE, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  eblc.insert(eblc.end(), 12, 0);
  Put16(eblc, 1); Put16(eblc, 3);
  eblc.insert(eblc.end(), {12, 12, 1, 1});
  Append(eblc, array);
  Append(eblc, sub1);
  Append(eblc, sub2);
  return {{"EBLC", eblc}, {"EBDT", ebdt}};
}

TEST_F(TrueTypeCompositeTest, StrikeCompositesReferringToThemselvesEnd) {
  struct Case { std::vector<uint16_t> parts2, parts3; } cases[] = {
      {{2}, {1}},                                     // itself
      {{3}, {2}},                                     // through each other
      {std::vector<uint16_t>(64, 2), {1}},            // itself, many times at every level
      {{1, 3}, std::vector<uint16_t>(64, 2)},         // fan-out through glyph 3
  };
  for (const Case& c : cases) {
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    font_ = BuildTrueTypeFont({Bytes{}, TrueTypeSquare(), TrueTypeSquare(), TrueTypeSquare()},
                              Strike(c.parts2, c.parts3));
    ASSERT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
    GlyphEngineSetBitmaps(engine_, 1);
    GlyphEngineSetSize(engine_, 12, 12);
    GlyphEngineGetGlyph(engine_, 'B');
    GlyphEngineGetGlyph(engine_, 'C');
    // The strike's plain glyph: the 8 x 8 square, all of it full.
    GlyphRecord* r = GlyphEngineGetGlyph(engine_, 'A');
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 8);
    EXPECT_EQ(r->height, 8);
    int32_t full = 0;
    for (int32_t y = 0; y < r->height; ++y)
      for (int32_t x = 0; x < r->width; ++x) full += r->image[y * r->pitch + x] == kFullCoverage;
    EXPECT_EQ(full, 64);
  }
}

TEST_F(TrueTypeCompositeTest, StrikeCompositeDrawsItsComponents) {
  font_ = BuildTrueTypeFont({Bytes{}, TrueTypeSquare(), TrueTypeSquare(), TrueTypeSquare()}, Strike({3}, {1}));
  ASSERT_EQ(GlyphEngineOpenFont(engine_, font_.data(), uint32_t(font_.size())), 1);
  GlyphEngineSetBitmaps(engine_, 1);
  GlyphEngineSetSize(engine_, 12, 12);
  GlyphRecord* r = GlyphEngineGetGlyph(engine_, 'B');  // glyph 2 -> glyph 3 -> the square
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->width, 8);
  ASSERT_EQ(r->height, 8);
  EXPECT_EQ(MaxCoverage(r), kFullCoverage);
  for (int32_t y = 0; y < r->height; ++y)
    for (int32_t x = 0; x < r->width; ++x) EXPECT_EQ(r->image[y * r->pitch + x], kFullCoverage) << x << "," << y;
}

}  // namespace
