// The area-averaging resampler, DibStretch and DibBlitScaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/bitmap/resample.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"
#include "support/pixel_text.h"
#include "support/pixel_text.h"

namespace {

// Red lies in the low five bits and blue in the high five, with six bits of green between them.
constexpr uint16_t kWhite = 0xFFFF, kBlack = 0x0000, kRed = 0x001F, kBlue = 0xF800;

// Frees its picture at the end of the scope, so a failed ASSERT does not leak it. Copying is off
// because two owners would free the same block.
struct Owned {
  explicit Owned(DibImage* d) : dib(d) {}
  ~Owned() { MemFree(dib); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  DibImage* dib;
};

// Rows are reached by their byte stride, which can be longer than the pixels when a row is padded.
uint16_t At(const DibImage* dib, int32_t x, int32_t y) {
  return reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x];
}

DibImage* Solid(int32_t w, int32_t h, uint16_t pixel) {
  DibImage* dib = DibCreate(w, h, 16);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) reinterpret_cast<uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x] = pixel;
  return dib;
}

// Builds a table for n pixels on the longer axis against m on the shorter one, copies it and frees
// the original. There is one entry per pixel of the longer axis. A refused table comes back as an
// empty vector.
std::vector<ResampleWeight> Weights(int32_t n, int32_t m, bool shrink) {
  ResampleWeight* t = ResampleWeightsBuild(n, m, shrink);
  std::vector<ResampleWeight> v;
  if (t) v.assign(t, t + n);
  MemFree(t);
  return v;
}

bool Same(const std::vector<ResampleWeight>& got, const std::vector<std::pair<int, int>>& want) {
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].w0 != want[i].first || got[i].w1 != want[i].second) return false;
  return true;
}

class ResampleTest : public ::testing::Test {
 protected:
  // Members outlive the test body, so the pictures held by Owned locals are freed before the heap
  // scope ends.
  EngineHeapScope heap_;
};

TEST_F(ResampleTest, WeightTables) {
  // Each of three source pixels is worth 4096 * 2 / 3 = 2730 of a cell. The middle one straddles
  // both cells and splits into 1365 and 1365. In w1, 0 means the cell goes on, -1 that it ends
  // exactly here, and a positive value is the share that passes to the next cell.
  EXPECT_TRUE(Same(Weights(3, 2, true), {{2730, 0}, {1365, 1365}, {2730, -1}}));
  EXPECT_TRUE(Same(Weights(2, 2, true), {{4096, -1}, {4096, -1}}));
  // When growing, the entries belong to destination pixels: the middle one of three takes half
  // from each source pixel, 2048 and 2048.
  EXPECT_TRUE(Same(Weights(3, 2, false), {{4096, 0}, {2048, 2048}, {4096, -1}}));
  EXPECT_TRUE(Same(Weights(4, 2, false), {{4096, 0}, {4096, -1}, {4096, 0}, {4096, -1}}));
  const auto half = Weights(100, 50, true);
  ASSERT_EQ(half.size(), 100u);
  for (size_t i = 0; i < half.size(); ++i) {
    EXPECT_EQ(half[i].w0, 2048);
    EXPECT_EQ(half[i].w1, i % 2 ? -1 : 0);
  }
  // A straddle share that truncates to 0 counts as 1.
  const auto tiny = Weights(5001, 2, true);
  ASSERT_EQ(tiny.size(), 5001u);
  // Each pixel is worth 4096 * 2 / 5001, about 1.6, so half of it truncates to 0. A w1 of 0 would
  // say that the cell goes on and the step to the second cell would be lost, hence the 1.
  EXPECT_EQ(tiny[2500].w0, 0);
  EXPECT_EQ(tiny[2500].w1, 1);
  EXPECT_EQ(tiny[5000].w1, -1);
}

TEST_F(ResampleTest, WeightTablesRefuseBadSizes) {
  EXPECT_EQ(ResampleWeightsBuild(0, 0, true), nullptr);
  EXPECT_EQ(ResampleWeightsBuild(10, 0, true), nullptr);
  EXPECT_EQ(ResampleWeightsBuild(-4, 2, false), nullptr);
  EXPECT_EQ(ResampleWeightsBuild(2, 3, true), nullptr);  // m above n
  // 8n + 20 bytes do not fit in 32 bits.
  EXPECT_EQ(ResampleWeightsBuild(INT32_MAX, 1, true), nullptr);
}

// A span of a table holds exactly the whole table's entries there, and the
// source span of a window covers every source pixel it takes part of.
TEST_F(ResampleTest, WeightSpansKeepTheWholeTablesPhase) {
  struct Axis {
    int32_t n, m;
    bool shrink;
  };
  for (const Axis a : {Axis{97, 37, true}, Axis{41, 7, false}, Axis{1000, 999, true}, Axis{64, 32, true},
                       Axis{9, 9, false}}) {
    const std::vector<ResampleWeight> whole = Weights(a.n, a.m, a.shrink);
    ASSERT_EQ(whole.size(), size_t(a.n));
    // The starts cover the beginning, the middle and the last three entries, and count is cut so
    // that the span ends within the table.
    for (int32_t first : {0, 1, 5, a.n / 2, a.n - 3}) {
      const int32_t count = std::min(11, a.n - first);
      ResampleWeight* span = ResampleWeightsBuildSpan(a.n, a.m, a.shrink, first, count);
      ASSERT_NE(span, nullptr);
      for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(span[i].w0, whole[size_t(first + i)].w0) << a.n << "/" << a.m << " at " << first + i;
        EXPECT_EQ(span[i].w1, whole[size_t(first + i)].w1) << a.n << "/" << a.m << " at " << first + i;
      }
      MemFree(span);
    }
    // Starting at n - 2, three entries would run one past the last.
    EXPECT_EQ(ResampleWeightsBuildSpan(a.n, a.m, a.shrink, a.n - 2, 3), nullptr);  // past the end
  }
  int64_t first, end;
  // The arguments are the source length, the destination length, the first destination pixel and
  // the pixel count. The result is half open: end is one past the last source pixel.
  ResampleSourceSpan(7, 41, 0, 41, &first, &end);  // the whole axis
  EXPECT_EQ(first, 0);
  EXPECT_EQ(end, 7);
  // Pixel 4 covers 4 * 7 / 41 = 0.68 to 5 * 7 / 41 = 0.85, which lies wholly in source pixel 0.
  ResampleSourceSpan(7, 41, 4, 1, &first, &end);  // one pixel inside source pixel 0
  EXPECT_EQ(first, 0);
  EXPECT_EQ(end, 1);
  // The window runs from 11 * 7 / 41 = 1.88 to 13 * 7 / 41 = 2.22, so the start is rounded down
  // and the end up.
  ResampleSourceSpan(7, 41, 11, 2, &first, &end);  // pixels 11 and 12 straddle 1 and 2
  EXPECT_EQ(first, 1);
  EXPECT_EQ(end, 3);
  ResampleSourceSpan(97, 37, 10, 3, &first, &end);  // 10 * 97 / 37 = 26.2 .. 13 * 97 / 37 = 34.08
  EXPECT_EQ(first, 26);
  EXPECT_EQ(end, 35);
}

// Truncated weights add up to slightly less than 4096. At factor 3 they come to 3 * 1365 = 4095 on
// each axis, which brings 255 down to 254; that still gives full 5-bit and 6-bit fields, so white
// stays white.
TEST_F(ResampleTest, WhiteStaysWhiteAndALongRowLosesALittle) {
  for (int32_t factor : {2, 3}) {
    Owned src(Solid(6 * factor, 6 * factor, kWhite));
    Owned out(DibStretch(src.dib, 6, 6, nullptr));
    ASSERT_NE(out.dib, nullptr);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(At(out.dib, x, y), kWhite) << factor;
  }
  // Each of the 1000 weights is truncated to 4: the mean channel is 249.
  Owned row(Solid(1000, 1, kWhite));
  Owned one(DibStretch(row.dib, 1, 1, nullptr));
  ASSERT_NE(one.dib, nullptr);
  // 249 still gives 31 in the five-bit fields, but the six-bit green falls from 63 to 62, which
  // makes 0xFFDF out of 0xFFFF.
  EXPECT_EQ(At(one.dib, 0, 0), 0xFFDF);
}

TEST_F(ResampleTest, HalvingAveragesBlocksAndDoublingRepeats) {
  const PixelLegend legend = {{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}, {'m', 0x0010}};
  Owned src(PixelTextImage({"#r..",
                            "#r..",
                            "bbrr",
                            "bbrr"}, legend));
  Owned half(DibStretch(src.dib, 2, 2, nullptr));
  // Red channels 7, 255, 7, 255 average to 131: red field 16, the rest 0.
  EXPECT_TRUE(PixelsMatch(half.dib, {"m.",
                                     "br"}, legend));
  // Doubling gives each destination pixel the full weight of one source pixel, so colours repeat
  // without mixing.
  Owned twice(DibStretch(half.dib, 4, 4, nullptr));
  EXPECT_TRUE(PixelsMatch(twice.dib, {"mm..",
                                      "mm..",
                                      "bbrr",
                                      "bbrr"}, legend));
  // Two pixels grown to three: the middle one is their mean.
  Owned pair(PixelTextImage({"#r"}, legend));
  Owned three(DibStretch(pair.dib, 3, 1, nullptr));
  EXPECT_TRUE(PixelsMatch(three.dib, {"#mr"}, legend));
}

// A cell becomes the key pixel just when nearly all of it is key; otherwise it is an ordinary
// average. The value 0xFA08 is three blue pixels and a white one: red (3 * 7 + 255) / 4 = 69 gives
// field 8, green (3 * 3 + 255) / 4 = 66 gives field 16, and blue stays at 31.
TEST_F(ResampleTest, KeyPixelsSurviveAveraging) {
  const PixelLegend legend = {{'.', kWhite}, {'b', kBlue}, {'x', 0xFA08}};
  Owned src(PixelTextImage({"bbb.",
                            "bbbb"}, legend));
  ColourKey key = ColourKeyFromPixel(kBlue);
  Owned out(DibStretch(src.dib, 2, 1, &key));
  // Four key pixels give the key; three and a white one (transparency 191)
  // give the mean colour, the key's own colour taking part.
  EXPECT_TRUE(PixelsMatch(out.dib, {"bx"}, legend));
  EXPECT_EQ(key, ColourKey(kBlue));
  // Without the key the same cell is plain blue.
  Owned plain(DibStretch(src.dib, 2, 1, nullptr));
  EXPECT_TRUE(PixelsMatch(plain.dib, {"bx"}, legend));
  // A packed-colour key (pure blue 0xFF0000) names the same pixel.
  ColourKey packed = 0xFF0000;
  Owned viaPacked(DibStretch(src.dib, 2, 1, &packed));
  // The key is passed by pointer because the stretch writes it back in the form that matches the
  // 16-bit result.
  EXPECT_EQ(packed, ColourKey(kBlue));
}

TEST_F(ResampleTest, PaletteSourcesAndTheirKeys) {
  // 1-bit with key index 1: cells of 1-bits become the key pixel, cells of
  // 0-bits take entry 0's colour.
  const PixelLegend bits = {{'0', 0}, {'1', 1}};
  Owned mono(PixelTextImage({"1100", "1100"}, bits, 1));
  SetPaletteEntry(mono.dib, 0, 0x40, 0x20, 0x10);
  SetPaletteEntry(mono.dib, 1, 0x00, 0xFF, 0x00);
  // The high bit marks a key that names a palette index, here index 1.
  ColourKey key = ColourKey(0x80000001u);
  Owned out(DibStretch(mono.dib, 2, 1, &key));
  const uint16_t entry0 = PixelFromBytes(0x40, 0x20, 0x10);
  const uint16_t entry1 = PixelFromBytes(0x00, 0xFF, 0x00);
  ASSERT_NE(out.dib, nullptr);
  EXPECT_EQ(At(out.dib, 0, 0), entry1);  // the key pixel is entry 1's colour
  EXPECT_EQ(At(out.dib, 1, 0), entry0);
  // The result has no palette, so the index key is replaced by the pixel value of that entry's
  // colour.
  EXPECT_EQ(key, ColourKey(entry1));

  // 4- and 8-bit sources through their palette, shrinking and growing.
  for (int32_t depth : {4, 8}) {
    // Indices 2 and 7 differ from the order of appearance, so a loop that skipped the palette
    // lookup would give wrong colours.
    const PixelLegend idx = {{'a', 2}, {'b', 7}};
    Owned pal(PixelTextImage({"aabb", "aabb"}, idx, depth));
    SetPaletteEntry(pal.dib, 2, 0xF8, 0x00, 0x00);
    SetPaletteEntry(pal.dib, 7, 0x00, 0x00, 0xF8);
    Owned small(DibStretch(pal.dib, 2, 1, nullptr));
    ASSERT_NE(small.dib, nullptr) << depth;
    EXPECT_EQ(At(small.dib, 0, 0), kRed) << depth;
    EXPECT_EQ(At(small.dib, 1, 0), kBlue) << depth;
    Owned big(DibStretch(pal.dib, 8, 4, nullptr));
    ASSERT_NE(big.dib, nullptr) << depth;
    // Each half of the source grows to four columns, so columns 3 and 4 are the two sides of the
    // colour edge.
    EXPECT_EQ(At(big.dib, 3, 3), kRed) << depth;
    EXPECT_EQ(At(big.dib, 4, 0), kBlue) << depth;
  }
}

TEST_F(ResampleTest, StretchRefusals) {
  Owned src(Solid(10, 10, kRed));
  ColourKey key = ColourKeyFromPixel(kRed);
  // An unchanged size counts as a refusal: the result is null and not a copy, so callers must be
  // ready to keep the source picture.
  EXPECT_EQ(DibStretch(src.dib, 10, 10, &key), nullptr);
  EXPECT_EQ(key, ColourKeyFromPixel(kRed));  // nothing written back
  EXPECT_EQ(DibStretch(nullptr, 5, 5, nullptr), nullptr);
  EXPECT_EQ(DibStretch(src.dib, 0, 5, nullptr), nullptr);
  EXPECT_EQ(DibStretch(src.dib, 5, -5, nullptr), nullptr);
  // Results too large to allocate are refused, not attempted.
  EXPECT_EQ(DibStretch(src.dib, 100000, 100000, nullptr), nullptr);
  EXPECT_EQ(DibStretch(src.dib, INT32_MAX, 1, nullptr), nullptr);
  // 2-bit sources have no resampler.
  Owned two(DibCreate(4, 4, 2));
  std::memset(DibBits(two.dib), 0, size_t(DibRowStride(two.dib)) * 4);
  EXPECT_EQ(DibStretch(two.dib, 2, 2, nullptr), nullptr);
}

TEST_F(ResampleTest, MixedAxesGoThroughATemporary) {
  // A gradient, so that both passes show.
  Owned src(DibCreate(100, 100, 16));
  // Red rises with x and blue with y, each from 0 to 31, so each axis can be told from the other
  // in the result.
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 100; ++x)
      reinterpret_cast<uint16_t*>(DibBits(src.dib) + y * DibRowStride(src.dib))[x] =
          uint16_t((x * 31 / 99) | ((y * 31 / 99) << 11));
  // The width grows while the height shrinks, and a single shrink or growth pass goes one way on
  // both axes. The stretch therefore runs two passes with a picture in between, and the expected
  // result is built from two separate calls.
  Owned wide(DibStretch(src.dib, 150, 60, nullptr));
  ASSERT_NE(wide.dib, nullptr);
  EXPECT_EQ(wide.dib->biWidth, 150);
  EXPECT_EQ(wide.dib->biHeight, 60);
  // The height shrink first, then the width growth.
  Owned low(DibStretch(src.dib, 100, 60, nullptr));
  Owned both(DibStretch(low.dib, 150, 60, nullptr));
  // A row of 150 pixels is 300 bytes, a multiple of four, so there is no padding and one compare
  // covers just pixels. The same holds for the 120-byte rows below.
  EXPECT_EQ(std::memcmp(DibBits(wide.dib), DibBits(both.dib), 150 * 60 * 2), 0);
  // And the other way round.
  Owned tall(DibStretch(src.dib, 60, 150, nullptr));
  // Here the width shrinks first and the height grows second. In both cases the shrink comes
  // before the growth; the other order would round differently and could break the exact match.
  Owned narrow(DibStretch(src.dib, 60, 100, nullptr));
  Owned both2(DibStretch(narrow.dib, 60, 150, nullptr));
  ASSERT_NE(tall.dib, nullptr);
  EXPECT_EQ(std::memcmp(DibBits(tall.dib), DibBits(both2.dib), 60 * 150 * 2), 0);
  // Corners keep the gradient's ends.
  EXPECT_EQ(At(wide.dib, 0, 0), 0x0000);
  // The last column keeps the full red of 31, so neither pass fades the edge or reads beyond it.
  EXPECT_EQ(At(wide.dib, 149, 59) & 0x1F, 31);
}

TEST_F(ResampleTest, BlitScaledKeepsInsideItsRectangles) {
  // The destination is white and the source red, so any pixel drawn by a refused call would show.
  Owned dst(Solid(8, 8, kWhite));
  Owned src(Solid(4, 4, kRed));
  // A source rectangle one pixel outside the source: nothing drawn.
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 8, 8, src.dib, 1, 0, 4, 4), 0);
  EXPECT_EQ(DibBlitScaled(dst.dib, 1, 0, 8, 8, src.dib, 0, 0, 4, 4), 0);  // destination outside
  // One call goes one way on both axes: going from 4 to 2 columns and from 4 to 8 rows is refused
  // with 0. DibStretch handles such a mix through its temporary picture.
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 2, 8, src.dib, 0, 0, 4, 4), 0);  // shrinks and grows
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 0, 8, src.dib, 0, 0, 4, 4), 0);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(At(dst.dib, x, y), kWhite);
  // Both rectangles end exactly at their picture's last pixel, 2 + 6 = 8 and 1 + 3 = 4, which is
  // still inside. Pixel (1, 1) shows that nothing is drawn before the corner.
  EXPECT_EQ(DibBlitScaled(dst.dib, 2, 2, 6, 6, src.dib, 1, 1, 3, 3), 1);
  EXPECT_EQ(At(dst.dib, 1, 1), kWhite);
  EXPECT_EQ(At(dst.dib, 2, 2), kRed);
  EXPECT_EQ(At(dst.dib, 7, 7), kRed);
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 1, 1, src.dib, 0, 0, 4, 4), 1);
  EXPECT_EQ(At(dst.dib, 0, 0), kRed);
}

TEST_F(ResampleTest, StretchCopyBetweenHolders) {
  BitmapHolder src{Solid(3, 3, kBlue)}, dst{nullptr};
  EXPECT_EQ(BitmapStretchCopy(&dst, &src, 6, 6), &dst);
  ASSERT_NE(dst.dib, nullptr);
  EXPECT_EQ(At(dst.dib, 5, 5), kBlue);
  BitmapFree(&dst);
  // At the source's own size DibStretch gives null, so the holder ends up without a picture
  // instead of with a plain copy.
  BitmapStretchCopy(&dst, &src, 3, 3);
  EXPECT_EQ(dst.dib, nullptr);
  BitmapFree(&src);
}

TEST_F(ResampleTest, JobsOutsideTheirBitmapsAreRefused) {
  Owned src(Solid(4, 4, kRed));
  Owned dst(Solid(2, 2, kWhite));
  ResampleJob job{};
  ASSERT_TRUE(ResampleJobSetSource(&job, src.dib, 0, 0, 4, 4));
  ASSERT_TRUE(ResampleJobSetDestination(&job, dst.dib, 0, 0, 2, 2));
  // Each refused job is a fresh copy of the valid one with a single field changed, so each refusal
  // has one cause.
  ResampleJob bad = job;
  bad.srcX = 1;  // one column past the row
  EXPECT_EQ(ResampleShrink(&bad), 0);
  bad = job;
  bad.dstBottomMargin = 1;  // one row above the top
  EXPECT_EQ(ResampleShrink(&bad), 0);
  bad = job;
  bad.srcBits = 24;
  EXPECT_EQ(ResampleShrink(&bad), 0);
  EXPECT_EQ(ResampleGrow(&job), 0);  // this job shrinks
  // The same job is still accepted after the growth call refused it, and it halves 4 by 4 to 2 by
  // 2.
  EXPECT_EQ(ResampleShrink(&job), 1);
  EXPECT_EQ(At(dst.dib, 1, 1), kRed);
}

TEST_F(ResampleTest, ProgressMovesEveryFifthRow) {
  // Shrinking 50 rows to 10 writes 10 rows: steps at rows 5 and 10.
  Owned src(Solid(4, 50, kRed));
  // The counters are global and carry on from earlier work, so the test compares differences and
  // not absolute values.
  const ProgressCounters before = g_LoadProgress;
  Owned small(DibStretch(src.dib, 2, 10, nullptr));
  ASSERT_NE(small.dib, nullptr);
  EXPECT_EQ(g_LoadProgress.done - before.done, 2);
  // Growing 10 rows to 50 passes 10 source rows: again two steps.
  Owned ten(Solid(2, 10, kRed));
  const ProgressCounters middle = g_LoadProgress;
  Owned big(DibStretch(ten.dib, 4, 50, nullptr));
  ASSERT_NE(big.dib, nullptr);
  EXPECT_EQ(g_LoadProgress.done - middle.done, 2);
}

TEST_F(ResampleTest, RegionsStartMidByteInPackedRows) {
  // 4-bit and 1-bit regions from an odd column: nibbles and bits are read
  // from the region's own first pixel.
  const PixelLegend idx = {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}};
  Owned nib(PixelTextImage({"0123"}, idx, 4));
  Owned mono(PixelTextImage({"0001101"}, idx, 1));
  for (DibImage* src : {nib.dib, mono.dib}) {
    // Entries that are not set below are black, so a pixel read through the wrong index cannot
    // pass for red or white by chance.
    std::memset(DibPalette(src), 0, size_t(DibPaletteCount(src)) * 4);
    SetPaletteEntry(src, 1, 0xF8, 0, 0);
    SetPaletteEntry(src, 0, 0, 0, 0xF8);
  }
  SetPaletteEntry(nib.dib, 2, 0xF8, 0xFC, 0xF8);
  Owned dst(Solid(4, 1, kBlack));
  // Columns 1 and 2 hold indices 1 and 2, red and white, each doubled. Reading from the start of
  // the byte would take index 0 first and give blue.
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 4, 1, nib.dib, 1, 0, 2, 1), 1);
  EXPECT_TRUE(PixelsMatch(dst.dib, {"rr.."}, {{'r', kRed}, {'.', kWhite}}));
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 4, 1, mono.dib, 3, 0, 2, 1), 1);
  EXPECT_TRUE(PixelsMatch(dst.dib, {"rrrr"}, {{'r', kRed}}));
  // Columns 3 to 6 are 1, 1, 0, 1. The first pair is plain red; the second mixes blue and red, and
  // its value is not checked.
  EXPECT_EQ(DibBlitScaled(dst.dib, 0, 0, 2, 1, mono.dib, 3, 0, 4, 1), 1);  // "1101" halved
  EXPECT_EQ(At(dst.dib, 0, 0), kRed);
}

// While a surface is attached, the pixels live in the caller's array and the stretch refuses the
// picture. After the detach the picture has its own pixels again and the same call succeeds.
TEST_F(ResampleTest, PicturesWithOutsidePixelsAreNotStretched) {
  uint16_t pixels[4] = {kRed, kRed, kRed, kRed};
  Owned dib(DibCreate(2, 2, 16));
  DibSurface surface{2, 2, 4, 0, 16, pixels};
  ASSERT_NE(DibSurfaceAttach(dib.dib, &surface), 0u);
  EXPECT_EQ(DibStretch(dib.dib, 4, 4, nullptr), nullptr);
  // Detaching comes before the end of the scope, so the picture no longer refers to the local
  // array when it is freed.
  DibSurfaceDetach(dib.dib);
  Owned plain(DibStretch(dib.dib, 4, 4, nullptr));
  EXPECT_NE(plain.dib, nullptr);
}

// The shrink and growth written out literally, one destination cell at a
// time, for 16-bit sources: what the optimised loops must reproduce bit for
// bit.
struct RefCell {
  // Weighted sums of red, green, blue and transparency. Both axis weights total up to 4096, so a
  // full cell is scaled by 2 to the 24th, and shifting right by 24 gives back a channel from 0 to
  // 255.
  uint64_t r = 0, g = 0, b = 0, t = 0;
};

void RefAdd(RefCell* c, uint16_t p, bool keyed, uint16_t key, uint64_t w) {
  // The low bits that a field lacks are set to ones, so a full field counts as 255 and an empty
  // one as 7, or 3 for green. In green and blue the OR also covers the neighbouring field's bits
  // left there by the shift.
  c->r += (((uint32_t(p) << 3) | 7) & 0xFF) * w;
  c->g += (((uint32_t(p) >> 3) & 0xFF) | 3) * w;
  c->b += (((uint32_t(p) >> 8) & 0xFF) | 7) * w;
  c->t += (keyed && p == key ? 255 : 0) * w;
}

uint16_t RefPixel(const RefCell& c, bool keyed, uint16_t key) {
  // Transparency must reach 224 of 255. Seven key pixels out of eight give 223 and still come out
  // as a mixed colour.
  if (keyed && (c.t >> 24) >= 224) return key;
  return uint16_t((((c.b >> 24) & 0xF8) << 8) | (((c.g >> 24) & 0xFC) << 3) | ((c.r >> 24) >> 3));
}

// Takes one source pixel at a time when shrinking and one destination pixel at a time when
// growing, with the weight tables saying when to move on the other axis. The tables come from the
// code under test, so this checks the loops; WeightTables checks the tables.
std::vector<uint16_t> RefResample(const DibImage* src, int32_t dw, int32_t dh, bool keyed, uint16_t key) {
  const int32_t sw = src->biWidth, sh = src->biHeight;
  const bool shrink = dw <= sw;
  const auto xw = shrink ? Weights(sw, dw, true) : Weights(dw, sw, false);
  const auto yw = shrink ? Weights(sh, dh, true) : Weights(dh, sh, false);
  // The cell rows are dw + 1 long while the rows of out are dw long, so the two use different
  // index factors.
  std::vector<RefCell> cells(size_t(dw + 1) * (dh + 1));
  std::vector<uint16_t> out(size_t(dw) * dh);
  if (shrink) {
    int32_t dy = 0;
    for (int32_t y = 0; y < sh; ++y) {
      int32_t dx = 0;
      for (int32_t x = 0; x < sw; ++x) {
        const uint16_t p = At(src, x, y);
        const uint64_t wx0 = xw[x].w0, wy0 = yw[y].w0;
        const int64_t wx1 = xw[x].w1, wy1 = yw[y].w1;
        RefAdd(&cells[size_t(dy) * (dw + 1) + dx], p, keyed, key, wx0 * wy0);
        if (wx1 > 0) RefAdd(&cells[size_t(dy) * (dw + 1) + dx + 1], p, keyed, key, uint64_t(wx1) * wy0);
        // A source pixel can lie across a corner and feed four cells, each with the product of its
        // two axis shares. A w1 of 0 or -1 carries no share, so it must be kept out of the sums.
        if (wy1 > 0) {
          RefAdd(&cells[size_t(dy + 1) * (dw + 1) + dx], p, keyed, key, wx0 * uint64_t(wy1));
          if (wx1 > 0) RefAdd(&cells[size_t(dy + 1) * (dw + 1) + dx + 1], p, keyed, key, uint64_t(wx1 * wy1));
        }
        // Any w1 other than 0 finishes the cell, whether or not a share passed on. For three
        // pixels to two, dx is 0 for the first two pixels and 1 for the third.
        if (wx1 != 0) ++dx;
      }
      if (yw[y].w1 != 0) ++dy;
    }
    for (int32_t y = 0; y < dh; ++y)
      for (int32_t x = 0; x < dw; ++x) out[size_t(y) * dw + x] = RefPixel(cells[size_t(y) * (dw + 1) + x], keyed, key);
  } else {
    int32_t sy = 0;
    for (int32_t y = 0; y < dh; ++y) {
      int32_t sx = 0;
      for (int32_t x = 0; x < dw; ++x) {
        RefCell c;
        const uint64_t wx0 = xw[x].w0, wy0 = yw[y].w0;
        const int64_t wx1 = xw[x].w1, wy1 = yw[y].w1;
        RefAdd(&c, At(src, sx, sy), keyed, key, wx0 * wy0);
        // The right neighbour is read just for a positive share. The last entry is -1, which keeps
        // the read within the row.
        if (wx1 >= 1) RefAdd(&c, At(src, sx + 1, sy), keyed, key, uint64_t(wx1) * wy0);
        if (wy1 >= 1) {
          RefAdd(&c, At(src, sx, sy + 1), keyed, key, wx0 * uint64_t(wy1));
          if (wx1 >= 1) RefAdd(&c, At(src, sx + 1, sy + 1), keyed, key, uint64_t(wx1 * wy1));
        }
        out[size_t(y) * dw + x] = RefPixel(c, keyed, key);
        // In a growth the source position waits: it moves on once the destination pixel that
        // finishes or straddles it is done.
        if (wx1 != 0) ++sx;
      }
      if (yw[y].w1 != 0) ++sy;
    }
  }
  return out;
}

TEST_F(ResampleTest, MatchesTheCellByCellRule) {
  uint32_t seed = 12345;
  // A fixed seed and own generator make the pictures the same on each run, so a failure can be
  // repeated.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int round = 0; round < 40; ++round) {
    const int32_t sw = 1 + int32_t(next() % 37), sh = 1 + int32_t(next() % 29);
    const bool shrink = round % 2 == 0;
    const int32_t dw = shrink ? 1 + int32_t(next() % sw) : sw + int32_t(next() % 40);
    const int32_t dh = shrink ? 1 + int32_t(next() % sh) : sh + int32_t(next() % 40);
    // DibStretch returns null for an unchanged size, so there would be nothing to compare.
    if (dw == sw && dh == sh) continue;
    Owned src(DibCreate(sw, sh, 16));
    const uint16_t key = 0xF81F;
    for (int32_t y = 0; y < sh; ++y)
      for (int32_t x = 0; x < sw; ++x)
        reinterpret_cast<uint16_t*>(DibBits(src.dib) + y * DibRowStride(src.dib))[x] =
            next() % 3 == 0 ? key : uint16_t(next());
    // Even rounds shrink and odd ones grow, and two of each four rounds use the key, so both
    // directions run with and without it.
    const bool keyed = round % 4 < 2;
    // The stretch writes to the key it is given, so each round starts with a new one.
    ColourKey k = ColourKeyFromPixel(key);
    Owned out(DibStretch(src.dib, dw, dh, keyed ? &k : nullptr));
    ASSERT_NE(out.dib, nullptr);
    const auto want = RefResample(src.dib, dw, dh, keyed, key);
    for (int32_t y = 0; y < dh; ++y)
      for (int32_t x = 0; x < dw; ++x)
        ASSERT_EQ(At(out.dib, x, y), want[size_t(y) * dw + x])
            << sw << "x" << sh << " -> " << dw << "x" << dh << " at " << x << "," << y;
  }
}

}  // namespace

namespace {
// A shrink of a 16-bit picture through the job interface, keyed or not.
std::vector<uint16_t> Shrunk(const DibImage* src, int32_t dw, int32_t dh, ColourKey key) {
  // Goes straight to ResampleShrink, so the chosen key reaches the job as it is. The result is
  // collected without row padding, so two runs can be compared as vectors.
  Owned dst(Solid(dw, dh, kWhite));
  ResampleJob job{};
  EXPECT_TRUE(ResampleJobSetSource(&job, src, 0, 0, src->biWidth, src->biHeight));
  EXPECT_TRUE(ResampleJobSetDestination(&job, dst.dib, 0, 0, dw, dh));
  job.key = key;
  job.keyPixel = 0x0821;
  // An ASSERT returns without a value and so cannot be used in a function that returns a vector.
  EXPECT_EQ(ResampleShrink(&job), 1);
  std::vector<uint16_t> px;
  for (int32_t y = 0; y < dh; ++y)
    for (int32_t x = 0; x < dw; ++x) px.push_back(At(dst.dib, x, y));
  return px;
}
}  // namespace

// Plain 16-bit shrinks sum whole columns at once; a key that no pixel has
// sends the same picture through the pixel-by-pixel loop, which must give
// the same result for every ratio, whole or fractional.
TEST_F(ResampleTest, Plain16BitShrinkEqualsThePixelByPixelSums) {
  // Source width and height, then destination width and height. The list mixes exact halves,
  // ratios just below 1, an unchanged axis, reductions to a single pixel and rows longer than
  // 32767 pixels.
  const int32_t sizes[][4] = {{620, 878, 310, 439}, {2000, 150, 480, 80}, {7, 5, 3, 2},
                              {100, 100, 99, 1},      {3, 9, 1, 9},         {640, 480, 640, 479},
                              {1001, 3, 1000, 3},     {40000, 2, 1, 1}, {33000, 1, 1, 1},
                              {64, 7, 32, 3},         {2, 2, 1, 1}};
  uint32_t seed = 7;
  for (const auto& z : sizes) {
    Owned src(Solid(z[0], z[1], kWhite));
    ASSERT_NE(src.dib, nullptr);
    for (int32_t y = 0; y < z[1]; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(DibBits(src.dib) + y * DibRowStride(src.dib));
      for (int32_t x = 0; x < z[0]; ++x) {
        seed = seed * 1103515245u + 12345u;
        uint16_t p = uint16_t(seed >> 16);
        // With the key value replaced by 0, no cell gathers any transparency, so the keyed run
        // differs in its path and not in its expected result.
        row[x] = p == 0x0821 ? 0 : p;  // never the key
      }
    }
    EXPECT_EQ(Shrunk(src.dib, z[2], z[3], kNoColourKey), Shrunk(src.dib, z[2], z[3], ColourKey(0x0821)))
        << z[0] << "x" << z[1] << " -> " << z[2] << "x" << z[3];
  }
}
