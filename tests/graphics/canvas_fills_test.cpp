// Polygon fills: the crossing rules at vertices, the exclusive right and
// bottom edges, even-odd holes, degenerate polygons, alpha, clipping, the
// shaded fill and polygons far larger than the bitmap.
#include <climits>
#include <vector>

#include "canvas_test_support.h"
#include "graphics/canvas/polygon_crossings.h"

using CanvasFillTest = CanvasTest;

namespace {

// The crossings of row y as listed by PolygonCrossings.
std::vector<int32_t> RowCrossings(const DynArray& rows, const DynArray& xs, int32_t y) {
  int32_t at = 0;
  for (int32_t r = 0; r < rows.Count<CrossingRow>(); ++r) {
    CrossingRow row = rows.Item<CrossingRow>(r);
    if (row.y == y) return std::vector<int32_t>(&xs.Item<int32_t>(at), &xs.Item<int32_t>(at) + row.count);
    at += row.count;
  }
  return {};
}

}  // namespace

TEST_F(CanvasFillTest, TriangleCrossingsCountVerticesOnceFromAbove) {
  EnginePoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
  EngineRect bounds{0, 0, 10, 10};
  DynArray rows, xs;
  rows.Init();
  xs.Init();
  PolygonCrossings(&canvas_, tri, 3, nullptr, nullptr, &bounds, &rows, &xs);
  EXPECT_EQ(RowCrossings(rows, xs, 0), (std::vector<int32_t>{0, 10}));
  EXPECT_EQ(RowCrossings(rows, xs, 9), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(RowCrossings(rows, xs, 10), std::vector<int32_t>{});
  EXPECT_EQ(rows.Count<CrossingRow>(), 10);
  rows.Destroy();
  xs.Destroy();

  UseBrush(0, 0, 0);
  EXPECT_EQ(canvas_.PolygonFill(tri, 3), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"##########..",
                                        "#########...",
                                        "########....",
                                        "#######.....",
                                        "######......",
                                        "#####.......",
                                        "####........",
                                        "###.........",
                                        "##..........",
                                        "#...........",
                                        "............"},
                          kLegend));
}

TEST_F(CanvasFillTest, SquareLeavesRightColumnAndBottomRowOut) {
  EnginePoint sq[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}};
  UseBrush(0, 0, 0);
  canvas_.PolygonFill(sq, 4);
  EXPECT_EQ(Painted(), 100);
  EXPECT_EQ(At(1, 1), kBlack);
  EXPECT_EQ(At(10, 10), kBlack);
  EXPECT_EQ(At(11, 5), kWhite);
  EXPECT_EQ(At(5, 11), kWhite);
}

TEST_F(CanvasFillTest, StarCentreIsEmptyOnlyUnderTheAlternateRule) {
  Open(21, 21);
  EnginePoint star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  for (uint8_t mode : {kFillAlternate, kFillWinding}) {
    DibFill(dib(), 0xFFFFFF, 255);
    UseBrush(0, 0, 0);
    canvas_.fillMode = mode;
    canvas_.PolygonFill(star, 5);
    // The centre pentagon winds twice: empty under even-odd, filled under non-zero.
    EXPECT_EQ(At(10, 11), mode == kFillAlternate ? kWhite : kBlack) << int(mode);
    EXPECT_EQ(At(9, 3), kBlack) << int(mode);    // the top point (crossings 9, 10)
    EXPECT_EQ(At(3, 8), kBlack) << int(mode);    // the left point
    EXPECT_EQ(At(0, 20), kWhite) << int(mode);
  }
}

TEST_F(CanvasFillTest, RingsAndOverlapsFollowTheFillMode) {
  // A square with a square hole, each drawn clockwise on screen, and the
  // same hole drawn the other way round; two overlapping squares.
  EnginePoint same[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  EnginePoint reversed[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {3, 7}, {7, 7}, {7, 3}};
  EnginePoint overlap[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {3, 3}, {9, 3}, {9, 9}, {3, 9}};
  uint16_t counts[] = {4, 4};
  struct Case {
    const EnginePoint* points;
    uint8_t mode;
    int x, y;
    bool filled;
  } cases[] = {
      {same, kFillAlternate, 5, 5, false},     {same, kFillWinding, 5, 5, true},
      {reversed, kFillAlternate, 5, 5, false}, {reversed, kFillWinding, 5, 5, false},
      {overlap, kFillAlternate, 4, 4, false},  {overlap, kFillWinding, 4, 4, true},
  };
  for (const Case& c : cases) {
    DibFill(dib(), 0xFFFFFF, 255);
    UseBrush(0, 0, 0);
    canvas_.fillMode = c.mode;
    canvas_.PolyPolygonFill(c.points, counts, 2);
    EXPECT_EQ(At(c.x, c.y) == kBlack, c.filled) << int(c.mode) << " " << (c.points - same);
    EXPECT_EQ(At(1, 1), kBlack);  // the outer part always
  }
  // A clip recorded from the ring keeps its hole under the alternate rule.
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.fillMode = kFillAlternate;
  ASSERT_TRUE(canvas_.BeginClipMask());
  canvas_.ResumeMaskRecording();
  canvas_.PolyPolygonFill(same, counts, 2);
  canvas_.EndMaskRecording();
  canvas_.EnableClipMask(1);
  canvas_.FillRect(0, 0, 12, 12);
  canvas_.EnableClipMask(0);
  EXPECT_EQ(At(1, 1), kBlack);
  EXPECT_EQ(At(5, 5), kWhite);
  EXPECT_EQ(At(11, 11), kWhite);
}

TEST_F(CanvasFillTest, SelfCrossingPathsOfManyEdgesStayBounded) {
  // 10^5 edges zigzagging across the bitmap and far beyond it.
  std::vector<EnginePoint> zig(100000);
  for (size_t i = 0; i < zig.size(); ++i)
    zig[i] = {int32_t((i * 7919) % 41) - 15 + (i % 2 ? 1000000 : -1000000), int32_t((i * 104729) % 37) - 12};
  for (uint8_t mode : {kFillAlternate, kFillWinding}) {
    DibFill(dib(), 0xFFFFFF, 255);
    UseBrush(0, 0, 0);
    canvas_.fillMode = mode;
    EXPECT_EQ(canvas_.PolygonFill(zig.data(), int32_t(zig.size())), 1);
    EXPECT_LE(Painted(), 16 * 12);
  }
}

TEST_F(CanvasFillTest, PolyPolygonLeavesAHole) {
  EnginePoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  uint16_t counts[] = {4, 4};
  UseBrush(0, 0, 0);
  EXPECT_EQ(canvas_.PolyPolygonFill(pts, counts, 2), 1);
  EXPECT_EQ(At(1, 1), kBlack);
  EXPECT_EQ(At(5, 5), kWhite);
  EXPECT_EQ(At(7, 5), kBlack);  // the hole's right edge belongs to the outside again
  EXPECT_EQ(Painted(), 100 - 16);
  EXPECT_EQ(canvas_.PolyPolygon(pts, counts, 0), 0);
}

TEST_F(CanvasFillTest, DegeneratePolygonsShowAsOutlineInBrushColour) {
  UseBrush(0, 0, 0xFF);
  EnginePoint two[] = {{1, 1}, {6, 1}};
  EXPECT_EQ(canvas_.PolygonFill(two, 2), 1);
  EnginePoint flat[] = {{1, 3}, {4, 3}, {8, 3}};
  EXPECT_EQ(canvas_.PolygonFill(flat, 3), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"..........",
                                        ".bbbbb....",
                                        "..........",
                                        ".bbbbbbb..",
                                        ".........."},
                          kLegend));
  EXPECT_EQ(canvas_.pen, canvas_.defaultPen);  // the caller's pen is back
  EXPECT_EQ(canvas_.PolygonFill(two, 1), 0);
  EXPECT_EQ(canvas_.PolygonFill(nullptr, 3), 0);
}

TEST_F(CanvasFillTest, BrushOfKindZeroDrawsNothingAtAll) {
  ColorValue none;
  none.kind = kColorNone;
  canvas_.SelectBrush(&none);
  EnginePoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_EQ(canvas_.Polygon(tri, 3), 0);
  canvas_.FillEllipse(0, 0, 10, 10);
  canvas_.PieFill(0, 0, 10, 10, 0, 90);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(CanvasFillTest, PolygonDrawsFillThenOutline) {
  UseBrush(0, 0, 0xFF);
  EnginePoint sq[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  EXPECT_EQ(canvas_.Polygon(sq, 4), 1);
  // Fill x 1-4 of rows 1-4; the outline's lines exclude their far ends.
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {".......",
                                        ".#####.",
                                        ".#bbb#.",
                                        ".#bbb#.",
                                        ".#bbb#.",
                                        ".####..",
                                        "......."},
                          kLegend));
}

TEST_F(CanvasFillTest, AlphaBlendsEachFilledPixelOnce) {
  Open(8, 8);
  UseBrush(0, 0, 0);
  canvas_.alpha = 128;
  EnginePoint sq[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
  uint16_t counts[] = {4};
  canvas_.PolyPolygonFill(sq, counts, 1);
  // (0 * 128 + 255 * 127) >> 8 = 126 in every channel.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(x, y), 0x7BEF);
}

TEST_F(CanvasFillTest, ClipRectangleAndXorApplyToSpans) {
  UseBrush(0, 0, 0xFF);
  canvas_.SetClipRect(2, 2, 6, 4);
  canvas_.SetRasterOp(kRasterXor);
  EnginePoint sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  canvas_.PolygonFill(sq, 4);
  EXPECT_EQ(Painted(), 8);
  EXPECT_EQ(At(2, 2), kWhite ^ kBlue);
}

TEST_F(CanvasFillTest, HugeAndManyPointPolygonsStayBounded) {
  UseBrush(0, 0, 0);
  EnginePoint huge[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX},
                        {INT32_MIN, INT32_MAX}};
  canvas_.PolygonFill(huge, 4);
  EXPECT_EQ(Painted(), 16 * 12);

  // A zigzag of many teeth: each visible row crosses every tooth.
  DibFill(dib(), 0xFFFFFF, 255);
  const int32_t teeth = 200000;
  std::vector<EnginePoint> zig;
  zig.reserve(2 * teeth + 2);
  for (int32_t i = 0; i < teeth; ++i) {
    zig.push_back({-4 * teeth + 8 * i, -1000000});
    zig.push_back({-4 * teeth + 8 * i + 4, 1000000});
  }
  zig.push_back({4 * teeth, 2000000});
  zig.push_back({-4 * teeth, 2000000});
  canvas_.PolygonFill(zig.data(), int32_t(zig.size()));
  EXPECT_GT(Painted(), 0);

  // Points far off the bitmap paint nothing and end quickly.
  DibFill(dib(), 0xFFFFFF, 255);
  EnginePoint far[] = {{0, 1 << 30}, {100, (1 << 30) + 5}, {0, INT32_MAX}};
  canvas_.PolygonFill(far, 3);
  EXPECT_EQ(Painted(), 0);
}

TEST_F(CanvasFillTest, ShadedFillTakesSourcePixelsFromTheBounds) {
  BitmapHolder source{nullptr};
  ASSERT_EQ(BitmapCreate(&source, 30, 5), 1);
  for (int32_t x = 0; x < 30; ++x)
    for (int32_t y = 0; y < 5; ++y)
      reinterpret_cast<uint16_t*>(DibBits(source.dib) + y * DibRowStride(source.dib))[x] =
          x == 10 ? kRed : kBlue;
  EnginePoint quad[] = {{-10, 0}, {20, 0}, {20, 5}, {-10, 5}};
  EngineRect bounds{-10, 0, 20, 5};
  canvas_.FillPolygonShaded(quad, 4, nullptr, nullptr, &bounds, &source);
  EXPECT_EQ(At(0, 0), kRed);  // target column 0 from source column 10
  EXPECT_EQ(At(1, 0), kBlue);
  EXPECT_EQ(At(15, 4), kBlue);
  EXPECT_EQ(At(0, 5), kWhite);
  canvas_.FillPolygonShaded(quad, 2, nullptr, nullptr, &bounds, &source);  // too few points
  BitmapFree(&source);
}

// Filled ellipses paint the same pixels whatever route their row lines
// take: a table of boxes (tiny, odd, even, flat, tall, cut by the target's
// edge, cut by the clip rectangle) and pixel rules, each picture's pixels
// summed into a hash that was taken when every row line went through the
// pen line by line.
TEST_F(CanvasFillTest, EllipsePixelsStayAsTheyWere) {
  struct Case {
    int32_t left, top, right, bottom;
    uint8_t alpha;
    int32_t rasterOp;
    bool clip;
    bool outline;  // Ellipse (fill and pen outline) rather than FillEllipse
    uint64_t hash;
  };
  const Case cases[] = {
      {10, 10, 11, 11, 255, 13, false, false, 0x8f78d28044f1ef63ull},
      {10, 10, 12, 13, 255, 13, false, false, 0xea12d6763c98fd0dull},
      {5, 7, 38, 30, 255, 13, false, false, 0x26d598c767e245a1ull},
      {4, 4, 84, 60, 255, 13, false, false, 0x8c5fb86eb42a1fb3ull},
      {3, 2, 96, 11, 255, 13, false, false, 0x8b6bfcd2b3e2f5f5ull},
      {40, 1, 47, 69, 255, 13, false, false, 0x8808d0628893a82dull},
      {-30, -20, 50, 40, 255, 13, false, false, 0x75ce0667d25e8fffull},
      {60, 30, 140, 90, 255, 13, false, false, 0xd514d04b1ad7fb59ull},
      {-200, -150, 300, 250, 255, 13, false, false, 0xf1f24410b79efda3ull},
      {5, 5, 90, 66, 255, 13, true, false, 0x6e11c2a86d090c27ull},
      {-10, 12, 70, 50, 255, 13, true, false, 0xc2d0ac1e4dff20d3ull},
      {5, 5, 90, 66, 128, 13, false, false, 0x9cbd5bab02c5b194ull},
      {5, 5, 90, 66, 255, 7, false, false, 0x11d78a8ecefc7c45ull},
      {5, 5, 90, 66, 255, 13, false, true, 0x8a211bdf5269142dull},
      {20, 8, 77, 61, 100, 13, true, true, 0xe9c2d72d48339596ull},
      {70, 50, 20, 10, 255, 13, false, false, 0x54ce8c93f92b489bull},
  };
  for (const Case& c : cases) {
    BitmapHolder holder{nullptr};
    ASSERT_EQ(BitmapCreate(&holder, 100, 72), 1);
    DibFill(holder.dib, 0x336699, 255);
    Canvas canvas;
    canvas.SelectDib(&holder);
    ColorValue brush(200, 40, 90);
    PenRecord pen(kPenSolid, 1, 10, 220, 30);
    canvas.SelectBrush(&brush);
    canvas.SelectPen(&pen);
    canvas.alpha = c.alpha;
    canvas.SetRasterOp(c.rasterOp);
    // A clip rectangle whose edges cut rows of the ellipses above.
    if (c.clip) canvas.SetClipRect(17, 9, 61, 52);
    if (c.outline)
      canvas.Ellipse(c.left, c.top, c.right, c.bottom);
    else
      canvas.FillEllipse(c.left, c.top, c.right, c.bottom);
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = 0; y < 72; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(DibBits(holder.dib) + y * DibRowStride(holder.dib));
      for (int32_t x = 0; x < 100; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    EXPECT_EQ(h, c.hash) << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    canvas.Dispose(0);
    BitmapFree(&holder);
  }
  // Clip rectangles at every column and row offset across one ellipse, so
  // that rows ending exactly on a clip edge are among them: one hash.
  uint64_t h = 1469598103934665603ull;
  for (int32_t k = 0; k < 48; ++k) {
    BitmapHolder holder{nullptr};
    ASSERT_EQ(BitmapCreate(&holder, 100, 72), 1);
    DibFill(holder.dib, 0xFFFFFF, 255);
    Canvas canvas;
    canvas.SelectDib(&holder);
    ColorValue brush(0, 0, 0);
    canvas.SelectBrush(&brush);
    canvas.SetClipRect(k, k / 2, 40 + k, 30 + k / 2);
    canvas.FillEllipse(3, 2, 93, 69);
    for (int32_t y = 0; y < 72; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(DibBits(holder.dib) + y * DibRowStride(holder.dib));
      for (int32_t x = 0; x < 100; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    canvas.Dispose(0);
    BitmapFree(&holder);
  }
  EXPECT_EQ(h, 0x9ae514fc70608f78ull);
}
