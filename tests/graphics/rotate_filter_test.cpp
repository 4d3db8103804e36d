// Quarter turns, turns by any angle, the Gaussian kernel, blur and unsharp
// mask.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/gauss_blur.h"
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

const PixelLegend kLetters = {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}, {'e', 5}, {'f', 6}, {'.', 0xFFFF}};

class RotateTest : public ::testing::Test {
 protected:
  EngineHeapScope heap_;
};

TEST_F(RotateTest, QuarterTurnsAreExactAtEveryDepth) {
  // The letters are palette indices at 4 and 8 bits and pixels at 16.
  for (int32_t depth : {4, 8, 16}) {
    Owned src(PixelTextImage({"abc", "def"}, kLetters, depth));
    Owned r90(DibRotate90(src.dib));
    Owned r180(DibRotate(src.dib, 180));
    Owned r270(DibRotate270(src.dib));
    EXPECT_TRUE(PixelsMatch(r90.dib, {"da", "eb", "fc"}, kLetters)) << depth;
    EXPECT_TRUE(PixelsMatch(r180.dib, {"fed", "cba"}, kLetters)) << depth;
    EXPECT_TRUE(PixelsMatch(r270.dib, {"cf", "be", "ad"}, kLetters)) << depth;
    EXPECT_EQ(r90.dib->biBitCount, depth);
  }
  // 1 bit, with rows of several bytes and a palette that comes along.
  const PixelLegend bits = {{'0', 0}, {'1', 1}};
  Owned mono(PixelTextImage({"1000000001", "0100000000"}, bits, 1));
  DibPalette(mono.dib)[6] = 0xAB;
  Owned turned(DibRotate90(mono.dib));
  EXPECT_TRUE(PixelsMatch(turned.dib, {"01", "10", "00", "00", "00", "00", "00", "00", "00", "01"}, bits));
  EXPECT_EQ(DibPalette(turned.dib)[6], 0xAB);
  EXPECT_EQ(turned.dib->biSizeImage, 10u);
  EXPECT_EQ(DibRotate(mono.dib, 45), nullptr);
  EXPECT_EQ(DibRotate90(nullptr), nullptr);
}

TEST_F(RotateTest, InPlaceNeedsAScratchAsLargeAsThePicture) {
  Owned pic(PixelTextImage({"abc", "def"}, kLetters));
  Owned small(DibCreate(5, 1, 16));  // one pixel short
  EXPECT_EQ(DibRotateInPlace(pic.dib, 90, small.dib), 0);
  EXPECT_TRUE(PixelsMatch(pic.dib, {"abc", "def"}, kLetters));
  Owned scratch(DibCreate(2, 3, 16));
  EXPECT_EQ(DibRotateInPlace(pic.dib, 45, scratch.dib), 0);
  EXPECT_EQ(DibRotateInPlace(pic.dib, 90, pic.dib), 0);
  EXPECT_EQ(DibRotateInPlace(pic.dib, 90, scratch.dib), 1);
  EXPECT_TRUE(PixelsMatch(pic.dib, {"da", "eb", "fc"}, kLetters));
  EXPECT_EQ(DibRotateInPlace(pic.dib, 270, scratch.dib), 1);
  EXPECT_TRUE(PixelsMatch(pic.dib, {"abc", "def"}, kLetters));
  EXPECT_EQ(DibRotateInPlace(pic.dib, 180, scratch.dib), 1);
  EXPECT_TRUE(PixelsMatch(pic.dib, {"fed", "cba"}, kLetters));
  Owned pal(PixelTextImage({"ab"}, kLetters, 8));
  EXPECT_EQ(DibRotateInPlace(pal.dib, 90, scratch.dib), 0);
}

TEST_F(RotateTest, AnyAngleUsesNearestNeighbourAndTheFill) {
  Owned pic(PixelTextImage({"aaaa", "aaaa", "aaaa", "aaaa"}, kLetters));
  // Fill -1 is refused even for a quarter turn.
  EXPECT_EQ(DibRotateAnyAngle(pic.dib, 90, -1), nullptr);
  Owned q(DibRotateAnyAngle(pic.dib, 90, 0xFFFFFF));
  ASSERT_NE(q.dib, nullptr);
  EXPECT_EQ(q.dib->biWidth, 4);
  Owned t(DibRotateAnyAngle(pic.dib, 45, 0xFFFFFF));
  ASSERT_NE(t.dib, nullptr);
  // Corners turn to (0,0), (2,2), (-2,2), (0,5) (truncated): a 4 x 5
  // result, white where no source pixel falls. Source positions truncate
  // toward zero, so the columns either side of x = 0 both read column 0.
  EXPECT_EQ(t.dib->biWidth, 4);
  EXPECT_EQ(t.dib->biHeight, 5);
  EXPECT_EQ(PixelText(t.dib, 0, 0, 4, 5, kLetters),
            (std::vector<std::string>{".aaa", "aaaa", "aaaa", "aaaa", ".aaa"}));
  // 0 degrees copies; non-finite angles and sizes past 2 GB are refused.
  Owned same(DibRotateAnyAngle(pic.dib, 0, 0));
  EXPECT_TRUE(PixelsMatch(same.dib, {"aaaa", "aaaa", "aaaa", "aaaa"}, kLetters));
  EXPECT_EQ(DibRotateAnyAngle(pic.dib, 1.0 / 0.0, 0), nullptr);
  Owned wide(DibCreate(40000, 1, 16));
  std::memset(DibBits(wide.dib), 0, 80000);
  // 28,284 x 28,284 pixels (1.6 GB) is more than the heap gives: null.
  EXPECT_EQ(DibRotateAnyAngle(wide.dib, 45, 0), nullptr);
  // A turn by whole turns more is the same turn.
  Owned later(DibRotateAnyAngle(pic.dib, 45 + 3600, 0xFFFFFF));
  ASSERT_NE(later.dib, nullptr);
  EXPECT_EQ(PixelText(later.dib, 0, 0, 4, 5, kLetters), PixelText(t.dib, 0, 0, 4, 5, kLetters));
}

TEST_F(RotateTest, AnyAngleFillOfPalettePictures) {
  const PixelLegend idx = {{'0', 0}, {'1', 1}, {'2', 2}};
  Owned pal(PixelTextImage({"1111", "1111", "1111", "1111"}, idx, 8));
  std::memset(DibPalette(pal.dib), 0, 256 * 4);
  DibPalette(pal.dib)[4 * 2 + 2] = 0xFF;  // entry 2 is red
  // A named index, a colour found in the palette, a colour that is not
  // there (the nearest entry).
  struct Case {
    ColourKey fill;
    char corner;
  } cases[] = {{ColourKey(0x80000002u), '2'}, {0x0000FF, '2'}, {0x0000F0, '2'}, {0x000000, '0'}};
  for (const Case& c : cases) {
    Owned t(DibRotateAnyAngle(pal.dib, 45, c.fill));  // (0, 0) is outside the turned picture
    ASSERT_NE(t.dib, nullptr);
    EXPECT_EQ(PixelText(t.dib, 0, 0, 1, 1, idx)[0][0], c.corner) << c.fill;
  }
  const PixelLegend bits = {{'0', 0}, {'1', 1}};
  Owned mono(PixelTextImage({"0000", "0000", "0000", "0000"}, bits, 1));
  Owned m(DibRotateAnyAngle(mono.dib, 45, ColourKey(0x80000002u)));  // low byte non-zero: 1
  ASSERT_NE(m.dib, nullptr);
  EXPECT_EQ(PixelText(m.dib, 0, 0, 1, 1, bits)[0][0], '1');
}

TEST_F(RotateTest, GaussKernels) {
  GaussKernel k;
  GaussKernelInit(&k);
  EXPECT_EQ(k.maxSize, 51);
  ASSERT_EQ(GaussKernelBuild(&k, 1.0f), 1);
  ASSERT_EQ(k.size, 7);
  EXPECT_EQ(std::vector<int32_t>(k.weights, k.weights + 7), (std::vector<int32_t>{1, 12, 55, 90, 55, 12, 1}));
  EXPECT_EQ(k.sum, 226);
  EXPECT_EQ(GaussKernelBuild(&k, 9.9f), 1);
  EXPECT_EQ(k.size, 51);
  EXPECT_EQ(k.weights[0], 1);
  EXPECT_EQ(GaussKernelBuild(&k, 10.0f), 1);
  EXPECT_EQ(k.size, 51);
  EXPECT_EQ(GaussKernelBuild(&k, 10.1f), 0);
  EXPECT_EQ(k.size, 0);
  EXPECT_EQ(GaussKernelBuild(&k, -3.0f), 0);
  EXPECT_EQ(GaussKernelBuild(&k, 0.0f / 0.0f), 0);
  ASSERT_EQ(GaussKernelBuild(&k, 0.0f), 1);
  EXPECT_EQ(k.size, 1);
  EXPECT_EQ(k.weights[0], 1);
  // Just above 0.1 the centre weight would be e^50: it is held within range.
  ASSERT_EQ(GaussKernelBuild(&k, 0.1f), 1);
  EXPECT_EQ(k.size, 3);
  EXPECT_GT(k.weights[1], 1000);
  EXPECT_GE(k.sum, k.weights[1]);
  GaussKernelFree(&k);
  EXPECT_EQ(k.weights, nullptr);
}

TEST_F(RotateTest, BlurKeepsFlatColoursAndKeys) {
  GaussKernel k;
  GaussKernelInit(&k);
  ASSERT_EQ(GaussKernelBuild(&k, 1.0f), 1);
  Owned flat(DibCreate(9, 3, 16));
  DibFill(flat.dib, 0x3080F0, 255);
  const uint16_t colour = PixelFromPacked(0x3080F0);
  Owned out(DibCreate(9, 3, 16));
  EXPECT_EQ(BlurPass(&k, out.dib, flat.dib, -1, true), 1);
  EXPECT_EQ(BlurPass(&k, out.dib, out.dib, -1, false), 1);  // lines shorter than the kernel
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 9; ++x)
      ASSERT_EQ(reinterpret_cast<uint16_t*>(DibBits(out.dib) + y * 18)[x], colour) << x << "," << y;
  // A black line on white spreads; a key pixel keeps its value.
  const PixelLegend l = {{'.', 0xFFFF}, {'#', 0x0000}, {'k', 0x001F}};
  Owned line(PixelTextImage({"....#....k"}, l));
  Owned blurred(DibCreate(10, 1, 16));
  EXPECT_EQ(BlurPass(&k, blurred.dib, line.dib, ColourKeyFromPixel(0x001F), true), 1);
  const uint16_t* p = reinterpret_cast<uint16_t*>(DibBits(blurred.dib));
  EXPECT_EQ(p[9], 0x001F);
  EXPECT_NE(p[4], 0x0000);
  EXPECT_NE(p[3], 0xFFFF);
  EXPECT_EQ(p[0], 0xFFFF);
  // Refusals.
  GaussKernel one;
  GaussKernelInit(&one);
  GaussKernelBuild(&one, 0.0f);
  EXPECT_EQ(BlurPass(&one, blurred.dib, line.dib, -1, true), 0);
  EXPECT_EQ(BlurPass(&k, blurred.dib, flat.dib, -1, true), 0);  // sizes differ
  EXPECT_EQ(BlurPass(&k, nullptr, flat.dib, -1, true), 0);
  GaussKernelFree(&one);
  GaussKernelFree(&k);
}

TEST_F(RotateTest, GaussianBlurAndUnsharpMask) {
  GaussKernel k;
  GaussKernelInit(&k);
  const PixelLegend l = {{'.', 0xFFFF}, {'#', 0x0000}};
  Owned pic(PixelTextImage({"..........", "....##....", "..........",}, l));
  Owned blurred(GaussianBlur(&k, pic.dib, 1.0f, true, -1));
  ASSERT_NE(blurred.dib, nullptr);
  EXPECT_NE(blurred.dib, pic.dib);
  EXPECT_EQ(GaussianBlur(&k, pic.dib, 10.1f, true, -1), nullptr);
  // Unsharp with amount 1: 2 * picture - blurred per channel, clamped.
  Owned sharp(UnsharpMask(&k, pic.dib, 1.0f, 1.0f, -1));
  ASSERT_NE(sharp.dib, nullptr);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const uint16_t u = reinterpret_cast<uint16_t*>(DibBits(pic.dib) + y * 20)[x];
      const uint16_t b = reinterpret_cast<uint16_t*>(DibBits(blurred.dib) + y * 20)[x];
      uint8_t cu[3], cb[3];
      PixelToBgr(cu, u);
      PixelToBgr(cb, b);
      uint8_t t[3];
      for (int c = 0; c < 3; ++c) t[c] = uint8_t(std::clamp(2 * cu[c] - cb[c], 0, 255));
      uint16_t want;
      BgrToPixel(&want, t[0], t[1], t[2]);
      ASSERT_EQ(reinterpret_cast<uint16_t*>(DibBits(sharp.dib) + y * 20)[x], want) << x << "," << y;
    }
  // In place: the picture itself is the result.
  EXPECT_EQ(GaussianBlur(&k, pic.dib, 1.0f, false, -1), pic.dib);
  GaussKernelFree(&k);
}

}  // namespace

// 16-bit pictures large enough for the block pass, with ragged edges: every
// pixel lands where the turn's rule puts it, new and in place.
TEST_F(RotateTest, SixteenBitTurnsPutEveryPixelInItsPlace) {
  auto at = [](const DibImage* d, int32_t x, int32_t y) {
    return reinterpret_cast<const uint16_t*>(DibBits(d) + int64_t(y) * DibRowStride(d))[x];
  };
  const int32_t sizes[][2] = {{37, 21}, {64, 64}, {130, 9}, {8, 8}, {7, 200}, {1, 1}, {71, 66}};
  for (const auto& z : sizes) {
    const int32_t w = z[0], h = z[1];
    Owned src(DibCreate(w, h, 16));
    ASSERT_NE(src.dib, nullptr);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        reinterpret_cast<uint16_t*>(DibBits(src.dib) + int64_t(y) * DibRowStride(src.dib))[x] = uint16_t(y * 509 + x);
    for (int32_t angle : {90, 180, 270}) {
      Owned turned(DibRotate(src.dib, angle));
      ASSERT_NE(turned.dib, nullptr);
      const int32_t ow = angle == 180 ? w : h, oh = angle == 180 ? h : w;
      ASSERT_EQ(turned.dib->biWidth, ow);
      ASSERT_EQ(turned.dib->biHeight, oh);
      int bad = 0;
      for (int32_t oy = 0; oy < oh; ++oy)
        for (int32_t ox = 0; ox < ow; ++ox) {
          int32_t x = angle == 90 ? oy : angle == 180 ? w - 1 - ox : w - 1 - oy;
          int32_t y = angle == 90 ? h - 1 - ox : angle == 180 ? h - 1 - oy : ox;
          bad += at(turned.dib, ox, oy) != at(src.dib, x, y);
        }
      EXPECT_EQ(bad, 0) << w << "x" << h << " by " << angle;
    }
    // In place through a scratch bitmap: the same as the new bitmap.
    Owned copy(DibRotate(src.dib, 180));
    Owned scratch(DibCreate(w, h, 16));
    Owned want(DibRotate(src.dib, 270));
    ASSERT_EQ(DibRotateInPlace(copy.dib, 90, scratch.dib), 1);  // 180 + 90
    int bad = 0;
    for (int32_t oy = 0; oy < w; ++oy)
      for (int32_t ox = 0; ox < h; ++ox) bad += at(copy.dib, ox, oy) != at(want.dib, ox, oy);
    EXPECT_EQ(bad, 0) << w << "x" << h << " in place";
  }
}
