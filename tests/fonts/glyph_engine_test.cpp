// The glyph engine's interface over TrueType fonts.
#include <cstring>

#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_cache.h"
#include "fonts/engine/truetype_glyph.h"
#include "fonts/font_test_support.h"

namespace {

TEST(GlyphEngineNull, NullInstanceResults) {
  EXPECT_EQ(GlyphEngineSetSize(nullptr, 10, 10), 1);
  EXPECT_EQ(GlyphEngineSetBold(nullptr, 1), 1);
  EXPECT_EQ(GlyphEngineSetItalic(nullptr, 1), 1);
  EXPECT_EQ(GlyphEngineSetAngle(nullptr, 5), 1);
  EXPECT_EQ(GlyphEngineSetSubpixel(nullptr, 1), 1);
  EXPECT_EQ(GlyphEngineSetBitmaps(nullptr, 1), 1);
  // Opening answers 1 on success, so its result for a null engine is 0; the setters above give 1
  // in the same case.
  EXPECT_EQ(GlyphEngineOpenFont(nullptr, "x"), 0);
  EXPECT_EQ(GlyphEngineGetSize(nullptr), 1);
  EXPECT_EQ(GlyphEngineGetGlyph(nullptr, 'A'), nullptr);
  // Both start at 7 so that the zeros checked below can only come from the call: a null engine
  // still clears its outputs before 1 is returned.
  int32_t w = 7, s = 7;
  EXPECT_EQ(GlyphEngineTextWidth(nullptr, &w, &s, 1, reinterpret_cast<const uint16_t*>(u"A")), 1);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(GlyphEngineDestroy(nullptr), 1);
}

TEST(GlyphEngineMath, SizeWithZeroPixelsPerEmIsRefused) {
  TrueTypeSize s{};
  s.ppemX = 0;
  s.ppemY = 12;
  EXPECT_EQ(SizeComputePpem(&s), kGlyphErrorZeroPpem);
  // A refused size is not marked as computed.
  EXPECT_EQ(s.computed, 0);
  s.ppemX = 6;
  EXPECT_EQ(SizeComputePpem(&s), 0);
  // The larger of the two sizes becomes ppem, and the ratios are 16.16 fractions of it: 6 / 12
  // gives 0x8000 and 12 / 12 gives 0x10000.
  EXPECT_EQ(s.ppem, 12);
  EXPECT_EQ(s.ratioX, 0x8000);
  EXPECT_EQ(s.ratioY, 0x10000);
}

TEST(GlyphEngineMath, SineAndCosineByQuadrant) {
  // Results are scaled by 4096: the sine of 30 degrees is 0.5, so 2048, and its cosine 0.866 gives
  // 3547. Every quadrant has its starting axis and a point 30 degrees into it, which catches a
  // wrong sign or a swapped pair.
  struct Case { int32_t angle, sine, cosine; } cases[] = {
      {0, 0, 4096}, {30, 2048, 3547}, {90, 4096, 0}, {120, 3547, -2048},
      {180, 0, -4096}, {210, -2048, -3547}, {270, -4096, 0}, {300, -3547, 2048}};
  for (auto c : cases) {
    int32_t s, k;
    SinCosDegrees(c.angle, &s, &k);
    EXPECT_EQ(s, c.sine) << c.angle;
    EXPECT_EQ(k, c.cosine) << c.angle;
  }
}

TEST_F(GlyphEngineTest, UnopenableFileFailsAndLeavesTheStoreEmpty) {
  EXPECT_EQ(GlyphEngineOpenFont(engine_, "/nonexistent/font.ttf"), 0);
  EXPECT_EQ(engine_->store->families, nullptr);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 'A'), nullptr);
}

TEST_F(GlyphEngineTest, OpenResetsSizeBoldAndItalic) {
  REQUIRE_FONT(kNanumGothic);
  // These values differ from the defaults, so the checks after opening show a reset and not merely
  // an untouched engine.
  GlyphEngineSetSize(engine_, 33, 33);
  GlyphEngineSetBold(engine_, 1);
  GlyphEngineSetItalic(engine_, 1);
  ASSERT_TRUE(Open(kNanumGothic));
  EXPECT_EQ(GlyphEngineGetSize(engine_), 20);
  EXPECT_EQ(engine_->xSize, 20);
  EXPECT_EQ(engine_->bold, 0);
  EXPECT_EQ(engine_->italic, 0);
  EXPECT_EQ(engine_->hintingMode, 1);
  EXPECT_EQ(engine_->header.fontId, -1);
  EXPECT_EQ(engine_->header.magic[3], kMagicTrueType);
}

TEST_F(GlyphEngineTest, AngleAndSubpixelRules) {
  // Angles are brought into 0..359, negative ones included: -361 + 720 = 359 and 725 - 720 = 5. A
  // bare C++ remainder would leave -1 negative.
  struct { int32_t in, out; } angles[] = {{-1, 359}, {-360, 0}, {725, 5}, {360, 0}, {-361, 359}, {45, 45}};
  for (auto a : angles) {
    GlyphEngineSetAngle(engine_, a.in);
    EXPECT_EQ(engine_->angle, a.out) << a.in;
  }
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphEngineSetSubpixel(engine_, 1);
  // The request alone changes nothing yet; subpixelInEffect is 1 only once the size has been set
  // to 12 below.
  EXPECT_EQ(engine_->subpixelInEffect, 0);
  GlyphEngineSetSize(engine_, 12, 12);
  EXPECT_EQ(engine_->subpixelInEffect, 1);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'H');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, kGlyphCoverageX3);
  EXPECT_EQ(g->pitch % 3, 0);
  // Width still counts whole pixels while each pixel has three coverage bytes, so a glyph 8 pixels
  // wide has rows of 24 bytes.
  EXPECT_EQ(g->pitch, 3 * g->width);
}

TEST_F(GlyphEngineTest, GlyphKindsBlankAndUnmapped) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphRecord* a = GlyphEngineGetGlyph(engine_, 'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, kGlyphCoverage);
  EXPECT_EQ(MaxCoverage(a), kFullCoverage);
  // At angle 0 the pen moves one pixel more than the advance.
  EXPECT_EQ(a->xStep, a->advance + 1);
  EXPECT_EQ(a->yStep, 0);
  EXPECT_EQ(a->reference, 20);
  EXPECT_EQ(a->pitch % 4, 0);

  // A blank glyph has a record without an image, and it still moves the pen. A null result is kept
  // for codes the font does not map, as with 0xE000 below.
  GlyphRecord* space = GlyphEngineGetGlyph(engine_, ' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->kind, kGlyphBlank);
  EXPECT_EQ(space->image, nullptr);
  EXPECT_EQ(space->width, 0);
  EXPECT_EQ(space->xStep, space->advance + 1);

  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 0xE000), nullptr);
  EXPECT_EQ(GlyphEngineGetGlyph(engine_, 0xFFFF), nullptr);
  EXPECT_NE(GlyphEngineGetGlyph(engine_, 0xAC00), nullptr);
}

TEST_F(GlyphEngineTest, TextWidthRules) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  // A no-break space adds nothing to the measured width.
  EXPECT_EQ(Width(u"A\u00A0B"), Width(u"AB"));
  EXPECT_GT(Width(u"AB"), Width(u"A"));
  // A zero unit ends the text before the count.
  int32_t w = 0;
  const char16_t text[] = u"A\0B";
  GlyphEngineTextWidth(engine_, &w, nullptr, 3, reinterpret_cast<const uint16_t*>(text));
  EXPECT_EQ(w, Width(u"A"));
  // An unmapped character measures as the white square.
  EXPECT_EQ(Width(u"\uE000"), Width(u"\u25A1"));
  int32_t size = 0;
  // Null text is accepted when the count is 0, and the size is still reported. With a count of 1,
  // as below, it is an error; here 0 means success.
  EXPECT_EQ(GlyphEngineTextWidth(engine_, nullptr, &size, 0, nullptr), 0);
  EXPECT_EQ(size, 20);
  EXPECT_EQ(GlyphEngineTextWidth(engine_, &w, nullptr, 1, nullptr), 1);
}

TEST_F(GlyphEngineTest, QuarterTurnsKeepTheirOwnPenSteps) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'W');
  ASSERT_NE(g, nullptr);
  int32_t advance = g->advance, width = g->width, height = g->height;
  GlyphEngineSetAngle(engine_, 90);
  g = GlyphEngineGetGlyph(engine_, 'W');
  ASSERT_NE(g, nullptr);
  // The extra pixel stays on x at quarter turns: 0 + 1 at 90 degrees and -advance + 1 at 180.
  EXPECT_EQ(g->xStep, 1);
  EXPECT_EQ(g->yStep, -advance);
  EXPECT_NEAR(g->width, height, 1);
  EXPECT_NEAR(g->height, width, 1);
  GlyphEngineSetAngle(engine_, 89);
  g = GlyphEngineGetGlyph(engine_, 'W');
  ASSERT_NE(g, nullptr);
  // One degree short of the quarter turn, yStep has the opposite sign: about +advance here, but
  // -advance at 90. Quarter turns therefore cannot be folded into the rule for other angles
  // without changing these results.
  EXPECT_NEAR(g->yStep, advance, 1);
  GlyphEngineSetAngle(engine_, 180);
  g = GlyphEngineGetGlyph(engine_, 'W');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->xStep, 1 - advance);
  GlyphEngineSetAngle(engine_, 270);
  g = GlyphEngineGetGlyph(engine_, 'W');
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->yStep, advance);
}

TEST_F(GlyphEngineTest, SyntheticBoldAndItalic) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'l');
  ASSERT_NE(g, nullptr);
  int32_t plain = g->width;
  GlyphEngineSetBold(engine_, 1);
  g = GlyphEngineGetGlyph(engine_, 'l');
  ASSERT_NE(g, nullptr);
  // Thickening adds one column, and overlapping coverage stays capped at the full value.
  EXPECT_EQ(g->width, plain + 1);
  EXPECT_EQ(MaxCoverage(g), kFullCoverage);
  // Bold goes off first, so the extra width measured next comes from the slant alone.
  GlyphEngineSetBold(engine_, 0);
  GlyphEngineSetItalic(engine_, 1);
  g = GlyphEngineGetGlyph(engine_, 'l');
  ASSERT_NE(g, nullptr);
  // A glyph 16 rows high, for example, leans by 16 * 13 / 64 = 3.25 pixels, more than the single
  // column bold adds.
  EXPECT_GT(g->width, plain + 1);  // slanted by 13/64 of its height
}

TEST_F(GlyphEngineTest, CacheEmptiesWhenFull) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  GlyphCacheBlock* cache = engine_->store->cache;
  ASSERT_NE(cache, nullptr);
  GlyphEngineSetSize(engine_, 40, 40);
  ASSERT_NE(GlyphEngineGetGlyph(engine_, 0xAC00), nullptr);
  EXPECT_EQ(GlyphCacheEntryCount(cache), 1);
  GlyphRecord* again = GlyphEngineGetGlyph(engine_, 0xAC00);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GlyphCacheEntryCount(cache), 1);  // a hit
  int32_t last = 1;
  bool emptied = false;
  // 400 glyphs fill the 153600-byte cache if they average more than 384 bytes. A full 40 x 40
  // image with its 120-byte head takes 1720, so about 89 of those would do.
  for (uint16_t c = 0xAC01; c < 0xAC01 + 400 && !emptied; ++c) {
    ASSERT_NE(GlyphEngineGetGlyph(engine_, c), nullptr);
    int32_t n = GlyphCacheEntryCount(cache);
    // Entries leave only all together, so a falling count is the sign that the cache was emptied.
    if (n < last) {
      emptied = true;
      EXPECT_EQ(n, 1);  // emptied completely before the new entry
    }
    last = n;
  }
  EXPECT_TRUE(emptied);
  // The first glyph is rendered (and stored) again.
  int32_t before = GlyphCacheEntryCount(cache);
  // The loop stopped at the emptying, when only the glyph that caused it was stored, so this
  // request misses and the count goes from 1 to 2.
  ASSERT_NE(GlyphEngineGetGlyph(engine_, 0xAC00), nullptr);
  EXPECT_EQ(GlyphCacheEntryCount(cache), before + 1);
  // Sizes above 92 are never cached.
  GlyphEngineSetSize(engine_, 93, 93);
  // Counted again after the size change, so the comparison covers only the drawing of 'A'.
  before = GlyphCacheEntryCount(cache);
  ASSERT_NE(GlyphEngineGetGlyph(engine_, 'A'), nullptr);
  EXPECT_EQ(GlyphCacheEntryCount(cache), before);
}

}  // namespace
