// One-bit glyph images blended by the share of each pixel their ink covers:
// nothing with ink vanishes, strokes keep their ink wherever they fall, the
// box is placed with its fraction, and boxes the file makes absurd draw
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "canvas_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/text/glyph_image_draw.h"

namespace {

constexpr ColourKey kPaperKeyed = ColourKey(0x80000001u);

// A glyph as the PDF device writes it: '#' ink (entry 0, black), '.' paper
// (entry 1, keyed).
struct Glyph {
  explicit Glyph(const std::vector<std::string>& rows) {
    std::vector<std::string> bits = rows;
    for (std::string& r : bits)
      for (char& c : r) c = c == '#' ? '0' : '1';
    dib = PixelTextImage(bits, {{'0', 0}, {'1', 1}}, 1);
    SetPaletteEntry(dib, 0, 0, 0, 0);
    SetPaletteEntry(dib, 1, 255, 255, 255);
  }
  ~Glyph() { MemFree(dib); }
  Glyph(const Glyph&) = delete;
  Glyph& operator=(const Glyph&) = delete;
  DibImage* dib;
};

class GlyphImageDraw : public CanvasTest {
 protected:
  void SetUp() override { Open(24, 16); }
  void Clear() { DibFill(dib(), 0xFFFFFF, 255); }
  // How dark the pixel is: 0 paper, 255 full black ink (green, the finest field).
  int32_t Ink(int32_t x, int32_t y) { return 255 - int32_t(PixelGreen8(At(x, y)) * 255 / 252); }
  int32_t TotalInk() {
    int32_t n = 0;
    for (int32_t y = 0; y < dib()->biHeight; ++y)
      for (int32_t x = 0; x < dib()->biWidth; ++x) n += Ink(x, y);
    return n;
  }
  int32_t Darkest() {
    int32_t n = 0;
    for (int32_t y = 0; y < dib()->biHeight; ++y)
      for (int32_t x = 0; x < dib()->biWidth; ++x) n = std::max(n, Ink(x, y));
    return n;
  }
};

TEST_F(GlyphImageDraw, OnlyOneBitImagesWithTheirPaperKeyedAreGlyphs) {
  Glyph g({"#."});
  EXPECT_TRUE(IsGlyphImage(g.dib, kPaperKeyed));
  EXPECT_FALSE(IsGlyphImage(g.dib, ColourKey(0x80000000u)));  // the ink keyed
  EXPECT_FALSE(IsGlyphImage(g.dib, kNoColourKey));
  EXPECT_FALSE(IsGlyphImage(nullptr, kPaperKeyed));
  DibImage* grey = DibCreate(2, 1, 8);
  EXPECT_FALSE(IsGlyphImage(grey, kPaperKeyed));
  MemFree(grey);
}

TEST_F(GlyphImageDraw, UnscaledAtWholePixelsIsTheBitmap) {
  Glyph g({"#..#", ".##.", "#..#"});
  ASSERT_EQ(DrawGlyphImage(&canvas_, g.dib, {2, 3, 4, 3}), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 1, 2, {"......", ".#..#.", "..##..", ".#..#.", "......"}, kLegend));
}

// A full stop, a colon's dot and a hairline far under a pixel each leave a
// pixel at least a quarter dark wherever they fall, even in boxes that round
// to nothing; a glyph without ink leaves none.
TEST_F(GlyphImageDraw, InkFarUnderAPixelLeavesAMark) {
  Glyph dot({"##", "##"});
  Glyph hairline({"########"});
  Glyph blank({"....", "...."});
  struct Case {
    const Glyph* glyph;
    GlyphImageBox box;
  };
  const Case cases[] = {
      {&dot, {5.0, 5.0, 0.5, 0.5}},    {&dot, {5.6, 5.6, 0.5, 0.5}}, {&dot, {5.9, 5.9, 0.2, 0.2}},
      {&dot, {7.3, 2.8, 0.01, 0.01}},  {&hairline, {3.2, 6.7, 4.0, 0.1}}, {&hairline, {3.7, 6.95, 1.0, 0.1}},
  };
  for (const Case& c : cases) {
    Clear();
    ASSERT_EQ(DrawGlyphImage(&canvas_, c.glyph->dib, c.box), 1);
    EXPECT_GE(Darkest(), 60) << c.box.left << "," << c.box.top;
    // The mark lies in the pixels the box touches.
    const int32_t x0 = int32_t(std::floor(c.box.left)), y0 = int32_t(std::floor(c.box.top));
    const int32_t x1 = int32_t(std::ceil(c.box.left + c.box.width)), y1 = int32_t(std::ceil(c.box.top + c.box.height));
    for (int32_t y = 0; y < dib()->biHeight; ++y) {
      for (int32_t x = 0; x < dib()->biWidth; ++x) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
          EXPECT_EQ(At(x, y), kWhite) << x << "," << y;
        }
      }
    }
  }
  Clear();
  EXPECT_EQ(DrawGlyphImage(&canvas_, blank.dib, {4.5, 4.5, 0.5, 0.5}), 1);
  EXPECT_EQ(Painted(), 0);
}

// A letter of hairlines shrunk far holds more than a pixel's worth of ink
// spread thin: it stays light grey as its ink says, with no pixel darkened
// beyond its share.
TEST_F(GlyphImageDraw, AFaintLetterOfSeveralPixelsKeepsItsOwnGrey) {
  // Two hairline strokes corner to corner, 48 source pixels into 6: an
  // eighth of each pixel they cross, a pixel and a half of ink in all.
  std::vector<std::string> rows(48, std::string(48, '.'));
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i][i] = '#';
    rows[i][(i + 24) % 48] = '#';
  }
  Glyph strokes(rows);
  ASSERT_EQ(DrawGlyphImage(&canvas_, strokes.dib, {4, 4, 6, 6}), 1);
  EXPECT_GT(TotalInk(), 300);
  EXPECT_LT(Darkest(), 48);
}

// A stem two source pixels wide shrunk by two is one pixel of ink: wherever
// its box falls, the stem keeps its ink (about one pixel's worth) and never
// fades into two light columns of less.
TEST_F(GlyphImageDraw, AStemKeepsItsInkAtEveryPhase) {
  Glyph stem({"..##....", "..##....", "..##....", "..##....", "..##....", "..##....", "..##....", "..##...."});
  for (int32_t eighth = 0; eighth < 8; ++eighth) {
    Clear();
    const double x = 4 + eighth / 8.0;
    ASSERT_EQ(DrawGlyphImage(&canvas_, stem.dib, {x, 2, 4, 4}), 1);
    // Four rows of one pixel of ink each, spread over one or two columns.
    EXPECT_NEAR(TotalInk(), 4 * 255, 4 * 12) << eighth;
    int32_t column = 0;
    for (int32_t y = 2; y < 6; ++y) column = std::max(column, Ink(5, y) + Ink(6, y));
    EXPECT_GE(column, 240) << eighth;
  }
}

// The gap between two glyphs is where their boxes say, to the fraction:
// placed a quarter pixel apart, two strokes move their ink by a quarter.
TEST_F(GlyphImageDraw, BoxesArePlacedWithTheirFraction) {
  Glyph bar({"#", "#"});
  auto centre = [&](double x) {
    Clear();
    EXPECT_EQ(DrawGlyphImage(&canvas_, bar.dib, {x, 4, 1, 2}), 1);
    double sum = 0, weighted = 0;
    for (int32_t c = 0; c < 24; ++c) {
      sum += Ink(c, 4);
      weighted += Ink(c, 4) * (c + 0.5);
    }
    return weighted / sum;
  };
  EXPECT_NEAR(centre(10.0), 10.5, 0.02);
  EXPECT_NEAR(centre(10.25), 10.75, 0.03);
  EXPECT_NEAR(centre(10.5), 11.0, 0.03);
  EXPECT_NEAR(centre(10.75), 11.25, 0.03);
}

TEST_F(GlyphImageDraw, ColourClipRectangleMaskAndAlpha) {
  Glyph block({"####", "####", "####", "####"});
  SetPaletteEntry(block.dib, 0, 255, 0, 0);
  ASSERT_EQ(DrawGlyphImage(&canvas_, block.dib, {0, 0, 4, 4}), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"rrrr.", "rrrr.", "rrrr.", "rrrr.", "....."}, kLegend));
  // Clipped to the clip rectangle.
  Clear();
  canvas_.SetClipRect(2, 0, 24, 16);
  ASSERT_EQ(DrawGlyphImage(&canvas_, block.dib, {0, 0, 4, 4}), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"..rr.", "..rr."}, kLegend));
  canvas_.SetClipRect(0, 0, 0, 0);
  // Half the canvas's alpha: half the ink.
  Clear();
  canvas_.alpha = 128;
  ASSERT_EQ(DrawGlyphImage(&canvas_, block.dib, {0, 0, 4, 4}), 1);
  canvas_.alpha = 255;
  EXPECT_NEAR(int32_t(PixelGreen8(At(1, 1))), 124, 8);
  EXPECT_GE(PixelRed8(At(1, 1)), 240u);
  // Beyond the target: nothing, and no pixel touched.
  Clear();
  EXPECT_EQ(DrawGlyphImage(&canvas_, block.dib, {30, 2, 4, 4}), 0);
  EXPECT_EQ(DrawGlyphImage(&canvas_, block.dib, {-10, 2, 4, 4}), 0);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(GlyphImageDraw, ClipMaskDecidesEachPixel) {
  Glyph block({"####", "####"});
  ASSERT_TRUE(canvas_.BeginClipMask());
  canvas_.ResumeMaskRecording();
  UseBrush(0, 0, 0);
  canvas_.FillRect(0, 0, 2, 16);
  canvas_.EndMaskRecording();
  canvas_.EnableClipMask(1);
  Clear();
  ASSERT_EQ(DrawGlyphImage(&canvas_, block.dib, {0, 0, 4, 2}), 1);
  canvas_.EnableClipMask(0);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"##..", "##.."}, kLegend));
}

// Boxes a file can make absurd (not a number, infinite, beyond any frame,
// empty or negative) draw nothing; a source far larger than its box and a
// row padded with stray ink past the width stay inside their pixels.
TEST_F(GlyphImageDraw, AbsurdBoxesDrawNothing) {
  Glyph g({"##", "##"});
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const GlyphImageBox boxes[] = {{nan, 0, 2, 2}, {0, nan, 2, 2}, {0, 0, nan, 2}, {0, 0, 2, inf}, {inf, 0, 2, 2},
                                 {-inf, 0, 2, 2}, {1e12, 0, 2, 2}, {0, 0, 0, 2}, {0, 0, 2, 0}, {0, 0, -2, 2},
                                 {3, 3, 1e12, 1e12}};
  for (const GlyphImageBox& b : boxes) EXPECT_EQ(DrawGlyphImage(&canvas_, g.dib, b), 0) << b.left << " " << b.width;
  EXPECT_EQ(Painted(), 0);
  EXPECT_EQ(DrawGlyphImage(&canvas_, nullptr, {0, 0, 2, 2}), 0);

  // 600 x 3 source pixels into 3 x 3 pixels: ink in the first column only.
  std::vector<std::string> wide(3, std::string(600, '.'));
  for (std::string& r : wide) r.replace(0, 200, 200, '#');
  Glyph many(wide);
  ASSERT_EQ(DrawGlyphImage(&canvas_, many.dib, {2, 2, 3, 3}), 1);
  for (int32_t y = 2; y < 5; ++y) {
    EXPECT_GE(Ink(2, y), 250);
    EXPECT_EQ(At(3, y), kWhite);
    EXPECT_EQ(At(4, y), kWhite);
  }
  // The test images pad rows with ink (clear bits): none of it shows.
  Clear();
  Glyph narrow({"#..", "#.."});
  ASSERT_EQ(DrawGlyphImage(&canvas_, narrow.dib, {4, 4, 3, 2}), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 4, 4, {"#...", "#..."}, kLegend));
}

}  // namespace
