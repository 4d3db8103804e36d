// The chart-record fuzz harness over mutations of a chart substream with
// series, formats, labels, a title, a legend, axes and chart groups: every
// run must end cleanly (AddressSanitizer and the leak check watch it).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/chart_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using namespace ChartRecords;

Bytes Seed() {
  Bytes series = ColumnSeries(0, 1, "First") + Series(1, 1) + Begin() + Brai(1, Area3d(0, 1, 5, 2, 2)) +
                 Brai(2, Area3d(1, 0, 4, 0, 0)) + DataFormat(0xFFFF, 1, 1) + Begin() + LineFormat(1, 1, 0, 12) +
                 AreaFormat(5, 0, 10, 11) + MarkerFormat(3, 0, 12, 13, 100) + AttachedLabel(1) + End() +
                 DataFormat(2, 1, 1) + Begin() + AreaFormat(1, 0, 20, 21) + End() + SerToCrt(1) + End();
  Bytes labels = Text(0x0004) + Begin() + Pos(2, 10, 10, 100, 100) + SeriesText("x") + ObjectLink(4, 1, 2) +
                 End() + Text(0) + Begin() + SeriesText("Title") + ObjectLink(1) + End();
  Bytes axes = AxesUsed(2) + AxisParent(0) + Begin() + Pos(2, 200, 200, 3000, 3000) + Axis(0) + Begin() +
               CatSerRange(1, 2, 1, 1) + End() + Axis(1) + Begin() + ValueRange(0, 100, 10, 2, 0, 0x20) + End() +
               Group(0, Bar(6, -20, 50)) + End() + AxisParent(1) + Begin() + Axis(1) + Begin() +
               ValueRange(-5, 5, 0, 0, 1, 0) + End() + Group(1, Line(1)) + End();
  return Bytes{0} + Chart(400, 300) + series + ShtProps(0x1A) + labels + Legend(3) + Begin() + Pos(2, 0, 0, 500, 300) +
         End() + axes;
}

TEST(ChartFuzzReplay, SeedReadsAndDraws) {
  Bytes seed = Seed();
  ASSERT_EQ(LLVMFuzzerTestOneInput(seed.data(), seed.size()), 0);
  seed[0] = 1;  // as a chart sheet
  ASSERT_EQ(LLVMFuzzerTestOneInput(seed.data(), seed.size()), 0);
}

TEST(ChartFuzzReplay, MutatedChartsEndCleanly) {
  Bytes seed = Seed();
  std::mt19937 random(57);
  for (int run = 0; run < 400; run++) {
    Bytes input = seed;
    int changes = 1 + int(random() % 8);
    for (int k = 0; k < changes; k++) {
      size_t at = 1 + random() % (input.size() - 1);
      switch (random() % 5) {
        case 0: input[at] = uint8_t(random()); break;
        case 1: input[at] = 0xFF; break;
        case 2: input.erase(input.begin() + long(at)); break;
        case 3: input[at] = 0x00; break;
        default: input.insert(input.begin() + long(at), uint8_t(random())); break;
      }
      if (input.size() < 2) input.push_back(0);
    }
    input[0] = uint8_t(run % 3 == 0);
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

// Chart records of random types and bodies spliced in between whole records.
TEST(ChartFuzzReplay, RandomRecordsEndCleanly) {
  Bytes seed = Seed();
  std::vector<size_t> starts;  // record starts after the leading byte
  for (size_t at = 1; at + 4 <= seed.size();) {
    starts.push_back(at);
    at += 4 + size_t(seed[at + 2] | seed[at + 3] << 8);
  }
  std::mt19937 random(58);
  for (int run = 0; run < 300; run++) {
    Bytes input = seed;
    std::vector<size_t> places(1 + random() % 6);
    for (size_t& p : places) p = starts[random() % starts.size()];
    std::sort(places.rbegin(), places.rend());  // later places first: earlier ones stay record starts
    for (size_t at : places) {
      Bytes body(random() % 48);
      for (uint8_t& b : body) b = uint8_t(random() % 3 == 0 ? 0xFF : random());
      Bytes record = B::Record(uint16_t(0x1000 + random() % 0x68), body);
      input.insert(input.begin() + long(at), record.begin(), record.end());
    }
    input[0] = uint8_t(run % 4 == 0);
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

// Inputs the fuzzer found, each ending in undefined behaviour before its
// mend (the sanitizer build stops there).
TEST(ChartFuzzReplay, FoundInputsEndCleanly) {
  // A drawing's shape container claiming about 2^31 bytes inside a group:
  // the group's bytes left had been taken down by a wrapped length.
  static const uint8_t kGroupLength[] = {
  0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0x0a, 0x00, 0x0a, 0x00, 0x0a,
  0x00, 0x0a, 0x00, 0x0a, 0x00, 0x0a, 0x00, 0xec, 0x00, 0xce, 0x00, 0x0f,
  0x00, 0x02, 0xf0, 0x9c, 0x03, 0x00, 0x00, 0x10, 0x00, 0x08, 0xf0, 0x08,
  0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x0d, 0x14, 0x00, 0x00, 0x0f,
  0x00, 0x03, 0xf0, 0x84, 0x03, 0x00, 0x00, 0x0f, 0x00, 0x04, 0xf0, 0x28,
  0x00, 0x00, 0x80, 0xb2, 0x04, 0x0a, 0xf0, 0x08, 0x09, 0x14, 0x00, 0x00,
  0x00, 0x0a, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f, 0x00, 0x04, 0xf0, 0x58,
  0x00, 0x00, 0x80, 0xb2, 0x04, 0x0a, 0xf0, 0x08, 0x09, 0x14, 0x00, 0x00,
  0x00, 0x0a, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x13, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00
  };
  EXPECT_EQ(LLVMFuzzerTestOneInput(kGroupLength, sizeof kGroupLength), 0);
}

}  // namespace
