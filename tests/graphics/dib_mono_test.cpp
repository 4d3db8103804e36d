/*
 * Turns two kinds of one-bit picture into 16-bit images and compares the result with rows of
 * letters. DibFromPattern8x8 takes eight bytes and two colours, while DibFromMono takes a 1-bit
 * image and reads its colours from the palette. DibFromMono can also take a colour key by pointer,
 * and it rewrites a key that names a palette index. Returned images belong to the test, which
 * frees them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmap/dib_mono.h"
#include "runtime/memory/heap.h"
#include "support/pixel_text.h"

namespace {

const PixelLegend kLegend = {{'#', 0x001F}, {'.', 0xF800}, {'k', 0x0000}, {'w', 0xFFFF}, {'t', 0xF7BE}};

// One byte describes one row, top row first, and set bits take the first colour. 0x06 has bits 1
// and 2 set, so columns 1 and 2 are painted.
TEST(DibFromPattern8x8, BitZeroIsTheLeftColumn) {
  struct Case { uint8_t bytes[8]; std::vector<std::string> want; } cases[] = {
      {{1, 1, 1, 1, 1, 1, 1, 1}, {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {{0x80, 0, 0, 0, 0, 0, 0, 0xFF}, {".......#", "........", "........", "........", "........", "........", "........", "########"}},
      {{0x06, 0, 0, 0, 0, 0, 0, 0}, {".##.....", "........", "........", "........", "........", "........", "........", "........"}},
  };
  for (const auto& c : cases) {
    DibImage* dib = DibFromPattern8x8(c.bytes, 0x0000FF, 0xFF0000);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biBitCount, 16);
    EXPECT_TRUE(PixelsMatch(dib, c.want, kLegend));
    MemFree(dib);
  }
  EXPECT_EQ(DibFromPattern8x8(nullptr, 0, 0), nullptr);
}

class DibFromMonoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 9 x 2, two bytes per row: black entry 0, white entry 1.
    src_ = PixelTextImage({"101000001", "011111110"}, {{'0', 0}, {'1', 1}}, 1);
    ASSERT_NE(src_, nullptr);
    const uint8_t entries[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    std::memcpy(DibPalette(src_), entries, 8);
  }
  void TearDown() override { MemFree(src_); }
  DibImage* src_ = nullptr;
};

TEST_F(DibFromMonoTest, PixelsThroughThePalette) {
  ColourKey key = kNoColourKey;
  // A null pointer and kNoColourKey must behave alike: no pixel is replaced.
  for (ColourKey* k : {static_cast<ColourKey*>(nullptr), &key}) {
    DibImage* dib = DibFromMono(src_, k);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biBitCount, 16);
    EXPECT_TRUE(PixelsMatch(dib, {"wkwkkkkkw", "kwwwwwwwk"}, kLegend));
    MemFree(dib);
  }
  EXPECT_EQ(key, kNoColourKey);
}

// The top bit marks the key as a palette index. Pixels using that entry come out as 0xF7BE, and
// the key becomes 0x1000F7BE, whose low 16 bits are that same pixel value. With index 0 the black
// pixels change, so "101" turns into "wtw".
TEST_F(DibFromMonoTest, IndexKeyBecomesAReadyPixel) {
  struct Case { ColourKey key; std::vector<std::string> want; } cases[] = {
      {ColourKey(0x80000000u), {"wtwtttttw", "twwwwwwwt"}},
      {ColourKey(0x80000001u), {"tktkkkkkt", "ktttttttk"}},
      {ColourKey(0x80000003u), {"tktkkkkkt", "ktttttttk"}},  // entry (value & 1)
  };
  for (const auto& c : cases) {
    // A copy, because the call writes the new key back.
    ColourKey key = c.key;
    DibImage* dib = DibFromMono(src_, &key);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(PixelsMatch(dib, c.want, kLegend));
    EXPECT_EQ(uint32_t(key), 0x1000F7BEu);
    MemFree(dib);
  }
  ColourKey colour = 0x00FFFFFF;  // not an index: left alone
  DibImage* dib = DibFromMono(src_, &colour);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(colour, 0x00FFFFFF);
  MemFree(dib);
}

TEST_F(DibFromMonoTest, RefusesOtherSources) {
  EXPECT_EQ(DibFromMono(nullptr, nullptr), nullptr);
  DibImage* eight = DibCreate(4, 4, 8);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(DibFromMono(eight, nullptr), nullptr);
  MemFree(eight);
}

}  // namespace
