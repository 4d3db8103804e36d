/*
 * Feeds hand-built rows and small bitmaps through the steps that turn decoded picture data into
 * 16-bit pixels, and compares the results with values worked out by hand. A MemoryInputStream
 * carries state between calls: the scale call leaves the reduction factors in it, and the palette
 * call leaves the table that the palette converters read, so that call has to come before them.
 * The converters get their block size as arguments. The colour key cases work on whole bitmaps and
 * need no stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codec_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/codecs/decoded_colour_key.h"
#include "graphics/codecs/image_info.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/state/engine_state.h"

namespace {

// The first line holds the inputs, the second the expected factors and output size. The table
// below fills the fields by position, so their order must not change.
struct Scale {
  int32_t sw, sh, tw, th, depth, percent;
  int32_t rx, ry, ow, oh;
};

// A factor is the source side divided by the target side, and a percentage below 100 enlarges it:
// 1000 / 250 = 4, and at 50 percent 8, which gives 1000 / 8 = 125 columns.
TEST(RowConverterSetScale, ChoosesFactorsFromTargetAndPercent) {
  const Scale cases[] = {
      {1000, 800, 250, 200, 16, 100, 4, 4, 250, 200},
      {1000, 800, 250, 200, 16, 50, 8, 8, 125, 100},
      {1000, 800, 2000, 10, 16, 100, 1, 1, 1000, 800},  // rx 0: product 0, no reduction
      {1000, 800, 250, 200, 8, 100, 1, 1, 1000, 800},   // palette depth never reduces
      {1000, 800, 0, 200, 16, 100, 1, 1, 1000, 800},    // no target side
      {1000, 800, 500, 800, 16, 100, 2, 1, 500, 800},
      {100, 100, 1, 1, 16, 100, 100, 100, 1, 1},        // factors stop at the sides
  };
  for (const Scale& c : cases) {
    MemoryInputStream s;
    ImageSize out{};
    RowConverterSetScale(&s, &out, c.sw, c.sh, c.tw, c.th, c.depth, c.percent);
    EXPECT_EQ(s.reductionX, c.rx) << c.sw << "x" << c.sh << " to " << c.tw << "x" << c.th;
    EXPECT_EQ(s.reductionY, c.ry);
    EXPECT_EQ(out.width, c.ow);
    EXPECT_EQ(out.height, c.oh);
    EXPECT_EQ(s.sourceWidth, c.sw);
  }
}

TEST(RowConverterSetScale, PercentZeroTakesTheEngineDecodePercentage) {
  // The percentage is a global that other tests share, so it is put back at the end. EXPECT rather
  // than ASSERT lets the restoring line run even when the check fails.
  const int32_t saved = g_DecodePercent;
  g_DecodePercent = 50;
  MemoryInputStream s;
  ImageSize out{};
  RowConverterSetScale(&s, &out, 1000, 800, 250, 200, 16, 0);
  EXPECT_EQ(s.reductionX, 8);
  g_DecodePercent = saved;
}

TEST(RowConverters, AveragesStartAtHalfTheBlock) {
  MemoryInputStream s;
  // Two BGR pixels (1,1,1) and (2,2,2) into one: (1 + 1 + 2) / 2 = 2.
  const uint8_t src[] = {1, 1, 1, 2, 2, 2};
  uint16_t out = 0;
  // After the source come the row stride in bytes, the number of output pixels, the columns and
  // rows of a block, and the bytes per source pixel.
  ConvertRowTo16(&s, &out, src, 6, 1, 2, 1, 3);
  EXPECT_EQ(out, PixelFromBytes(2, 2, 2));
  // Blue first: pure blue (255, 0, 0 in memory) packs into bits 11-15.
  const uint8_t blue[] = {255, 0, 0, 0};
  ConvertRowTo16(&s, &out, blue, 4, 1, 1, 1, 4);
  EXPECT_EQ(out, 0xF800);
}

TEST(RowConverters, RgbaBlendsOverWhiteAndOnlyClearBlocksAreTransparent) {
  MemoryInputStream s;
  // The two rows differ only in alpha, bytes 3 and 7. With the lower row clear, red comes to (30 +
  // 255) / 2 = 142.5, rounded up to 143.
  uint8_t block[2][8] = {{10, 20, 30, 255, 10, 20, 30, 255}, {10, 20, 30, 0, 10, 20, 30, 0}};
  uint16_t out = 0;
  ConvertRgbaRowTo16(&s, &out, &block[0][0], 8, 1, 2, 2);
  EXPECT_EQ(out, PixelFromBytes(143, 138, 133));  // half the block clear: half way to white
  block[1][3] = 255;
  block[1][7] = 255;
  ConvertRgbaRowTo16(&s, &out, &block[0][0], 8, 1, 2, 2);
  EXPECT_EQ(out, PixelFromBytes(30, 20, 10));
  // With all four alphas zero the result is the transparent key pixel, not the white that blending
  // alone would give.
  for (int i : {3, 7}) block[0][i] = block[1][i] = 0;
  ConvertRgbaRowTo16(&s, &out, &block[0][0], 8, 1, 2, 2);
  EXPECT_EQ(out, kTransparentPixel);
  // Single pixels: a quarter of the colour over white.
  const uint8_t quarter[] = {0, 0, 200, 64};
  ConvertRgbaRowTo16(&s, &out, quarter, 4, 1, 1, 1);
  // Red is 255 - 55 * 64 / 255, about 241; the two zero channels fall to 255 - 64 = 191.
  EXPECT_EQ(out, PixelFromBytes(241, 191, 191));
}

TEST(RowConverters, BlocksOfHugePicturesDoNotOverflowTheirSums) {
  // A 300 x 300 block: alpha-weighted sums reach 255 * 255 * 90,000, past 32
  // bits, and had come out as another colour.
  constexpr int32_t kSide = 300;
  // Here the red sum is 200 * 255 * 90,000 = 4.59 billion, past even an unsigned 32-bit value,
  // while green at 2.295 billion passes the signed limit alone.
  std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 50;  // blue
    rgba[i + 1] = 100;
    rgba[i + 2] = 200;
    rgba[i + 3] = 255;
  }
  MemoryInputStream s;
  uint16_t out = 0;
  ConvertRgbaRowTo16(&s, &out, rgba.data(), kSide * 4, 1, kSide, kSide);
  EXPECT_EQ(out, PixelFromBytes(200, 100, 50));
  std::vector<uint8_t> bgr(size_t(kSide) * kSide * 3, 255);
  ConvertRowTo16(&s, &out, bgr.data(), kSide * 3, 1, kSide, kSide, 3);
  EXPECT_EQ(out, PixelFromBytes(255, 255, 255));
}

TEST(RowConverters, FiveFiveFiveGreenWidensToSixBits) {
  MemoryInputStream s;
  const uint8_t green31[] = {0xE0, 0x03};  // 0x03E0
  const uint8_t red[] = {0x00, 0x7C};      // 0x7C00
  uint16_t out = 0;
  Convert16RowTo16(&s, &out, green31, 2, 1, 1, 1, false);
  EXPECT_EQ(out, 63u << 5);
  Convert16RowTo16(&s, &out, red, 2, 1, 1, 1, false);
  EXPECT_EQ(out, 0x003F);
  const uint8_t both565[] = {0x1F, 0x00, 0x00, 0xF8};  // red 31 and blue 31, averaged
  // The last argument selects 5-6-5 input over 5-5-5. Each end channel averages to (1 + 31 + 0) /
  // 2 = 16, the 1 being half the block of two.
  Convert16RowTo16(&s, &out, both565, 4, 1, 2, 1, true);
  EXPECT_EQ(out, (16u) | (16u << 11));
}

TEST(RowConverters, SubBytePalettesReadColumnsInsideBytes) {
  MemoryInputStream s;
  uint8_t table[256 * 3] = {};
  for (int i = 0; i < 16; i++) table[3 * i + 2] = uint8_t(i * 16);  // red ramp
  // The table is a local array in blue, green, red order, used in place: it has to outlive the
  // conversions, and Destroy must not free it.
  RowConverterSetPalette(&s, table, 16, kPaletteBorrowed, -1);
  // The high nibble is the left pixel, so index 15 gives red 15 * 16 = 240 and index 12 gives 192.
  const uint8_t nibbles[] = {0x1F, 0x3C};  // indices 1, 15, 3, 12
  uint16_t out[4] = {};
  ConvertPal4RowTo16(&s, out, nibbles, 2, 4, 1, 1);
  EXPECT_EQ(out[0], PixelFromBytes(16, 0, 0));
  EXPECT_EQ(out[1], PixelFromBytes(240, 0, 0));
  EXPECT_EQ(out[3], PixelFromBytes(192, 0, 0));
  const uint8_t bits[] = {0x80};  // column 0 set, 1-7 clear
  ConvertPal1RowTo16(&s, out, bits, 1, 2, 1, 1);
  EXPECT_EQ(out[0], PixelFromBytes(16, 0, 0));
  EXPECT_EQ(out[1], PixelFromBytes(0, 0, 0));
  const uint8_t pairs[] = {0x1B};  // 0, 1, 2, 3
  // The second block starts in the middle of the byte, at column 2, so the reader must shift to a
  // column and not just step whole bytes.
  ConvertPal2RowTo16(&s, out, pairs, 1, 2, 2, 1);  // blocks of two from column 0 and 2
  EXPECT_EQ(out[0], PixelFromBytes((0 + 16 + 1) / 2, 0, 0));
  EXPECT_EQ(out[1], PixelFromBytes((32 + 48 + 1) / 2, 0, 0));
  s.Destroy();
}

TEST(RowConverters, PaletteConverterWithoutPaletteWritesNothing) {
  MemoryInputStream s;
  const uint8_t src[] = {1, 2};
  // The marker value shows that the output was left alone, which a zeroed buffer could not tell
  // from black pixels.
  uint16_t out[2] = {0x1234, 0x1234};
  ConvertPal8RowTo16(&s, out, src, 2, 2, 1, 1);
  EXPECT_EQ(out[0], 0x1234);
  EXPECT_EQ(out[1], 0x1234);
}

TEST(RowConverterSetPalette, CopyModeSwapsToBgrAndGreysTheKeyEntry) {
  MemoryInputStream s;
  const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
  // The last argument is the key's index, -1 for none. Entry 0 turns from 1, 2, 3 into 3, 2, 1,
  // while entry 1 loses its own colour to grey 240. The copy belongs to the stream, so Destroy
  // releases it and clears the pointer.
  RowConverterSetPalette(&s, rgb, 2, kPaletteCopyRgb, 1);
  const uint8_t* t = static_cast<const uint8_t*>(s.palette);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(s.paletteOwned, 1);
  EXPECT_EQ(t[0], 3);
  EXPECT_EQ(t[2], 1);
  EXPECT_EQ(t[3], 240);
  EXPECT_EQ(t[5], 240);
  s.Destroy();
  EXPECT_EQ(s.palette, nullptr);
}

// Builds a one-row picture whose palette is all black, so a test sets just the entries it needs.
// Pixels not listed are index 0, and the list must not be longer than the width. The caller
// releases the result with MemFree.
DibImage* Palette8(std::initializer_list<uint8_t> pixels, int32_t width) {
  DibImage* dib = DibCreate(width, 1, 8);
  uint8_t* pal = DibPalette(dib);
  std::memset(pal, 0, 256 * 4);
  std::memset(DibBits(dib), 0, size_t(width));
  int i = 0;
  for (uint8_t p : pixels) DibBits(dib)[i++] = p;
  return dib;
}

TEST(ApplyColourKey, PaletteWhiteEntriesMergeIntoTheFirst) {
  DibImage* dib = Palette8({3, 9, 1, 9}, 4);
  uint8_t* pal = DibPalette(dib);
  for (int e : {3, 9}) std::memset(pal + 4 * e, 255, 3);
  ColourKey key = 0xFFFFFF;
  ApplyColourKey(dib, &key, kNoColourKey);
  // The key changes from a colour to a palette index, marked by the high bit, with the index 3 in
  // the low byte. Both white entries become grey 240, so neither matches white any more.
  EXPECT_EQ(uint32_t(key), 0x80000003u);
  EXPECT_EQ(DibBits(dib)[1], 3);
  EXPECT_EQ(DibBits(dib)[3], 3);
  EXPECT_EQ(DibBits(dib)[2], 1);
  EXPECT_EQ(pal[4 * 3], 240);
  EXPECT_EQ(pal[4 * 9 + 2], 240);
  MemFree(dib);
}

TEST(ApplyColourKey, NoMatchingEntryChangesNothing) {
  DibImage* dib = Palette8({1, 2}, 2);
  // With every entry black, green finds no match, and the key stays a colour instead of becoming
  // an index.
  ColourKey key = 0x00FF00;
  ApplyColourKey(dib, &key, kNoColourKey);
  EXPECT_EQ(key, 0x00FF00);
  MemFree(dib);
}

TEST(ApplyColourKey, DecoderKeyTakesOverAndMatchingPixelsJoinIt) {
  DibImage* dib = Palette8({4, 5, 6}, 3);
  uint8_t* pal = DibPalette(dib);
  // Palette entries keep red at byte 2, while a packed key has red in its low byte, so this entry
  // equals 0x0000FF.
  pal[4 * 6 + 2] = 255;  // entry 6 pure red
  ColourKey key = 0x0000FF;
  // The decoder names index 5 as its key. Pixel 6 has the requested red and is rewritten to 5, so
  // one index covers both; pixel 4 is black and stays.
  ApplyColourKey(dib, &key, ColourKey(0x80000005u));
  EXPECT_EQ(uint32_t(key), 0x80000005u);
  EXPECT_EQ(DibBits(dib)[2], 5);
  EXPECT_EQ(DibBits(dib)[0], 4);
  MemFree(dib);
}

TEST(ApplyColourKey, SixteenBitPixelsOfTheKeyBecomeTransparent) {
  DibImage* dib = DibCreate(3, 1, 16);
  uint16_t* p = reinterpret_cast<uint16_t*>(DibBits(dib));
  p[0] = PixelFromPacked(0x00FF00);
  p[1] = 0x1234;
  p[2] = PixelFromPacked(0x00FF00);
  ColourKey key = 0x00FF00;
  ApplyColourKey(dib, &key, kNoColourKey);
  EXPECT_EQ(key, kTransparentPixelKey);
  EXPECT_EQ(p[0], kTransparentPixel);
  EXPECT_EQ(p[1], 0x1234);
  // A key made from a pixel value is matched against the raw 16 bits, without packing a colour
  // first.
  ColourKey ready = ColourKeyFromPixel(0x1234);
  ApplyColourKey(dib, &ready, kNoColourKey);
  EXPECT_EQ(p[1], kTransparentPixel);
  ColourKey untouched = 0x0000FF;
  ApplyColourKey(dib, &untouched, kTransparentPixelKey);  // the picture's own key wins
  // Unlike the 8-bit case, the caller's variable does not receive the decoder's key here.
  EXPECT_EQ(untouched, 0x0000FF);
  MemFree(dib);
}

TEST(DibReplaceIndex, FourBitNibblesChangeOneAtATime) {
  DibImage* dib = DibCreate(3, 1, 4);
  // Three pixels, 2, 7 and 7, fill one and a half bytes. Replacing 7 by 2 must keep the
  // neighbouring nibble: 0x27 becomes 0x22, and 0x70 becomes 0x20 with its unused low nibble still
  // zero.
  DibBits(dib)[0] = 0x27;
  DibBits(dib)[1] = 0x70;
  DibReplaceIndex(dib, 7, 2);
  EXPECT_EQ(DibBits(dib)[0], 0x22);
  EXPECT_EQ(DibBits(dib)[1], 0x20);
  MemFree(dib);
}

}  // namespace
