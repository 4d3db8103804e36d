// EMF paths: figures of lines and curves, filled by the fill rule, stroked
// all round with the pen, made the clip, and used up by the record that
// uses them; and the corpus's diagram drawn from such paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "canvas_test_support.h"
#include "graphics/codecs/metafile_player.h"
#include "metafile_builder.h"
#include "support/corpus_file.h"
#include "support/ui_font_scope.h"

namespace {

constexpr int32_t kNullPen = int32_t(0x80000008);
constexpr int32_t kBlackPen = int32_t(0x80000007);
constexpr int32_t kBlackBrush = int32_t(0x80000004);
enum : uint32_t {
  kMoveTo = 27, kLineTo = 54, kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62,
  kStrokeAndFillPath = 63, kStrokePath = 64, kSelectClipPath = 67, kPolyBezierTo16 = 88,
  kPolylineTo16 = 89, kSetFillMode = 19, kRectangle = 43, kCreateBrush = 39, kSelectObject = 37,
};
constexpr int32_t kAlternate = 1, kWinding = 2;

// A 16-bit point as one 32-bit field of a record.
int32_t Point16(int16_t x, int16_t y) { return int32_t(uint16_t(x) | uint32_t(uint16_t(y)) << 16); }

class MetafilePathTest : public CanvasTest {
 protected:
  // An EMF whose units are the 16 x 12 canvas's pixels.
  static EmfBuilder Pixels() { return EmfBuilder({0, 0, 15, 11}, {0, 0, 423, 317}); }
  static EmfBuilder& RedBrush(EmfBuilder& b) { return b.Record(kCreateBrush, {1, 0, 0x0000FF, 0}).Record(kSelectObject, {1}); }
  // The square (2, 2)-(10, 8) as lines, its left side left to the closing record.
  static EmfBuilder& Square(EmfBuilder& b) {
    return b.Record(kMoveTo, {2, 2}).Record(kLineTo, {10, 2}).Record(kLineTo, {10, 8}).Record(kLineTo, {2, 8});
  }
  void Play(const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream;
    stream.Open(bytes.data(), 0, int32_t(bytes.size()));
    MetafilePlayer player;
    EngineRect rect{0, 0, 16, 12};
    ASSERT_EQ(MetafilePlayStream(&player, &canvas_, &rect, &stream), 1);
  }
};

TEST_F(MetafilePathTest, AFigureOfLinesIsDrawnAsThePolygonOfItsPoints) {
  // Once only the pen's pixels marked the path: the inside stayed white,
  // the outline took the brush's colour and the closing side was missing.
  // Filled and stroked, the figure now paints what a polygon record of the
  // same points paints.
  EmfBuilder b = Pixels();
  RedBrush(b).Record(kSelectObject, {kBlackPen}).Record(kBeginPath, {});
  Square(b).Record(kCloseFigure, {}).Record(kEndPath, {}).Record(kStrokeAndFillPath, {0, 0, 0, 0});
  Play(b.Finish());
  std::vector<uint16_t> path;
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 16; ++x) path.push_back(At(x, y));
  EXPECT_EQ(At(6, 5), kRed);
  EXPECT_EQ(At(2, 5), kBlack);  // the closing side
  EXPECT_EQ(At(6, 2), kBlack);  // in the pen's colour
  DibFill(dib(), 0xFFFFFF, 255);
  EmfBuilder polygon = Pixels();
  RedBrush(polygon).Record(kSelectObject, {kBlackPen}).Record(3, {0, 0, 0, 0, 4, 2, 2, 10, 2, 10, 8, 2, 8});
  Play(polygon.Finish());
  int32_t differing = 0;
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 16; ++x) differing += At(x, y) != path[size_t(y * 16 + x)];
  EXPECT_EQ(differing, 0);
}

TEST_F(MetafilePathTest, OnlyAClosedFigureIsStrokedBackToItsStart) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    DibFill(dib(), 0xFFFFFF, 255);
    EmfBuilder b = Pixels();
    b.Record(kSelectObject, {kBlackPen}).Record(kBeginPath, {});
    Square(b);
    if (closed) b.Record(kCloseFigure, {});
    b.Record(kEndPath, {}).Record(kStrokePath, {0, 0, 0, 0});
    Play(b.Finish());
    EXPECT_EQ(At(10, 5), kBlack);  // the right side either way
    EXPECT_EQ(At(2, 5), closed ? kBlack : kWhite);
    EXPECT_EQ(At(5, 5), kWhite);  // a stroke fills nothing
  }
}

TEST_F(MetafilePathTest, ARingHasItsHoleByTheFillRule) {
  // The outer square clockwise, the inner one either way round: the even-odd
  // rule always leaves the hole, the winding rule only when the inner one
  // runs the other way (as the outlines of drawn diagrams do).
  struct Case {
    int32_t mode;
    bool innerReversed;
    bool hole;
  };
  const Case cases[] = {
      {kAlternate, false, true}, {kAlternate, true, true}, {kWinding, false, false}, {kWinding, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.innerReversed ? ", reversed" : ""));
    DibFill(dib(), 0xFFFFFF, 255);
    EmfBuilder b = Pixels();
    RedBrush(b).Record(kSelectObject, {kNullPen}).Record(kSetFillMode, {c.mode}).Record(kBeginPath, {});
    b.Record(kMoveTo, {1, 1}).Record(kPolylineTo16, {0, 0, 0, 0, 3, Point16(14, 1), Point16(14, 11), Point16(1, 11)});
    b.Record(kCloseFigure, {}).Record(kMoveTo, {5, 4});
    if (c.innerReversed)
      b.Record(kPolylineTo16, {0, 0, 0, 0, 3, Point16(5, 8), Point16(10, 8), Point16(10, 4)});
    else
      b.Record(kPolylineTo16, {0, 0, 0, 0, 3, Point16(10, 4), Point16(10, 8), Point16(5, 8)});
    b.Record(kCloseFigure, {}).Record(kEndPath, {}).Record(kFillPath, {0, 0, 0, 0});
    Play(b.Finish());
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(7, 6), c.hole ? kWhite : kRed);
  }
}

TEST_F(MetafilePathTest, CurvesFollowTheirControlPoints) {
  // A curve from (1, 10) up through controls at the top and down to
  // (14, 10), closed by the base line: its middle rises well above the base.
  EmfBuilder b = Pixels();
  RedBrush(b).Record(kSelectObject, {kNullPen}).Record(kBeginPath, {}).Record(kMoveTo, {1, 10});
  b.Record(kPolyBezierTo16, {0, 0, 0, 0, 3, Point16(1, 0), Point16(14, 0), Point16(14, 10)});
  b.Record(kCloseFigure, {}).Record(kEndPath, {}).Record(kFillPath, {0, 0, 0, 0});
  Play(b.Finish());
  EXPECT_EQ(At(7, 4), kRed);
  EXPECT_EQ(At(7, 1), kWhite);  // the curve stays below its controls
  EXPECT_EQ(At(1, 2), kWhite);
}

TEST_F(MetafilePathTest, AUsedPathNoLongerNarrowsWhatFollows) {
  // A filled path once left its mask on the canvas, and the rectangle drawn
  // after it beside the path showed nothing.
  EmfBuilder b = Pixels();
  RedBrush(b).Record(kSelectObject, {kNullPen}).Record(kBeginPath, {});
  b.Record(kMoveTo, {1, 1}).Record(kPolylineTo16, {0, 0, 0, 0, 3, Point16(4, 1), Point16(4, 4), Point16(1, 4)});
  b.Record(kEndPath, {}).Record(kFillPath, {0, 0, 0, 0});
  b.Record(kSelectObject, {kBlackBrush}).Record(kRectangle, {9, 6, 13, 10});
  Play(b.Finish());
  EXPECT_EQ(At(2, 2), kRed);
  EXPECT_EQ(At(10, 7), kBlack);
}

TEST_F(MetafilePathTest, ARectangleInAPathIsFilledBesideItsFigures) {
  // Shapes other than lines and curves go into the path through the clip
  // mask; the figure beside it is filled as a polygon.
  EmfBuilder b = Pixels();
  RedBrush(b).Record(kSelectObject, {kNullPen}).Record(kBeginPath, {});
  b.Record(kRectangle, {9, 2, 14, 6});
  b.Record(kMoveTo, {1, 1}).Record(kPolylineTo16, {0, 0, 0, 0, 3, Point16(5, 1), Point16(5, 5), Point16(1, 5)});
  b.Record(kEndPath, {}).Record(kFillPath, {0, 0, 0, 0});
  b.Record(kSelectObject, {kBlackBrush}).Record(kRectangle, {2, 8, 6, 11});
  Play(b.Finish());
  EXPECT_EQ(At(11, 4), kRed);
  EXPECT_EQ(At(3, 3), kRed);
  EXPECT_EQ(At(7, 3), kWhite);
  EXPECT_EQ(At(3, 9), kBlack) << "the used path's mask clips nothing after it";
}

TEST_F(MetafilePathTest, AFigureMadeTheClipLetsOnlyItsInsideShow) {
  EmfBuilder b = Pixels();
  b.Record(kSelectObject, {kNullPen}).Record(kBeginPath, {});
  b.Record(kMoveTo, {4, 3}).Record(kPolylineTo16, {0, 0, 0, 0, 3, Point16(10, 3), Point16(10, 8), Point16(4, 8)});
  b.Record(kEndPath, {}).Record(kSelectClipPath, {5});
  b.Record(kSelectObject, {kBlackBrush}).Record(kRectangle, {0, 0, 16, 12});
  Play(b.Finish());
  EXPECT_EQ(At(6, 5), kBlack);
  EXPECT_EQ(At(2, 5), kWhite);
  EXPECT_EQ(At(6, 10), kWhite);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The corpus's flowchart draws its boxes' outlines as rings of two figures
// filled by the winding rule and stroked; at the handset's width each ring
// is a pixel or less. Every outline must come out whole, the filled boxes
// yellow inside, and no text may reach past its box.
TEST(MetafilePathCorpus, FlowchartBoxesAreWholeAndHoldTheirText) {
  PL_CORPUS_FILE_OR_SKIP(file, "img/libemf2svg__emf-ea__EA-test-file-101.emf");
  EngineHeapScope heap;
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  const std::vector<uint8_t> bytes = ReadFile(file);
  ASSERT_FALSE(bytes.empty());
  // The picture is 3002 x 2252 pixels (its bounds); drawn at a sixth, a
  // point of it maps to (x * 500 / 3002, y * 375 / 2252).
  constexpr int32_t kW = 500, kH = 375;
  BitmapHolder holder{nullptr};
  ASSERT_EQ(BitmapCreate(&holder, kW, kH), 1);
  DibFill(holder.dib, 0xFFFFFF, 255);
  Canvas canvas;
  ASSERT_EQ(canvas.SelectDib(&holder), 1);
  MemoryInputStream stream;
  stream.Open(bytes.data(), 0, int32_t(bytes.size()));
  MetafilePlayer player;
  EngineRect rect{0, 0, kW, kH};
  ASSERT_EQ(MetafilePlayStream(&player, &canvas, &rect, &stream), 1);
  auto at = [&](int32_t x, int32_t y) {
    return reinterpret_cast<const uint16_t*>(DibBits(holder.dib) + y * DibRowStride(holder.dib))[x];
  };
  auto dark = [](uint16_t p) { return (p & 0x1F) < 12 && ((p >> 5) & 0x3F) < 24 && (p >> 11) < 12; };
  // A column or row of the picture's pixels is whole when every pixel of
  // it, within a pixel either side, is dark.
  auto wholeColumn = [&](int32_t x, int32_t top, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y)
      if (!dark(at(x - 1, y)) && !dark(at(x, y)) && !dark(at(x + 1, y))) return false;
    return true;
  };
  auto wholeRow = [&](int32_t y, int32_t left, int32_t right) {
    for (int32_t x = left; x <= right; ++x)
      if (!dark(at(x, y - 1)) && !dark(at(x, y)) && !dark(at(x, y + 1))) return false;
    return true;
  };
  auto px = [](int32_t x) { return x * kW / 3002; };
  auto py = [](int32_t y) { return y * kH / 2252; };
  // "widget": the box (170, 846)-(659, 1061) of the picture, its outline a
  // ring of two pixels there, a third of one here.
  EXPECT_TRUE(wholeColumn(px(170), py(870), py(1040))) << "left side";
  EXPECT_TRUE(wholeRow(py(1062), px(200), px(630))) << "bottom side";
  EXPECT_TRUE(wholeColumn(px(659), py(870), py(1040))) << "right side";
  // "document": a rounded box (1276, 1818)-(1770, 2035) filled yellow under
  // a world transform of a sixteenth, then ringed under one of an eighth.
  const uint16_t inside = at(px(1350), py(1860));
  EXPECT_FALSE(dark(inside));
  EXPECT_NE(inside, 0xFFFF) << "the box is filled";
  EXPECT_NE(at(px(1290), py(1830)), 0xFFFF) << "the fill reaches its top left corner";
  EXPECT_TRUE(wholeColumn(px(1276), py(1860), py(1990))) << "left side of the rounded box";
  // The middle line of the bottom right box, its advances from x = 2045 to 2561, in the
  // box (1980, 1814)-(2616, 2029): its ink stays well inside the box.
  int32_t textLeft = kW, textRight = -1;
  for (int32_t y = py(1905); y <= py(1948); ++y)
    for (int32_t x = px(1995); x <= px(2600); ++x)
      if (dark(at(x, y))) textLeft = std::min(textLeft, x), textRight = std::max(textRight, x);
  EXPECT_GT(textLeft, px(2025));
  EXPECT_LT(textRight, px(2590));
  canvas.Dispose(0);
  BitmapFree(&holder);
}

}  // namespace
