// The auto-hinter's script map, metrics and their scaling.
#include "fonts/engine/glyph_cache.h"
#include "fonts/font_test_support.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/auto_hint_metrics.h"

namespace {

// The map does not follow Unicode blocks: Hangul syllables (0xAC00) and full-width letters
// (0xFF21) must share the Latin script with 'o', while Han (0x4E00) and hiragana (0x3041) share
// the CJK one.
TEST_F(GlyphEngineTest, ScriptMapMarksHangulLatinAndHanCjk) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  const AutoHintModule* m = engine_->context->autoHint;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(AutoHintScriptOf(m, 0xAC00), kScriptLatin);
  EXPECT_EQ(AutoHintScriptOf(m, 0xFF21), kScriptLatin);
  EXPECT_EQ(AutoHintScriptOf(m, 0x4E00), kScriptCjk);
  EXPECT_EQ(AutoHintScriptOf(m, 0x3041), kScriptCjk);
  EXPECT_EQ(AutoHintScriptOf(m, 'o'), kScriptLatin);
}

// Builds metrics with one blue zone in y at a 16.16 scale of 1.0, so font units read directly as
// 64ths of a pixel. With kBlueAdjustsScale set the zone steers the scale, and the argument is its
// height above the baseline, since ref and shoot are equal.
AutoHintMetrics WithOvershoot(int32_t overshoot) {
  AutoHintMetrics m{};
  m.unitsPerEm = 2048;
  m.scaler.xScale = m.scaler.yScale = 0x10000;
  AutoHintBlue& b = m.axis[1].blues[0];
  m.axis[1].blueCount = 1;
  b.ref.org = overshoot;
  b.shoot.org = overshoot;
  b.flags = kBlueTop | kBlueAdjustsScale;
  return m;
}

TEST(AutoHintMetricsScaling, XHeightOvershootFitsTheScale) {
  AutoHintMetrics m = WithOvershoot(300);
  AutoHintScaleAxis(&m, 1);
  // 300 is 4.69 pixels and rounds up to 5, which is 320, so the scale grows by 320/300. Adding
  // 150, half the divisor, rounds the quotient; the result is 69905.
  EXPECT_EQ(m.axis[1].scale, (0x10000 * 320 + 150) / 300);
  AutoHintScaleAxis(&m, 0);
  EXPECT_EQ(m.axis[0].scale, 0x10000);  // grows only in y
  m = WithOvershoot(280);
  AutoHintScaleAxis(&m, 0);
  // 280 is 4.375 pixels and rounds down to 256. The x axis then gives up a fiftieth of its scale,
  // 65536 - 1310 = 64226, though rounding up left it alone.
  EXPECT_EQ(m.axis[0].scale, 0x10000 - 0x10000 / 50);
  m = WithOvershoot(280);
  AutoHintScaleAxis(&m, 1);
  EXPECT_EQ(m.axis[1].scale, (0x10000 * 256 + 140) / 280);
}

TEST(AutoHintMetricsScaling, BlueZonesOfThreeQuartersOfAPixelAreActive) {
  // 48 is three quarters of the 64 units in a pixel and still activates the zone; 49 is the first
  // height that does not.
  for (int32_t height : {48, 49}) {
    AutoHintMetrics m{};
    m.scaler.xScale = m.scaler.yScale = 0x10000;
    m.axis[1].blueCount = 1;
    AutoHintBlue& b = m.axis[1].blues[0];
    b.ref.org = 1000;
    b.shoot.org = 1000 + height;
    b.flags = kBlueTop;
    AutoHintScaleAxis(&m, 1);
    EXPECT_EQ((b.flags & kBlueActive) != 0, height == 48) << height;
    if (height == 48) {
      // 1000 goes to the nearest multiple of 64, and the overshoot is then placed relative to that
      // fitted value, not to its own rounded position.
      EXPECT_EQ(b.ref.fit, 1024);
      EXPECT_EQ(b.shoot.fit, 1024 + 64);  // 32 + ((48 - 16) & ~31)
    }
  }
}

TEST(AutoHintMetricsScaling, DefaultWidthWithoutMeasuredStems) {
  AutoHintMetrics m{};
  m.unitsPerEm = 2048;
  // widthCount is zero, so there is no stem to take a fifth of. The expected 10 is what a stem of
  // 50 units would give.
  AutoHintInitWidths(&m);
  EXPECT_EQ(m.axis[0].edgeDistanceThreshold, 10);
  EXPECT_EQ(m.axis[1].edgeDistanceThreshold, 10);
}

TEST_F(GlyphEngineTest, AutoHintModeMeasuresLatinBlueZones) {
  REQUIRE_FONT(kDejaVuSans);
  ASSERT_TRUE(Open(kDejaVuSans));
  GlyphEngineSetSize(engine_, 16, 16);
  engine_->hintingMode = kHintAuto;
  // Asking for a glyph in kHintAuto is what gets the Latin metrics measured, so size and mode are
  // set first. The glyph itself is not used.
  GlyphEngineGetGlyph(engine_, 'a');
  AutoHintModule* m = engine_->context->autoHint;
  ASSERT_TRUE(m->metricsValid[kScriptLatin]);
  const AutoHintAxis& y = m->metrics[kScriptLatin].axis[1];
  ASSERT_EQ(y.blueCount, 6);
  // DejaVu Sans: capital height 1493 units, x-height 1120, baseline 0.
  EXPECT_NEAR(y.blues[0].ref.org, 1493, 40);
  EXPECT_GE(y.blues[0].shoot.org, y.blues[0].ref.org);
  EXPECT_NEAR(y.blues[1].ref.org, 0, 40);
  EXPECT_LE(y.blues[1].shoot.org, y.blues[1].ref.org);
  EXPECT_NEAR(y.blues[3].ref.org, 1120, 40);
  EXPECT_TRUE(y.blues[3].flags & kBlueAdjustsScale);
  // The stems of 'o' give the standard widths, in increasing order; the
  // smallest sets the edge distance threshold.
  for (const AutoHintAxis& a : m->metrics[kScriptLatin].axis) {
    ASSERT_GT(a.widthCount, 0);
    EXPECT_GT(a.widths[0].org, 100);
    EXPECT_LT(a.widths[0].org, 260);
    for (int32_t i = 1; i < a.widthCount; ++i) EXPECT_LE(a.widths[i - 1].org, a.widths[i].org);
    EXPECT_EQ(a.edgeDistanceThreshold, a.widths[0].org / 5);
  }
  // The instance is back at its size.
  EXPECT_EQ(engine_->xSize, 16);
  EXPECT_EQ(engine_->hintingMode, kHintAuto);
  // In the interface's mode 1 nothing is measured.
  engine_->hintingMode = kHintNone;
  GlyphEngineSetSize(engine_, 17, 17);
  GlyphEngineGetGlyph(engine_, 'a');
  EXPECT_FALSE(m->metricsValid[kScriptLatin]);
}

}  // namespace

namespace {

TEST_F(GlyphEngineTest, AutoHintModeGlyphsKeepTheirSize) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  for (uint16_t code : {uint16_t('A'), uint16_t(0xD55C)}) {
    GlyphEngineSetSize(engine_, 20, 20);
    engine_->hintingMode = kHintNone;
    // Copied by value because the cache that holds the record is released below, before the sizes
    // are compared.
    GlyphRecord plain = *GlyphEngineGetGlyph(engine_, code);
    engine_->hintingMode = kHintAuto;
    // The cache keys do not hold the mode: start with an empty cache.
    GlyphFontStore* store = engine_->store;
    store->release(store->cache);
    store->cache = nullptr;
    ASSERT_NE(GlyphCacheCreate(store, kGlyphCacheCapacity, kGlyphCacheMinSize, kGlyphCacheMaxSize), nullptr);
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, code);
    ASSERT_NE(g, nullptr);
    // Fitting to the grid may drop a partly covered column or row per side.
    EXPECT_NEAR(g->width, plain.width, 2);
    EXPECT_NEAR(g->height, plain.height, 2);
    EXPECT_NEAR(g->advance, plain.advance, 1);
  }
}

}  // namespace

namespace {

TEST_F(GlyphEngineTest, AutoHintFaceFromHeadAndMaxp) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  ASSERT_NE(GlyphEngineGetGlyph(engine_, 'A'), nullptr);
  const AutoHintFace& f = engine_->context->autoHint->faceInfo;
  // These literals belong to one build of the font; a package with another glyph set changes them.
  // unitsPerEm is compared with the engine's own header instead.
  EXPECT_EQ(f.glyphCount, 20138);
  EXPECT_EQ(f.unitsPerEm, engine_->header.unitsPerEm);
  EXPECT_EQ(f.maxPoints, 596);
  EXPECT_EQ(f.maxInstructionBytes, 1571);
  EXPECT_EQ(f.maxComponentDepth, 1);
}

}  // namespace
