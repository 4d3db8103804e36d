#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "support/pixel_text.h"

namespace {

// Sixteen-bit "colours" that read as the digits and letters of the pictures.
const PixelLegend kDigits = {{'.', 0x0000}, {'0', 0x1000}, {'1', 0x1001}, {'2', 0x1002}, {'3', 0x1003},
                             {'4', 0x1004}, {'5', 0x1005}, {'6', 0x1006}, {'7', 0x1007}, {'8', 0x1008},
                             {'9', 0x1009}, {'A', 0x100A}, {'F', 0x100F}, {'r', 0x001F}, {'g', 0x07E0}, {'b', 0xF800}, {'w', 0xFFFF}};
// Palette indices of palette pictures.
const PixelLegend kIndices = {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 6}, {'7', 7},
                              {'8', 8}, {'9', 9}, {'A', 10}, {'F', 15}};

class DibBlitTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (DibImage* d : images_) MemFree(d);
  }
  DibImage* Image(const std::vector<std::string>& rows, const PixelLegend& legend, int32_t bits = 16) {
    DibImage* d = PixelTextImage(rows, legend, bits);
    EXPECT_NE(d, nullptr);
    images_.push_back(d);
    return d;
  }
  DibImage* Blank(int32_t w, int32_t h) {
    return Image(std::vector<std::string>(size_t(h), std::string(size_t(w), '.')), kDigits);
  }
  // Palette entry i of a palette picture gets the pixel 0x1000 + i (digit i).
  static void DigitPalette(DibImage* d) {
    uint8_t* p = DibPalette(d);
    for (int32_t i = 0; i < DibPaletteCount(d); ++i) {
      const uint16_t px = uint16_t(0x1000 + i);
      p[4 * i + 0] = uint8_t(PixelBlue8(px));
      p[4 * i + 1] = uint8_t(PixelGreen8(px));
      p[4 * i + 2] = uint8_t(PixelRed8(px));
      p[4 * i + 3] = 0;
    }
  }
  std::vector<DibImage*> images_;
};

TEST_F(DibBlitTest, PlacementMirrorAndFlip) {
  const std::vector<std::string> src = {"0123456789", "1234567890", "2345678901", "3456789012"};
  struct Case {
    const char* name;
    int32_t dx, dy, sx, sy, w, h;
    std::vector<std::string> want;
  } cases[] = {
      {"plain", 1, 1, 2, 1, 3, 2, {"......", ".345..", ".456..", "......"}},
      {"negative width takes the columns left of sx mirrored", 0, 0, 10, 0, -10, 1,
       {"9876543210", "..........", "..........", ".........."}},
      {"negative height takes the rows above sy bottom first", 0, 0, 0, 4, 2, -4,
       {"34....", "23....", "12....", "01...."}},
      {"negative dx moves the source start", -3, 0, 1, 0, 6, 1, {"456...", "......", "......", "......"}},
      {"negative dy moves the source start", 0, -2, 0, 0, 3, 4, {"234...", "345...", "......", "......"}},
      {"source cut on the left keeps the destination start", 2, 0, -2, 0, 5, 1,
       {"..012.", "......", "......", "......"}},
      {"source cut below keeps the destination start", 0, 1, 0, 2, 2, 5, {"......", "23....", "34....", "......"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DibImage* s = Image(src, kDigits);
    const int32_t dw = int32_t(c.want[0].size());
    DibImage* d = Blank(dw, 4);
    DibBlit(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, kNoColourKey);
    EXPECT_TRUE(PixelsMatch(d, c.want, kDigits));
  }
}

TEST_F(DibBlitTest, NothingOutsideEitherBitmap) {
  DibImage* s = Image({"12", "34"}, kDigits);
  const int32_t big = INT32_MAX, small = INT32_MIN;
  struct Case { int32_t dx, dy, sx, sy, w, h; } cases[] = {
      {2, 0, 0, 0, 2, 2},      {0, 2, 0, 0, 2, 2},          {-2, 0, 0, 0, 2, 2},    {0, 0, 2, 0, 2, 2},
      {0, 0, 0, -2, 2, 2},     {0, 0, 0, 0, 0, 2},          {0, 0, 0, 0, 2, 0},     {big, big, 0, 0, big, big},
      {small, small, 0, 0, big, big}, {0, 0, small, small, big, big},
      {-1, 0, big, 0, -2, 2},  {small, 0, 0, 0, big, 1},    {0, 0, 0, 0, small, small},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " from " << c.sx << "," << c.sy << " size " << c.w
                                    << "x" << c.h);
    DibImage* d = Blank(2, 2);
    DibBlit(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, kNoColourKey);
    DibBlitOpaque(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h);
    EXPECT_TRUE(PixelsMatch(d, {"..", ".."}, kDigits));
  }
}

TEST_F(DibBlitTest, RealignedStartNeverRunsOffTheSourceRows) {
  // The source is one row, so its block ends where the row does: a walk
  // past column 9 would read outside it.
  DibImage* s = Image({"0123456789"}, kDigits);
  DibImage* d = Blank(12, 1);
  DibBlit(d, -3, 0, s, 5, 0, 10, 1, kNoColourKey);
  EXPECT_TRUE(PixelsMatch(d, {"89.........."}, kDigits));
  DibImage* tall = Image({"0", "1", "2"}, kDigits);
  DibImage* d2 = Blank(1, 6);
  DibBlit(d2, 0, -2, tall, 0, 1, 1, 6, kNoColourKey);
  EXPECT_TRUE(PixelsMatch(d2, {".", ".", ".", ".", ".", "."}, kDigits));
}

TEST_F(DibBlitTest, SixteenBitKeys) {
  DibImage* s = Image({"rgbw"}, kDigits);
  struct Case { ColourKey key; const char* want; } cases[] = {
      {kNoColourKey, "rgbw"},
      {ColourKey(0x10000000 | 0x07E0), "r.bw"},   // ready pixel
      {0x0000FF, ".gbw"},                          // packed colour: red byte
      {0xFF0000, "rg.w"},                          // packed colour: blue byte
      {ColourKey(0x80000000u | 0x1F), "rgbw"},     // index keys mean nothing here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    DibImage* d = Blank(4, 1);
    DibBlit(d, 0, 0, s, 0, 0, 4, 1, c.key);
    EXPECT_TRUE(PixelsMatch(d, {c.want}, kDigits));
  }
}

TEST_F(DibBlitTest, PaletteSourcesAndIndexKeys) {
  struct Case {
    int32_t bits;
    const char* src;
    ColourKey key;
    const char* want;
  } cases[] = {
      {8, "0155A", ColourKey(0x80000005u), "01..A"},
      {8, "0155A", 0x00000005, "0155A"},  // a colour means nothing for palette sources
      {4, "3F31", kNoColourKey, "3F31"},
      {4, "3F31", ColourKey(0x800000F3u), ".F.1"},  // the index masked to 4 bits
      {1, "01101", ColourKey(0x80000001u), "0..0."},
      {2, "0123", ColourKey(0x80000002u), "01.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits " << c.src << " key " << std::hex << c.key);
    DibImage* s = Image({c.src}, kIndices, c.bits);
    DigitPalette(s);
    DibImage* d = Blank(int32_t(std::strlen(c.src)), 1);
    DibBlit(d, 0, 0, s, 0, 0, 8, 1, c.key);
    EXPECT_TRUE(PixelsMatch(d, {c.want}, kDigits));
  }
}

TEST_F(DibBlitTest, PaletteShorterThanTheDepthGivesBlack) {
  DibImage* s = Image({"0123"}, kIndices, 8);
  DigitPalette(s);
  s->biClrUsed = 2;  // the rows now start right after entry 1
  std::memset(DibBits(s), 0, 4);
  DibBits(s)[0] = 1;
  DibBits(s)[1] = 200;
  DibImage* d = Image({"9999"}, kDigits);
  DibBlit(d, 0, 0, s, 0, 0, 4, 1, kNoColourKey);
  EXPECT_TRUE(PixelsMatch(d, {"1.00"}, kDigits));
}

TEST_F(DibBlitTest, RefusedBitmaps) {
  DibImage* s = Image({"12"}, kDigits);
  DibImage* d8 = Image({"00"}, kIndices, 8);
  DibBlit(d8, 0, 0, s, 0, 0, 2, 1, kNoColourKey);  // destination must be 16-bit
  EXPECT_EQ(DibBits(d8)[0], 0);
  DibImage* d = Blank(2, 1);
  DibBlit(d, 0, 0, nullptr, 0, 0, 2, 1, kNoColourKey);
  DibBlit(nullptr, 0, 0, s, 0, 0, 2, 1, kNoColourKey);
  DibImage* odd = Image({"12"}, kDigits);
  odd->biBitCount = 12;  // a depth the copies do not know
  DibBlit(d, 0, 0, odd, 0, 0, 2, 1, kNoColourKey);
  EXPECT_TRUE(PixelsMatch(d, {".."}, kDigits));
}

TEST_F(DibBlitTest, OpaqueTakesSixteenBitArguments) {
  DibImage* s = Image({"0123456789"}, kDigits);
  DibImage* d = Blank(3, 1);
  // 0x10002 is 2 as a 16-bit value, 0x10003 is 3.
  DibBlitOpaque(d, 0, 0, s, 0x10002, 0x10000, 0x10003, 0x10001);
  EXPECT_TRUE(PixelsMatch(d, {"234"}, kDigits));
}

TEST_F(DibBlitTest, IndexedModes) {
  struct Case {
    int32_t mode;
    int32_t key;
    ColourKey colour;
    const char* want;
  } cases[] = {
      {1, 0, 0x0000FF, "9r9rr"},                   // set bits red, the key index left
      {1, 1, kNoColourKey, "09099"},               // key skipped, others their palette colour
      {0, 1, ColourKey(0x10000000 | 0xF800), "0b0bb"},  // key index painted in the colour
      {0, 1, kNoColourKey, "01011"},               // no colour: everything from the palette
      {0, 0x10001, 0x00FF00, "0g0gg"},             // the key index compared as 16 bits
      {2, 0, 0x0000FF, "99999"},                   // draws nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
    DibImage* s = Image({"01011"}, kIndices, 1);
    DigitPalette(s);
    DibImage* d = Image({"99999"}, kDigits);
    EXPECT_EQ(DibBlitIndexed(d, 0, 0, s, 0, 0, 5, 1, c.key, c.colour, c.mode), 1);
    EXPECT_TRUE(PixelsMatch(d, {c.want}, kDigits));
  }
}

TEST_F(DibBlitTest, IndexedClipsAndRefuses) {
  DibImage* s = Image({"0123", "4567"}, kIndices, 4);
  DigitPalette(s);
  DibImage* d = Blank(3, 2);
  EXPECT_EQ(DibBlitIndexed(d, -1, 1, s, 0, 0, 4, 2, 99, kNoColourKey, 0), 1);
  EXPECT_TRUE(PixelsMatch(d, {"...", "123"}, kDigits));
  EXPECT_EQ(DibBlitIndexed(d, 0, 0, s, 0, 0, -4, 2, 99, kNoColourKey, 0), 1);  // no mirroring: nothing
  EXPECT_EQ(DibBlitIndexed(d, 5, 5, s, 0, 0, 4, 2, 99, kNoColourKey, 0), 1);
  EXPECT_TRUE(PixelsMatch(d, {"...", "123"}, kDigits));

  DibImage* s16 = Image({"12"}, kDigits);
  DibImage* d8 = Image({"00"}, kIndices, 8);
  EXPECT_EQ(DibBlitIndexed(d, 0, 0, s16, 0, 0, 2, 1, 0, kNoColourKey, 0), 0);
  EXPECT_EQ(DibBlitIndexed(d8, 0, 0, s, 0, 0, 2, 1, 0, kNoColourKey, 0), 0);
  EXPECT_EQ(DibBlitIndexed(nullptr, 0, 0, s, 0, 0, 2, 1, 0, kNoColourKey, 0), 0);
  EXPECT_EQ(DibBlitIndexed(d, 0, 0, nullptr, 0, 0, 2, 1, 0, kNoColourKey, 0), 0);
}

TEST(Modulate, ChannelTints) {
  struct Case { uint16_t source, mask, want; } cases[] = {
      {0xFFFF, 0xFFFF, 0xFFFF}, {0x1234, 0xFFFF, 0x1234}, {0xFFFF, 0x7BEF, 0x7BEF},
      {0xFFFF, 0x0000, 0x0000}, {0xFFFF, 0x001F, 0x001F}, {0x7BEF, 0x7BEF, 0x39E7},
  };
  for (const auto& c : cases) EXPECT_EQ(ModulatePixel(c.source, c.mask), c.want) << std::hex << c.source << " " << c.mask;
  // Every pair of pixels against the per-channel rule, in steps that reach
  // every field value of both.
  int bad = 0;
  for (uint32_t sp = 0; sp < 0x10000; sp += 37)
    for (uint32_t mp = 0; mp < 0x10000; mp += 41) {
      const uint32_t blue = ((sp >> 8) & 0xF8) * ((mp >> 8) & 0xF8) / 248;
      const uint32_t green = ((sp >> 3) & 0xFC) * ((mp >> 3) & 0xFC) / 252;
      const uint32_t red = ((sp << 3) & 0xFF) * ((mp << 3) & 0xFF) / 248;
      const auto want = uint16_t(((blue & 0xFFF8) << 8) | ((green & 0xFC) << 3) | ((red & 0xFF) >> 3));
      bad += ModulatePixel(uint16_t(sp), uint16_t(mp)) != want;
    }
  EXPECT_EQ(bad, 0);
  const uint8_t white[3] = {255, 255, 255};
  // 255 * 0xF8 / 248 = 255 -> 0xF8; 255 * 0x78 / 248 = 123 -> 0x78.
  EXPECT_EQ(ModulatePaletteEntry(white, 0xFFFF), 0xFFFF);
  EXPECT_EQ(ModulatePaletteEntry(white, 0x7BEF), 0x7BEF);
  const uint8_t blue[3] = {200, 0, 0};
  EXPECT_EQ(ModulatePaletteEntry(blue, 0xFFFF), uint16_t((200 & 0xF8) << 8));
}

// Runs of any length, in place or not, give the pixel rule: every pair of
// field values, and pixel pairs in steps reaching every field of both, a
// mask of 0 leaving the destination.
TEST(Modulate, RunsEqualThePixelRule) {
  std::vector<uint16_t> in, mask;
  for (uint16_t s = 0; s < 64; ++s)
    for (uint16_t m = 0; m < 64; ++m) {
      in.push_back(uint16_t((s & 31) << 11 | s << 5 | (s & 31)));
      mask.push_back(uint16_t((m & 31) << 11 | m << 5 | (m & 31)));
    }
  for (uint32_t sp = 0; sp < 0x10000; sp += 37)
    for (uint32_t mp = 0; mp < 0x10000; mp += 41 * 7) {
      in.push_back(uint16_t(sp));
      mask.push_back(uint16_t(mp));
    }
  for (uint16_t m : {0x0000, 0xFFFF, 0x0000, 0x0001}) {
    in.push_back(0x1234);
    mask.push_back(m);
  }
  for (int64_t n : {int64_t(in.size()), int64_t(13), int64_t(7)}) {
    std::vector<uint16_t> out(size_t(n), 0xA5A5);
    ModulateRun(out.data(), in.data(), mask.data(), n);
    int bad = 0;
    for (int64_t i = 0; i < n; ++i)
      bad += out[size_t(i)] != (mask[size_t(i)] == 0 ? 0xA5A5 : ModulatePixel(in[size_t(i)], mask[size_t(i)]));
    EXPECT_EQ(bad, 0) << n;
  }
  // In place, shifted by one: pixel after pixel, each reading what the one
  // before it wrote.
  std::vector<uint16_t> row(40), want(40);
  for (size_t i = 0; i < row.size(); ++i) row[i] = want[i] = uint16_t(i * 1999);
  const std::vector<uint16_t> full(40, 0xFFFF);
  for (size_t i = 1; i < want.size(); ++i) want[i] = want[i - 1];
  ModulateRun(row.data() + 1, row.data(), full.data(), 39);
  EXPECT_EQ(row, want);
}

// The tint of the pixel rule, written out from the 8-bit channel forms.
uint16_t TintByFormula(uint32_t sp, uint32_t mp) {
  const uint32_t blue = ((sp >> 8) & 0xF8) * ((mp >> 8) & 0xF8) / 248;
  const uint32_t green = ((sp >> 3) & 0xFC) * ((mp >> 3) & 0xFC) / 252;
  const uint32_t red = ((sp << 3) & 0xFF) * ((mp << 3) & 0xFF) / 248;
  return uint16_t(((blue & 0xFFF8) << 8) | ((green & 0xFC) << 3) | ((red & 0xFF) >> 3));
}

// The vector steps mix red and blue in one multiply: every source pixel
// under a table of masks, and every mask over a table of sources, against
// the formula (a zero mask keeps the destination).
TEST(Modulate, RunsEqualTheFormulaForEveryPixelAndMask) {
  const uint16_t table[] = {0x0000, 0xFFFF, 0x0001, 0x001F, 0x0020, 0x07E0, 0x0800, 0xF800, 0xF81F, 0x07FF,
                            0xFFE0, 0x7BEF, 0x8410, 0x1234, 0xA5A5, 0x5A5A, 0xEDCB, 0x0841, 0xF7DE, 0x39E7,
                            0xC618, 0x3186, 0xFFFE, 0x7FFF, 0x8000, 0x4208, 0xBDF7, 0x9CD3};
  std::vector<uint16_t> every(0x10000), fixed(0x10000), out(0x10000);
  for (uint32_t v = 0; v < 0x10000; ++v) every[v] = uint16_t(v);
  const uint16_t kBefore = 0x5AA5;
  int bad = 0;
  for (const uint16_t t : table) {
    std::fill(fixed.begin(), fixed.end(), t);
    // Masks fixed, sources all; then sources fixed, masks all.
    for (const bool sourcesVary : {true, false}) {
      const std::vector<uint16_t>& in = sourcesVary ? every : fixed;
      const std::vector<uint16_t>& mask = sourcesVary ? fixed : every;
      std::fill(out.begin(), out.end(), kBefore);
      ModulateRun(out.data(), in.data(), mask.data(), int64_t(out.size()));
      for (size_t i = 0; i < out.size(); ++i) {
        const uint16_t want = mask[i] == 0 ? kBefore : mask[i] == 0xFFFF ? in[i] : TintByFormula(in[i], mask[i]);
        bad += out[i] != want;
      }
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(DibBlitTest, MaskedSelectsSkipsAndTints) {
  const PixelLegend legend = {{'.', 0x0000}, {'w', 0xFFFF}, {'h', 0x7BEF}, {'k', 0x1111}, {'1', 0x1001}};
  DibImage* s = Image({"wwww", "wwww"}, legend);
  DibImage* mask = Image({"..ww", "whh.", "...."}, legend);
  DibImage* d = Image({"kkkk", "kkkk"}, legend);
  DibBlitMasked(d, 0, 0, s, 0, 0, 4, 2, mask, 0, 0);
  EXPECT_TRUE(PixelsMatch(d, {"kkww", "whhk"}, legend));

  // Mask read at an offset; positions outside the mask leave the destination.
  DibImage* d2 = Image({"kkkk", "kkkk"}, legend);
  DibBlitMasked(d2, 0, 0, s, 0, 0, 4, 2, mask, 1, 1);
  EXPECT_TRUE(PixelsMatch(d2, {"hhkk", "kkkk"}, legend));
  DibImage* d3 = Image({"kkkk", "kkkk"}, legend);
  DibBlitMasked(d3, 0, 0, s, 0, 0, 4, 2, mask, -3, 0);
  EXPECT_TRUE(PixelsMatch(d3, {"kkkk", "kkkw"}, legend));
  DibBlitMasked(d3, 0, 0, s, 0, 0, 4, 2, mask, INT32_MAX, INT32_MIN);
  EXPECT_TRUE(PixelsMatch(d3, {"kkkk", "kkkw"}, legend));

  // No mask, or one that is not 16-bit: a plain copy.
  DibImage* d4 = Image({"kkkk", "kkkk"}, legend);
  DibBlitMasked(d4, 1, 1, s, 0, 0, 4, 2, nullptr, 0, 0);
  EXPECT_TRUE(PixelsMatch(d4, {"kkkk", "kwww"}, legend));
  DibImage* mask8 = Image({"0000"}, kIndices, 8);
  DibImage* d5 = Image({"kkkk", "kkkk"}, legend);
  DibBlitMasked(d5, 0, 0, s, 0, 0, 4, 2, mask8, 0, 0);
  EXPECT_TRUE(PixelsMatch(d5, {"wwww", "wwww"}, legend));
}

TEST_F(DibBlitTest, MaskedClipsBothCornersWithoutRealigning) {
  const PixelLegend legend = {{'.', 0x0000}, {'w', 0xFFFF}, {'k', 0x1111}};
  DibImage* s = Image({"0123", "4567"}, kDigits);
  DibImage* d = Blank(4, 2);
  // The destination start is clipped to column 0 and the source is read
  // from column 0 all the same.
  DibBlitMasked(d, -2, 0, s, 0, 0, 4, 2, nullptr, 0, 0);
  EXPECT_TRUE(PixelsMatch(d, {"01..", "45.."}, kDigits));
  DibImage* d2 = Blank(4, 2);
  DibBlitMasked(d2, 0, 0, s, -1, 1, 4, 2, nullptr, 0, 0);
  EXPECT_TRUE(PixelsMatch(d2, {"456.", "...."}, kDigits));
  (void)legend;
}

TEST_F(DibBlitTest, MaskedPaletteSourceTintsItsEntries) {
  DibImage* s = Image({"01"}, kIndices, 8);
  uint8_t* pal = DibPalette(s);
  const uint8_t entries[8] = {255, 255, 255, 0, 0, 0, 248, 0};  // white, red
  std::memcpy(pal, entries, 8);
  const PixelLegend legend = {{'.', 0x0000}, {'w', 0xFFFF}, {'h', 0x7BEF}, {'r', 0x001F}, {'q', 0x000F}};
  DibImage* mask = Image({"hh"}, legend);
  DibImage* d = Blank(2, 1);
  DibBlitMasked(d, 0, 0, s, 0, 0, 2, 1, mask, 0, 0);
  EXPECT_TRUE(PixelsMatch(d, {"hq"}, legend));
  DibImage* full = Image({"ww"}, legend);
  DibBlitMasked(d, 0, 0, s, 0, 0, 2, 1, full, 0, 0);
  EXPECT_TRUE(PixelsMatch(d, {"wr"}, legend));
}

}  // namespace

// Palette rows of every depth, at every start and width near byte edges,
// mirrored or keyed: each destination pixel is the palette pixel of its
// source index, or stays where the index is the key.
TEST_F(DibBlitTest, PaletteRowsOfEveryDepthMatchThePixelRule) {
  for (int32_t bits : {1, 4, 8}) {
    std::vector<std::string> rows(2, std::string(37, '0'));
    const int32_t top = bits == 1 ? 2 : bits == 4 ? 16 : 12;
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < 37; ++x) rows[y][x] = "0123456789AF"[(x * 5 + y * 3) % size_t(std::min(top, 12))];
    DibImage* s = Image(rows, kIndices, bits);
    DigitPalette(s);
    for (int32_t sx = 0; sx < 10; ++sx)
      for (int32_t w : {1, 7, 8, 9, 17, 27}) {
        for (int mode = 0; mode < 3; ++mode) {  // plain, mirrored, keyed on index 1
          DibImage* d = Blank(40, 2);
          const ColourKey key = mode == 2 ? ColourKey(0x80000001u) : kNoColourKey;
          DibBlit(d, 2, 0, s, mode == 1 ? sx + w : sx, 0, mode == 1 ? -w : w, 2, key);
          int bad = 0;
          for (int32_t y = 0; y < 2; ++y) {
            const uint8_t* srow = DibBits(s) + int64_t(1 - y) * DibRowStride(s);
            const uint16_t* out = reinterpret_cast<const uint16_t*>(DibBits(d) + int64_t(1 - y) * DibRowStride(d));
            for (int32_t c = 0; c < 40; ++c) {
              uint16_t want = 0x0000;
              if (c >= 2 && c < 2 + w && sx + (c - 2) < 37) {
                const int32_t x = mode == 1 ? sx + w - 1 - (c - 2) : sx + (c - 2);
                uint32_t k = bits == 8 ? srow[x] : bits == 4 ? (srow[x >> 1] >> ((~x & 1) * 4)) & 15
                                                             : (srow[x >> 3] >> (~x & 7)) & 1;
                if (!(mode == 2 && k == 1)) want = uint16_t(0x1000 + k);
              }
              bad += out[c] != want;
            }
          }
          EXPECT_EQ(bad, 0) << bits << " bits, start " << sx << ", width " << w << ", mode " << mode;
        }
      }
  }
}

// Copies large enough for the wide lookup tables (byte and byte-pair
// pixels), from starts on and off a byte, against the pixel rule.
TEST_F(DibBlitTest, LargePaletteCopiesMatchThePixelRule) {
  struct Case {
    int32_t bits, width, height;
  };
  for (const Case& t : {Case{1, 200, 40}, Case{4, 200, 40}, Case{8, 520, 260}, Case{8, 21, 6500}}) {
    DibImage* s = DibCreate(t.width, t.height, t.bits);
    ASSERT_NE(s, nullptr);
    images_.push_back(s);
    DigitPalette(s);
    for (int32_t i = 0; i < DibRowStride(s) * t.height; ++i) DibBits(s)[i] = uint8_t(i * 37 + (i >> 7));
    for (int32_t sx : {0, 3}) {
      DibImage* d = DibCreate(t.width, t.height, 16);
      ASSERT_NE(d, nullptr);
      images_.push_back(d);
      DibBlit(d, 0, 0, s, sx, 0, t.width - sx, t.height, kNoColourKey);
      int bad = 0;
      for (int32_t y = 0; y < t.height; ++y) {
        const uint8_t* srow = DibBits(s) + int64_t(y) * DibRowStride(s);
        const auto* out = reinterpret_cast<const uint16_t*>(DibBits(d) + int64_t(y) * DibRowStride(d));
        for (int32_t c = 0; c < t.width - sx; ++c) {
          const int32_t x = sx + c;
          const uint32_t k = t.bits == 8   ? srow[x]
                             : t.bits == 4 ? (srow[x >> 1] >> ((~x & 1) * 4)) & 15
                                           : (srow[x >> 3] >> (~x & 7)) & 1;
          bad += out[c] != uint16_t(0x1000 + k);
        }
      }
      EXPECT_EQ(bad, 0) << t.bits << " bits, start " << sx;
    }
  }
}
