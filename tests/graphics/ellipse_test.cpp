/*
 * Generates point lists for ellipses, arcs and rounded rectangles and checks their counts, order
 * and end points. EllipsePolygon builds a closed ring of four mirrored quarters, and
 * EllipseArcPoints cuts a run out of that ring. ArcPolygon and RoundRectPoints step along quarter
 * arcs by angle instead. Angles are in sixteenths of a degree, so 1440 is a quarter and 5760 a
 * full turn. The calls write into the one array the fixture owns, and a new call replaces the
 * earlier points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmap/ellipse.h"
#include "graphics/bitmap/point_array.h"
#include "runtime/memory/kel_try.h"

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Copies the points out, since the next call on the same array overwrites them.
Points PointsOf(const DynArray& a) {
  Points p;
  for (int32_t i = 0; i < PointArrayCount(&a); ++i) p.emplace_back(PointArrayItems(&a)[i].x, PointArrayItems(&a)[i].y);
  return p;
}

// Holds the array for one test, set up before and destroyed after it. The two helpers return
// copies, so a test can compare the results of several calls.
class EllipseTest : public ::testing::Test {
 protected:
  void SetUp() override { array_.Init(); }
  void TearDown() override { array_.Destroy(); }
  Points Ellipse(int32_t x, int32_t y, int32_t w, int32_t h) {
    EllipsePolygon(&array_, x, y, w, h);
    return PointsOf(array_);
  }
  Points Arc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) {
    EllipseArcPoints(&array_, x, y, w, h, start, sweep);
    return PointsOf(array_);
  }
  DynArray array_;
};

// The ring has four equal quarters, so the counts are multiples of 4. Swapping the sides can
// change the count: 1 x 7 gives 16 points and 7 x 1 gives 4.
TEST_F(EllipseTest, PolygonPointCounts) {
  struct Case { int32_t w, h; size_t count; } cases[] = {
      {1, 1, 4}, {2, 2, 8}, {10, 10, 32}, {100, 50, 228}, {640, 480, 1604}, {1, 7, 16}, {7, 1, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Ellipse(0, 0, c.w, c.h).size(), c.count) << c.w << "x" << c.h;
}

TEST_F(EllipseTest, PolygonShape) {
  EXPECT_EQ(Ellipse(5, 5, 1, 1), (Points{{5, 5}, {5, 5}, {5, 5}, {5, 5}}));
  EXPECT_EQ(Ellipse(0, 0, 2, 2), (Points{{2, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 2}, {1, 2}, {2, 1}}));
  const Points p = Ellipse(0, 0, 10, 10);
  ASSERT_EQ(p.size(), 32u);
  // The ring starts at the right-hand middle. As y grows downwards, it runs over the top, then the
  // left side, then the bottom.
  EXPECT_EQ(p[0], std::make_pair(10, 5));
  EXPECT_EQ(p[1], std::make_pair(10, 4));
  EXPECT_EQ(p[2], std::make_pair(10, 3));
  // Four mirrored quarters of 8, each meeting point twice: top, left, bottom.
  EXPECT_EQ(p[7], std::make_pair(5, 0));
  EXPECT_EQ(p[8], std::make_pair(5, 0));
  EXPECT_EQ(p[15], std::make_pair(0, 5));
  EXPECT_EQ(p[16], std::make_pair(0, 5));
  EXPECT_EQ(p[23], std::make_pair(5, 10));
  EXPECT_EQ(p[31], std::make_pair(10, 5));
  // Points 8 to 15 are the first quarter read backwards with x mirrored, and 24 to 31 the same
  // with y mirrored: p[24] has y = 10 - p[7].second = 10.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p[8 + i].first, 10 - p[7 - i].first);
    EXPECT_EQ(p[24 + i].second, 10 - p[7 - i].second);
  }
}

// A negative side reaches back from the given corner: x = 10 with width -10 covers 0 to 10. The
// points keep their order too, so the ring does not reverse.
TEST_F(EllipseTest, NegativeSidesTurnTheBoxAround) {
  const Points forward = Ellipse(0, 0, 10, 6);
  EXPECT_EQ(Ellipse(10, 6, -10, -6), forward);
  EXPECT_EQ(Ellipse(10, 0, -10, 6), forward);
  EXPECT_TRUE(Ellipse(0, 0, 0, 10).empty());
  EXPECT_TRUE(Ellipse(0, 0, 10, 0).empty());
}

TEST_F(EllipseTest, HugeBoxesAreRefusedNotSized) {
  // A side near the int32 limit would ask for a table of a billion entries.
  KelTryFrame frame;
  volatile bool raised = false;
  kel_try(frame) {
    EXPECT_TRUE(Ellipse(0, 0, INT32_MAX, INT32_MAX).empty());
    EXPECT_TRUE(Ellipse(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN).empty());
    EXPECT_TRUE(Arc(0, 0, INT32_MAX, 5, 0, 5760).empty());
    // Both the normal path and the catch path end the scope, which lets the same frame serve the
    // second try below.
    KelTryEnd(&frame);
  }
  kel_catch(frame) {
    raised = true;
    KelTryEnd(&frame);
  }
  EXPECT_FALSE(raised);
  // A box the tables fit but the heap cannot: an empty array, or out of
  // memory raised to the scope; never an overrun.
  kel_try(frame) {
    Ellipse(0, 0, 20000000, 20000000);
    KelTryEnd(&frame);
  }
  kel_catch(frame) { KelTryEnd(&frame); }
  // The limit is one point more than the longer side for each of the four quarters. It has to hold
  // whether the call returned or raised.
  EXPECT_LE(PointArrayCount(&array_), 4 * 20000001);
}

TEST_F(EllipseTest, ArcsTakeRunsOfThePolygon) {
  const Points full = Ellipse(0, 0, 100, 50);
  const size_t c = full.size();
  ASSERT_EQ(c, 228u);
  EXPECT_EQ(Arc(0, 0, 100, 50, 0, 5760), full);
  // With 228 points a quarter turn is 57, so this takes indices 0 to 56 and leaves out the end
  // point.
  EXPECT_EQ(Arc(0, 0, 100, 50, 0, 1440), Points(full.begin(), full.begin() + c / 4));
  // Backwards from index c / 4.
  Points back;
  // Starts at index 57 and walks down to 1, again 57 points.
  for (size_t i = 0; i < c / 4; ++i) back.push_back(full[c / 4 - i]);
  EXPECT_EQ(Arc(0, 0, 100, 50, 1440, -1440), back);
  // Forwards past the end restarts at 0.
  const Points wrap = Arc(0, 0, 100, 50, 4320, 2880);
  // The start 4320 maps to index 171 and the sweep 2880 to 114 points. After 57 of them the walk
  // reaches 228 and goes on from index 0.
  ASSERT_EQ(wrap.size(), c / 2);
  EXPECT_EQ(wrap[0], full[3 * c / 4]);
  EXPECT_EQ(wrap[c / 4], full[0]);
  EXPECT_EQ(wrap[c / 4 + 1], full[1]);
  // Backwards from a start of 5760 (index c): index c is skipped, the walk
  // continues below it.
  const Points fromTop = Arc(0, 0, 100, 50, 5760, -1440);
  ASSERT_EQ(fromTop.size(), c / 4);
  EXPECT_EQ(fromTop[0], full[c - 1]);
  // Angles beyond a turn are reduced with their sign.
  EXPECT_EQ(Arc(0, 0, 100, 50, 5760 + 1440, 1440), Arc(0, 0, 100, 50, 1440, 1440));
  // A negative start counts back from the full turn: -1440 is the same as 4320.
  EXPECT_EQ(Arc(0, 0, 100, 50, -1440, 1440), Arc(0, 0, 100, 50, 4320, 1440));
  EXPECT_TRUE(Arc(0, 0, 100, 50, 0, 0).empty());
  EXPECT_TRUE(Arc(0, 0, 0, 50, 0, 5760).empty());
  // 2147483648 leaves 128 when divided by 5760, so both arguments reduce to -128.
  EXPECT_EQ(Arc(0, 0, 100, 50, INT32_MIN, INT32_MIN).size(), Arc(0, 0, 100, 50, -128, -128).size());
}

TEST_F(EllipseTest, FullCircleFromQuarterArcs) {
  AffineTransform identity;
  ArcPolygon(&array_, 0, 0, 101, 101, 0, 5760, &identity);
  const Points p = PointsOf(array_);
  // A quarter turn at 1/8 radian per step is 8 * pi / 2 = 12.57 steps, hence 13 points including
  // the first.
  ASSERT_EQ(p.size(), 52u);  // order 3: 13 points per quarter
  // A box 101 wide spans coordinates 0 to 100, which puts the centre at 50 and the radius at 50.
  EXPECT_EQ(p[0], std::make_pair(100, 50));
  EXPECT_EQ(p[13], std::make_pair(50, 0));
  EXPECT_EQ(p[26], std::make_pair(0, 50));
  EXPECT_EQ(p[39], std::make_pair(50, 100));
  // Each quarter stops short of its end point: 12 steps of 1/8 radian.
  EXPECT_GT(p[12].first, 50);
  EXPECT_LT(p[12].second, 5);
  for (const auto& [x, y] : p) {
    const double dx = x - 50, dy = y - 50;
    // Coordinates are whole pixels, so the squared radius may be off by 150, about a pixel and a
    // half at radius 50.
    EXPECT_NEAR(dx * dx + dy * dy, 2500.0, 150.0) << x << "," << y;
  }
}

TEST_F(EllipseTest, ArcPolygonThroughATransform) {
  AffineTransform shift;
  // Whole-number shifts allow an exact comparison of the points below.
  shift.tx = 1000;
  shift.ty = -20;
  AffineTransform identity;
  ArcPolygon(&array_, 0, 0, 101, 101, 0, 5760, &identity);
  Points plain = PointsOf(array_);
  ArcPolygon(&array_, 0, 0, 101, 101, 0, 5760, &shift);
  Points moved = PointsOf(array_);
  ASSERT_EQ(moved.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(moved[i].first, plain[i].first + 1000);
    EXPECT_EQ(moved[i].second, plain[i].second - 20);
  }
  // The array still holds the shifted circle here, so a count of 0 shows that an empty box clears
  // old points.
  ArcPolygon(&array_, 0, 0, 0, 10, 0, 5760, &identity);
  EXPECT_EQ(PointArrayCount(&array_), 0);
  ArcPolygon(&array_, 0, 0, 10, 10, 0, 0, &identity);
  EXPECT_EQ(PointArrayCount(&array_), 0);
}

TEST_F(EllipseTest, PartialArcsAndDirection) {
  AffineTransform identity;
  ArcPolygon(&array_, 0, 0, 20, 10, 1440, 1440, &identity);
  const Points forward = PointsOf(array_);
  ASSERT_EQ(forward.size(), 101u);  // order 6: 404 generated, 2^6 * pi / 2 kept
  EXPECT_EQ(forward.front(), std::make_pair(10, 0));
  EXPECT_EQ(forward.back(), std::make_pair(0, 4));
  // The same quarter from its other end: starting at 2880 and sweeping back 1440 must give the
  // same points in reverse.
  ArcPolygon(&array_, 0, 0, 20, 10, 2880, -1440, &identity);
  Points backward = PointsOf(array_);
  ASSERT_EQ(backward.size(), forward.size());
  EXPECT_EQ(Points(backward.rbegin(), backward.rend()), forward);
  // A start of a whole turn still picks a quarter within the ring.
  ArcPolygon(&array_, 0, 0, 20, 10, 5760, 1440, &identity);
  EXPECT_EQ(PointArrayCount(&array_), 101);
  ArcPolygon(&array_, 0, 0, 20, 10, 0, 11520, &identity);  // reduces to no sweep
  EXPECT_EQ(PointArrayCount(&array_), 0);
}

// The outline joins four corner arcs of 101 points, in the order top-left, bottom-left,
// bottom-right, top-right. The far corner boxes start at 100 - 20 - 1 = 79 and 50 - 10 - 1 = 39.
TEST_F(EllipseTest, RoundRectOutline) {
  RoundRectPoints(&array_, 0, 0, 100, 50, 20, 10);
  const Points p = PointsOf(array_);
  ASSERT_EQ(p.size(), 404u);
  EXPECT_EQ(p[0], std::make_pair(10, 0));    // top end of the top-left corner
  EXPECT_EQ(p[100], std::make_pair(0, 4));
  EXPECT_EQ(p[101], std::make_pair(0, 44));   // bottom-left corner, box (0, 39, 20, 10)
  EXPECT_EQ(p[201], std::make_pair(9, 48));
  EXPECT_EQ(p[202], std::make_pair(89, 48));  // bottom-right corner, box (79, 39, 20, 10)
  EXPECT_EQ(p[302].first, 98);
  EXPECT_EQ(p[303], std::make_pair(98, 5));   // top-right corner, box (79, 0, 20, 10)
  EXPECT_EQ(p[403], std::make_pair(89, 0));
  EngineRect box;
  PointArrayBounds(&array_, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  // The bounds are the largest coordinates themselves, not one past them: p[302] has x = 98.
  EXPECT_EQ(box.right, 98);
  EXPECT_EQ(box.bottom, 48);
  RoundRectPoints(&array_, 0, 0, 100, 50, 0, 10);
  EXPECT_EQ(PointArrayCount(&array_), 0);
  RoundRectPoints(&array_, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
  // Just an upper limit is checked for these extreme values, so an empty result passes as well.
  EXPECT_LE(PointArrayCount(&array_), 4 * 4 * (102944 + 1));
}

}  // namespace
