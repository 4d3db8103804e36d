// loca and hmtx kept whole when small and read on demand through the table
// cache when large: a CJK face loads beside the UI font in the engine's
// arena, every glyph finds its own entry and metrics either way, and tables
// whose directory lies cost no memory and fail their glyphs cleanly.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fonts/engine/font_store.h"
#include "fonts/engine/table_cache.h"
#include "fonts/engine/truetype_tables.h"
#include "fonts/font_test_support.h"
#include "fonts/truetype_font_builder.h"

namespace {

constexpr uint16_t kMiddle = 0x4E2D;  // ideographs
constexpr uint16_t kWater = 0x6C34;
constexpr uint16_t kThis = 0x8FD9;    // simplified: not among the UI font's Korean hanja
constexpr uint16_t kHiraganaA = 0x3042;
// Test fonts are drawn at 100 px for 1000 units: ten units a pixel.
constexpr int32_t kTestPixels = 100;
constexpr int32_t kUnitsPerPixel = int32_t(kTestUnitsPerEm) / kTestPixels;

// A rectangle glyph from x = 0 to right units, 0..700 high.
Bytes Rectangle(uint32_t right) {
  Bytes g;
  for (uint32_t v : {1u, 0u, 0u, right, 700u}) Put16(g, v);
  Put16(g, 3);
  Put16(g, 0);
  for (int i = 0; i < 4; ++i) g.push_back(1);
  for (int32_t v : {0, int32_t(right), 0, -int32_t(right)}) Put16(g, uint32_t(v));
  for (int32_t v : {0, 0, 700, 0}) Put16(g, uint32_t(v));
  return g;
}

uint32_t TableRecord(const Bytes& f, const char* tag) {
  const uint32_t n = (f[4] << 8) | f[5];
  for (uint32_t i = 0; i < n; ++i)
    if (std::memcmp(f.data() + 12 + 16 * i, tag, 4) == 0) return 12 + 16 * i;
  return 0;
}
uint32_t Get32(const Bytes& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::string TempFontPath(const char* name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  std::string d = dir && *dir ? dir : "/tmp";
  if (d.back() != '/') d += '/';
  return d + "table_cache_" + std::to_string(getpid()) + "_" + name;
}

// A test font whose family is named by its last letter instead of "Test".
Bytes FamilyNamed(Bytes font, char last) {
  const uint8_t test[] = {0, 'T', 0, 'e', 0, 's', 0, 't'};
  auto at = std::search(font.begin(), font.end(), std::begin(test), std::end(test));
  if (at != font.end()) at[7] = uint8_t(last);
  return font;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

class TableCacheTest : public GlyphEngineTest {
 protected:
  GlyphRecord* At(uint16_t code, int32_t pixels) {
    GlyphEngineSetSize(engine_, pixels, pixels);
    return GlyphEngineGetGlyph(engine_, code);
  }
};

// The UI font (Latin and Hangul) and Zen Hei share the 1,048,500-byte arena:
// the ideographs and kana draw with ink at small and large sizes, and the UI
// font still draws its own text after.
TEST_F(TableCacheTest, ChineseFaceDrawsBesideTheUiFont) {
  REQUIRE_FONT(kNanumGothic);
  REQUIRE_FONT(kZenHei);
  ASSERT_TRUE(Open(kNanumGothic));
  ASSERT_NE(At('A', 20), nullptr);
  ASSERT_EQ(GlyphEngineGetGlyph(engine_, kThis), nullptr) << "the UI font lacks simplified Chinese";
  ASSERT_EQ(GlyphEngineSelectFaceFile(engine_, kZenHei), 1);
  ExpectDrawnWithFreeTypesAdvances(kZenHei, {kMiddle, kWater, kThis, kHiraganaA});
  GlyphEngineSelectFaceFile(engine_, nullptr);
  for (uint16_t code : {uint16_t('A'), uint16_t(0xD55C)}) {
    GlyphRecord* g = At(code, 24);
    ASSERT_NE(g, nullptr) << std::hex << code;
    EXPECT_EQ(MaxCoverage(g), kFullCoverage);
  }
}

// The UI font keeps its 157 KB of loca and hmtx in its font-data pool; Zen
// Hei's 359 KB stay in the file.
TEST_F(TableCacheTest, OnlyLargeIndexTablesStayInTheFile) {
  REQUIRE_FONT(kNanumGothic);
  REQUIRE_FONT(kZenHei);
  ASSERT_TRUE(Open(kNanumGothic));
  auto pooled = [&](int32_t slot) { return (TablesOf(engine_->slots[0].firstBlock)->pooled >> slot) & 1; };
  ASSERT_NE(engine_->slots[0].firstBlock, nullptr);
  EXPECT_EQ(pooled(kTableLoca), 1u);
  EXPECT_EQ(pooled(kTableHmtx), 1u);
  EXPECT_EQ(pooled(kTableCmap), 1u);
  ASSERT_EQ(GlyphEngineSelectFaceFile(engine_, kZenHei), 1);
  ASSERT_NE(engine_->slots[0].firstBlock, nullptr);
  EXPECT_EQ(pooled(kTableLoca), 0u);
  EXPECT_EQ(pooled(kTableHmtx), 0u);
  EXPECT_EQ(pooled(kTableCmap), 1u);
  EXPECT_TRUE(PooledTable(engine_->slots[0].firstBlock, kTableLoca).data == nullptr);
}

// A font small enough to keep loca and hmtx in its pool and one of 40,000
// glyphs that reads them through the cache, in both loca formats, with
// fewer horizontal metrics than glyphs: each glyph's width and advance are
// its own, read in an order that jumps between lines, back to lines since
// evicted, and across line ends (short loca entries 127/128, long ones
// 63/64).
TEST_F(TableCacheTest, EveryGlyphFindsItsOwnEntryAndMetrics) {
  auto right = [](uint32_t g) { return 100 + 10 * (g % 50); };
  auto advance = [](uint32_t g) { return 10 * (1 + g % 97); };
  for (uint32_t count : {3000u, 40000u}) {
    const uint32_t metrics = count - 100;  // the last 100 share one advance
    const std::vector<uint32_t> order = {1, count - 1, 127, 128, 63, 64, 2048, 2, count - 101, count - 100,
                                         count / 2, 65, 129, 1, count - 1, count / 3, count / 2 + 1};
    std::vector<Bytes> glyphs(count);  // empty but for those drawn
    for (uint32_t g : order) glyphs[g] = Rectangle(right(g));
    Bytes hmtx;
    for (uint32_t g = 0; g < metrics; ++g) {
      Put16(hmtx, advance(g));
      Put16(hmtx, 0);
    }
    for (uint32_t g = metrics; g < count; ++g) Put16(hmtx, 0);
    for (bool longOffsets : {true, false}) {
      SCOPED_TRACE(testing::Message() << count << (longOffsets ? " glyphs, long loca" : " glyphs, short loca"));
      std::map<std::string, Bytes> extra = {{"hmtx", hmtx}};
      if (!longOffsets) {
        Bytes loca;
        uint32_t at = 0;
        for (const Bytes& g : glyphs) {
          Put16(loca, at / 2);
          at += uint32_t((g.size() + 3) & ~size_t(3));
        }
        Put16(loca, at / 2);
        extra["loca"] = loca;
      }
      Bytes font = BuildTrueTypeFont(glyphs, extra);
      const uint32_t head = Get32(font, TableRecord(font, "head") + 8);
      const uint32_t hhea = Get32(font, TableRecord(font, "hhea") + 8);
      Set16(font, head + 50, longOffsets ? 1 : 0);
      Set16(font, hhea + 34, metrics);
      GlyphEngineDestroy(engine_);
      GlyphEngineReleaseGlobals();
      GlyphEngineInitGlobals();
      engine_ = GlyphEngineCreate(nullptr);
      ASSERT_EQ(GlyphEngineOpenFont(engine_, font.data(), uint32_t(font.size())), 1);
      ASSERT_NE(engine_->slots[0].firstBlock, nullptr);
      EXPECT_EQ((TablesOf(engine_->slots[0].firstBlock)->pooled >> kTableLoca) & 1, count < 10000 ? 1u : 0u);
      GlyphEngineSetSize(engine_, kTestPixels, kTestPixels);
      for (uint32_t g : order) {
        SCOPED_TRACE(g);
        GlyphRecord* r = GlyphEngineGetGlyph(engine_, uint16_t('A' + g - 1));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->width, right(g) / kUnitsPerPixel);
        const uint32_t metric = g < metrics ? g : metrics - 1;
        EXPECT_EQ(r->advance, int32_t(advance(metric)) / kUnitsPerPixel);
      }
    }
  }
}

// Directory records that put loca or hmtx past the file, or claim 4 GB:
// the font opens without reserving what they claim, and its glyphs fail
// (loca; a small table past the file fails the whole load, as any pooled
// table does) or lose their advance (a large hmtx read through the cache)
// instead of reading out of bounds.
TEST_F(TableCacheTest, TablesPastTheFileCostNothingAndFailCleanly) {
  struct Case {
    const char* tag;
    uint32_t offset;  // 0: keep
    uint32_t length;  // 0: keep
    bool draws;
  } cases[] = {
      {"loca", 0x7FFFFF00u, 0, false},
      {"loca", 0, 0xFFFFFFF0u, false},
      {"hmtx", 0x7FFFFF00u, 0, false},
      {"hmtx", 0, 0xFFFFFFF0u, true},
      {"loca", 0, 2, false},  // shorter than one glyph's pair of entries
  };
  const Bytes good = BuildTrueTypeFont({TrueTypeSquare(), TrueTypeSquare()});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.offset) + " " + std::to_string(c.length));
    Bytes font = good;
    const uint32_t record = TableRecord(font, c.tag);
    ASSERT_NE(record, 0u);
    if (c.offset) Set32(font, record + 8, c.offset);
    if (c.length) Set32(font, record + 12, c.length);
    GlyphEngineDestroy(engine_);
    GlyphEngineReleaseGlobals();
    GlyphEngineInitGlobals();
    engine_ = GlyphEngineCreate(nullptr);
    ASSERT_EQ(GlyphEngineOpenFont(engine_, font.data(), uint32_t(font.size())), 1);
    EXPECT_LT(engine_->dataPoolSize, 16 * 1024);
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, 'A');
    if (c.draws) {
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->kind, kGlyphCoverage);
      EXPECT_EQ(g->advance, 0);
    } else {
      EXPECT_EQ(g, nullptr);
    }
  }
}

// A face file that opens but whose glyphs cannot load is not taken for one
// that draws; the engine keeps drawing in the family it had.
TEST_F(TableCacheTest, FaceFileDrawsOnlyWhenItsGlyphsLoad) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  Bytes broken = FamilyNamed(BuildTrueTypeFont({TrueTypeSquare(), TrueTypeSquare()}), 'b');
  Set32(broken, TableRecord(broken, "loca") + 8, 0x7FFFFF00u);
  const std::string path = TempFontPath("broken.ttf");
  ASSERT_TRUE(WriteFile(path, broken));
  const std::string fine = TempFontPath("fine.ttf");
  ASSERT_TRUE(WriteFile(fine, FamilyNamed(BuildTrueTypeFont({TrueTypeSquare(), TrueTypeSquare()}), 'f')));
  GlyphEngineSetSize(engine_, 24, 24);
  FontVariant* family = engine_->family;
  EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, path.c_str(), 'A'), 0);
  EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, fine.c_str(), 'A'), 1);
  EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, fine.c_str(), kMiddle), 0) << "a face without the script";
  EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, "/nonexistent/face.ttf", 'A'), 0);
  if (FileExists(kZenHei)) {
    EXPECT_EQ(GlyphEngineFaceFileDraws(engine_, kZenHei, kMiddle), 1);
  }
  EXPECT_EQ(engine_->family, family);
  EXPECT_EQ(engine_->ySize, 24);
  GlyphRecord* g = GlyphEngineGetGlyph(engine_, 0xD55C);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(MaxCoverage(g), kFullCoverage);
  std::remove(path.c_str());
  std::remove(fine.c_str());
}

}  // namespace
