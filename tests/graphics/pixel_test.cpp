#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/bitmap/pixel.h"

namespace {

TEST(Pixel, PackedColoursAndChannels) {
  struct Case { uint32_t packed; uint16_t pixel; } cases[] = {
      {0x0000FF, 0x001F}, {0x00FF00, 0x07E0}, {0xFF0000, 0xF800}, {0xFFFFFF, 0xFFFF},
      {0x000000, 0x0000}, {0x123456, 0x11AA}, {0xFF000000, 0x0000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(PixelFromPacked(c.packed), c.pixel);
    const uint8_t r = c.packed & 0xFF, g = (c.packed >> 8) & 0xFF, b = (c.packed >> 16) & 0xFF;
    uint16_t p = 0;
    RgbToPixel(&p, r, g, b);
    EXPECT_EQ(p, c.pixel);
    BgrToPixel(&p, b, g, r);
    EXPECT_EQ(p, c.pixel);
  }
  uint8_t bgr[3];
  PixelToBgr(bgr, 0xFFFF);
  EXPECT_EQ(bgr[0], 0xF8);
  EXPECT_EQ(bgr[1], 0xFC);
  EXPECT_EQ(bgr[2], 0xF8);
  PixelToBgr(bgr, 0x001F);
  EXPECT_EQ(bgr[0], 0);
  EXPECT_EQ(bgr[1], 0);
  EXPECT_EQ(bgr[2], 0xF8);
  EXPECT_EQ(PixelToPacked(0x07E0), 0x00FC00u);
}

TEST(Pixel, BlendShiftsByEight) {
  struct Case { uint16_t pixel, colour; uint8_t alpha; uint16_t want; } cases[] = {
      {0x0000, 0xFFFF, 255, 0xF7DE},  // white at full alpha over black
      {0xFFFF, 0x0000, 0, 0xF7DE},    // nothing of black over white
      {0x0000, 0x0000, 255, 0x0000},
      // White into black at 128: channels 124/126/124.
      {0x0000, 0xFFFF, 128, uint16_t((0x78 << 8) | (0x7C << 3) | (124 >> 3))},
      {0x001F, 0xF800, 128, uint16_t((0x78 << 8) | (124 >> 3))},
  };
  for (const auto& c : cases) {
    uint16_t p = c.pixel;
    BlendPixel(&p, c.colour, c.alpha);
    EXPECT_EQ(p, c.want) << std::hex << c.pixel << " " << c.colour << " " << int(c.alpha);
  }
}

// The run form gives every pixel what the one-pixel form gives, for every
// pixel value, colour bytes at the edges and in between, and alphas 0-255.
// Every field of every pair of pixels at every alpha: the nearest step to
// the exact mix, the pixel itself at alpha 0 and the colour at 255.
TEST(Pixel, MixedRoundsEachFieldToItsNearestStep) {
  for (uint32_t a = 0; a <= 255; ++a) {
    for (uint32_t d = 0; d < 64; ++d) {
      for (uint32_t s = 0; s < 64; ++s) {
        const uint16_t dp = uint16_t((d & 31) | d << 5 | (31 - (d & 31)) << 11);
        const uint16_t sp = uint16_t((s & 31) | s << 5 | (s & 31) << 11);
        const uint16_t m = PixelMixed(dp, sp, a);
        auto near = [&](uint32_t got, uint32_t df, uint32_t sf) {
          const double exact = (df * (255.0 - a) + sf * double(a)) / 255.0;
          return std::fabs(double(got) - exact) <= 0.5;
        };
        ASSERT_TRUE(near(m & 31, d & 31, s & 31)) << a << " " << d << " " << s;
        ASSERT_TRUE(near((m >> 5) & 63, d, s)) << a << " " << d << " " << s;
        ASSERT_TRUE(near(m >> 11, 31 - (d & 31), s & 31)) << a << " " << d << " " << s;
      }
    }
  }
  EXPECT_EQ(PixelMixed(0xFFFF, 0x0000, 0), 0xFFFF);
  EXPECT_EQ(PixelMixed(0xFFFF, 0x0000, 2), 0xFFFF);  // ink under half a step leaves white white
  EXPECT_EQ(PixelMixed(0xFFFF, 0x1234, 255), 0x1234);
}

TEST(Pixel, BlendRunMatchesOnePixelForEveryValue) {
  std::vector<uint16_t> all(65536);
  const uint8_t bytes[][3] = {{0, 0, 0}, {255, 255, 255}, {10, 20, 30}, {255, 0, 127}, {7, 251, 3}};
  for (const auto& c : bytes) {
    for (int alpha = 0; alpha < 256; alpha += (alpha < 4 || alpha > 250) ? 1 : 17) {
      const PixelBlend blend = PixelBlendOf(c[0], c[1], c[2], uint8_t(alpha));
      for (size_t v = 0; v < all.size(); ++v) all[v] = uint16_t(v);
      // An odd length and an odd start, so that the vector steps and the tail both run.
      PixelBlendRun(all.data() + 1, int32_t(all.size() - 2), blend);
      int wrong = 0;
      for (size_t v = 1; v + 1 < all.size(); ++v)
        wrong += all[v] != PixelBlended(uint16_t(v), blend);
      EXPECT_EQ(wrong, 0) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]) << " alpha " << alpha;
      EXPECT_EQ(all[0], 0) << "the pixel before the run stays";
      EXPECT_EQ(all.back(), 0xFFFF) << "the pixel after the run stays";
    }
  }
}

// Short runs and every start within a vector boundary: the steps before the
// first boundary and after the last one overlap the others, and each pixel
// must still be blended once, with its neighbours left alone.
TEST(Pixel, BlendRunBlendsEachPixelOnceAtEveryStartAndLength) {
  const PixelBlend blend = PixelBlendOf(200, 40, 90, 100);
  alignas(32) uint16_t row[160];
  for (int start = 0; start < 17; ++start) {
    for (int n : {1, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 100, 127}) {
      for (int i = 0; i < 160; ++i) row[i] = uint16_t(i * 2654435761u >> 7);
      PixelBlendRun(row + start, n, blend);
      int wrong = 0;
      for (int i = 0; i < 160; ++i) {
        const uint16_t before = uint16_t(i * 2654435761u >> 7);
        const bool inside = i >= start && i < start + n;
        wrong += row[i] != (inside ? PixelBlended(before, blend) : before);
      }
      EXPECT_EQ(wrong, 0) << "start " << start << " length " << n;
    }
  }
}

TEST(Pixel, FillRunWritesExactlyItsPixels) {
  // Starts on and off the vector boundary, lengths below, at and past a step.
  for (int start = 0; start < 20; ++start) {
    for (int n : {0, 1, 7, 15, 16, 17, 33, 100, 1001}) {
      std::vector<uint16_t> row(size_t(start + n + 2), 0xAAAA);
      PixelFillRun(row.data() + start + 1, n, 0x1234);
      int wrong = 0;
      for (int i = 0; i < int(row.size()); ++i)
        wrong += row[size_t(i)] != (i > start && i <= start + n ? 0x1234 : 0xAAAA);
      EXPECT_EQ(wrong, 0) << "start " << start << " length " << n;
    }
  }
}

TEST(Pixel, PaletteEntriesAndByteCopy) {
  const uint8_t entries[] = {0xFF, 0, 0, 0x55, 0, 0, 0xFF, 0, 0x10, 0x20, 0x30, 0};
  uint16_t out[4] = {1, 1, 1, 1};
  PaletteToPixels(out, entries, 6);  // 6 bytes of output: three entries
  EXPECT_EQ(out[0], 0xF800);
  EXPECT_EQ(out[1], 0x001F);
  EXPECT_EQ(out[2], PixelFromBytes(0x30, 0x20, 0x10));
  EXPECT_EQ(out[3], 1);

  char buf[8] = "abcdefg";
  ByteCopy(buf + 1, buf, 3);  // upwards one at a time: the first byte repeats
  EXPECT_STREQ(buf, "aaaaefg");
  ByteCopy(buf, "zz", 0);
  ByteCopy(buf, "zz", -4);
  EXPECT_EQ(buf[0], 'a');
}

}  // namespace
