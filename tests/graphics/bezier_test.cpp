/*
 * Checks that cubic curves flatten into integer polylines, and that the point arrays holding them
 * behave. Control points enter a DynArray through SetPoints, a conversion writes its points to
 * that array or to a CountedArray, and PointsOf copies them out for comparison. One arch, (0,0)
 * (0,100) (100,100) (100,0), recurs because its 29 points and its middle (50,75) are pinned, so a
 * change in the subdivision shows in several tests. The fixture's tests work on array_, and steps
 * inside one test often build on what the step before left there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/point_array.h"

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Pairs compare and print whole, so one expectation can cover an entire polyline. The copy also
// outlives the array it was read from.
Points PointsOf(const DynArray& a) {
  Points p;
  for (int32_t i = 0; i < PointArrayCount(&a); ++i) p.emplace_back(PointArrayItems(&a)[i].x, PointArrayItems(&a)[i].y);
  return p;
}

void SetPoints(DynArray* a, const Points& pts) {
  // The size is in bytes, 8 for each point. It must be set before the loop, because
  // PointArraySetPoint ignores an index outside the array.
  a->Resize(int32_t(pts.size() * sizeof(EnginePoint)));
  for (size_t i = 0; i < pts.size(); ++i) PointArraySetPoint(a, int32_t(i), pts[i].first, pts[i].second);
}

class BezierTest : public ::testing::Test {
 protected:
  void SetUp() override { array_.Init(); }
  void TearDown() override { array_.Destroy(); }
  Points Polyline(const Points& control) {
    SetPoints(&array_, control);
    CountedArray result;
    BezierToPolyline(&array_, &result);
    // The points are copied out before Destroy releases the result.
    Points p = PointsOf(result);
    EXPECT_EQ(result.count, int32_t(p.size()));
    result.Destroy();
    return p;
  }
  DynArray array_;
};

TEST(BezierSplit, HalvesAtOneHalf) {
  // Halving takes midpoints of midpoints: (0,0)-(0,100) gives (0,50), the middle leg gives
  // (50,100), and between those two lies (25,75). The last midpoint, (50,75), is on the curve, so
  // it ends l and starts r.
  const BezierCurve c{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
  BezierCurve l, r;
  BezierSplit(&c, &l, &r);
  EXPECT_FLOAT_EQ(l.p[1].y, 50);
  EXPECT_FLOAT_EQ(l.p[2].x, 25);
  EXPECT_FLOAT_EQ(l.p[2].y, 75);
  EXPECT_FLOAT_EQ(l.p[3].x, 50);
  EXPECT_FLOAT_EQ(l.p[3].y, 75);
  EXPECT_FLOAT_EQ(r.p[0].x, 50);
  EXPECT_FLOAT_EQ(r.p[1].x, 75);
  EXPECT_FLOAT_EQ(r.p[2].x, 100);
  EXPECT_FLOAT_EQ(r.p[3].x, 100);
  EXPECT_FLOAT_EQ(r.p[3].y, 0);
}

TEST(CollinearOrder, Cases) {
  // want names the point in the middle: 1 for x, 2 for z, 3 for y, and 0 when the three are not on
  // a line. Three equal points count as 2. The INT32 rows have differences of 4,294,967,295, which
  // 32-bit arithmetic can't hold.
  struct Case { EnginePoint x, y, z; int want; } cases[] = {
      {{5, 5}, {5, 5}, {5, 5}, 2},
      {{0, 0}, {10, 0}, {5, 0}, 2},     // z between x and y
      {{0, 0}, {10, 0}, {5, 3}, 0},     // a pixel or more off the line
      {{0, 0}, {10, 0}, {-5, 0}, 1},    // x between y and z
      {{0, 0}, {10, 0}, {15, 0}, 3},    // y between x and z
      {{0, 0}, {10, 10}, {5, 5}, 2},
      {{0, 0}, {0, 0}, {3, 3}, 0},      // no line at all
      {{0, 0}, {100, 1}, {50, 0}, 2},   // within a pixel
      {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {0, 0}, 2},
      {{INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MAX}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CollinearOrder(&c.x, &c.y, &c.z), c.want) << c.z.x << "," << c.z.y;
}

TEST_F(BezierTest, ArchFlattensSymmetrically) {
  const Points p = Polyline({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  ASSERT_EQ(p.size(), 29u);
  const Points head = {{0, 0}, {1, 18}, {2, 25}, {4, 33}, {9, 46}, {16, 56}};
  EXPECT_EQ(Points(p.begin(), p.begin() + 6), head);
  // With 29 points index 14 is the middle one, the same (50,75) at which BezierSplit halves this
  // arch.
  EXPECT_EQ(p[14], std::make_pair(50, 75));
  EXPECT_EQ(p[27], std::make_pair(99, 18));
  EXPECT_EQ(p[28], std::make_pair(100, 0));
  for (size_t i = 0; i < p.size(); ++i) {
    // The arch mirrors about x = 50, so point i pairs with point 28 - i: (1,18) at 1 answers
    // (99,18) at 27.
    EXPECT_EQ(p[i].first, 100 - p[28 - i].first) << i;
    EXPECT_EQ(p[i].second, p[28 - i].second) << i;
  }
}

TEST_F(BezierTest, FlatAndTinyCurvesKeepTheirEnds) {
  // A curve that is flat, or only about a pixel in size, reduces to its two ends. Both are kept
  // even when all four control points coincide, so a polyline never shrinks to one point here.
  EXPECT_EQ(Polyline({{10, 10}, {11, 10}, {10, 11}, {11, 11}}), (Points{{10, 10}, {11, 11}}));
  EXPECT_EQ(Polyline({{0, 0}, {30, 30}, {60, 60}, {90, 90}}), (Points{{0, 0}, {90, 90}}));
  EXPECT_EQ(Polyline({{0, 0}, {0, 0}, {0, 0}, {0, 0}}), (Points{{0, 0}, {0, 0}}));
}

TEST_F(BezierTest, OnlyFourPointsMakeACurve) {
  EXPECT_TRUE(Polyline({{0, 0}, {0, 100}, {100, 100}}).empty());
  EXPECT_TRUE(Polyline({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {5, 5}}).empty());
  EXPECT_TRUE(Polyline({}).empty());
  // 32 to 39 used bytes count as four points.
  SetPoints(&array_, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  // 36 bytes are four whole points and half of a fifth, and 36 / 8 rounds down to 4. Five whole
  // points, 40 bytes, give an empty result above.
  array_.Resize(36);
  CountedArray result;
  BezierToPolyline(&array_, &result);
  EXPECT_EQ(PointArrayCount(&result), 29);
  result.Destroy();
}

TEST_F(BezierTest, ExtremeCoordinatesStayBounded) {
  const Points wild[] = {
      {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX}},
      {{0, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}, {0, 1}},
      {{INT32_MAX, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX - 1}, {INT32_MAX, INT32_MAX}},
  };
  for (const auto& control : wild) {
    const Points p = Polyline(control);
    ASSERT_GE(p.size(), 2u);
    EXPECT_LE(p.size(), 65540u);
    // The end must be exact. BezierFlatten writes floats, and the float nearest to 2,147,483,647
    // is 2,147,483,648, already outside int32_t, so the way back to integers needs care.
    EXPECT_EQ(p.back(), control[3]);
  }
}

TEST(BezierFlatten, FullBufferGivesACoarserCompletePolyline) {
  const BezierCurve c{{{0, 0}, {0, 100}, {100, 100}, {100, 0}}};
  // Capacity counts floats, two to a point, so an odd capacity of 3 has room for one point only
  // and count stays even.
  for (int32_t capacity : {204, 40, 16, 8, 4, 3, 2, 1, 0}) {
    // Eight floats of -1 beyond the capacity serve as a guard: a write past the end changes one of
    // them.
    std::vector<float> buffer(size_t(capacity) + 8, -1.0f);
    int32_t count = 0;
    BezierFlatten(buffer.data(), &count, &c, capacity);
    EXPECT_LE(count, capacity) << capacity;
    EXPECT_EQ(count % 2, 0);
    for (size_t i = size_t(capacity); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], -1.0f) << capacity;
    if (capacity >= 4) {
      EXPECT_EQ(buffer[0], 0.0f);
      EXPECT_EQ(buffer[1], 0.0f);
    }
  }
}

TEST_F(BezierTest, AppendOrReplace) {
  const EnginePoint curve[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  SetPoints(&array_, {{7, 7}, {8, 8}});
  // A last argument of 1 keeps the two points already there, 2 + 29 = 31. With 0 the curve
  // replaces the contents.
  BezierAppendFlattened(&array_, curve, 1);
  Points p = PointsOf(array_);
  ASSERT_EQ(p.size(), 31u);
  EXPECT_EQ(p[1], std::make_pair(8, 8));
  EXPECT_EQ(p[2], std::make_pair(0, 0));
  EXPECT_EQ(p[30], std::make_pair(100, 0));
  BezierAppendFlattened(&array_, curve, 0);
  p = PointsOf(array_);
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(p[0], std::make_pair(0, 0));
}

TEST_F(BezierTest, PolyBezierSegments) {
  // Segments share their joints, so k segments take 3k + 1 points: 7 points make two. With 6 the
  // two left over are dropped, and with 3 there is no segment, so the call returns 0 and empties
  // the array.
  const EnginePoint pts[7] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {100, -100}, {200, -100}, {200, 0}};
  SetPoints(&array_, {{1, 1}});
  EXPECT_EQ(PolyBezierToPoints(&array_, pts, 7), 1);
  Points p = PointsOf(array_);
  ASSERT_EQ(p.size(), 58u);  // two segments of 29, each ending on its own end point
  EXPECT_EQ(p[28], std::make_pair(100, 0));
  EXPECT_EQ(p[29], std::make_pair(100, 0));
  EXPECT_EQ(p[57], std::make_pair(200, 0));
  EXPECT_EQ(PolyBezierToPoints(&array_, pts, 6), 1);
  EXPECT_EQ(PointArrayCount(&array_), 29);
  EXPECT_EQ(PolyBezierToPoints(&array_, pts, 3), 0);
  EXPECT_EQ(PointArrayCount(&array_), 0);
  EXPECT_EQ(PolyBezierToPoints(&array_, pts, -5), 0);
}

TEST_F(BezierTest, LongPolyBezierIsSizedOnce) {
  // 100,000 small segments: the output is sized from a counting pass, so
  // this neither copies the array per segment nor grows without bound.
  const int32_t n = 3 * 100000 + 1;
  std::vector<EnginePoint> pts(static_cast<size_t>(n));
  // y is 0 at every third point, where one segment ends and the next begins, and 1 between, so
  // each segment is 3 pixels wide and bends by at most one.
  for (int32_t i = 0; i < n; ++i) pts[size_t(i)] = EnginePoint{i, (i % 3) ? 1 : 0};
  EXPECT_EQ(PolyBezierToPoints(&array_, pts.data(), n), 1);
  const int32_t count = PointArrayCount(&array_);
  EXPECT_GE(count, 2 * 100000);
  EXPECT_LE(count, 4 * 100000);
  EXPECT_EQ(PointArrayItems(&array_)[count - 1].x, n - 1);
  array_.Resize(0);
}

TEST_F(BezierTest, CurvedConnectorControlPoints) {
  const EnginePoint p0{0, 0}, p1{10, 0}, p2{10, 10}, p3{20, 10}, p4{20, -7};
  // Two points are too few for a connector: the call returns 0 and leaves (9,9) in place.
  SetPoints(&array_, {{9, 9}});
  EXPECT_EQ(CurvedConnectorPoints(&array_, 2, &p0, &p1), 0);
  EXPECT_EQ(PointsOf(array_), (Points{{9, 9}}));
  EXPECT_EQ(CurvedConnectorPoints(&array_, 3, &p0, &p1, &p2), 1);
  // The corner p1 is replaced by the midpoints of its two legs, (5,0) and (10,5), while p2 stays
  // as a joint.
  EXPECT_EQ(PointsOf(array_), (Points{{0, 0}, {5, 0}, {10, 5}, {10, 10}}));
  EXPECT_EQ(CurvedConnectorPoints(&array_, 4, &p0, &p1, &p2, &p3), 1);
  // An even count ends on the midpoint of the last leg, (15,10), and p3 itself is left out. The
  // fifth point below completes the second curve.
  EXPECT_EQ(PointsOf(array_), (Points{{0, 0}, {5, 0}, {10, 5}, {10, 10}, {15, 10}}));
  const EnginePoint* list[5] = {&p0, &p1, &p2, &p3, &p4};
  EXPECT_EQ(CurvedConnectorPointsList(&array_, 5, list), 1);
  // Division toward zero: 10 + (-17) / 2 = 2.
  EXPECT_EQ(PointsOf(array_), (Points{{0, 0}, {5, 0}, {10, 5}, {10, 10}, {15, 10}, {20, 2}, {20, -7}}));
  const EnginePoint far0{INT32_MIN, INT32_MAX}, far1{INT32_MAX, INT32_MIN};
  EXPECT_EQ(CurvedConnectorPoints(&array_, 3, &far0, &far1, &far0), 1);
  EXPECT_EQ(PointsOf(array_)[1], std::make_pair(-1, 0));  // computed without 32-bit overflow
  EXPECT_EQ(CurvedConnectorPointsList(&array_, INT32_MAX, list), 0);  // no array that large
}

TEST_F(BezierTest, PointArrayHelpers) {
  EngineRect r;
  // An empty array gives a rectangle of zeros.
  PointArrayBounds(&array_, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 0);
  PointArrayAppend(&array_, 5, -3);
  PointArrayAppend(&array_, -2, 9);
  PointArraySetPoint(&array_, 2, 100, 100);  // not a point of the array
  PointArraySetPoint(&array_, -1, 100, 100);
  EXPECT_EQ(PointsOf(array_), (Points{{5, -3}, {-2, 9}}));
  PointArrayBounds(&array_, &r);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.top, -3);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, 9);
  const EnginePoint pts[3] = {{4, 4}, {1, 8}, {6, 2}};
  // With a count of 0 the first point is still read and becomes the rectangle, so the list must
  // hold at least one point. Right and bottom are the largest coordinates themselves, not one past
  // them.
  PointListBounds(&r, pts, 0);
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.bottom, 4);
  PolygonBounds(pts, 3, &r);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, 8);
}

}  // namespace
