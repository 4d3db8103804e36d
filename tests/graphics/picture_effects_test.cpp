// Picture effects and crop.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmap/picture_effects.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "support/engine_heap_scope.h"
#include "support/pixel_text.h"

namespace {

struct Owned {
  explicit Owned(DibImage* d) : dib(d) {}
  ~Owned() { MemFree(dib); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  DibImage* dib;
};

// An 8-bit picture whose palette entry i is grey i (blue = green = red = i),
// so that the palette shows the effect's table.
DibImage* GreyRamp() {
  DibImage* dib = DibCreate(1, 1, 8);
  for (int i = 0; i < 256; ++i) {
    uint8_t* e = DibPalette(dib) + 4 * i;
    e[0] = e[1] = e[2] = uint8_t(i);
    e[3] = 0;
  }
  DibBits(dib)[0] = 0;
  return dib;
}

uint8_t Entry(const DibImage* dib, int i) { return DibPalette(dib)[4 * i]; }

uint16_t At(const DibImage* dib, int32_t x, int32_t y) {
  return reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x];
}

class EffectsTest : public ::testing::Test {
 protected:
  EngineHeapScope heap_;
};

TEST_F(EffectsTest, BrightnessAndContrastTables) {
  struct Case {
    int32_t contrast, brightness;
    std::vector<std::pair<int, int>> entries;  // index, value
  } cases[] = {
      {0, 0, {{0, 0}, {77, 77}, {255, 255}}},                          // identity
      {100, 0, {{0, 0}, {96, 0}, {97, 4}, {159, 252}, {160, 255}}},    // f = 4, d = -384
      {-100, 0, {{0, 96}, {255, 159}}},                                // f = 0.25, d = 96
      {0, 100, {{0, 192}, {63, 255}, {10, 202}}},                      // +192, clamped
      {0, -100, {{192, 0}, {255, 63}}},
      // 133 % and beyond would divide by zero (c = 256) or invert: the
      // steepest table instead: black up to 127, white from 129.
      {134, 0, {{0, 0}, {127, 0}, {128, 128}, {129, 255}, {255, 255}}},
      {2000000000, 0, {{127, 0}, {129, 255}}},
      {-2000000000, 0, {{0, 128}, {255, 128}}},  // flat grey
      {0, 2000000000, {{0, 255}}},
  };
  for (const Case& c : cases) {
    Owned pic(GreyRamp());
    PictureBrightnessContrast(pic.dib, c.contrast, c.brightness, -1);
    for (auto [i, v] : c.entries) EXPECT_EQ(Entry(pic.dib, i), v) << c.contrast << "/" << c.brightness << " @" << i;
  }
  PictureBrightnessContrast(nullptr, 10, 10, -1);
}

TEST_F(EffectsTest, EveryEffectLeavesTheKeyAlone) {
  const uint16_t key = 0xFFFF, colour = 0x001F;
  const PixelLegend l = {{'k', key}, {'r', colour}};
  auto run = [&](void (*effect)(DibImage*, ColourKey), ColourKey transparent) {
    Owned pic(PixelTextImage({"kr"}, l));
    effect(pic.dib, transparent);
    EXPECT_EQ(At(pic.dib, 0, 0), key);
    EXPECT_NE(At(pic.dib, 1, 0), colour);
  };
  for (ColourKey k : {ColourKeyFromPixel(key), ColourKey(0xFFFFFF)}) {
    run(PictureNegative, k);
    run(PictureGreyscale, k);
    run(PictureBlackWhite, k);
    run([](DibImage* d, ColourKey t) { PictureBrightnessContrast(d, 50, -40, t); }, k);
  }
  // Palette pictures: the key entry by index or by colour.
  for (ColourKey k : {ColourKey(0x80000001u), ColourKey(0x00FF0000)}) {
    Owned pal(DibCreate(1, 1, 1));
    uint8_t* e = DibPalette(pal.dib);
    std::memset(e, 0, 8);
    e[2] = 0xF8;  // entry 0 red
    e[4] = 0xFF;  // entry 1 blue
    PictureGreyscale(pal.dib, k);
    EXPECT_EQ(e[4], 0xFF);
    EXPECT_EQ(e[6], 0x00);
    EXPECT_EQ(e[0], 74);
  }
}

TEST_F(EffectsTest, GreyscaleBlackWhiteAndNegative) {
  const PixelLegend l = {{'r', 0x001F}, {'w', 0xFFFF}, {'g', 0x4A49}, {'#', 0x0000}};
  Owned pic(PixelTextImage({"rw"}, l));
  PictureGreyscale(pic.dib, -1);
  EXPECT_EQ(At(pic.dib, 0, 0), 0x4A49);  // (30 * 248) / 100 = 74
  PictureNegative(pic.dib, -1);
  EXPECT_EQ(At(pic.dib, 0, 0), uint16_t(~0x4A49));
  Owned white(PixelTextImage({"w"}, l));
  PictureNegative(white.dib, ColourKey(0x80000001u));  // a negative key is no key here
  EXPECT_EQ(At(white.dib, 0, 0), 0x0000);
  // Black and white: grey 128 is white, 127 black.
  Owned pal(DibCreate(1, 1, 8));
  uint8_t* e = DibPalette(pal.dib);
  e[0] = e[1] = e[2] = 128;
  e[4] = e[5] = e[6] = 127;
  PictureBlackWhite(pal.dib, -1);
  EXPECT_EQ(e[0], 255);
  EXPECT_EQ(e[4], 0);
  // Negative leaves palette pictures alone.
  PictureNegative(pal.dib, -1);
  EXPECT_EQ(e[0], 255);
}

TEST_F(EffectsTest, SharpenWithSmallPercentagesChangesNothing) {
  Owned pic(DibCreate(12, 12, 16));
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x)
      reinterpret_cast<uint16_t*>(DibBits(pic.dib) + y * 24)[x] = x < 6 ? 0x4208 : 0xC618;
  std::vector<uint8_t> before(DibBits(pic.dib), DibBits(pic.dib) + 12 * 24);
  for (int32_t percent : {-5, 0, 1, 2}) {
    PictureSharpen(pic.dib, percent, -1);
    EXPECT_EQ(std::memcmp(before.data(), DibBits(pic.dib), before.size()), 0) << percent;
  }
  PictureSharpen(pic.dib, 50, -1);
  // The edge gains contrast: the darker side darkens next to it.
  EXPECT_LT(PixelRed8(At(pic.dib, 5, 6)), PixelRed8(0x4208));
  EXPECT_GT(PixelRed8(At(pic.dib, 6, 6)), PixelRed8(0xC618));
  EXPECT_EQ(At(pic.dib, 0, 6), 0x4208);
  PictureSharpen(pic.dib, 1000, -1);  // taken as 100: radius 4, the kernel fits
}

TEST_F(EffectsTest, CropByFractions) {
  const PixelLegend l = {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}, {'.', 0xFFFF}, {'x', 0x001F}};
  auto make = [&] { return PixelTextImage({"abcd", "abcd", "dcba", "dcba"}, l); };
  DibImage* same = DibCrop(make(), 0, 0, 0, 0, nullptr);
  EXPECT_TRUE(PixelsMatch(same, {"abcd", "abcd", "dcba", "dcba"}, l));
  MemFree(same);
  DibImage* mid = DibCrop(make(), 0.25, 0.25, 0.5, 0, nullptr);
  EXPECT_TRUE(PixelsMatch(mid, {"cb", "cb"}, l));
  MemFree(mid);
  // A negative fraction adds a margin in the background colour.
  ColourKey bg = 0x0000FF;
  DibImage* wider = DibCrop(make(), -0.25, 0, 0, 0.5, &bg);
  EXPECT_TRUE(PixelsMatch(wider, {"xabcd", "xabcd"}, l));
  EXPECT_EQ(bg, 0x0000FF);
  MemFree(wider);
  // Nothing would remain, or the fraction is not a number: the picture is
  // handed back as it was.
  for (auto f : {std::array<double, 4>{0.5, 0.5, 0, 0}, {0.7, 0.6, 0, 0}, {0, 0, 2.0, 0}}) {
    DibImage* pic = make();
    EXPECT_EQ(DibCrop(pic, f[0], f[1], f[2], f[3], nullptr), pic);
    MemFree(pic);
  }
  DibImage* nan = DibCrop(make(), 0.0 / 0.0, 0, 0, 0, nullptr);
  EXPECT_EQ(nan->biWidth, 4);
  MemFree(nan);
  EXPECT_EQ(DibCrop(nullptr, 0, 0, 0, 0, nullptr), nullptr);
}

TEST_F(EffectsTest, CropOfAPalettePictureWithAnIndexBackground) {
  const PixelLegend idx = {{'0', 0}, {'1', 1}};
  DibImage* pal = PixelTextImage({"01", "10"}, idx, 1);
  uint8_t* e = DibPalette(pal);
  std::memset(e, 0, 8);
  e[2] = 0xF8;  // entry 0 red
  e[4] = 0xF8;  // entry 1 blue
  ColourKey bg = ColourKey(0x80000000u);
  DibImage* out = DibCrop(pal, 0, -0.5, 0, 0, &bg);
  const PixelLegend l = {{'r', 0x001F}, {'b', 0xF800}};
  EXPECT_TRUE(PixelsMatch(out, {"rbr", "brr"}, l));
  EXPECT_EQ(bg, ColourKeyFromPixel(0x001F));
  MemFree(out);
}

}  // namespace
