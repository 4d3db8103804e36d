// Dash patterns laid along flattened polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pdf/render/pdf_dash_split.h"

namespace {

// Two endpoints of one drawn piece; the defaulted equality lets EXPECT_EQ compare whole vectors,
// order included.
struct Piece {
  int32_t x0, y0, x1, y1;
  bool operator==(const Piece&) const = default;
};

// The splitter's callback: context must point to a std::vector<Piece>, and pieces are appended in
// the order they arrive.
void Collect(void* context, PathPoint a, PathPoint b) {
  static_cast<std::vector<Piece>*>(context)->push_back({a.x, a.y, b.x, b.y});
}

// The pattern is measured along the whole polyline. With {6, 2} on the corner, the dash from 8 to
// 14 breaks at 10 into (8,0)-(10,0) and (10,0)-(10,4), and the gap then ends at (10,6). The period
// is 8, so phase -5 equals phase 3 and leaves 3 units of the first dash.
TEST(DashSplit, PatternRunsOnAcrossCornersFromItsPhase) {
  const PathPoint corner[] = {{0, 0}, {10, 0}, {10, 10}};
  const PathPoint straight[] = {{0, 0}, {20, 0}};
  const PathPoint flattened[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}};
  struct Case {
    const char* what;
    const PathPoint* points;
    int32_t count;
    std::vector<double> dash;
    double phase;
    bool dots;
    std::vector<Piece> want;
  } cases[] = {
      {"across the corner", corner, 3, {6, 2}, 0, false, {{0, 0, 6, 0}, {8, 0, 10, 0}, {10, 0, 10, 4}, {10, 6, 10, 10}}},
      {"phase", straight, 2, {6, 2}, 3, false, {{0, 0, 3, 0}, {5, 0, 11, 0}, {13, 0, 19, 0}}},
      {"negative phase", straight, 2, {6, 2}, -5, false, {{0, 0, 3, 0}, {5, 0, 11, 0}, {13, 0, 19, 0}}},
      {"odd pattern twice", straight, 2, {4}, 0, false, {{0, 0, 4, 0}, {8, 0, 12, 0}, {16, 0, 20, 0}}},
      // Many short segments (a flattened curve) keep one pattern.
      {"short segments", flattened, 9, {3, 3}, 0, false,
       {{0, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 3, 0}, {6, 0, 7, 0}, {7, 0, 8, 0}}},
      {"dots dropped by butt caps", straight, 2, {0, 10}, 0, false, {}},
      {"dots kept by round caps", straight, 2, {0, 10}, 0, true, {{0, 0, 1, 0}, {10, 0, 11, 0}, {20, 0, 20, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<Piece> got;
    ASSERT_TRUE(PdfDashSplit(c.points, c.count, c.dash.data(), int32_t(c.dash.size()), c.phase, c.dots, Collect, &got))
        << c.what;
    // A dot at the very end has nowhere to go along the line: one unit on.
    if (!c.want.empty() && c.want.back().x0 == c.want.back().x1 && c.want.back().y0 == c.want.back().y1) {
      // The table marks that dot by equal endpoints, so {20, 0, 20, 0} becomes {20, 0, 21, 0};
      // moving x1 alone suits the horizontal line used.
      std::vector<Piece> want = c.want;
      want.back().x1 += 1;
      EXPECT_EQ(got, want) << c.what;
    } else {
      EXPECT_EQ(got, c.want) << c.what;
    }
  }
}

TEST(DashSplit, PatternsThatDoNotDashAreStrokedSolid) {
  // At this length the pattern {1, 1} would need 500000 dashes, which is over the limit.
  const PathPoint line[] = {{0, 0}, {1000000, 0}};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::vector<double> dash;
  } cases[] = {
      {"all zero", {0, 0}},
      {"negative", {3, -1}},
      {"not a number", {nan, 2}},
      {"endless", {inf, 2}},
      {"more pieces than allowed", {1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<Piece> got;
    // Dots are kept here, so the all-zero pattern is refused for itself and not because its dots
    // were dropped.
    EXPECT_FALSE(PdfDashSplit(line, 2, c.dash.data(), int32_t(c.dash.size()), 0, true, Collect, &got)) << c.what;
    EXPECT_TRUE(got.empty()) << c.what;
  }
  std::vector<Piece> got;
  // The sum 2e300 is still finite, so this pattern is accepted, and its first dash covers the
  // whole line as one piece.
  const double huge[] = {1e300, 1e300};
  EXPECT_TRUE(PdfDashSplit(line, 2, huge, 2, 0, false, Collect, &got));
  EXPECT_EQ(got.size(), 1u);
}

}  // namespace
