// The horizontal metrics of a face read from a small TrueType file written
// here: advances in font units and in twips, glyphs of zero and of the
// largest advance, glyphs past the stored metrics, and files whose tables
// lie outside them or say nothing usable.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "richtext/ops/face_metrics.h"
#include "support/engine_heap_scope.h"

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x >> 8));
  v.push_back(uint8_t(x));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x >> 16);
  Put16(v, x & 0xFFFF);
}

struct FontFields {
  uint16_t unitsPerEm = 1000;
  uint16_t metricCount = 3;
  std::vector<uint16_t> advances = {500, 0, 0xFFFF};  // glyphs 0 (missing), 1 ('A'), 2 ('B')
  uint32_t cmapOffsetShift = 0;                       // moves the cmap entry past the file
};

// cmap (format 4: 'A'-'C' to glyphs 1-3), head, hhea and hmtx.
std::vector<uint8_t> BuildFont(const FontFields& fields) {
  std::vector<uint8_t> cmap;
  Put16(cmap, 0);
  Put16(cmap, 1);
  Put16(cmap, 3);
  Put16(cmap, 1);
  Put32(cmap, 12);
  const uint16_t segments = 2;
  std::vector<uint8_t> sub;
  Put16(sub, 4);
  Put16(sub, 16 + 8 * segments);
  Put16(sub, 0);
  Put16(sub, 2 * segments);
  Put16(sub, 4);
  Put16(sub, 1);
  Put16(sub, 0);
  Put16(sub, 'C');
  Put16(sub, 0xFFFF);
  Put16(sub, 0);
  Put16(sub, 'A');
  Put16(sub, 0xFFFF);
  Put16(sub, uint16_t(1 - 'A'));
  Put16(sub, 1);
  Put16(sub, 0);
  Put16(sub, 0);
  cmap.insert(cmap.end(), sub.begin(), sub.end());
  std::vector<uint8_t> head(54, 0);
  head[18] = uint8_t(fields.unitsPerEm >> 8);
  head[19] = uint8_t(fields.unitsPerEm);
  std::vector<uint8_t> hhea(36, 0);
  hhea[34] = uint8_t(fields.metricCount >> 8);
  hhea[35] = uint8_t(fields.metricCount);
  std::vector<uint8_t> hmtx;
  for (uint16_t a : fields.advances) {
    Put16(hmtx, a);
    Put16(hmtx, 0);
  }
  const std::vector<std::pair<const char*, std::vector<uint8_t>*>> tables = {
      {"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx}};
  std::vector<uint8_t> font;
  Put32(font, 0x00010000);
  Put16(font, uint16_t(tables.size()));
  Put16(font, 0);
  Put16(font, 0);
  Put16(font, 0);
  uint32_t offset = uint32_t(12 + 16 * tables.size());
  for (const auto& [tag, bytes] : tables) {
    for (int i = 0; i < 4; i++) font.push_back(uint8_t(tag[i]));
    Put32(font, 0);
    Put32(font, offset + (tag[1] == 'm' && tag[2] == 'a' ? fields.cmapOffsetShift : 0));
    Put32(font, uint32_t(bytes->size()));
    offset += uint32_t(bytes->size());
  }
  for (const auto& [tag, bytes] : tables) font.insert(font.end(), bytes->begin(), bytes->end());
  return font;
}

std::string WriteFont(const std::vector<uint8_t>& bytes, const char* name) {
  const std::string path = ::testing::TempDir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

TEST(FaceMetrics, AdvancesInFontUnitsAndTwips) {
  EngineHeapScope heap(8 << 20);
  FaceMetrics m;
  ASSERT_EQ(FaceMetricsLoad(WriteFont(BuildFont({}), "face.ttf").c_str(), 0, &m), 1);
  EXPECT_EQ(m.unitsPerEm, 1000);
  EXPECT_EQ(FaceMetricsAdvance(&m, 'A'), 0);       // a glyph of no width
  EXPECT_EQ(FaceMetricsAdvance(&m, 'B'), 0xFFFF);  // the largest
  // Past the stored metrics a glyph repeats the last advance.
  EXPECT_EQ(FaceMetricsAdvance(&m, 'C'), 0xFFFF);
  EXPECT_EQ(FaceMetricsAdvance(&m, 'Z'), -1);  // not mapped
  EXPECT_EQ(FaceMetricsAdvanceTwips(&m, 'A', 200), 0);
  // 65535 em thousandths at 10 points, in 64 bits before the division.
  EXPECT_EQ(FaceMetricsAdvanceTwips(&m, 'B', 200), 13107);
  EXPECT_EQ(FaceMetricsAdvanceTwips(&m, 'B', 0x7FFF), int32_t((65535LL * 0x7FFF + 500) / 1000));
  EXPECT_EQ(FaceMetricsAdvanceTwips(&m, 'Z', 200), -1);
  FaceMetricsFree(&m);
  EXPECT_EQ(FaceMetricsAdvance(&m, 'A'), -1);
}

TEST(FaceMetrics, FilesThatSayNothingUsableAreRefused) {
  EngineHeapScope heap(8 << 20);
  struct Case {
    const char* name;
    FontFields fields;
  };
  FontFields noEm;
  noEm.unitsPerEm = 0;
  FontFields hugeEm;
  hugeEm.unitsPerEm = 0xFFFF;
  FontFields noMetrics;
  noMetrics.metricCount = 0;
  FontFields shortMetrics;
  shortMetrics.metricCount = 400;  // more than hmtx holds
  FontFields cmapOutside;
  cmapOutside.cmapOffsetShift = 1u << 20;
  for (const Case& c : {Case{"no-em.ttf", noEm}, Case{"huge-em.ttf", hugeEm}, Case{"no-metrics.ttf", noMetrics},
                        Case{"short-metrics.ttf", shortMetrics}, Case{"cmap-outside.ttf", cmapOutside}}) {
    FaceMetrics m;
    EXPECT_EQ(FaceMetricsLoad(WriteFont(BuildFont(c.fields), c.name).c_str(), 0, &m), 0) << c.name;
    EXPECT_EQ(m.cmap, nullptr) << c.name;
    EXPECT_EQ(m.hmtx, nullptr) << c.name;
  }
  FaceMetrics m;
  // A member past a single face, a file cut short, no file at all.
  EXPECT_EQ(FaceMetricsLoad(WriteFont(BuildFont({}), "one.ttf").c_str(), 1, &m), 0);
  std::vector<uint8_t> cut = BuildFont({});
  cut.resize(40);
  EXPECT_EQ(FaceMetricsLoad(WriteFont(cut, "cut.ttf").c_str(), 0, &m), 0);
  EXPECT_EQ(FaceMetricsLoad((::testing::TempDir() + "/missing.ttf").c_str(), 0, &m), 0);
  EXPECT_EQ(FaceMetricsLoad(nullptr, 0, &m), 0);
}

}  // namespace
