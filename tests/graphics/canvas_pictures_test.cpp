// Canvas copies of bitmaps: clipped blits, scaled draws, tiling and masked
// stretches.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas_test_support.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/bitmap/page_bitmap.h"
#include "graphics/graphics_hooks.h"

namespace {

constexpr uint16_t kGreen = 0x07E0;
const PixelLegend kPics = {{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}, {'g', kGreen}};

struct Owned {
  explicit Owned(DibImage* d) : dib(d) {}
  ~Owned() { MemFree(dib); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  DibImage* dib;
};

// A 16-bit picture whose column c holds pixel c + 1 (rows alike), so that
// every copied column says where it came from.
DibImage* Columns(int32_t w, int32_t h) {
  DibImage* dib = DibCreate(w, h, 16);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      reinterpret_cast<uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x] = uint16_t(x + 1);
  return dib;
}

class CanvasPicturesTest : public CanvasTest {
 protected:
  void SetUp() override { Open(40, 12); }
};

TEST_F(CanvasPicturesTest, BlitClipsToTargetClipRectAndSource) {
  Owned src(Columns(30, 2));
  EXPECT_EQ(canvas_.BlitDib(-5, 0, src.dib, 0, 0, 30, 1, -1, 0xCC0020), 1);
  EXPECT_EQ(At(0, 0), 6);   // source column 5
  EXPECT_EQ(At(24, 0), 30);
  EXPECT_EQ(At(25, 0), kWhite);  // the source ends
  canvas_.SetClipRect(20, 0, 40, 12);
  EXPECT_EQ(canvas_.BlitDib(10, 1, src.dib, 2, 0, 30, 1, -1, 0xCC0020), 1);
  EXPECT_EQ(At(19, 1), kWhite);
  EXPECT_EQ(At(20, 1), 13);  // source sx + 10
  EXPECT_EQ(At(37, 1), 30);
  EXPECT_EQ(At(38, 1), kWhite);
  // Nothing left inside the clip rectangle.
  canvas_.SetClipRect(50, 0, 60, 12);
  EXPECT_EQ(canvas_.BlitDib(0, 0, src.dib, 0, 0, 30, 1, -1, 0), 0);
}

TEST_F(CanvasPicturesTest, NegativeExtentsMirror) {
  Owned src(Columns(20, 3));
  EXPECT_EQ(canvas_.BlitDib(0, 0, src.dib, 10, 0, -10, 1, -1, 0), 1);
  EXPECT_EQ(At(0, 0), 10);  // source column 9
  EXPECT_EQ(At(9, 0), 1);   // source column 0
  EXPECT_EQ(At(10, 0), kWhite);
  Owned rows(PixelTextImage({"r", "b", "g"}, kPics));
  EXPECT_EQ(canvas_.BlitDib(30, 2, rows.dib, 0, 3, 1, -3, -1, 0), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 30, 2, {"g", "b", "r"}, kPics));
  // A mirrored copy clipped on the left still shows the right columns.
  EXPECT_EQ(canvas_.BlitDib(-2, 5, src.dib, 10, 0, -10, 1, -1, 0), 1);
  EXPECT_EQ(At(0, 5), 8);  // columns 9 and 8 fell off the left edge
}

TEST_F(CanvasPicturesTest, TransparentColours) {
  Owned src(PixelTextImage({"rbgb"}, kPics));
  canvas_.BlitDib(0, 0, src.dib, 0, 0, 4, 1, ColourKeyFromPixel(kBlue), 0);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"r.g."}, kPics));
  canvas_.BlitDib(0, 1, src.dib, 0, 0, 4, 1, 0xFF0000, 0);  // packed pure blue
  EXPECT_TRUE(PixelsMatch(dib(), 0, 1, {"r.g."}, kPics));
  canvas_.BlitDib(0, 2, src.dib, 0, 0, 4, 1, -1, 0);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 2, {"rbgb"}, kPics));
  canvas_.BlitDib(0, 3, src.dib, 0, 0, 4, 1, ColourKey(0x80000003u), 0);  // an index: none here
  EXPECT_TRUE(PixelsMatch(dib(), 0, 3, {"rbgb"}, kPics));

  const PixelLegend idx = {{'0', 0}, {'1', 1}, {'3', 3}};
  for (int32_t depth : {1, 4, 8}) {
    Owned pal(PixelTextImage({depth == 1 ? "0101" : "0313"}, idx, depth));
    SetPaletteEntry(pal.dib, 0, 255, 0, 0);
    SetPaletteEntry(pal.dib, 1, 0, 0, 255);
    if (depth > 1) SetPaletteEntry(pal.dib, 3, 0, 255, 0);
    const ColourKey key = ColourKey(depth == 1 ? 0x80000001u : 0x80000003u);
    const int32_t row = 4 + depth / 4;
    canvas_.BlitDib(10, row, pal.dib, 0, 0, 4, 1, key, 0);
    EXPECT_TRUE(PixelsMatch(dib(), 10, row, {depth == 1 ? "r.r." : "r.b."}, kPics)) << depth;
  }
}

TEST_F(CanvasPicturesTest, AlphaBlendsAndTheClipMaskGates) {
  Owned src(PixelTextImage({"####"}, kPics));
  canvas_.alpha = 128;
  canvas_.BlitDib(0, 0, src.dib, 0, 0, 4, 1, -1, 0);
  uint16_t blended = kWhite;
  BlendPixel(&blended, kBlack, 128);
  EXPECT_EQ(At(0, 0), blended);
  EXPECT_EQ(At(3, 0), blended);
  canvas_.alpha = 255;
  // A clip mask that allows only column 1.
  ASSERT_EQ(canvas_.BeginClipMask(), 1);
  ClipMask::MarkTop(canvas_.clipMask, 1 * 40 + 1, 1);
  canvas_.EnableClipMask(1);
  canvas_.BlitDib(0, 1, src.dib, 0, 0, 4, 1, -1, 0);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 1, {".#.."}, kPics));
}

TEST_F(CanvasPicturesTest, UnscaledAndScaledDrawImage) {
  Owned src(PixelTextImage({"rb", "gb"}, kPics));
  // Equal extents copy unscaled and report 0.
  EXPECT_EQ(canvas_.DrawImage(0, 0, 2, 2, src.dib, 0, 0, 2, 2, -1, 0xCC0020), 0);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"rb", "gb"}, kPics));
  // A negative destination width reaches left of the corner, mirrored.
  EXPECT_EQ(canvas_.DrawImage(6, 0, -2, 2, src.dib, 0, 0, 2, 2, -1, 0xCC0020), 0);
  EXPECT_TRUE(PixelsMatch(dib(), 4, 0, {"br", "bg"}, kPics));
  // Both negative: moved, not mirrored.
  EXPECT_EQ(canvas_.DrawImage(10, 2, -2, -2, src.dib, 2, 2, -2, -2, -1, 0xCC0020), 0);
  EXPECT_TRUE(PixelsMatch(dib(), 8, 0, {"rb", "gb"}, kPics));
  // Scaled: the whole source fills the rectangle whatever sx says.
  EXPECT_EQ(canvas_.DrawImage(0, 4, 4, 4, src.dib, 1, 1, 1, 1, -1, 0xCC0020), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 4, {"rrbb", "rrbb", "ggbb", "ggbb"}, kPics));
  // Mirrored by the sign of the destination width.
  EXPECT_EQ(canvas_.DrawImage(14, 4, -4, 4, src.dib, 0, 0, 2, 2, -1, 0xCC0020), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 10, 4, {"bbrr", "bbrr", "bbgg", "bbgg"}, kPics));
  // Nothing without a source or with a zero extent.
  EXPECT_EQ(canvas_.DrawImage(0, 0, 0, 4, src.dib, 0, 0, 2, 2, -1, 0), 0);
  EXPECT_EQ(canvas_.DrawImage(0, 0, 4, 4, nullptr, 0, 0, 2, 2, -1, 0), 0);
}

TEST_F(CanvasPicturesTest, ScaledDrawShowsTheVisiblePartOfTheWhole) {
  // A 4 x 1 picture doubled into (-4, 0, 8, 2): the visible columns 0..3 are
  // source columns 2 and 3; mirrored they are columns 1 and 0.
  Owned src(PixelTextImage({"rgb#"}, kPics));
  EXPECT_EQ(canvas_.DrawImage(-4, 0, 8, 2, src.dib, 0, 0, 4, 1, -1, 0xCC0020), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"bb##."}, kPics));
  EXPECT_EQ(canvas_.DrawImage(4, 2, -8, 2, src.dib, 0, 0, 4, 1, -1, 0xCC0020), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 2, {"ggrr."}, kPics));
  // The clip rectangle narrows what is resampled; a key stays transparent.
  canvas_.SetClipRect(22, 0, 40, 12);
  EXPECT_EQ(canvas_.DrawImage(20, 4, 8, 2, src.dib, 0, 0, 4, 1, ColourKeyFromPixel(kBlue), 0xCC0020), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 20, 4, {"..gg..##."}, kPics));
  // Entirely outside: nothing.
  EXPECT_EQ(canvas_.DrawImage(50, 0, 8, 2, src.dib, 0, 0, 4, 1, -1, 0), 0);
}

// A picture whose every pixel differs from its neighbours in all three
// channels, at 16 bits or through a 256-entry palette.
DibImage* Patterned(int32_t w, int32_t h, int32_t bits) {
  DibImage* dib = DibCreate(w, h, bits);
  if (bits == 8) {
    uint8_t* pal = DibPalette(dib);
    for (int32_t i = 0; i < 256; ++i) {
      pal[4 * i] = uint8_t(i * 37), pal[4 * i + 1] = uint8_t(i * 101), pal[4 * i + 2] = uint8_t(i * 13);
      pal[4 * i + 3] = 0;
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = DibBits(dib) + y * DibRowStride(dib);
    for (int32_t x = 0; x < w; ++x) {
      if (bits == 8) {
        row[x] = uint8_t(x * 7 + y * 31);
      } else {
        const uint32_t p = ((x * 7 + y * 3) & 31) | (((x * 5 + y * 11) & 63) << 5) | (((x * 13 + y * 2) & 31) << 11);
        reinterpret_cast<uint16_t*>(row)[x] = uint16_t(p);
      }
    }
  }
  return dib;
}

// The target pixels of one scaled draw onto a fresh white w x h bitmap.
std::vector<uint16_t> DrawnPixels(int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                                  const DibImage* src, int32_t transparent, const EngineRect* clip) {
  BitmapHolder holder{nullptr};
  EXPECT_EQ(BitmapCreate(&holder, w, h), 1);
  DibFill(holder.dib, 0xFFFFFF, 255);
  Canvas canvas;
  canvas.SelectDib(&holder);
  if (clip) canvas.SetClipRect(clip->left, clip->top, clip->right, clip->bottom);
  canvas.DrawImage(dx, dy, dw, dh, src, 0, 0, src->biWidth, src->biHeight, transparent, 0xCC0020);
  std::vector<uint16_t> out(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(&out[size_t(y) * size_t(w)], DibBits(holder.dib) + y * DibRowStride(holder.dib), size_t(w) * 2);
  canvas.Dispose(0);
  BitmapFree(&holder);
  return out;
}

// A scaled picture cut by an edge of the target, or by the clip rectangle,
// shows in its visible part exactly the pixels it shows when drawn whole
// (here: into a bitmap larger by a margin on every side, shifted by it).
TEST_F(CanvasPicturesTest, ScaledPictureCutByAnEdgeKeepsItsPixels) {
  constexpr int32_t kW = 48, kH = 36, kMargin = 200;
  struct Case {
    const char* what;
    int32_t srcW, srcH, bits;
    int32_t dx, dy, dw, dh;
    int32_t transparent;
  };
  const Case cases[] = {
      {"grow, off the left", 7, 5, 16, -13, 4, 41, 23, -1},
      {"grow, off the top", 7, 5, 16, 3, -11, 37, 29, -1},
      {"grow, off the right", 7, 5, 16, 21, 2, 43, 19, -1},
      {"grow, off the bottom", 7, 5, 16, 5, 17, 31, 33, -1},
      {"grow, off all four", 9, 7, 16, -17, -9, 83, 61, -1},
      {"shrink, off the left", 97, 71, 16, -9, 3, 37, 29, -1},
      {"shrink, off the top", 97, 71, 16, 2, -7, 41, 31, -1},
      {"shrink, off the right", 97, 71, 16, 19, 1, 43, 27, -1},
      {"shrink, off the bottom", 97, 71, 16, 4, 13, 39, 35, -1},
      {"shrink by two, odd cut", 64, 48, 16, -5, -3, 32, 24, -1},
      {"narrower, taller", 11, 90, 16, -7, -5, 37, 27, -1},
      {"wider, lower", 90, 11, 16, 17, 15, 41, 37, -1},
      {"mirrored across, off the left", 7, 5, 16, 20, 4, -41, 23, -1},
      {"mirrored down, off the bottom", 97, 71, 16, 4, 50, 39, -35, -1},
      {"palette, grow", 7, 5, 8, -13, -6, 41, 23, -1},
      {"palette, shrink", 97, 71, 8, 25, 21, 37, 29, -1},
      {"palette with key", 7, 5, 8, 29, -7, 41, 23, ColourKey(0x80000000u | 3u)},
      {"16-bit with key", 97, 71, 16, -11, 20, 37, 29, ColourKeyFromPixel(7 | (5 << 5) | (13 << 11))},
  };
  for (const Case& c : cases) {
    Owned src(Patterned(c.srcW, c.srcH, c.bits));
    const std::vector<uint16_t> cut = DrawnPixels(kW, kH, c.dx, c.dy, c.dw, c.dh, src.dib, c.transparent, nullptr);
    const int32_t bigW = kW + 2 * kMargin, bigH = kH + 2 * kMargin;
    const std::vector<uint16_t> whole =
        DrawnPixels(bigW, bigH, c.dx + kMargin, c.dy + kMargin, c.dw, c.dh, src.dib, c.transparent, nullptr);
    int32_t differ = 0, shown = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const uint16_t a = cut[size_t(y * kW + x)];
        const uint16_t b = whole[size_t((y + kMargin) * bigW + x + kMargin)];
        differ += a != b;
        shown += a != kWhite;
      }
    EXPECT_EQ(differ, 0) << c.what;
    EXPECT_GT(shown, 0) << c.what;

    // Cut by a clip rectangle inside the target instead: the same pixels
    // inside it, nothing outside.
    const EngineRect clip{10, 8, 30, 25};
    const std::vector<uint16_t> clipped = DrawnPixels(kW, kH, c.dx, c.dy, c.dw, c.dh, src.dib, c.transparent, &clip);
    int32_t wrong = 0;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        const uint16_t want = inside ? cut[size_t(y * kW + x)] : kWhite;
        wrong += clipped[size_t(y * kW + x)] != want;
      }
    EXPECT_EQ(wrong, 0) << c.what << ", clip rectangle";
  }
}

TEST_F(CanvasPicturesTest, DrawDibScaledIgnoresTheClipUntilTheCopy) {
  Owned src(PixelTextImage({"rb", "gb"}, kPics));
  canvas_.SetClipRect(0, 0, 3, 12);
  canvas_.alpha = 128;
  // Unscaled: straight onto the target, clip rectangle and alpha ignored.
  EXPECT_EQ(canvas_.DrawDibScaled(0, 0, 2, 2, src.dib, 0, 0, 0, 0, -1), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"rb", "gb"}, kPics));
  EXPECT_EQ(canvas_.DrawDibScaled(6, 0, -2, 2, src.dib, 0, 0, 0, 0, -1), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 4, 0, {"br", "bg"}, kPics));
  canvas_.alpha = 255;
  // Scaled: the copy goes through BlitDib, which clips.
  EXPECT_EQ(canvas_.DrawDibScaled(0, 4, 4, 2, src.dib, 0, 0, 0, 0, -1), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 4, {"rrb.", "ggb."}, kPics));
  EXPECT_EQ(canvas_.DrawDibScaled(0, 0, 0, 2, src.dib, 0, 0, 0, 0, -1), 0);
  EXPECT_EQ(canvas_.DrawDibScaled(0, 0, 2, 2, nullptr, 0, 0, 0, 0, -1), 0);
}

TEST_F(CanvasPicturesTest, PaletteSourceScaledWithItsKey) {
  const PixelLegend idx = {{'0', 0}, {'5', 5}};
  Owned pal(PixelTextImage({"05", "50"}, idx, 8));
  std::memset(DibPalette(pal.dib), 0, 256 * 4);
  SetPaletteEntry(pal.dib, 0, 0, 0, 255);
  SetPaletteEntry(pal.dib, 5, 255, 0, 0);
  EXPECT_EQ(canvas_.DrawImage(0, 0, 4, 4, pal.dib, 0, 0, 2, 2, ColourKey(0x80000005u), 0xCC0020), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"bb..", "bb..", "..bb", "..bb"}, kPics));
}

// The engine's page bitmap as CurrentPageBitmap hands it out.
class PageBitmapLender {
 public:
  explicit PageBitmapLender(BitmapHolder* holder) {
    lent_ = holder;
    g_GraphicsHooks.pageBitmap = [] { return lent_; };
  }
  ~PageBitmapLender() {
    g_GraphicsHooks.pageBitmap = nullptr;
    lent_ = nullptr;
  }
  PageBitmapLender(const PageBitmapLender&) = delete;
  PageBitmapLender& operator=(const PageBitmapLender&) = delete;

 private:
  static inline BitmapHolder* lent_ = nullptr;
};

TEST_F(CanvasPicturesTest, ThePageBitmapIsLentOnlyWhenItTakesNoPart) {
  Owned src(PixelTextImage({"rb", "gb"}, kPics));
  BitmapHolder page{nullptr};
  ASSERT_EQ(BitmapCreate(&page, 64, 64), 1);
  DibFill(page.dib, 0x000000, 255);
  const BITMAPINFOHEADER before = *page.dib;
  {
    PageBitmapLender lender(&page);
    ASSERT_EQ(CurrentPageBitmap(), &page);
    EXPECT_EQ(canvas_.DrawImage(0, 0, 4, 4, src.dib, 0, 0, 2, 2, -1, 0xCC0020), 1);
  }
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"rrbb", "rrbb", "ggbb", "ggbb"}, kPics));
  EXPECT_EQ(std::memcmp(&before, page.dib, sizeof before), 0);  // header given back
  EXPECT_EQ(reinterpret_cast<uint16_t*>(DibBits(page.dib))[0], kRed);  // used as scratch

  // When the page bitmap is the canvas's own target it must not be lent:
  // the scratch would overwrite the page being drawn.
  {
    PageBitmapLender lender(&holder_);
    EXPECT_EQ(canvas_.DrawImage(8, 8, 4, 4, src.dib, 0, 0, 2, 2, -1, 0xCC0020), 1);
  }
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"rrbb", "rrbb", "ggbb", "ggbb"}, kPics));
  EXPECT_TRUE(PixelsMatch(dib(), 8, 8, {"rrbb", "rrbb", "ggbb", "ggbb"}, kPics));
  EXPECT_EQ(dib()->biWidth, 40);
  // Nor when it is the picture being drawn.
  BitmapFree(&page);
  // (Shrunk, so that its block would be large enough for the scratch.)
  const std::vector<std::string> picture = {"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr",
                                            "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"};
  page.dib = PixelTextImage(picture, kPics);
  {
    PageBitmapLender lender(&page);
    EXPECT_EQ(canvas_.DrawImage(20, 0, 4, 4, page.dib, 0, 0, 8, 8, -1, 0xCC0020), 1);
  }
  EXPECT_TRUE(PixelsMatch(dib(), 20, 0, {"rrrr", "rrrr", "bbbb", "bbbb"}, kPics));
  EXPECT_TRUE(PixelsMatch(page.dib, picture, kPics));
  BitmapFree(&page);
}

TEST(CanvasPicturesMemory, AHugeScaledDrawAllocatesOnlyTheVisiblePart) {
  // An 8 MB heap cannot hold a 10,000 x 10,000 scratch (200 MB); a 320 x 240
  // one (150 KB) fits.
  EngineHeapScope small(8 * 1048576);
  BitmapHolder screen{nullptr};
  ASSERT_EQ(BitmapCreate(&screen, 320, 240), 1);
  DibFill(screen.dib, 0xFFFFFF, 255);
  {
    Canvas canvas;
    ASSERT_EQ(canvas.SelectDib(&screen), 1);
    Owned src(PixelTextImage({"rb", "gb"}, kPics));
    EXPECT_EQ(canvas.DrawImage(0, 0, 10000, 10000, src.dib, 0, 0, 2, 2, -1, 0xCC0020), 1);
    EXPECT_EQ(canvas.DrawDibScaled(0, 0, 10000, 10000, src.dib, 0, 0, 0, 0, -1), 1);
    canvas.Dispose(0);
  }
  EXPECT_EQ(reinterpret_cast<uint16_t*>(DibBits(screen.dib))[0], kRed);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(DibBits(screen.dib) + 239 * 640)[319], kRed);
  BitmapFree(&screen);
}

TEST_F(CanvasPicturesTest, TilesAreAnchoredAtTheRectangle) {
  Open(24, 24);
  // A 16 x 16 tile with a black 2 x 2 corner; at 50 % the corner is one pixel.
  Owned src(DibCreate(16, 16, 16));
  DibFill(src.dib, 0xFFFFFF, 255);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) reinterpret_cast<uint16_t*>(DibBits(src.dib) + y * 32)[x] = kBlack;
  EngineRect r;
  RectSet(&r, 0, 0, 20, 20);
  canvas_.TileDib(src.dib, &r, 50);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 24; ++x) {
      const bool corner = x < 20 && y < 20 && x % 8 == 0 && y % 8 == 0;
      ASSERT_EQ(At(x, y), corner ? kBlack : kWhite) << x << "," << y;
    }
  DibFill(dib(), 0xFFFFFF, 255);
  RectSet(&r, 5, 5, 20, 20);
  canvas_.TileDib(src.dib, &r, 50);
  EXPECT_EQ(At(5, 5), kBlack);
  EXPECT_EQ(At(13, 13), kBlack);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(21, 21), kWhite);
  // A rectangle starting far left: the pattern keeps its phase.
  DibFill(dib(), 0xFFFFFF, 255);
  RectSet(&r, -800000003, 0, 24, 8);
  canvas_.TileDib(src.dib, &r, 100);
  EXPECT_EQ(At(13, 0), kBlack);  // -800000003 + 50000001 * 16 = 13
  EXPECT_EQ(At(12, 0), kWhite);
  // No rectangle: the whole target from its corner; bad percentages fall
  // back to the unscaled tile.
  for (int32_t percent : {0, -50, 2000000000}) {
    DibFill(dib(), 0xFFFFFF, 255);
    canvas_.TileDib(src.dib, nullptr, percent);
    EXPECT_EQ(At(16, 16), kBlack) << percent;
    EXPECT_EQ(At(2, 2), kWhite) << percent;
  }
}

TEST_F(CanvasPicturesTest, MaskedStretch) {
  Owned src(PixelTextImage({"rb", "gr"}, kPics));
  const PixelLegend masks = {{'0', 0x0000}, {'F', 0xFFFF}};
  Owned mask(PixelTextImage({"F0", "0F"}, masks));
  canvas_.alpha = 10;  // ignored
  EXPECT_EQ(canvas_.DrawDibMasked(src.dib, 0, 0, 2, 2, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"r.", ".r"}, kPics));
  EXPECT_EQ(canvas_.DrawDibMasked(src.dib, 4, 0, 4, 4, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 4, 0, {"rr..", "rr..", "..rr", "..rr"}, kPics));
  // Partly off the left edge: read from the stretched bitmaps at -x.
  EXPECT_EQ(canvas_.DrawDibMasked(src.dib, -2, 6, 4, 4, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 6, {"...", "...", "rr.", "rr."}, kPics));
  EXPECT_EQ(canvas_.DrawDibMasked(src.dib, 0, 0, 0, 4, mask.dib), 0);
  EXPECT_EQ(canvas_.DrawDibMasked(src.dib, 100, 0, 4, 4, mask.dib), 0);
}

TEST_F(CanvasPicturesTest, MaskedSmallPathEnlargesAndShrinks) {
  Owned src(PixelTextImage({"rb", "gr"}, kPics));
  const PixelLegend masks = {{'0', 0x0000}, {'F', 0xFFFF}};
  Owned mask(PixelTextImage({"F0", "0F"}, masks));
  // Enlarging: the scale is a true ratio (an integer one would be 0).
  EXPECT_EQ(canvas_.DrawDibMaskedSmall(src.dib, 0, 0, 4, 4, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"rr..", "rr..", "..rr", "..rr"}, kPics));
  EXPECT_EQ(canvas_.DrawDibMaskedSmall(src.dib, -2, 6, 4, 4, nullptr), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 6, {"bb.", "bb.", "rr.", "rr."}, kPics));
  Owned big(PixelTextImage({"rrbb", "rrbb", "ggrr", "ggrr"}, kPics));
  EXPECT_EQ(canvas_.DrawDibMaskedSmall(big.dib, 10, 0, 2, 2, nullptr), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 10, 0, {"rb", "gr"}, kPics));
  EXPECT_EQ(canvas_.DrawDibMaskedSmall(big.dib, 10, 0, 2, 0, nullptr), 0);
}

TEST_F(CanvasPicturesTest, ScaledDrawThroughAMask) {
  Owned src(PixelTextImage({"rb", "gr"}, kPics));
  const PixelLegend masks = {{'0', 0x0000}, {'F', 0xFFFF}};
  Owned mask(PixelTextImage({"F0", "0F"}, masks));
  EXPECT_EQ(canvas_.DrawDibScaledEx(0, 0, 2, 2, src.dib, 0, 0, 0, 0, -1, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"r.", ".r"}, kPics));
  EXPECT_EQ(canvas_.DrawDibScaledEx(-1, 4, 2, 2, src.dib, 0, 0, 0, 0, -1, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 4, {"..", "r."}, kPics));
  EXPECT_EQ(canvas_.DrawDibScaledEx(4, 0, 4, 4, src.dib, 0, 0, 0, 0, -1, mask.dib), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 4, 0, {"rr..", "rr..", "..rr", "..rr"}, kPics));
}

TEST_F(CanvasPicturesTest, ExtremeRectanglesFromDocumentsDrawSafely) {
  // Positions and extents at and near the 32-bit limits: every call must
  // stay inside the target and the source (the sanitizers watch), and
  // whatever is drawn lies on the target.
  Owned src(PixelTextImage({"rb", "gr"}, kPics));
  const int32_t positions[] = {INT32_MIN, -1000000000, -3, 0, 7, 1000000000, INT32_MAX};
  const int32_t extents[] = {INT32_MIN, -3, -1, 1, 3, 100000, INT32_MAX};
  for (int32_t x : positions)
    for (int32_t w : extents) {
      canvas_.DrawImage(x, x / 2, w, w, src.dib, 0, 0, 2, 2, -1, 0xCC0020);
      canvas_.DrawImage(x, 0, w, 3, src.dib, 0, 0, -2, 2, ColourKeyFromPixel(kRed), 0xCC0020);
      canvas_.DrawDibScaled(x, x, w, w == INT32_MIN ? INT32_MAX : -w, src.dib, 0, 0, 0, 0, -1);
      canvas_.BlitDib(x, 1, src.dib, x, 0, w, 2, -1, 0);
      canvas_.DrawDibMasked(src.dib, x, 2, w, 5, src.dib);
      canvas_.DrawDibMaskedSmall(src.dib, x, 2, w, 5, nullptr);
      EngineRect r;
      RectSet(&r, x, x, w, w);
      canvas_.TileDib(src.dib, &r, w);
    }
  EXPECT_EQ(dib()->biWidth, 40);
  EXPECT_EQ(dib()->biHeight, 12);
  EXPECT_EQ(src.dib->biWidth, 2);
}

TEST_F(CanvasPicturesTest, TheVisiblePartMatchesTheWholeStretch) {
  // Zoomed 4x with the visible part on source pixel boundaries, resampling
  // only that part gives exactly the pixels of the whole picture stretched.
  Owned src(DibCreate(16, 16, 16));
  uint32_t seed = 7;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      seed = seed * 1103515245u + 12345u;
      reinterpret_cast<uint16_t*>(DibBits(src.dib) + y * 32)[x] = uint16_t(seed >> 12);
    }
  Owned whole(DibStretch(src.dib, 64, 64, nullptr));
  ASSERT_NE(whole.dib, nullptr);
  EXPECT_EQ(canvas_.DrawImage(-8, -8, 64, 64, src.dib, 0, 0, 16, 16, -1, 0xCC0020), 1);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 40; ++x)
      ASSERT_EQ(At(x, y), reinterpret_cast<uint16_t*>(DibBits(whole.dib) + (y + 8) * 128)[x + 8]) << x << "," << y;
  // Mirrored, the target column x shows column 63 - (x + 8) of the whole.
  EXPECT_EQ(canvas_.DrawImage(56, -8, -64, 64, src.dib, 0, 0, 16, 16, -1, 0xCC0020), 1);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 40; ++x)
      ASSERT_EQ(At(x, y), reinterpret_cast<uint16_t*>(DibBits(whole.dib) + (y + 8) * 128)[55 - x]) << x << "," << y;
}

TEST_F(CanvasPicturesTest, ATileLargerThanTheAreaIsResampledWhereItShows) {
  Open(24, 24);
  Owned src(PixelTextImage({"rb#g", "bb##", "gg..", "rrbb"}, kPics));
  Owned whole(DibStretch(src.dib, 40, 40, nullptr));
  canvas_.SetClipRect(0, 0, 23, 24);
  EngineRect r;
  RectSet(&r, 2, 2, 22, 22);
  canvas_.TileDib(src.dib, &r, 1000);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 24; ++x) {
      const bool inside = x >= 2 && x < 22 && y >= 2 && y < 22;
      const uint16_t want =
          inside ? reinterpret_cast<uint16_t*>(DibBits(whole.dib) + (y - 2) * 80)[x - 2] : kWhite;
      ASSERT_EQ(At(x, y), want) << x << "," << y;
    }
  // The canvas's own clip rectangle is back.
  EXPECT_EQ(canvas_.clipLeft, 0);
  EXPECT_EQ(canvas_.clipRight, 23);
  EXPECT_EQ(canvas_.clipBottom, 24);
}

}  // namespace

namespace {
// A glyph as the PDF device writes it: 1 bit, ink 0 on a keyed background 1,
// with stems one source pixel wide. Shrunk by 3, every stem still shows.
TEST_F(CanvasPicturesTest, ThinStemsOfAKeyedOneBitGlyphSurviveShrinking) {
  const PixelLegend idx = {{'0', 0}, {'1', 1}};
  std::vector<std::string> rows(12, "111011111011");
  Owned glyph(PixelTextImage(rows, idx, 1));
  SetPaletteEntry(glyph.dib, 0, 0, 0, 0);
  SetPaletteEntry(glyph.dib, 1, 255, 255, 255);
  EXPECT_EQ(canvas_.DrawImage(0, 0, 4, 4, glyph.dib, 0, 0, 12, 12, ColourKey(0x80000001u), 0xCC0020), 1);
  int inked[4] = {0, 0, 0, 0};
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) inked[x] += At(x, y) != kWhite;
  EXPECT_GT(inked[1], 0);
  EXPECT_GT(inked[3], 0);
}
}  // namespace
