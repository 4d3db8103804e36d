/*
 * Checks the holder that owns a 16-bit bitmap, the keyed blit between two holders, and the
 * expansion of 1-bit masks into 16-bit pixels. The glyph test joins these steps: a mask is
 * expanded into the source bitmap with clear bits as 0xFFFF, and a blit keyed on 0xFFFF then lets
 * the page show through them. Results are compared as rows of letters, each standing for one pixel
 * value in a legend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_mono.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "runtime/state/screen.h"
#include "support/pixel_text.h"

namespace {

// Both holders must be initialised before use. TearDown can free them whatever a test did, since
// BitmapFree accepts an empty holder.
class BitmapHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BitmapHolderInit(&dst_);
    BitmapHolderInit(&src_);
  }
  void TearDown() override {
    BitmapFree(&dst_);
    BitmapFree(&src_);
  }
  BitmapHolder dst_;
  BitmapHolder src_;
};

TEST_F(BitmapHolderTest, CreateSizeBitsFree) {
  // Starting from -1 shows that an empty holder writes zeros rather than leaving the arguments
  // alone.
  int32_t w = -1, h = -1;
  BitmapGetSize(&dst_, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(BitmapGetBits(&dst_), nullptr);

  ASSERT_EQ(BitmapCreate(&dst_, 7, 5), 1);
  EXPECT_EQ(dst_.dib->biBitCount, 16);
  BitmapGetSize(&dst_, &w, &h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(BitmapGetBits(&dst_), DibBits(dst_.dib));
  BitmapFree(&dst_);
  EXPECT_EQ(dst_.dib, nullptr);
  BitmapFree(&dst_);  // empty: nothing

  // A width or height of zero or less is refused with 0, and the holder stays empty.
  EXPECT_EQ(BitmapCreate(&dst_, 0, 5), 0);
  EXPECT_EQ(dst_.dib, nullptr);
  EXPECT_EQ(BitmapCreate(&dst_, 5, -5), 0);
  EXPECT_EQ(dst_.dib, nullptr);
}

TEST_F(BitmapHolderTest, CreateScreenTakesTheScreenSize) {
  ASSERT_EQ(BitmapCreateScreen(&dst_), 1);
  int32_t w, h;
  BitmapGetSize(&dst_, &w, &h);
  EXPECT_EQ(w, ScreenWidth());
  EXPECT_EQ(h, ScreenHeight());
}

TEST_F(BitmapHolderTest, KeyedBlitClipsOnEveryEdge) {
  ASSERT_EQ(BitmapCreate(&dst_, 4, 3), 1);
  ASSERT_EQ(BitmapCreate(&src_, 6, 5), 1);
  DibFill(dst_.dib, 0x000000, 255);
  // Source: red everywhere except a key-coloured centre column 2.
  DibFill(src_.dib, 0x0000FF, 255);
  auto* sp = reinterpret_cast<uint16_t*>(DibBits(src_.dib));
  // Rows of 6 pixels take 12 bytes, already a multiple of 4, so no padding upsets the y * 6 index.
  for (int y = 0; y < 5; ++y) sp[y * 6 + 2] = 0xFFFF;
  const PixelLegend legend = {{'.', 0x0000}, {'r', 0x001F}, {'w', 0xFFFF}};
  // At -1 the source loses its first column and row, so its key column 2 lands in destination
  // column 1.
  DibBlitKeyed(&dst_, &src_, -1, -1, 0xFFFF);
  EXPECT_TRUE(PixelsMatch(dst_.dib, {"r.rr", "r.rr", "r.rr"}, legend));

  DibFill(dst_.dib, 0x000000, 255);
  // Only the source's corner pixel falls inside. The key 0x1234 does not occur in the source, so
  // clipping alone decides what is drawn.
  DibBlitKeyed(&dst_, &src_, 3, 2, 0x1234);
  EXPECT_TRUE(PixelsMatch(dst_.dib, {"....", "....", "...r"}, legend));

  DibFill(dst_.dib, 0x000000, 255);
  // The first four offsets lie just outside an edge: 4 and 3 are the destination's size, -6 and -5
  // the source's negated. At INT32_MAX, offset plus width would overflow 32 bits.
  for (auto [x, y] : {std::pair{4, 0}, {-6, 0}, {0, 3}, {0, -5}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 0}})
    DibBlitKeyed(&dst_, &src_, x, y, 0x1234);
  EXPECT_TRUE(PixelsMatch(dst_.dib, {"....", "....", "...."}, legend));
}

TEST_F(BitmapHolderTest, KeyedBlitNeedsTwo16BitImages) {
  ASSERT_EQ(BitmapCreate(&dst_, 4, 4), 1);
  DibFill(dst_.dib, 0x000000, 255);
  src_.dib = DibCreate(4, 4, 8);
  ASSERT_NE(src_.dib, nullptr);
  // A row of four pixels has 4 bytes at 8 bits but 8 bytes at 16.
  DibBlitKeyed(&dst_, &src_, 0, 0, 0xFFFF);  // an 8-bit source is too short for 16-bit rows
  DibBlitKeyed(&dst_, nullptr, 0, 0, 0xFFFF);
  BitmapHolder empty;
  BitmapHolderInit(&empty);
  DibBlitKeyed(&dst_, &empty, 0, 0, 0xFFFF);
  DibBlitKeyed(&empty, &dst_, 0, 0, 0xFFFF);
  EXPECT_TRUE(PixelsMatch(dst_.dib, {"....", "....", "....", "...."}, {{'.', 0}}));
}

TEST_F(BitmapHolderTest, GlyphMaskExpandedAndKeyedOntoAPage) {
  // A 12-pixel-wide glyph: 2 bytes per row, the last 4 bits padding.
  const uint8_t rows[] = {0xF0, 0x1F, 0x81, 0x80, 0xFF, 0xFF};
  const MonoMask mask{12, 3, rows};
  ASSERT_EQ(BitmapCreate(&src_, 12, 3), 1);
  // The mask's pixels are written without row padding. That fits this bitmap because 12 pixels of
  // 2 bytes are 24 bytes, a multiple of 4. The set padding bits in 0x1F and 0xFF must not appear
  // as pixels.
  MaskExpandTo16(&mask, reinterpret_cast<uint16_t*>(BitmapGetBits(&src_)), 0x001F);
  const PixelLegend legend = {{'#', 0x001F}, {'.', 0xFFFF}, {'g', 0x07E0}};
  EXPECT_TRUE(PixelsMatch(src_.dib, {"####.......#", "#......##...", "############"}, legend));

  ASSERT_EQ(BitmapCreate(&dst_, 14, 3), 1);
  DibFill(dst_.dib, 0x00FF00, 255);
  DibBlitKeyed(&dst_, &src_, 1, 0, 0xFFFF);
  EXPECT_TRUE(PixelsMatch(dst_.dib, {"g####ggggggg#g", "g#gggggg##gggg", "g############g"}, legend));
}

TEST(MaskExpandTo16, RowPaddingAndEmptyMasks) {
  // Widths 8, 12, 16, 20 and 24 take 2, 2, 2, 4 and 4 bytes per row.
  struct Case { int16_t width; int stride; } cases[] = {{8, 2}, {12, 2}, {16, 2}, {20, 4}, {24, 4}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<uint8_t> bits(size_t(c.stride) * 2, 0);
    // A wrong stride would look for row 1 elsewhere and miss this bit. A width of 20 needs 3
    // bytes, rounded up to 4.
    bits[size_t(c.stride)] = 0x80;  // row 1 starts with a set pixel
    const MonoMask mask{c.width, 2, bits.data()};
    std::vector<uint16_t> out(size_t(c.width) * 2, 0);
    MaskExpandTo16(&mask, out.data(), 7);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[size_t(c.width)], 7);
    for (size_t i = 0; i < out.size(); ++i) {
      if (i != size_t(c.width)) {
        EXPECT_EQ(out[i], 0xFFFF) << i;
      }
    }
  }
  uint16_t sentinel[2] = {1, 1};
  const uint8_t bits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // A missing mask, missing bits, or a size of zero or less must write nothing, so both sentinels
  // keep their 1.
  for (MonoMask m : {MonoMask{0, 2, bits}, MonoMask{2, 0, bits}, MonoMask{-3, 2, bits}, MonoMask{2, -1, bits},
                     MonoMask{2, 2, nullptr}}) {
    MaskExpandTo16(&m, sentinel, 9);
  }
  MaskExpandTo16(nullptr, sentinel, 9);
  EXPECT_EQ(sentinel[0], 1);
  EXPECT_EQ(sentinel[1], 1);
}

}  // namespace
