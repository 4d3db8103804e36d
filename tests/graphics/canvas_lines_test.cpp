// Pen lines and outlines: solid lines of every direction and width, dashes
// across corners, frames, polylines and arcs, and coordinates far outside
// the bitmap.
#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "canvas_test_support.h"

using CanvasLineTest = CanvasTest;

namespace {

// The slanted-line walk written step by step, for comparison with the
// canvas's walk that starts at the first visible step; a wide pen's run of
// w pixels is centred on each step.
std::set<std::pair<int, int>> ReferenceSlanted(int x0, int y0, int x1, int y1, int w) {
  std::set<std::pair<int, int>> px;
  if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
  int dx = x1 - x0, dy = std::abs(y1 - y0);
  if (dx < dy) {
    int xu = y0 < y1 ? x0 : x1, yu = std::min(y0, y1), xl = y0 < y1 ? x1 : x0;
    int sx = xl > xu ? 1 : -1, d = 2 * dx - dy, x = xu;
    for (int y = yu; y <= yu + dy; ++y) {
      for (int i = 0; i < w; ++i) px.insert({x - w / 2 + i, y});
      if (d > 0) x += sx, d += 2 * dx - 2 * dy;
      else d += 2 * dx;
    }
  } else {
    int sy = y1 > y0 ? 1 : -1, d = 2 * dy - dx, y = y0;
    for (int x = x0; x <= x1; ++x) {
      for (int i = 0; i < w; ++i) px.insert({x, y - w / 2 + i});
      if (d > 0) y += sy, d += 2 * dy - 2 * dx;
      else d += 2 * dy;
    }
  }
  return px;
}

}  // namespace

TEST_F(CanvasLineTest, HorizontalAndVerticalLinesExcludeTheirFarEnd) {
  canvas_.Line(3, 1, 9, 1);
  canvas_.Line(9, 3, 3, 3);  // drawn backwards: the same pixels
  UsePen(1, 1);
  canvas_.Line(14, 9, 14, 9);  // zero length: nothing
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"................",
                                        "...######.......",
                                        "................",
                                        "...######.......",
                                        "................"},
                          kLegend));
  EXPECT_EQ(Painted(), 12);
}

TEST_F(CanvasLineTest, WidePensCoverTheBandCentredOnTheLine) {
  // Width w covers w rows or columns with the line in the middle (the odd
  // pixel of an even width above or to the left), and runs on by the band
  // at both ends so that sides meet in full corners.
  UsePen(1, 3);
  canvas_.Line(4, 5, 4, 10);  // columns 3-5, rows 4-11
  canvas_.Line(8, 6, 12, 6);  // rows 5-7, columns 7-13
  UsePen(1, 2);
  canvas_.Line(1, 1, 4, 1);   // rows 0-1, columns 0-4
  canvas_.Line(14, 1, 14, 2);  // columns 13-14, rows 0-2
  EXPECT_TRUE(PixelsMatch(dib(), {"#####........##.",
                                  "#####........##.",
                                  ".............##.",
                                  "................",
                                  "...###..........",
                                  "...###.#######..",
                                  "...###.#######..",
                                  "...###.#######..",
                                  "...###..........",
                                  "...###..........",
                                  "...###..........",
                                  "...###.........."},
                          kLegend));
  // The same line drawn either way covers the same pixels.
  for (int w : {2, 3, 4}) {
    DibFill(dib(), 0xFFFFFF, 255);
    UsePen(1, w);
    canvas_.Line(3, 6, 12, 6);
    int32_t forwards = Painted();
    uint16_t top = At(7, 6 - w / 2), bottom = At(7, 6 - w / 2 + w - 1);
    DibFill(dib(), 0xFFFFFF, 255);
    canvas_.Line(12, 6, 3, 6);
    EXPECT_EQ(Painted(), forwards) << w;
    EXPECT_EQ(top, kBlack) << w;
    EXPECT_EQ(bottom, kBlack) << w;
    EXPECT_EQ(At(7, 6 - w / 2 - 1), kWhite) << w;
    EXPECT_EQ(At(7, 6 - w / 2 + w), kWhite) << w;
  }
}

TEST_F(CanvasLineTest, SlantedLinesPaintBothEnds) {
  canvas_.Line(1, 1, 11, 5);
  UsePen(1, 3);
  canvas_.Line(12, 11, 14, 6);  // steep, three pixels per step centred on it
  EXPECT_TRUE(PixelsMatch(dib(), {"................",
                                  ".##.............",
                                  "...##...........",
                                  ".....###........",
                                  "........##......",
                                  "..........##....",
                                  ".............###",
                                  ".............###",
                                  "............###.",
                                  "............###.",
                                  "...........###..",
                                  "...........###.."},
                          kLegend));
}

TEST_F(CanvasLineTest, WalkMatchesTheStepByStepWalk) {
  Open(40, 30);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-20, 60), width(1, 4);
  for (int iter = 0; iter < 300; ++iter) {
    DibFill(dib(), 0xFFFFFF, 255);
    int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng), w = width(rng);
    if (x0 == x1 || y0 == y1) continue;
    UsePen(1, w);
    canvas_.Line(x0, y0, x1, y1);
    std::set<std::pair<int, int>> want;
    for (auto p : ReferenceSlanted(x0, y0, x1, y1, w))
      if (p.first >= 0 && p.first < 40 && p.second >= 0 && p.second < 30) want.insert(p);
    std::set<std::pair<int, int>> got;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (At(x, y) != kWhite) got.insert({x, y});
    ASSERT_EQ(got, want) << "(" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") w " << w;
  }
}

TEST_F(CanvasLineTest, HugeCoordinatesAreClippedNotWalked) {
  // Lines across billions of pixels paint their visible part only, fast.
  canvas_.MoveTo(-1e12, 5.0);
  canvas_.LineTo(1e12, 5.0);
  EXPECT_EQ(Painted(), 16);
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.Line(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);  // the diagonal
  EXPECT_EQ(Painted(), 12);
  EXPECT_EQ(At(3, 3), kBlack);
  DibFill(dib(), 0xFFFFFF, 255);
  UsePen(1, INT32_MAX);  // a pen wider than anything: runs are clipped
  canvas_.Line(0, 0, 30, 1);
  canvas_.Line(0, 0, 0, 100);
  EXPECT_EQ(Painted(), 16 * 12);
  DibFill(dib(), 0xFFFFFF, 255);
  UsePen(5, 1);  // dashed across a huge span
  canvas_.Line(INT32_MIN, 2, INT32_MAX, 2);
  EXPECT_GT(Painted(), 0);
  EXPECT_LT(Painted(), 16);
  // A NaN coordinate becomes 0: the line runs along row 0.
  DibFill(dib(), 0xFFFFFF, 255);
  UsePen(1, 1);
  canvas_.MoveTo(0.0, std::nan(""));
  canvas_.LineTo(4.0, 0.0);
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_EQ(At(3, 0), kBlack);
  EXPECT_EQ(At(0, 1), kWhite);
  EXPECT_EQ(Painted(), 4);
}

TEST_F(CanvasLineTest, DashesOfStyleFive) {
  Open(24, 3);
  UsePen(5, 1);  // 3, 2, 1, 2
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(20, 0);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"###..#..###..#..###....."}, kLegend));
  EXPECT_EQ(canvas_.dashIndex % 2, 1);  // left inside a gap
  // Width 2: 6, 4, 2, 4 along the line, two rows (1 and 2) centred on it;
  // dashes keep their lengths.
  UsePen(5, 2);
  canvas_.MoveTo(0, 2);
  canvas_.LineTo(23, 2);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 1, {"######....##....######..",
                                        "######....##....######.."}, kLegend));
}

TEST_F(CanvasLineTest, DashPatternRunsOnAcrossCorners) {
  Open(8, 8);
  UsePen(4, 1);  // 3 on, 3 off
  EnginePoint corner[] = {{0, 0}, {4, 0}, {4, 7}};
  canvas_.Polyline(corner, 3);
  // 3 on along the top; the corner falls two steps into a gap, so the next
  // dash covers rows 2 to 4 going down.
  EXPECT_TRUE(PixelsMatch(dib(), {"###.....",
                                  "........",
                                  "....#...",
                                  "....#...",
                                  "....#...",
                                  "........",
                                  "........",
                                  "........"},
                          kLegend));
  // MoveTo starts the pattern again with a dash.
  canvas_.MoveTo(0, 7);
  canvas_.LineTo(3, 7);
  EXPECT_EQ(At(0, 7), kBlack);
}

TEST_F(CanvasLineTest, FrameRectPaintsTheBorder) {
  canvas_.FrameRect(0, 0, 10, 10);
  int32_t border = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      bool edge = x < 10 && y < 10 && (x == 0 || y == 0 || x == 9 || y == 9);
      EXPECT_EQ(At(x, y) == kBlack, edge) << x << "," << y;
      border += edge;
    }
  EXPECT_EQ(border, 36);
  DibFill(dib(), 0xFFFFFF, 255);
  // Width 3 centres each side on the border pixels: one pixel outside,
  // one inside, in full corners.
  UsePen(1, 3);
  canvas_.FrameRect(2, 2, 9, 8);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"...........",
                                        ".#########.",
                                        ".#########.",
                                        ".#########.",
                                        ".###...###.",
                                        ".###...###.",
                                        ".#########.",
                                        ".#########.",
                                        ".#########.",
                                        "..........."},
                          kLegend));
  // A one-pixel box shows all four sides, whatever the pen.
  for (int w : {1, 2}) {
    DibFill(dib(), 0xFFFFFF, 255);
    UsePen(1, w);
    canvas_.FrameRect(3, 3, 6, 6);
    for (auto [x, y] : {std::pair{3, 3}, {5, 3}, {3, 5}, {5, 5}, {4, 3}, {3, 4}, {5, 4}, {4, 5}})
      EXPECT_EQ(At(x, y), kBlack) << w << ": " << x << "," << y;
    EXPECT_EQ(At(4, 4), w == 1 ? kWhite : kBlack) << w;
    canvas_.FrameRect(10, 3, 11, 4);  // one pixel in all
    EXPECT_EQ(At(10, 3), kBlack) << w;
  }
  pen_.style = kPenNone;
  canvas_.FrameRect(8, 8, 12, 12);
  EXPECT_EQ(At(8, 8), kWhite);
}

TEST_F(CanvasLineTest, PolylinesRefuseTooFewPoints) {
  EnginePoint pts[] = {{1, 1}, {5, 1}, {5, 4}};
  EXPECT_EQ(canvas_.Polyline(pts, 1), 0);
  EXPECT_EQ(canvas_.Polyline(pts, -5), 0);
  EXPECT_EQ(canvas_.Polyline(nullptr, 3), 0);
  EXPECT_EQ(canvas_.PolylineTo(pts, 0), 0);
  EXPECT_EQ(canvas_.PolygonOutline(pts, 3), 1);
  EXPECT_EQ(canvas_.curX, 1.0);
  canvas_.MoveTo(10, 8);
  EXPECT_EQ(canvas_.PolylineTo(pts + 1, 1), 1);  // from the current point
  EXPECT_EQ(At(10, 8), kBlack);
  EXPECT_EQ(canvas_.curX, 5.0);
  uint16_t counts[] = {2, 1};
  EXPECT_EQ(canvas_.PolyPolygonOutline(pts, counts, 2), 1);
  pen_.style = kPenNone;
  canvas_.SelectPen(&pen_);
  EXPECT_EQ(canvas_.Polyline(pts, 3), 0);
  EXPECT_EQ(canvas_.PolyPolygonOutline(pts, counts, 2), 0);
}

TEST_F(CanvasLineTest, ArcsStartAtTheirAngle) {
  Open(101, 101);
  canvas_.Arc(0, 0, 100, 100, 0, 90);
  EXPECT_EQ(At(100, 50), kBlack);  // 3 o'clock
  EXPECT_LT(std::abs(canvas_.curX - 50), 3);
  EXPECT_LT(canvas_.curY, 3);
  for (int y = 51; y < 101; ++y)
    for (int x = 0; x < 101; ++x) ASSERT_EQ(At(x, y), kWhite);  // first quarter only
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.Arc(0, 0, 100, 100, 90, 0);  // the other three quarters
  // Truncation toward the centre keeps the walk one pixel inside the box.
  EXPECT_EQ(At(1, 50), kBlack);
  EXPECT_EQ(At(50, 99), kBlack);
  EXPECT_EQ(At(85, 15), kWhite);
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.Arc(0, 0, 100, 100, 30, 30);  // a point at most
  EXPECT_LE(Painted(), 1);
  // Angles and boxes from documents: no endless walk, nothing outside.
  canvas_.Arc(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX);
  canvas_.Arc(0, 0, 100, 100, 1000000000, -1000000000);
  canvas_.EllipseOutline(-50, -50, 150, 150);
}

TEST_F(CanvasLineTest, PieSpokesMeetAtTheIntegerCentre) {
  Open(12, 12);
  canvas_.PieOutline(-5, 0, 2, 10, 0, 90);
  // Spokes join at ((-5 + 2) / 2, 5) = (-1, 5), off the bitmap, while the
  // arc's own centre is -5 + 7 / 2 = -2, so it starts at x = -2 + 3 = 1.
  EXPECT_EQ(At(0, 5), kBlack);
  EXPECT_EQ(At(1, 4), kBlack);
  EXPECT_EQ(canvas_.curX, -1.0);
  EXPECT_EQ(canvas_.curY, 5.0);
}

TEST_F(CanvasLineTest, BezierCountsAreChecked) {
  EnginePoint pts[] = {{0, 0}, {1, 5}, {5, 5}, {6, 0}, {7, 1}};
  EXPECT_EQ(canvas_.PolyBezierOutline(pts, 5), 0);
  EXPECT_EQ(canvas_.PolyBezierOutline(pts, 0), 0);
  EXPECT_EQ(canvas_.BezierTo(pts, 4), 0);
  EXPECT_EQ(canvas_.BezierTo(pts, 0), 0);
  EnginePoint huge[] = {{0, 0}, {INT32_MAX, 0}, {0, INT32_MAX}, {5, 5}};
  EXPECT_EQ(canvas_.PolyBezierOutline(huge, 4), 0);  // refused, not flattened
}
