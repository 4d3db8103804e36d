// The metafile player: sizes, rendering, WMF and EMF records, and damaged
// input, on built pictures and the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "canvas_test_support.h"
#include "graphics/bitmap/pixel.h"
#include "support/byte_mutations.h"
#include "support/corpus_file.h"
#include "support/png_rgb.h"
#include "graphics/codecs/metafile_player.h"
#include "graphics/codecs/metafile_state.h"
#include "metafile_builder.h"
#include "support/ui_font_scope.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

struct Info {
  int ok;
  ImageInfo info;
};

Info ReadInfo(const std::vector<uint8_t>& bytes) {
  MemoryInputStream stream;
  stream.Open(bytes.data(), 0, int32_t(bytes.size()));
  MetafilePlayer player;
  Info r{0, {}};
  r.ok = MetafileReadInfo(&player, &stream, &r.info);
  return r;
}

DibImage* Render(const std::vector<uint8_t>& bytes, int32_t w, int32_t h) {
  MemoryInputStream stream;
  stream.Open(bytes.data(), 0, int32_t(bytes.size()));
  MetafilePlayer player;
  return MetafileRender(&player, &stream, w, h, nullptr);
}

uint16_t PixelAt(const DibImage* dib, int32_t x, int32_t y) {
  return reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x];
}

// ---- sizes ----

TEST(MetafileInfo, Sizes) {
  EngineHeapScope heap;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t type, width, height;
  };
  const Case cases[] = {
      {"EMF frame 2540 x 1270", EmfBuilder({0, 0, 95, 47}, {0, 0, 2540, 1270}).Finish(), kImageEmf, 96, 48},
      // 96 x 48 doubled while the area stays below 40,000.
      {"placeable 1440 x 720 at 1440", WmfBuilder(0, 0, 1440, 720, 1440).Finish(), kImageWmf, 384, 192},
      {"placeable at 96", WmfBuilder(0, 0, 300, 200, 96).Finish(), kImageWmf, 300, 200},
      {"placeable without units", WmfBuilder(10, 10, 310, 110, 0).Finish(), kImageWmf, 300, 100},
      {"placeable left >= right", WmfBuilder(50, 0, 50, 100, 1440).Finish(), kImageWmf, 200, 200},
      {"plain WMF, extent 20000 x 10000",
       WmfBuilder().Record(0x020B, {0, 0}).Record(0x020C, {10000, 20000}).Finish(), kImageWmf, 200, 100},
      {"plain WMF, twips", WmfBuilder().Record(0x0103, {6}).Record(0x020B, {0, 0}).Record(0x020C, {720, 1440}).Finish(),
       kImageWmf, 96, 48},
      {"plain WMF without window", WmfBuilder().Record(0x0214, {1, 1}).Finish(), kImageWmf, 200, 200},
      {"plain WMF, zero extent", WmfBuilder().Record(0x020B, {0, 0}).Record(0x020C, {0, 0}).Finish(), kImageWmf, 200, 200},
      // A window without an origin record starts at 0, 0.
      {"plain WMF, extent alone", WmfBuilder().Record(0x020C, {20000, 10000}).Finish(), kImageWmf, 100, 200},
      {"plain WMF, negative extent", WmfBuilder().Record(0x020C, {-1000, -2000}).Finish(), kImageWmf, 200, 100},
      {"plain WMF, widest extent", WmfBuilder().Record(0x020C, {32767, 32767}).Finish(), kImageWmf, 200, 200},
      // Without a window the bounds of what it draws frame it: a rectangle
      // from (100, 50) to (300, 150).
      {"plain WMF drawing a rectangle", WmfBuilder().Record(0x041B, {150, 300, 50, 100}).Finish(), kImageWmf, 200,
       100},
      {"plain WMF, zero extent and a rectangle",
       WmfBuilder().Record(0x020C, {0, 0}).Record(0x041B, {150, 300, 50, 100}).Finish(), kImageWmf, 200, 100},
  };
  for (const Case& c : cases) {
    Info r = ReadInfo(c.bytes);
    ASSERT_EQ(r.ok, 1) << c.what;
    EXPECT_EQ(r.info.type, c.type) << c.what;
    EXPECT_EQ(r.info.width, c.width) << c.what;
    EXPECT_EQ(r.info.height, c.height) << c.what;
  }
}

TEST(MetafileInfo, NeitherFormat) {
  EngineHeapScope heap;
  g_EngineStatus = 0;
  std::vector<uint8_t> junk(200, 0x41);
  EXPECT_EQ(ReadInfo(junk).ok, 0);
  EXPECT_EQ(g_EngineStatus, kPictureUnreadable);
  MetafilePlayer player;
  EXPECT_EQ(MetafileReadInfo(&player, nullptr, nullptr), 0);
  g_EngineStatus = 0;
  EXPECT_EQ(Render(junk, 10, 10), nullptr);
  EXPECT_EQ(g_EngineStatus, kPictureUnreadable);
  g_EngineStatus = 0;
}

// ---- rendering ----

// A picture of w x h pixels at 96 dpi, white, with its left half filled red.
std::vector<uint8_t> HalfRed(int32_t w, int32_t h) {
  return EmfBuilder({0, 0, w - 1, h - 1}, {0, 0, w * 2540 / 96, h * 2540 / 96})
      .Record(39, {1, 0, 0x0000FF, 0})  // solid red brush at 1
      .Record(37, {1})
      .Record(37, {int32_t(0x80000008)})  // null pen
      .Record(43, {0, 0, w / 2, h})
      .Finish();
}

TEST(MetafileRender, SmallPicturesAreDrawnLargerAndAveragedDown) {
  EngineHeapScope heap;
  DibImage* dib = Render(HalfRed(60, 40), 0, 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, 60);
  EXPECT_EQ(dib->biHeight, 40);
  EXPECT_EQ(PixelAt(dib, 5, 20), kRed);
  EXPECT_EQ(PixelAt(dib, 55, 20), 0xFFFF);  // the white background
  MemFree(dib);
}

TEST(MetafileRender, LargePicturesAreDrawnAtTheirSize) {
  EngineHeapScope heap;
  DibImage* dib = Render(HalfRed(200, 100), 0, 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->biWidth, 200);
  EXPECT_EQ(dib->biHeight, 100);
  EXPECT_EQ(PixelAt(dib, 99, 50), kRed);
  EXPECT_EQ(PixelAt(dib, 100, 50), 0xFFFF);
  MemFree(dib);
}

TEST(MetafileRender, BackgroundIsTheKeyOrWhite) {
  EngineHeapScope heap;
  std::vector<uint8_t> empty = WmfBuilder(0, 0, 200, 200, 96).Finish();
  DibImage* dib = Render(empty, 0, 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(PixelAt(dib, 3, 3), 0xFFFF);
  MemFree(dib);
  MemoryInputStream stream;
  stream.Open(empty.data(), 0, int32_t(empty.size()));
  MetafilePlayer player;
  ColourKey key = 0x0000FF;
  dib = MetafileRender(&player, &stream, 0, 0, &key);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(PixelAt(dib, 3, 3), kRed);
  MemFree(dib);
  key = ColourKeyFromPixel(kBlue);
  stream.Open(empty.data(), 0, int32_t(empty.size()));
  dib = MetafileRender(&player, &stream, 0, 0, &key);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(PixelAt(dib, 3, 3), kBlue);
  MemFree(dib);
}

TEST(MetafileRender, PictureWithoutAreaFailsInsteadOfLooping) {
  EngineHeapScope heap;
  g_EngineStatus = 0;
  EXPECT_EQ(Render(EmfBuilder({0, 0, 0, 0}, {0, 0, 0, 0}).Finish(), 0, 0), nullptr);
  EXPECT_EQ(Render(EmfBuilder({0, 0, 0, 0}, {100, 100, 0, 0}).Finish(), 0, 0), nullptr);
  EXPECT_EQ(Render(HalfRed(60, 40), -5, 10), nullptr);
  EXPECT_EQ(g_EngineStatus, kPictureUnreadable);
  g_EngineStatus = 0;
}

// ---- playing onto a canvas ----

class MetafilePlayTest : public CanvasTest {
 protected:
  int Play(const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream;
    stream.Open(bytes.data(), 0, int32_t(bytes.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, 16, 12};
    return MetafilePlayStream(&player, &canvas_, &rect, &stream);
  }
  // A WMF whose logical units are the canvas's pixels.
  static WmfBuilder Pixels() {
    WmfBuilder b;
    b.Record(0x020B, {0, 0}).Record(0x020C, {12, 16});
    return b;
  }
};

TEST_F(MetafilePlayTest, RectangleWithBrushAndPen) {
  std::vector<uint8_t> wmf = Pixels()
                                 .Record(0x02FC, {0, 0x00FF, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x041B, {8, 12, 2, 2})
                                 .Finish();
  EXPECT_EQ(Play(wmf), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 1, {"................",
                                        "..##########....",
                                        "..#rrrrrrrr#....",
                                        "..#rrrrrrrr#....",
                                        "..#rrrrrrrr#....",
                                        "..#rrrrrrrr#....",
                                        "..##########....",
                                        "................"},
                          kLegend));
}

TEST_F(MetafilePlayTest, NothingPlaysFromOtherBytes) {
  std::vector<uint8_t> junk(64, 0);
  EXPECT_EQ(Play(junk), 0);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(MetafilePlayTest, PolygonOfTwoDistinctPointsIsALine) {
  std::vector<uint8_t> wmf = Pixels()
                                 .Record(0x02FC, {0, 0x00FF, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x0324, {3, 2, 2, 2, 2, 8, 2})
                                 .Finish();
  Play(wmf);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 1, {"................",
                                        "..######........",
                                        "................"},
                          kLegend));
}

TEST_F(MetafilePlayTest, NullPenDrawsNoLines) {
  std::vector<uint8_t> wmf = Pixels()
                                 .Record(0x02FA, {5, 1, 0, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x0325, {2, 1, 1, 10, 1})
                                 .Record(0x0214, {3, 1})
                                 .Record(0x0213, {3, 10})
                                 .Record(0x0538, {1, 3, 1, 5, 10, 5, 5, 9})
                                 .Finish();
  Play(wmf);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(MetafilePlayTest, SelectionOutsideTheTableAndLoneRestoreChangeNothing) {
  std::vector<uint8_t> wmf = Pixels()
                                 .Record(0x02FC, {0, 0x00FF, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x012D, {7})      // beyond the table
                                 .Record(0x01F0, {0})      // slot 0 now empty
                                 .Record(0x012D, {0})      // empty slot
                                 .Record(0x0127, {-1})     // nothing saved
                                 .Record(0x02FA, {5, 1, 0, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x041B, {4, 4, 1, 1})
                                 .Finish();
  Play(wmf);
  // The deleted brush stayed selected and still paints.
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"................",
                                        ".rrr............",
                                        ".rrr............",
                                        ".rrr............",
                                        "................"},
                          kLegend));
}

TEST_F(MetafilePlayTest, SaveAndRestoreBringBackTheBrush) {
  std::vector<uint8_t> wmf = Pixels()
                                 .Record(0x02FA, {5, 1, 0, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x02FC, {0, 0x00FF, 0, 0})   // red, slot 1
                                 .Record(0x02FC, {0, 0, 0xFF, 0})     // blue, slot 2
                                 .Record(0x012D, {1})
                                 .Record(0x001E, {})
                                 .Record(0x012D, {2})
                                 .Record(0x01F0, {1})                 // delete the saved brush
                                 .Record(0x041B, {3, 3, 1, 1})
                                 .Record(0x0127, {-1})
                                 .Record(0x041B, {3, 6, 1, 4})
                                 .Finish();
  Play(wmf);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"................",
                                        ".bb.rr..........",
                                        ".bb.rr..........",
                                        "................"},
                          kLegend));
}

TEST_F(MetafilePlayTest, WithoutWindowRecordsThePicturesOwnBoxMapsOntoTheTarget) {
  // No window records: a picture without a placeable header is taken as the
  // square of 200 its size says; one with a placeable header as its box.
  Open(100, 100);
  auto play = [&](const std::vector<uint8_t>& bytes) {
    DibFill(dib(), 0xFFFFFF, 255);
    MemoryInputStream stream;
    stream.Open(bytes.data(), 0, int32_t(bytes.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, 100, 100};
    return MetafilePlayStream(&player, &canvas_, &rect, &stream);
  };
  WmfBuilder plain;
  plain.Record(0x041F, {0, 0, 70, 90});  // black pixel at (90, 70)
  play(plain.Finish());
  EXPECT_EQ(At(45, 35), kBlack);
  EXPECT_EQ(Painted(), 1);
  WmfBuilder placed(10, 10, 60, 60, 96);
  placed.Record(0x041F, {0, 0, 30, 40});  // (40, 30) in a box from (10, 10) of 50
  play(placed.Finish());
  EXPECT_EQ(At(60, 40), kBlack);
  EXPECT_EQ(Painted(), 1);
  // Boxes of no size or of the widest 16-bit extent stay bounded: an empty
  // box maps as the default square, the widest one shrinks everything.
  WmfBuilder empty(5, 5, 5, 5, 96);
  empty.Record(0x041F, {0, 0, 70, 90});
  play(empty.Finish());
  EXPECT_EQ(At(45, 35), kBlack);
  for (auto box : {std::array<int16_t, 4>{-32768, -32768, 32767, 32767}, {32767, 0, -32768, 10}}) {
    WmfBuilder odd(box[0], box[1], box[2], box[3], 96);
    odd.Record(0x041B, {32767, 32767, -32768, -32768});  // a rectangle over the whole box
    play(odd.Finish());
    EXPECT_GT(Painted(), 0) << box[0] << " " << box[2];
  }
  // Text of a picture without window records lands inside it.
  UiFontScope font;
  if (!font.ok()) return;
  WmfBuilder text;
  text.Record(0x02FB, {-20, 0, 0, 0, 400, 0, 0, 0, 0})
      .Record(0x012D, {0})
      .RecordBytes(0x0521, {4, 0, 'H', 'H', 'H', 'H', 40, 0, 20, 0});
  play(text.Finish());
  EXPECT_GT(Painted(), 10);
}

TEST_F(MetafilePlayTest, ChordsAndPiesAreFilled) {
  Open(40, 40);
  auto shape = [&](uint16_t function) {
    DibFill(dib(), 0xFFFFFF, 255);
    // Red brush, null pen; the box (0, 0)-(40, 40) in pixels; from 3 o'clock
    // to 12 o'clock, counter-clockwise.
    WmfBuilder b;
    b.Record(0x020B, {0, 0}).Record(0x020C, {200, 200});
    b.Record(0x02FC, {0, 0x00FF, 0, 0}).Record(0x012D, {0});
    b.Record(0x02FA, {5, 1, 0, 0, 0}).Record(0x012D, {1});
    b.Record(function, {0, 100, 100, 200, 200, 200, 0, 0});
    MemoryInputStream stream;
    std::vector<uint8_t> bytes = b.Finish();
    stream.Open(bytes.data(), 0, int32_t(bytes.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, 40, 40};
    MetafilePlayStream(&player, &canvas_, &rect, &stream);
  };
  shape(0x081A);  // pie: the upper right quarter
  EXPECT_EQ(At(28, 12), kRed);
  EXPECT_EQ(At(22, 18), kRed);  // near the centre
  EXPECT_EQ(At(12, 12), kWhite);
  EXPECT_EQ(At(28, 28), kWhite);
  shape(0x0830);  // chord: the segment beyond the line between the arc's ends
  EXPECT_EQ(At(30, 10), kRed);
  EXPECT_EQ(At(22, 18), kWhite);  // inside the pie, not the chord
  EXPECT_EQ(At(12, 28), kWhite);
}

TEST_F(MetafilePlayTest, PatternFillOnlyForPatternCopy) {
  auto red = [] { return Pixels().Record(0x02FC, {0, 0x00FF, 0, 0}).Record(0x012D, {0}); };
  Play(red().Record(0x061D, {0x0062, 0x00CC, 2, 2, 1, 1}).Finish());  // another raster operation
  EXPECT_EQ(Painted(), 0);
  Play(red().Record(0x061D, {0x0021, 0x00F0, 2, 3, 1, 1}).Finish());
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"....",
                                        ".rrr",
                                        ".rrr",
                                        "...."},
                          kLegend));
}

TEST_F(MetafilePlayTest, ClipRectangleLimitsDrawingAndRestores) {
  std::vector<uint8_t> wmf = Pixels()
                                 .Record(0x02FA, {5, 1, 0, 0, 0})
                                 .Record(0x012D, {0})
                                 .Record(0x02FC, {0, 0, 0, 0})
                                 .Record(0x012D, {1})
                                 .Record(0x001E, {})
                                 .Record(0x0416, {4, 4, 2, 2})
                                 .Record(0x041B, {6, 6, 0, 0})
                                 .Record(0x0127, {-1})
                                 .Record(0x041B, {1, 16, 0, 8})
                                 .Finish();
  Play(wmf);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"........########",
                                        "................",
                                        "..##............",
                                        "..##............",
                                        "................"},
                          kLegend));
  EXPECT_FALSE(canvas_.HasClipRect());  // the canvas comes back as it was
}

TEST_F(MetafilePlayTest, EmfBitmaplessStretchAsWideAsAFileCanSayFillsToTheEdge) {
  // A stretched copy without a bitmap paints with the brush; a destination
  // size of the largest value had wrapped its far corner round past zero.
  Open(240, 140);
  const int32_t kMost = INT32_MAX;
  std::vector<uint8_t> emf = EmfBuilder({10, 10, 109, 59}, {0, 0, 2000, 1000})
                                 .Record(37, {int32_t(0x80000008)})  // null pen
                                 .Record(37, {int32_t(0x80000004)})  // black brush
                                 // bounds, destination, source corner and size, no bitmap, raster operation, size
                                 .Record(81, {0, 0, 0, 0, 5, 5, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0x00F00021, kMost, kMost})
                                 .Finish();
  MemoryInputStream stream;
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayer player;
  EngineRect rect{0, 0, 240, 140};
  ASSERT_EQ(MetafilePlayStream(&player, &canvas_, &rect, &stream), 1);
  EXPECT_EQ(At(10, 10), kBlack);
  EXPECT_EQ(At(239, 139), kBlack);
  EXPECT_EQ(At(9, 10), kWhite);
  EXPECT_EQ(At(10, 9), kWhite);
}

TEST_F(MetafilePlayTest, EmfBoundsMapOntoTheTarget) {
  // Bounds (10, 10)-(109, 59) with the frame at 0, 0: the box (0, 0)-(119, 69)
  // fills the target, 240 x 140 here, so one unit is two pixels.
  Open(240, 140);
  std::vector<uint8_t> emf = EmfBuilder({10, 10, 109, 59}, {0, 0, 2000, 1000})
                                 .Record(37, {int32_t(0x80000008)})  // null pen
                                 .Record(37, {int32_t(0x80000004)})  // black brush
                                 .Record(43, {5, 5, 10, 8})
                                 .Finish();
  MemoryInputStream stream;
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayer player;
  EngineRect rect{0, 0, 240, 140};
  ASSERT_EQ(MetafilePlayStream(&player, &canvas_, &rect, &stream), 1);
  EXPECT_EQ(At(10, 10), kBlack);
  EXPECT_EQ(At(19, 15), kBlack);
  EXPECT_EQ(At(20, 10), kWhite);
  EXPECT_EQ(At(10, 16), kWhite);
  EXPECT_EQ(At(9, 10), kWhite);
  EXPECT_EQ(Painted(), 10 * 6);
}

// An EMF whose units are the canvas's pixels.
EmfBuilder EmfPixels() { return EmfBuilder({0, 0, 15, 11}, {0, 0, 423, 317}); }

TEST_F(MetafilePlayTest, EmfStockNullBrushLeavesOutlines) {
  std::vector<uint8_t> emf = EmfPixels()
                                 .Record(37, {int32_t(0x80000005)})
                                 .Record(43, {1, 1, 5, 4})
                                 .Finish();
  Play(emf);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"................",
                                        ".####...........",
                                        ".#..#...........",
                                        ".####...........",
                                        "................"},
                          kLegend));
}

TEST_F(MetafilePlayTest, EmfWorldTransformAndItsReset) {
  std::vector<uint8_t> emf = EmfPixels()
                                 .Record(37, {int32_t(0x80000008)})
                                 .Record(37, {int32_t(0x80000004)})
                                 .Floats(35, {2, 0, 0, 2, 4, 0}, 0)
                                 .Record(43, {0, 0, 1, 1})         // (4, 0)-(6, 2)
                                 .Floats(36, {9, 9, 9, 9, 9, 9}, 1)  // back to identity
                                 .Record(43, {0, 4, 2, 6})
                                 .Finish();
  Play(emf);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"....##..........",
                                        "....##..........",
                                        "................",
                                        "................",
                                        "##..............",
                                        "##..............",
                                        "................"},
                          kLegend));
}

TEST_F(MetafilePlayTest, EmfWorldTransformOfSmallUnitsMapsExactly) {
  // Logical units of a sixteenth of a pixel (as pictures drawn with
  // fractional coordinates set them): the rectangle (3200, 1600)-(3360,
  // 1760) is (200, 100)-(210, 110). Mapped through thousandths, the scale
  // 0.0625 became 0.062 and the rectangle stood two pixels up and left.
  Open(240, 140);
  std::vector<uint8_t> emf = EmfBuilder({0, 0, 239, 139}, {0, 0, 6350, 3704})
                                 .Record(37, {int32_t(0x80000008)})
                                 .Record(37, {int32_t(0x80000004)})
                                 .Floats(35, {0.0625f, 0, 0, 0.0625f, 0, 0}, 0)
                                 .Record(43, {3200, 1600, 3360, 1760})
                                 .Floats(36, {0, 0, 0, 0, 0, 0}, 1)
                                 .Record(43, {20, 20, 30, 30})  // and back to whole pixels
                                 .Finish();
  MemoryInputStream stream;
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayer player;
  EngineRect rect{0, 0, 240, 140};
  ASSERT_EQ(MetafilePlayStream(&player, &canvas_, &rect, &stream), 1);
  EXPECT_EQ(At(200, 100), kBlack);
  EXPECT_EQ(At(209, 109), kBlack);
  EXPECT_EQ(At(199, 100), kWhite);
  EXPECT_EQ(At(200, 99), kWhite);
  EXPECT_EQ(At(210, 105), kWhite);
  EXPECT_EQ(At(20, 20), kBlack);
  EXPECT_EQ(At(19, 20), kWhite);
  EXPECT_EQ(Painted(), 100 + 100);
}

TEST_F(MetafilePlayTest, EmfPathFillsWithTheBrush) {
  std::vector<uint8_t> emf = EmfPixels()
                                 .Record(39, {1, 0, 0x0000FF, 0})  // red brush at 1
                                 .Record(37, {1})
                                 .Record(59, {})
                                 .Record(3, {0, 0, 0, 0, 3, 2, 2, 10, 2, 6, 8})
                                 .Record(60, {})
                                 .Record(62, {0, 0, 0, 0})
                                 .Finish();
  Play(emf);
  EXPECT_GT(Painted(), 10);
  EXPECT_EQ(At(6, 5), kRed);
  EXPECT_EQ(At(1, 9), kWhite);
}

TEST_F(MetafilePlayTest, EmfPolylinesThinAndSixteenBitOnesDoNot) {
  // One distinct point: nothing; a 16-bit polyline of one point goes to the
  // canvas as it is.
  Play(EmfPixels().Record(4, {0, 0, 0, 0, 2, 3, 3, 3, 3}).Finish());
  EXPECT_EQ(Painted(), 0);
  Play(EmfPixels().Record(87, {0, 0, 0, 0, 2, 0x00030003, 0x00030009}).Finish());
  EXPECT_GT(Painted(), 0);
}

TEST_F(MetafilePlayTest, EmfStretchedDibFromOneAndFromTwoParts) {
  // A 2 x 1 24-bit DIB: blue, red (bottom row first, BGR).
  std::vector<uint8_t> header(40, 0);
  EmfBuilder::Put32(header, 0, 40);
  EmfBuilder::Put32(header, 4, 2);
  EmfBuilder::Put32(header, 8, 1);
  header[12] = 1;
  header[14] = 24;
  const std::vector<uint8_t> pixels = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0};
  for (int split = 0; split < 2; ++split) {
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> body(80 - 8, 0);
    auto put = [&](size_t at, uint32_t v) { EmfBuilder::Put32(body, at - 8, v); };
    put(24, 2), put(28, 3);                   // destination
    put(48, 80), put(52, split ? 44 : 40);    // header offset and size
    uint32_t bitsAt = split ? 80 + 40 + 4 : 80 + 40;
    put(56, bitsAt), put(60, 8);
    put(68, 0xCC0020);
    put(72, 4), put(76, 2);                   // destination size
    auto append = [&](const std::vector<uint8_t>& part) {
      size_t at = body.size();
      body.resize(at + part.size());
      std::copy(part.begin(), part.end(), body.begin() + std::ptrdiff_t(at));
    };
    append(header);
    if (split) append(std::vector<uint8_t>(4, 0xEE));  // gap between the parts
    append(pixels);
    Play(EmfPixels().Raw(81, body).Finish());
    EXPECT_TRUE(PixelsMatch(dib(), 0, 2, {"................",
                                          "..bbrr..........",
                                          "..bbrr..........",
                                          "................"},
                            kLegend))
        << "split " << split;
  }
}

TEST_F(MetafilePlayTest, FontRecordSelectsWeightSlantAndLines) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  std::vector<uint8_t> params(18 + 32, 0);
  auto word = [&](int at, int16_t v) { params[at] = uint8_t(v), params[at + 1] = uint8_t(v >> 8); };
  word(0, -12);    // height
  word(4, 900);    // escapement: 90 degrees counter-clockwise
  word(8, 700);    // weight
  params[10] = 1;  // italic
  params[11] = 0;  // underline
  params[12] = 1;  // strike-out
  std::memcpy(&params[18], "\xB1\xBC\xB8\xB2", 4);  // a CP949 face name
  // Read back from the playback's own font selection: a canvas without a
  // font keeps what the picture chose.
  Play(Pixels().RecordBytes(0x02FB, params).Record(0x012D, {0}).Finish());
  EXPECT_EQ(canvas_.bold, 1);
  EXPECT_EQ(canvas_.italic, 1);
  EXPECT_EQ(canvas_.underline, 0);
  EXPECT_EQ(canvas_.strikeOut, 1);
  EXPECT_EQ(canvas_.GetFontSize(), 12);
  // 90 degrees counter-clockwise: the canvas's angle turns clockwise.
  EXPECT_EQ(canvas_.textAngle, 270);

  // A canvas that had a font gets it back after the picture, and its colour.
  canvas_.SelectFont(20, 0, 0, 0, 0, 0);
  canvas_.SetTextColor(0x123456);
  Play(Pixels().RecordBytes(0x02FB, params).Record(0x012D, {0}).Record(0x0209, {0xFF, 0}).Finish());
  EXPECT_EQ(canvas_.GetFontSize(), 20);
  EXPECT_EQ(canvas_.bold, 0);
  EXPECT_EQ(canvas_.textAngle, 0);
  EXPECT_EQ(canvas_.textColor, 0x123456u);
}

// Escapement turns text counter-clockwise: 90 degrees runs up the page,
// 270 down it. A mapping whose y axis points up mirrors the direction, so
// 270 degrees there runs up (as a chart's axis title does).
TEST_F(MetafilePlayTest, EscapementTurnsTextCounterClockwise) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  constexpr int32_t kSide = 160, kX = 80, kY = 80;
  Open(kSide, kSide);
  struct Case {
    int16_t escapement;
    bool yUp;
    int32_t dx, dy;  // the way the run goes from its point on the screen
  };
  const Case cases[] = {
      {0, false, 1, 0},    {900, false, 0, -1}, {2700, false, 0, 1}, {1800, false, -1, 0},
      {450, false, 1, -1}, {3150, false, 1, 1}, {2700, true, 0, -1}, {900, true, 0, 1},
  };
  for (const Case& c : cases) {
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> params(18 + 32, 0);
    auto word = [&](int at, int16_t v) { params[at] = uint8_t(v), params[at + 1] = uint8_t(v >> 8); };
    word(0, -16);
    word(4, c.escapement);
    word(6, c.escapement);
    word(8, 400);
    WmfBuilder b;
    // Window in pixels, y pointing up when asked: logical y = kSide - y.
    if (c.yUp)
      b.Record(0x020B, {kSide, 0}).Record(0x020C, {-kSide, kSide});
    else
      b.Record(0x020B, {0, 0}).Record(0x020C, {kSide, kSide});
    const int32_t y = c.yUp ? kSide - kY : kY;
    b.RecordBytes(0x02FB, params).Record(0x012D, {0});
    b.RecordBytes(0x0521, {8, 0, 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', uint8_t(y), 0, uint8_t(kX), 0});
    MemoryInputStream stream;
    const std::vector<uint8_t> wmf = b.Finish();
    stream.Open(wmf.data(), 0, int32_t(wmf.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, kSide, kSide};
    MetafilePlayStream(&player, &canvas_, &rect, &stream);
    int64_t n = 0, sx = 0, sy = 0;
    for (int32_t py = 0; py < kSide; ++py)
      for (int32_t px = 0; px < kSide; ++px)
        if (At(px, py) != kWhite) ++n, sx += px - kX, sy += py - kY;
    ASSERT_GT(n, 50) << c.escapement;
    // The ink's centre, from the point, lies along the run's direction: a
    // run of eight wide letters reaches some 80 pixels.
    const double cx = double(sx) / double(n), cy = double(sy) / double(n);
    const double length = std::sqrt(cx * cx + cy * cy);
    const double along = (cx * c.dx + cy * c.dy) / std::sqrt(double(c.dx * c.dx + c.dy * c.dy));
    EXPECT_GT(length, 20) << c.escapement;
    EXPECT_GT(along, 0.8 * length) << c.escapement << (c.yUp ? " y up" : "") << ": centre " << cx << ", " << cy;
  }
}

// Alignment moves turned text along its own axes: centred text running up
// the page is centred on its point vertically, and its baseline passes
// through the point whatever the angle; right-aligned text ends there.
TEST_F(MetafilePlayTest, AlignmentOfTurnedTextFollowsTheText) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  constexpr int32_t kSide = 320, kX = 160, kY = 160, kSize = 16;
  Open(kSide, kSide);
  constexpr int32_t kTop = 0, kRight = 2, kCentre = 6, kBaseline = 24;
  struct Case {
    int16_t escapement;
    int16_t align;
    // The ink's box from the point, in pixels: the limits it must keep.
    int32_t leftMin, leftMax, rightMin, rightMax, topMin, topMax, bottomMin, bottomMax;
  };
  // Eight 'W's measure some 130 pixels at 16 pixels.
  const Case cases[] = {
      // Level, centred on the baseline: across the point, above it.
      {0, kCentre | kBaseline, -80, -50, 50, 80, -kSize, -8, -4, 3},
      // Running up, centred on the baseline: the glyphs' tops face left.
      {900, kCentre | kBaseline, -kSize, -8, -4, 3, -80, -50, 50, 80},
      // Running up, right-aligned, top: the run ends at the point, below it,
      // and hangs to the right of it.
      {900, kRight | kTop, -2, 3, 8, kSize + 3, -2, 4, 100, 150},
      // Running down, centred, top: its tops face right, so it lies left.
      {2700, kCentre | kTop, -kSize - 3, -8, -3, 3, -80, -50, 50, 80},
  };
  for (const Case& c : cases) {
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> params(18 + 32, 0);
    auto word = [&](int at, int16_t v) { params[at] = uint8_t(v), params[at + 1] = uint8_t(v >> 8); };
    word(0, -kSize);
    word(4, c.escapement);
    word(6, c.escapement);
    word(8, 400);
    WmfBuilder b;
    b.Record(0x020B, {0, 0}).Record(0x020C, {kSide, kSide});
    b.RecordBytes(0x02FB, params).Record(0x012D, {0}).Record(0x012E, {c.align});
    b.RecordBytes(0x0521, {8, 0, 'W', 'W', 'W', 'W', 'W', 'W', 'W', 'W', uint8_t(kY), 0, uint8_t(kX), 0});
    MemoryInputStream stream;
    const std::vector<uint8_t> wmf = b.Finish();
    stream.Open(wmf.data(), 0, int32_t(wmf.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, kSide, kSide};
    MetafilePlayStream(&player, &canvas_, &rect, &stream);
    int32_t left = kSide, right = -1, top = kSide, bottom = -1;
    for (int32_t py = 0; py < kSide; ++py)
      for (int32_t px = 0; px < kSide; ++px)
        if (At(px, py) != kWhite)
          left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
    ASSERT_GE(right, 0) << c.escapement;
    const std::string which = std::to_string(c.escapement) + " align " + std::to_string(c.align) + ": box " +
                              std::to_string(left - kX) + ", " + std::to_string(top - kY) + " - " +
                              std::to_string(right - kX) + ", " + std::to_string(bottom - kY);
    EXPECT_GE(left - kX, c.leftMin) << which;
    EXPECT_LE(left - kX, c.leftMax) << which;
    EXPECT_GE(right - kX, c.rightMin) << which;
    EXPECT_LE(right - kX, c.rightMax) << which;
    EXPECT_GE(top - kY, c.topMin) << which;
    EXPECT_LE(top - kY, c.topMax) << which;
    EXPECT_GE(bottom - kY, c.bottomMin) << which;
    EXPECT_LE(bottom - kY, c.bottomMax) << which;
  }
}

TEST_F(MetafilePlayTest, TextRecordsDrawAtTheirPointAndRightAlignedTextEndsThere) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(120, 40);
  auto ink = [&](int32_t* left, int32_t* right) {
    *left = 1000, *right = -1;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 120; ++x)
        if (At(x, y) != kWhite) *left = std::min(*left, x), *right = std::max(*right, x);
  };
  // "Hi" in UTF-16 at reference (60, 10), bounds elsewhere.
  auto picture = [](uint32_t align, uint32_t count) {
    std::vector<uint8_t> body(76 - 8 + 4, 0);
    auto put = [&](size_t at, uint32_t v) { EmfBuilder::Put32(body, at - 8, v); };
    put(8, 0), put(12, 0), put(16, 10), put(20, 10);  // bounds
    put(36, 60), put(40, 10);                          // reference
    put(44, count), put(48, 76);                       // characters and their offset
    body[76 - 8] = 'H', body[76 - 6] = 'i';
    return EmfBuilder({0, 0, 119, 39}, {0, 0, 3175, 1058})
        .Record(22, {int32_t(align)})
        .Raw(84, body)
        .Finish();
  };
  MemoryInputStream stream;
  MetafilePlayer player;
  EngineRect rect{0, 0, 120, 40};
  int32_t left, right;
  std::vector<uint8_t> emf = picture(0, 2);
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayStream(&player, &canvas_, &rect, &stream);
  ink(&left, &right);
  EXPECT_GE(left, 60);
  EXPECT_GT(right, 62);
  DibFill(dib(), 0xFFFFFF, 255);
  emf = picture(2, 2);  // right-aligned: ends at the reference point
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayStream(&player, &canvas_, &rect, &stream);
  ink(&left, &right);
  EXPECT_LT(right, 61);
  EXPECT_GT(left, 10);  // not from the bounds' left edge
  DibFill(dib(), 0xFFFFFF, 255);
  emf = picture(0, 0);  // no characters: nothing
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayStream(&player, &canvas_, &rect, &stream);
  EXPECT_EQ(Painted(), 0);
}

// A text record that gives its characters' advances spans their sum,
// whatever the canvas's font measures: the text stays in the box the
// picture drew for it (the box texts of a flowchart once ran past their
// boxes), spread or squeezed evenly.
TEST_F(MetafilePlayTest, TextGivenItsAdvancesSpansTheirSum) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(240, 40);
  const std::u16string text = u"Hamburg";
  const int32_t n = int32_t(text.size());
  constexpr int32_t kX = 10;
  // each < 0: no advances.
  auto picture = [&](int32_t each) {
    const size_t dxAt = 76 + 2 * text.size() + 2;  // after the units, on a 4-byte boundary
    std::vector<uint8_t> body(dxAt - 8 + 4 * text.size(), 0);
    auto put = [&](size_t at, uint32_t v) { EmfBuilder::Put32(body, at - 8, v); };
    put(36, kX), put(40, 10);
    put(44, uint32_t(n)), put(48, 76);
    if (each >= 0) put(72, uint32_t(dxAt));
    for (int32_t i = 0; i < n; ++i) {
      body[76 - 8 + 2 * size_t(i)] = uint8_t(text[size_t(i)]);
      if (each >= 0) put(dxAt + 4 * size_t(i), uint32_t(each));
    }
    return EmfBuilder({0, 0, 239, 39}, {0, 0, 6350, 1058})
        .Font(1, -20)
        .Record(37, {1})
        .Raw(84, body)
        .Finish();
  };
  auto inkRight = [&](int32_t each) {
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> emf = picture(each);
    MemoryInputStream stream;
    stream.Open(emf.data(), 0, int32_t(emf.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, 240, 40};
    MetafilePlayStream(&player, &canvas_, &rect, &stream);
    int32_t right = -1;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 240; ++x)
        if (At(x, y) != kWhite) right = std::max(right, x);
    return right;
  };
  const int32_t natural = inkRight(-1);
  ASSERT_GT(natural, kX + 40);
  EXPECT_LE(inkRight(5), kX + 5 * n);  // squeezed into 35 pixels
  const int32_t spread = inkRight(25);  // spread over 175
  EXPECT_GT(spread, kX + 25 * (n - 1));
  EXPECT_LE(spread, kX + 25 * n);
}

// A squeeze comes out of the gaps after letters, so that the words of a
// squeezed line stay apart: spread over every gap, the spaces of a line in
// a face wider than the picture's closed ("Iamasampledocument").
TEST_F(MetafilePlayTest, SqueezedTextKeepsItsSpaces) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(240, 40);
  const std::u16string text = u"I am a sample document";
  const int32_t n = int32_t(text.size());
  constexpr int32_t kX = 10, kEach = 5;  // far narrower than the face's own
  const size_t dxAt = 76 + 2 * text.size();
  std::vector<uint8_t> body(dxAt - 8 + 4 * text.size(), 0);
  auto put = [&](size_t at, uint32_t v) { EmfBuilder::Put32(body, at - 8, v); };
  put(36, kX), put(40, 10), put(44, uint32_t(n)), put(48, 76), put(72, uint32_t(dxAt));
  for (int32_t i = 0; i < n; ++i) {
    body[76 - 8 + 2 * size_t(i)] = uint8_t(text[size_t(i)]);
    put(dxAt + 4 * size_t(i), kEach);
  }
  std::vector<uint8_t> emf = EmfBuilder({0, 0, 239, 39}, {0, 0, 6350, 1058}).Font(1, -14).Record(37, {1}).Raw(84, body).Finish();
  MemoryInputStream stream;
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayer player;
  EngineRect rect{0, 0, 240, 40};
  ASSERT_EQ(MetafilePlayStream(&player, &canvas_, &rect, &stream), 1);
  // Columns of ink, and the runs of blank columns between them: one word
  // apart from the next at each of the four spaces.
  std::vector<bool> ink(240, false);
  int32_t right = -1;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 240; ++x)
      if (At(x, y) != kWhite) ink[size_t(x)] = true, right = std::max(right, x);
  ASSERT_GT(right, kX);
  EXPECT_LE(right, kX + kEach * n + 1);
  int32_t wideGaps = 0, run = 0;
  for (int32_t x = kX; x <= right; ++x) {
    run = ink[size_t(x)] ? 0 : run + 1;
    if (run == 2) ++wideGaps;  // two blank columns part two words
  }
  EXPECT_GE(wideGaps, 4);
}

// Text at the far end of the coordinate range, given advances as large as
// a file can say, plays within the range: the spread pieces' places and
// the box the sink hears of saturate (found by fuzz_metafile; the sanitizer
// build stops at the overflow without the mend).
TEST_F(MetafilePlayTest, TextAtTheFarEdgeWithTheLargestAdvancesStaysInRange) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(120, 40);
  int heard = 0;
  int32_t width = -1;
  struct Heard {
    int* count;
    int32_t* width;
  } context{&heard, &width};
  const MetafileTextSink sink{[](void* c, const MetafileText& t) {
                                auto* h = static_cast<Heard*>(c);
                                ++*h->count;
                                *h->width = t.width;
                              },
                              &context};
  for (const int32_t each : {1000, INT32_MAX}) {
    SCOPED_TRACE(each);
    std::vector<uint8_t> body(76 - 8 + 4 + 8, 0);
    auto put = [&](size_t at, uint32_t v) { EmfBuilder::Put32(body, at - 8, v); };
    put(36, uint32_t(INT32_MAX - 10)), put(40, 10);  // the reference point
    put(44, 2), put(48, 76), put(72, 80);            // two characters, their advances at 80
    body[76 - 8] = 'H', body[76 - 6] = 'i';
    put(80, uint32_t(each)), put(84, uint32_t(each));
    std::vector<uint8_t> emf = EmfBuilder({0, 0, 119, 39}, {0, 0, 3175, 1058}).Font(1, -20).Record(37, {1}).Raw(84, body).Finish();
    MemoryInputStream stream;
    stream.Open(emf.data(), 0, int32_t(emf.size()));
    MetafilePlayer player;
    player.textSink = &sink;
    EngineRect rect{0, 0, 120, 40};
    heard = 0;
    ASSERT_EQ(MetafilePlayStream(&player, &canvas_, &rect, &stream), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_GE(width, 0);
    EXPECT_EQ(Painted(), 0);  // far off the target
  }
}

// A player with a text sink is told of each text it draws, where it is
// drawn in the target and what size the target is; without characters it
// is told nothing.
TEST_F(MetafilePlayTest, TheTextSinkHearsOfEveryTextDrawn) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(120, 40);
  auto picture = [](uint32_t count) {
    std::vector<uint8_t> body(76 - 8 + 4, 0);
    auto put = [&](size_t at, uint32_t v) { EmfBuilder::Put32(body, at - 8, v); };
    put(36, 60), put(40, 10);
    put(44, count), put(48, 76);
    body[76 - 8] = 'H', body[76 - 6] = 'i';
    return EmfBuilder({0, 0, 119, 39}, {0, 0, 3175, 1058}).Record(22, {0}).Raw(84, body).Finish();
  };
  struct Heard {
    std::u16string text;
    MetafileText at{};
    int count = 0;
  } heard;
  const MetafileTextSink sink{[](void* context, const MetafileText& t) {
                                auto* h = static_cast<Heard*>(context);
                                h->text.assign(reinterpret_cast<const char16_t*>(t.units), size_t(t.count));
                                h->at = t;
                                h->count++;
                              },
                              &heard};
  MemoryInputStream stream;
  MetafilePlayer player;
  player.textSink = &sink;
  EngineRect rect{0, 0, 120, 40};
  std::vector<uint8_t> emf = picture(2);
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayStream(&player, &canvas_, &rect, &stream);
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(heard.text, u"Hi");
  EXPECT_EQ(heard.at.x, 60);  // top-left alignment: the reference point
  EXPECT_EQ(heard.at.y, 10);
  EXPECT_EQ(heard.at.targetWidth, 120);
  EXPECT_EQ(heard.at.targetHeight, 40);
  emf = picture(0);
  stream.Open(emf.data(), 0, int32_t(emf.size()));
  MetafilePlayStream(&player, &canvas_, &rect, &stream);
  EXPECT_EQ(heard.count, 1);
}

TEST_F(MetafilePlayTest, WmfStretchedDibRecords) {
  // A 2 x 1 24-bit DIB after the record's parameters: blue, red.
  std::vector<uint8_t> dibBytes(40, 0);
  EmfBuilder::Put32(dibBytes, 0, 40);
  EmfBuilder::Put32(dibBytes, 4, 2);
  EmfBuilder::Put32(dibBytes, 8, 1);
  dibBytes[12] = 1;
  dibBytes[14] = 24;
  for (uint8_t b : {0xFF, 0, 0, 0, 0, 0xFF, 0, 0}) dibBytes.push_back(b);
  for (uint16_t function : {uint16_t(0x0B41), uint16_t(0x0F43)}) {
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> params;
    auto word = [&](int32_t v) { params.push_back(uint8_t(v)), params.push_back(uint8_t(v >> 8)); };
    word(0x0020), word(0x00CC);  // raster operation
    if (function == 0x0F43) word(0);  // colour usage
    for (int32_t v : {1, 2, 0, 0, 2, 4, 3, 2}) word(v);  // source h, w, y, x; destination h, w, y, x
    params.insert(params.end(), dibBytes.begin(), dibBytes.end());
    Play(Pixels().RecordBytes(function, params).Finish());
    EXPECT_TRUE(PixelsMatch(dib(), 0, 2, {"................",
                                          "..bbrr..........",
                                          "..bbrr..........",
                                          "................"},
                            kLegend))
        << std::hex << function;
    // A DIB claiming more rows than the record holds is not drawn.
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> tall = params;
    tall[tall.size() - 8 - 40 + 8] = 200;
    Play(Pixels().RecordBytes(function, tall).Finish());
    EXPECT_EQ(Painted(), 0);
  }
}

// An icon as a picture draws it: its mask ANDed onto what is there (white
// where the icon is clear, a source part of the top half of a mask twice as
// tall), then its colours XORed (black where clear). What lies under the
// clear pixels stays.
TEST_F(MetafilePlayTest, WmfIconMaskAndColoursKeepWhatIsUnderTheirClearPixels) {
  auto dibHeader = [](int32_t w, int32_t h, uint16_t bits) {
    std::vector<uint8_t> d(40, 0);
    EmfBuilder::Put32(d, 0, 40);
    EmfBuilder::Put32(d, 4, uint32_t(w));
    EmfBuilder::Put32(d, 8, uint32_t(h));
    d[12] = 1;
    d[14] = uint8_t(bits);
    return d;
  };
  // The mask: 2 x 4, bottom-up; its shown top half (the last rows in memory)
  // is clear on the left, its bottom half black.
  std::vector<uint8_t> mask = dibHeader(2, 4, 1);
  for (uint8_t b : {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) mask.push_back(b);  // palette: black, white
  for (uint8_t row : {0x00, 0x00, 0x80, 0x80})
    for (uint8_t b : {row, uint8_t(0), uint8_t(0), uint8_t(0)}) mask.push_back(b);
  // The colours: 2 x 2, black where clear, blue where drawn.
  std::vector<uint8_t> colours = dibHeader(2, 2, 24);
  for (int row = 0; row < 2; ++row)
    for (uint8_t b : {0, 0, 0, 0xFF, 0, 0, 0, 0}) colours.push_back(b);
  auto stretched = [](uint32_t rop, const std::vector<uint8_t>& dibBytes) {
    std::vector<uint8_t> params;
    auto word = [&](int32_t v) { params.push_back(uint8_t(v)), params.push_back(uint8_t(v >> 8)); };
    word(int32_t(rop & 0xFFFF)), word(int32_t(rop >> 16));
    for (int32_t v : {2, 2, 0, 0, 4, 4, 2, 2}) word(v);  // source h, w, y, x; destination h, w, y, x
    params.insert(params.end(), dibBytes.begin(), dibBytes.end());
    return params;
  };
  DibFill(dib(), 0x0000FF, 255);  // red paper
  Play(Pixels().RecordBytes(0x0B41, stretched(0x008800C6, mask)).RecordBytes(0x0B41, stretched(0x00660046, colours)).Finish());
  EXPECT_TRUE(PixelsMatch(dib(), 0, 1, {"rrrrrrrrrrrrrrrr",
                                        "rrrrbbrrrrrrrrrr",
                                        "rrrrbbrrrrrrrrrr",
                                        "rrrrbbrrrrrrrrrr",
                                        "rrrrbbrrrrrrrrrr",
                                        "rrrrrrrrrrrrrrrr"},
                          kLegend));
}

// A 32-bit bitmap blended by its own alpha (premultiplied): clear pixels keep
// what is under them, opaque ones cover it, and a half-clear one mixes.
TEST_F(MetafilePlayTest, EmfAlphaBlendBlendsByEachPixelsAlpha) {
  std::vector<uint8_t> body;
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(v >> (8 * i)));
  };
  auto record = [&](uint32_t blend) {
    body.clear();
    for (uint32_t v : {0u, 0u, 15u, 11u}) put(v);  // bounds
    for (uint32_t v : {2u, 2u, 6u, 2u}) put(v);    // destination x, y, cx, cy
    put(blend);
    put(0), put(0);  // source x, y
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      put(bits);
    }
    put(0), put(0);              // background, usage
    put(108), put(40);           // header offset and size
    put(148), put(12);           // bits offset and size
    put(3), put(1);              // source cx, cy
    for (uint32_t v : {40u, 3u, 1u}) put(v);
    put(1 | (32u << 16));        // planes, 32 bits
    for (int i = 0; i < 6; ++i) put(0);
    put(0x00000000);             // clear
    put(0xFF0000FF);             // opaque blue: blue, green, red, alpha bytes
    put(0x80000080);             // half-clear blue, premultiplied
    return EmfPixels().Raw(114, body).Finish();
  };
  DibFill(dib(), 0x0000FF, 255);
  Play(record(0x01FF0000));  // constant alpha 255, per-pixel alpha
  EXPECT_EQ(At(2, 2), kRed);
  EXPECT_EQ(At(3, 3), kRed);
  EXPECT_EQ(At(4, 2), kBlue);
  EXPECT_EQ(At(5, 3), kBlue);
  const uint16_t mixed = At(6, 2);
  EXPECT_NE(mixed, kRed);
  EXPECT_NE(mixed, kBlue);
  EXPECT_GT(PixelRed8(mixed), 96u);
  EXPECT_GT(PixelBlue8(mixed), 96u);
  EXPECT_EQ(At(8, 2), kRed);  // past the destination
  // A constant alpha of 0 leaves everything as it was.
  DibFill(dib(), 0x0000FF, 255);
  Play(record(0x01000000));
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(At(x, 2), kRed) << x;
}

TEST(MetafileMapping, FixedModesUseTheirScalesAndDirections) {
  MetafileState s{};
  s.fixedViewportX = 200, s.fixedViewportY = 100, s.fixedWindowX = 100, s.fixedWindowY = 50;
  s.windowOriginX = 10, s.windowOriginY = 20, s.viewportOriginX = 5, s.viewportOriginY = 300;
  struct Case {
    int32_t mode, x, y, ex, ey;
  };
  const Case cases[] = {
      {1, 10, 20, 5, 300}, {1, 20, 30, 25, 320},    // text: y grows downwards
      {7, 20, 30, 25, 320},                          // isotropic likewise
      {2, 20, 30, 25, 280}, {6, 20, 30, 25, 280},    // the metric and twip modes: y grows upwards
  };
  for (const Case& c : cases) {
    s.mapMode = c.mode;
    EnginePoint p = MetafileMapPoint(&s, c.x, c.y);
    EXPECT_EQ(p.x, c.ex) << c.mode;
    EXPECT_EQ(p.y, c.ey) << c.mode;
  }
  s.fixedWindowX = 0;  // no division by zero: the origin
  s.mapMode = 2;
  EXPECT_EQ(MetafileMapPoint(&s, 99, 20).x, 5);
  // Mode 8 products beyond 32 bits saturate instead of wrapping.
  s.mapMode = kMapAnisotropic;
  s.scaleX = 2000000000, s.offsetX = 0;
  EXPECT_EQ(MetafileMapX(&s, 2000000000), INT32_MAX);
}

TEST(MetafileRecords, EveryRecordAdvancesTheProgress) {
  EngineHeapScope heap;
  std::vector<uint8_t> emf = EmfBuilder({0, 0, 9, 9}, {0, 0, 100, 100})
                                 .Record(18, {1})
                                 .Record(18, {2})
                                 .Record(18, {1})
                                 .Finish();
  int32_t before = g_LoadProgress.done;
  DibImage* dib = Render(emf, 200, 200);
  ASSERT_NE(dib, nullptr);
  MemFree(dib);
  EXPECT_EQ(g_LoadProgress.done - before, 5);  // header, three records, end
}

TEST(MetafileArcAngle, QuartersCountCounterClockwise) {
  EnginePoint c{10, 10};
  EXPECT_EQ(MetafileArcAngle(c, {10, 0}), 90.0f);
  EXPECT_EQ(MetafileArcAngle(c, {20, 10}), 360.0f);
  EXPECT_EQ(MetafileArcAngle(c, {0, 10}), 180.0f);
  EXPECT_EQ(MetafileArcAngle(c, {10, 20}), 270.0f);
  EXPECT_NEAR(MetafileArcAngle(c, {20, 0}), 45.0f, 1e-4);
  EXPECT_EQ(MetafileArcAngle(c, c), 360.0f);
}

// ---- damaged input ----

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What one play gave: the bitmap's size and pixels, or no bitmap and the
// status word.
struct Played {
  bool drawn = false;
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
  int32_t status = 0;
  // Pixels other than the white background (the fill without a key).
  size_t Painted() const {
    return size_t(std::count_if(pixels.begin(), pixels.end(), [](uint16_t p) { return p != 0xFFFF; }));
  }
};

Played Keep(DibImage* dib) {
  Played p;
  p.status = g_EngineStatus;
  if (!dib) return p;
  p.drawn = true;
  p.width = dib->biWidth;
  p.height = dib->biHeight;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) p.pixels.push_back(PixelAt(dib, x, y));
  MemFree(dib);
  return p;
}

// Plays bytes through a memory stream and through a file stream; both must
// give the same outcome. A picture comes out at the size asked for (the
// picture's own where 0); without one the status says it was unreadable.
Played PlayBothWays(const std::vector<uint8_t>& bytes, int32_t w, int32_t h) {
  g_EngineStatus = 0;
  Played fromMemory = Keep(Render(bytes, w, h));
  // One file per test: the tests run side by side in separate processes.
  std::string path = ::testing::TempDir() + "/metafile_play_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  EngineFile* file = EngineFileOpen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (!file) return fromMemory;
  FileInputStream stream;
  stream.Open(file, 0, int32_t(bytes.size()));
  MetafilePlayer player;
  g_EngineStatus = 0;
  Played fromFile = Keep(MetafileRender(&player, &stream, w, h, nullptr));
  player.ReleaseBuffer();
  EngineFileClose(file);

  EXPECT_EQ(fromFile.drawn, fromMemory.drawn);
  EXPECT_EQ(fromFile.width, fromMemory.width);
  EXPECT_EQ(fromFile.height, fromMemory.height);
  EXPECT_TRUE(fromFile.pixels == fromMemory.pixels) << "a file stream drew another picture";
  if (fromMemory.drawn) {
    if (w > 0 && h > 0) {
      EXPECT_EQ(fromMemory.width, w);
      EXPECT_EQ(fromMemory.height, h);
    }
  } else {
    EXPECT_EQ(fromMemory.status, kPictureUnreadable);
  }
  return fromMemory;
}

TEST(MetafileBadInput, CountsAndSizesBeyondTheRecord) {
  EngineHeapScope heap;
  // nothing: the damaged record draws nothing (no points or text read from
  // past its end); something: what a fallback mapping still shows.
  enum Painted { kNothing, kSomething, kAny };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    Painted painted;
  };
  const Case cases[] = {
      {"WMF polygon of 30000 points", WmfBuilder(0, 0, 200, 200, 96).Record(0x0324, {30000, 1, 1}).Finish(), kNothing},
      {"WMF polypolygon counts", WmfBuilder(0, 0, 200, 200, 96).Record(0x0538, {3, 60000, 60000, 60000, 1, 1}).Finish(),
       kNothing},
      {"WMF text of 9999 characters", WmfBuilder(0, 0, 200, 200, 96).Record(0x0521, {9999, 0x4141}).Finish(), kNothing},
      {"WMF extended text of 9999", WmfBuilder(0, 0, 200, 200, 96).Record(0x0A32, {1, 1, 9999, 0}).Finish(), kNothing},
      {"WMF zero window extents", WmfBuilder(0, 0, 200, 200, 96).Record(0x020C, {0, 0}).Record(0x041B, {5, 5, 1, 1})
           .Record(0x0103, {2}).Record(0x041B, {5, 5, 1, 1}).Finish(), kSomething},
      {"WMF viewport scaled by zero", WmfBuilder(0, 0, 200, 200, 96).Record(0x0412, {0, 0, 0, 0})
           .Record(0x0418, {9, 9, 1, 1}).Finish(), kAny},
      {"WMF bitmap of huge size", WmfBuilder(0, 0, 200, 200, 96).Record(0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 5, 5, 0, 0,
           40, 0, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 1, 32}).Finish(), kNothing},
      {"WMF font of extreme height", WmfBuilder(0, 0, 200, 200, 96).Record(0x02FB, {-32768, 0, 0x7FFF, 0, 700})
           .Record(0x012D, {0}).Record(0x0521, {1, 0x41, 2, 2}).Finish(), kAny},
      {"EMF polygon count", EmfBuilder({0, 0, 0, 0}, {0, 0, 100, 100}).Record(3, {0, 0, 0, 0, 0x7FFFFFFF, 1, 1}).Finish(),
       kNothing},
      {"EMF polypolygon counts", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100})
           .Record(8, {0, 0, 0, 0, 2, 4, 0x7FFFFFFF, 2, 1, 1}).Finish(), kNothing},
      {"EMF text offset", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100})
           .Record(84, {0, 0, 0, 0, 0, 0, 0, 5, 5, 1000, 0x7FFFFF00}).Finish(), kNothing},
      {"EMF record 97 count", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100}).Record(97, {0, 0, 0, 0, 0, 0, 0, 0x10000000})
           .Finish(), kNothing},
      {"EMF stretched bits offsets", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100}).Record(81, {0, 0, 0, 0, 1, 1, 0, 0, 2,
           2, 0x7FFFFFF0, 40, 8, 8, 0, 0xCC0020, 5, 5}).Finish(), kNothing},
      {"EMF block transfer size", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100}).Record(76, {0, 0, 0, 0, 1, 1, 5, 5,
           0xCC0020, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70000}).Finish(), kNothing},
      {"EMF extreme extents", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100}).Record(9, {0, 0}).Record(17, {2})
           .Record(43, {1, 1, 5, 5}).Record(17, {8}).Record(11, {0x7FFFFFFF, 0x7FFFFFFF})
           .Record(43, {-0x7FFFFFFF, 1, 0x7FFFFFFF, 5}).Finish(), kAny},
      {"EMF extreme world transform", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100})
           .Floats(35, {3e38f, 0, 0, -3e38f, 3e38f, 1e30f}, 0).Record(43, {-100000, -100000, 100000, 100000}).Finish(),
       kAny},
      {"EMF objects past the table", EmfBuilder({0, 0, 99, 99}, {0, 0, 100, 100}, 0xFFFF)
           .Record(38, {70000, 0, 1, 0, 0}).Record(37, {70000}).Record(40, {-5}).Finish(), kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Played p = PlayBothWays(c.bytes, 120, 90);
    ASSERT_TRUE(p.drawn);
    if (c.painted == kNothing) {
      EXPECT_EQ(p.Painted(), 0u);
    } else if (c.painted == kSomething) {
      EXPECT_GT(p.Painted(), 0u);
      EXPECT_LT(p.Painted(), 120u * 90u / 4);
    }
  }
  // A record claiming more than the stream holds, or too small a size, ends
  // the walk: the rectangle after the window records is not drawn.
  const std::vector<uint8_t> rectangle = WmfBuilder(0, 0, 200, 200, 96)
                                             .Record(0x020B, {0, 0})
                                             .Record(0x020C, {200, 200})
                                             .Record(0x041B, {190, 190, 10, 10})
                                             .Finish();
  const size_t at = 22 + 18 + 2 * 10;  // placeable and file headers, two records
  EXPECT_GT(PlayBothWays(rectangle, 50, 50).Painted(), 100u);
  std::vector<uint8_t> huge = rectangle;
  huge[at + 0] = 0xFF, huge[at + 1] = 0xFF, huge[at + 2] = 0xFF, huge[at + 3] = 0x7F;
  EXPECT_EQ(PlayBothWays(huge, 50, 50).Painted(), 0u);
  std::vector<uint8_t> zero = rectangle;
  zero[at] = 0;
  EXPECT_EQ(PlayBothWays(zero, 50, 50).Painted(), 0u);
}

TEST(MetafileBadInput, HugePicturesShrinkUntilABitmapFits) {
  EngineHeapScope heap;
  DibImage* dib = Render(WmfBuilder(0, 0, 32000, 32000, 0).Finish(), 0, 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_LT(dib->biWidth, 32000);
  EXPECT_EQ(dib->biWidth, dib->biHeight);
  MemFree(dib);
}

TEST(MetafileBadInput, SaveStackAndObjectChurnStayBounded) {
  EngineHeapScope heap;
  const uint16_t kRed = PixelFromPacked(0x0000FF), kGreen = PixelFromPacked(0x00FF00),
                 kBlue = PixelFromPacked(0xFF0000);
  // Thousands of saves and brushes made, chosen and deleted: the play ends
  // and the last brush, deleted while chosen, still fills as it does on the
  // device.
  EmfBuilder b({0, 0, 99, 99}, {0, 0, 100, 100}, 4);
  for (int i = 0; i < 3000; ++i) b.Record(33, {1});
  for (int i = 0; i < 3000; ++i) {
    b.Record(39, {1, 0, 0xFF, 0}).Record(37, {1}).Record(40, {1});
    if (i % 7 == 0) b.Record(34, {-1});
  }
  b.Record(43, {1, 1, 50, 50});
  Played churn = PlayBothWays(b.Finish(), 100, 100);
  ASSERT_TRUE(churn.drawn);
  EXPECT_EQ(churn.Painted(), 49u * 49u);
  EXPECT_EQ(churn.pixels[25 * 100 + 25], kRed);

  // The save stack keeps 256 states and ignores saves past them: red is
  // saved first, green 299 times, blue is chosen, then restores unwind.
  struct Case {
    int restores;
    uint16_t fill;
  } cases[] = {{1, kGreen}, {255, kGreen}, {256, kRed}, {400, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restores);
    EmfBuilder d({0, 0, 99, 99}, {0, 0, 100, 100}, 4);
    d.Record(39, {1, 0, 0x0000FF, 0}).Record(37, {1}).Record(33, {1});
    d.Record(39, {2, 0, 0x00FF00, 0}).Record(37, {2});
    for (int i = 0; i < 299; ++i) d.Record(33, {1});
    d.Record(39, {3, 0, 0xFF0000, 0}).Record(37, {3});
    for (int i = 0; i < c.restores; ++i) d.Record(34, {-1});
    d.Record(43, {1, 1, 50, 50});
    Played p = PlayBothWays(d.Finish(), 100, 100);
    ASSERT_TRUE(p.drawn);
    EXPECT_EQ(p.pixels[25 * 100 + 25], c.fill);
  }
  // Without a restore the blue brush fills.
  EmfBuilder e({0, 0, 99, 99}, {0, 0, 100, 100}, 4);
  e.Record(39, {3, 0, 0xFF0000, 0}).Record(37, {3}).Record(43, {1, 1, 50, 50});
  EXPECT_EQ(PlayBothWays(e.Finish(), 100, 100).pixels[25 * 100 + 25], kBlue);
}

// ---- corpus ----

std::vector<std::filesystem::path> CorpusPictures() {
  namespace fs = std::filesystem;
  std::vector<fs::path> out;
  fs::path folder = CorpusPath("img");
  if (!fs::is_directory(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string ext = e.path().extension().string();
    if (ext == ".wmf" || ext == ".emf") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MetafileCorpus, EveryPicturePlaysFromMemoryAndFile) {
  PL_CORPUS_FILE_OR_SKIP(folder, "img");
  auto pictures = CorpusPictures();
  ASSERT_FALSE(pictures.empty()) << folder;
  EngineHeapScope heap;
  UiFontScope font;  // text records draw with the UI font when it is there
  for (const auto& path : pictures) {
    std::vector<uint8_t> bytes = ReadFile(path);
    Info r = ReadInfo(bytes);
    ASSERT_EQ(r.ok, 1) << path;
    EXPECT_GT(r.info.width, 0) << path;
    EXPECT_GT(r.info.height, 0) << path;
    DibImage* dib = Render(bytes, 0, 0);
    ASSERT_NE(dib, nullptr) << path;
    EXPECT_EQ(dib->biWidth, r.info.width) << path;
    EXPECT_EQ(dib->biHeight, r.info.height) << path;
    if (const char* dir = std::getenv("PL_METAFILE_DUMP_DIR"))
      DibWritePng(dib, (std::string(dir) + "/" + path.stem().string() + ".png").c_str());
    MemFree(dib);
    PlayBothWays(bytes, 0, 0);
  }
}

TEST(MetafileCorpus, PicturesMatchTheirFixtures) {
  namespace fs = std::filesystem;
  PL_CORPUS_FILE_OR_SKIP(folder, "img");
  EngineHeapScope heap;
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  const char* pictures[][2] = {
      {"poi__slideshow__wrench.emf", "wrench.png"},
      {"libwmf__examples__2doorvan.wmf", "2doorvan.png"},
      {"tika__test-documents__testEMF.emf", "hello_emf.png"},
      {"libwmf__examples__text.wmf", "text_wmf.png"},
  };
  for (const auto& p : pictures) {
    std::vector<uint8_t> bytes = ReadFile(fs::path(folder) / p[0]);
    ASSERT_FALSE(bytes.empty()) << p[0];
    DibImage* dib = Render(bytes, 0, 0);
    ASSERT_NE(dib, nullptr) << p[0];
    std::string fixture = std::string(PL_TEST_DATA_DIR) + "/metafile/" + p[1];
    const char* regenerate = std::getenv("PL_REGENERATE_FIXTURES");
    if (regenerate && *regenerate == '1') {
      ASSERT_EQ(DibWritePng(dib, fixture.c_str()), 1);
      MemFree(dib);
      continue;
    }
    std::string actual = ::testing::TempDir() + "metafile_actual_" + p[1];
    ASSERT_EQ(DibWritePng(dib, actual.c_str()), 1);
    MemFree(dib);
    uint32_t w1, h1, w2, h2;
    std::vector<uint8_t> expected, got;
    ASSERT_TRUE(ReadRgb(fixture, &w1, &h1, &expected)) << fixture;
    ASSERT_TRUE(ReadRgb(actual, &w2, &h2, &got));
    EXPECT_EQ(w1, w2) << p[1];
    EXPECT_EQ(h1, h2) << p[1];
    size_t differing = 0;
    for (size_t i = 0; i < expected.size() && i < got.size(); ++i) differing += expected[i] != got[i];
    EXPECT_EQ(differing, 0u) << p[1] << " differs from its fixture; the picture is in " << actual;
  }
}

TEST(MetafileCorpus, DamagedPicturesStillPlay) {
  // Every byte of a few records is flipped in turn; the player must end
  // cleanly whatever it reads.
  PL_CORPUS_FILE_OR_SKIP(folder, "img");
  auto pictures = CorpusPictures();
  ASSERT_FALSE(pictures.empty()) << folder;
  EngineHeapScope heap;
  for (const auto& path : pictures) {
    std::vector<uint8_t> bytes = ReadFile(path);
    SCOPED_TRACE(path);
    ReplayDamaged(bytes, {.changedCopies = 40, .bytesChanged = 8, .damageFrom = 40, .seed = 12345},
                  [](const std::vector<uint8_t>& damaged) {
                    g_EngineStatus = 0;
                    Played p = Keep(Render(damaged, 64, 64));
                    if (p.drawn) {
                      EXPECT_EQ(p.width, 64);
                      EXPECT_EQ(p.height, 64);
                    } else {
                      EXPECT_EQ(p.status, kPictureUnreadable);
                    }
                  });
  }
}

}  // namespace

// The box a text reports covers the text as drawn: a turned word's is the
// upright box around it, not the box it would have level, and a
// left-aligned word's is as wide as it measures.
TEST_F(MetafilePlayTest, TextSinkBoxCoversTurnedText) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  constexpr int32_t kSide = 240, kX = 120, kY = 120;
  constexpr int16_t kTop = 0, kCentre = 6, kBaseline = 24;
  Open(kSide, kSide);
  struct Case {
    int16_t escapement, align;
  };
  const Case cases[] = {{0, kTop}, {900, kTop}, {450, kCentre | kBaseline}, {2700, kBaseline}, {1800, kTop}, {3150, kCentre}};
  for (const Case& c : cases) {
    DibFill(dib(), 0xFFFFFF, 255);
    std::vector<uint8_t> params(18 + 32, 0);
    auto word = [&](int at, int16_t v) { params[at] = uint8_t(v), params[at + 1] = uint8_t(v >> 8); };
    word(0, -16);
    word(4, c.escapement);
    word(6, c.escapement);
    word(8, 400);
    WmfBuilder b;
    b.Record(0x020B, {0, 0}).Record(0x020C, {kSide, kSide});
    b.RecordBytes(0x02FB, params).Record(0x012D, {0}).Record(0x012E, {c.align});
    b.RecordBytes(0x0521, {8, 0, 'H', 'W', 'H', 'W', 'H', 'W', 'H', 'W', uint8_t(kY), 0, uint8_t(kX), 0});
    struct Heard {
      MetafileText at{};
      int count = 0;
    } heard;
    const MetafileTextSink sink{[](void* context, const MetafileText& t) {
                                  auto* h = static_cast<Heard*>(context);
                                  h->at = t;
                                  h->count++;
                                },
                                &heard};
    MemoryInputStream stream;
    const std::vector<uint8_t> wmf = b.Finish();
    stream.Open(wmf.data(), 0, int32_t(wmf.size()));
    MetafilePlayer player;
    player.textSink = &sink;
    EngineRect rect{0, 0, kSide, kSide};
    MetafilePlayStream(&player, &canvas_, &rect, &stream);
    ASSERT_EQ(heard.count, 1) << c.escapement;
    int32_t left = kSide, top = kSide, right = -1, bottom = -1;
    for (int32_t py = 0; py < kSide; ++py)
      for (int32_t px = 0; px < kSide; ++px)
        if (At(px, py) != kWhite)
          left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
    ASSERT_GE(right, 0) << c.escapement;
    const MetafileText& t = heard.at;
    EXPECT_EQ(t.fontHeight, 16) << c.escapement;
    // The ink lies inside the box, which passes it by no more than the
    // font's size on any side.
    constexpr int32_t kSlack = 2, kSize = 16;
    EXPECT_LE(t.x, left + kSlack) << c.escapement;
    EXPECT_LE(t.y, top + kSlack) << c.escapement;
    EXPECT_GE(t.x + t.width, right - kSlack) << c.escapement;
    EXPECT_GE(t.y + t.height, bottom - kSlack) << c.escapement;
    EXPECT_GT(t.x, left - kSize) << c.escapement;
    EXPECT_GT(t.y, top - kSize) << c.escapement;
    EXPECT_LT(t.x + t.width, right + kSize) << c.escapement;
    EXPECT_LT(t.y + t.height, bottom + kSize) << c.escapement;
  }
}

namespace {

// ---- shapes, text and bitmaps under the records' own mappings ----

// Plays bytes onto the fixture's canvas within {0, 0, w, h}, telling sink
// (when given) of each text.
int PlayOnto(Canvas* canvas, const std::vector<uint8_t>& bytes, int32_t w, int32_t h,
             const MetafileTextSink* sink = nullptr) {
  MemoryInputStream stream;
  stream.Open(bytes.data(), 0, int32_t(bytes.size()));
  MetafilePlayer player;
  player.textSink = sink;
  EngineRect rect{0, 0, w, h};
  return MetafilePlayStream(&player, canvas, &rect, &stream);
}

// What a text sink heard last.
struct HeardText {
  std::u16string text;
  int32_t fontHeight = 0;
  int count = 0;
  MetafileTextSink Sink() {
    return {[](void* context, const MetafileText& t) {
              auto* h = static_cast<HeardText*>(context);
              h->text.assign(reinterpret_cast<const char16_t*>(t.units), size_t(t.count));
              h->fontHeight = t.fontHeight;
              h->count++;
            },
            this};
  }
};

// An EMF of 24 x 16 pixels whose y axis points up: ten logical units a
// pixel, the window's origin at its bottom.
EmfBuilder UpwardEmf() {
  EmfBuilder b({0, 0, 23, 15}, {0, 0, 635, 423});
  b.Record(17, {8}).Record(11, {24, 16}).Record(9, {240, -160}).Record(10, {0, 160});
  return b;
}

// A mapping that turns an axis round hands the corners of a rounded
// rectangle a negative height: it still fills and keeps its four sides, as
// the rectangle beside it does.
TEST_F(MetafilePlayTest, EmfRectanglesKeepFourSidesAndFillsWhereAnAxisTurns) {
  Open(24, 16);
  std::vector<uint8_t> emf = UpwardEmf()
                                 .Record(39, {1, 0, 0x0000FF, 0})  // red brush
                                 .Record(37, {1})
                                 .Record(38, {2, 0, 0, 0, 0})      // black pen of one pixel
                                 .Record(37, {2})
                                 .Record(43, {10, 150, 80, 100})   // (1, 1)-(8, 6)
                                 .Record(44, {100, 150, 200, 60, 40, 40})  // corners of 4
                                 .Finish();
  ASSERT_EQ(PlayOnto(&canvas_, emf, 24, 16), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"........",
                                        ".#######",
                                        ".#rrrrr#",
                                        ".#rrrrr#",
                                        ".#rrrrr#",
                                        ".#######",
                                        "........"},
                          kLegend));
  // The canvas's rounded rectangle keeps within (10, 1)-(18, 8).
  EXPECT_EQ(At(14, 5), kRed) << "the rounded rectangle is filled";
  EXPECT_EQ(At(14, 1), kBlack) << "top";
  EXPECT_EQ(At(14, 8), kBlack) << "bottom";
  EXPECT_EQ(At(10, 5), kBlack) << "left";
  EXPECT_EQ(At(18, 5), kBlack) << "right";
  EXPECT_EQ(At(14, 0), kWhite);
  EXPECT_EQ(At(14, 9), kWhite);
}

// An EMF that moves its window without giving the viewport an extent (one
// logical unit a pixel) draws from the window's origin: once it was drawn
// as if the window sat at 0, 0, shifted by the origin and cut off.
TEST_F(MetafilePlayTest, EmfWindowOriginWithoutExtentsStillMovesThePicture) {
  std::vector<uint8_t> emf = EmfPixels()
                                 .Record(10, {112, 64})   // window origin
                                 .Record(9, {706, 578})   // window extent; the viewport's stays
                                 .Record(37, {int32_t(0x80000008)})
                                 .Record(37, {int32_t(0x80000004)})
                                 .Record(43, {112, 64, 116, 67})
                                 .Finish();
  Play(emf);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"####............",
                                        "####............",
                                        "####............",
                                        "................"},
                          kLegend));
}

// A font's height is a vertical length: under a mapping that stretches y
// twice as much as x it is twice the height x would give.
TEST_F(MetafilePlayTest, EmfFontHeightsFollowTheVerticalScale) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(120, 40);
  std::vector<uint8_t> emf = EmfBuilder({0, 0, 119, 39}, {0, 0, 3175, 1058})
                                 .Record(17, {8})
                                 .Record(11, {120, 40})
                                 .Record(9, {120, 20})
                                 .Font(1, -10)
                                 .Record(37, {1})
                                 .TextW(10, 2, u"Hi")
                                 .Finish();
  HeardText heard;
  const MetafileTextSink sink = heard.Sink();
  PlayOnto(&canvas_, emf, 120, 40, &sink);
  ASSERT_EQ(heard.count, 1);
  EXPECT_EQ(heard.fontHeight, 20);
}

// Baseline-aligned text has its baseline at the point: the foot of a capital
// stands on the row above it, whatever the face's ascent.
TEST_F(MetafilePlayTest, BaselineAlignedTextStandsOnItsPoint) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  for (int16_t size : {int16_t(-12), int16_t(-24), int16_t(-40)}) {
    SCOPED_TRACE(size);
    Open(160, 100);
    WmfBuilder b;
    b.Record(0x020B, {0, 0})
        .Record(0x020C, {100, 160})
        .Record(0x02FB, {size, 0, 0, 0, 400, 0, 0, 0, 0})
        .Record(0x012D, {0})
        .Record(0x012E, {24})
        .RecordBytes(0x0521, {2, 0, 'H', 'H', 70, 0, 10, 0});
    PlayOnto(&canvas_, b.Finish(), 160, 100);
    int32_t lowest = -1;
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 160; ++x)
        if (At(x, y) != kWhite) lowest = y;
    // Smoothed edges may reach the baseline's row and the one below it; by
    // the ascent the text stood 3 to 6 rows higher.
    EXPECT_GE(lowest, 69);
    EXPECT_LE(lowest, 71);
  }
}

// Text in the Symbol face shows what the face's codes stand for: Greek
// letters, in WMF bytes and in EMF units (also in the private range an EMF
// may keep them in); other faces keep their letters.
TEST_F(MetafilePlayTest, SymbolFaceTextShowsItsGreekLetters) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  Open(120, 40);
  auto wmf = [](const char* face) {
    std::vector<uint8_t> params;
    auto word = [&](int32_t v) { params.push_back(uint8_t(v)), params.push_back(uint8_t(v >> 8)); };
    for (int32_t v : {-20, 0, 0, 0, 400}) word(v);
    for (int i = 0; i < 8; ++i) params.push_back(0);
    for (const char* f = face; *f; ++f) params.push_back(uint8_t(*f));
    params.push_back(0);
    WmfBuilder b;
    b.Record(0x020B, {0, 0}).Record(0x020C, {40, 120}).RecordBytes(0x02FB, params).Record(0x012D, {0});
    return b.RecordBytes(0x0521, {2, 0, 'a', 'b', 10, 0, 10, 0}).Finish();
  };
  HeardText heard;
  const MetafileTextSink sink = heard.Sink();
  PlayOnto(&canvas_, wmf("Symbol"), 120, 40, &sink);
  EXPECT_EQ(heard.text, u"\u03B1\u03B2");
  PlayOnto(&canvas_, wmf("Arial"), 120, 40, &sink);
  EXPECT_EQ(heard.text, u"ab");

  std::vector<uint8_t> emf = EmfBuilder({0, 0, 119, 39}, {0, 0, 3175, 1058})
                                 .Font(1, -20, u"Symbol")
                                 .Record(37, {1})
                                 .TextW(10, 10, u"\uF061b")
                                 .Finish();
  PlayOnto(&canvas_, emf, 120, 40, &sink);
  EXPECT_EQ(heard.text, u"\u03B1\u03B2");
}

// The block copy of a bitmap without stretching (DIBBitBlt) and the copy of
// its rows to the device (SetDIBitsToDevice) draw it; a block copy without
// a bitmap paints with the brush, black or white as its raster operation
// says, and leaves what is there for the others.
TEST_F(MetafilePlayTest, WmfBitmapCopiesAndBitmaplessBlits) {
  std::vector<uint8_t> dibBytes(40, 0);  // 2 x 1, 24 bits: blue, red
  EmfBuilder::Put32(dibBytes, 0, 40);
  EmfBuilder::Put32(dibBytes, 4, 2);
  EmfBuilder::Put32(dibBytes, 8, 1);
  dibBytes[12] = 1;
  dibBytes[14] = 24;
  for (uint8_t b : {0xFF, 0, 0, 0, 0, 0xFF, 0, 0}) dibBytes.push_back(b);
  auto record = [&](std::initializer_list<int32_t> words, bool withDib) {
    std::vector<uint8_t> params;
    for (int32_t v : words) params.push_back(uint8_t(v)), params.push_back(uint8_t(v >> 8));
    if (withDib) params.insert(params.end(), dibBytes.begin(), dibBytes.end());
    return params;
  };
  struct Case {
    const char* what;
    uint16_t function;
    std::vector<uint8_t> params;
    std::vector<std::string> rows;  // from row 1
  } cases[] = {
      // raster operation, source y, x, then height, width, y, x of both
      {"DIBBitBlt", 0x0940, record({0x0020, 0x00CC, 0, 0, 1, 2, 1, 3}, true), {"...br..........."}},
      // colour usage, scan count, start scan, source y, x, height, width, destination y, x
      {"SetDIBitsToDevice", 0x0D33, record({0, 1, 0, 0, 0, 1, 2, 1, 5}, true), {".....br........."}},
      // without a bitmap: raster operation, source y, x, reserved, height, width, y, x
      {"pattern copy", 0x0940, record({0x0021, 0x00F0, 0, 0, 0, 2, 3, 1, 1}, false),
       {".rrr............", ".rrr............"}},
      {"blackness", 0x0940, record({0x0042, 0x0000, 0, 0, 0, 1, 2, 1, 4}, false), {"....##.........."}},
      {"destination kept", 0x0940, record({0x0029, 0x00AA, 0, 0, 0, 1, 2, 1, 4}, false), {"................"}},
      {"stretched, pattern copy", 0x0B41, record({0x0021, 0x00F0, 0, 0, 0, 0, 0, 1, 2, 1, 6}, false),
       {"......rr........"}},
  };
  for (const Case& c : cases) {
    DibFill(dib(), 0xFFFFFF, 255);
    Play(Pixels().Record(0x02FC, {0, 0x00FF, 0, 0}).Record(0x012D, {0}).RecordBytes(c.function, c.params).Finish());
    EXPECT_TRUE(PixelsMatch(dib(), 0, 1, c.rows, kLegend)) << c.what;
  }
}

}  // namespace
