// The arithmetic of the chart view: part rectangles between 1/4000 units
// and pixels, legend grids, bar slots, category bands, pie wedges, doughnut
// rings, markers and label places.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "charts/view/axis_positions.h"
#include "charts/view/bar_geometry.h"
#include "charts/view/label_placement.h"
#include "charts/view/legend_layout.h"
#include "charts/view/marker_geometry.h"
#include "charts/view/part_layout.h"
#include "charts/view/pie_geometry.h"
#include "runtime/base/engine_math.h"

namespace {

TEST(ChartInsetsTest, TwipsAtFullZoom) {
  // At 96 dots per inch a pixel is 15 twips, so a margin of 10 pixels is about 150 twips.
  ChartInsets in = ChartInsetsAt(100, 96);
  EXPECT_EQ(in.hMargin, 10);
  EXPECT_EQ(in.vMargin, 10);
  EXPECT_EQ(in.hGap, 5);
  EXPECT_EQ(in.vGap, 5);
  EXPECT_EQ(in.smallGap, 2);
}

TEST(PartLayoutTest, StoredRectangleToPixels) {
  // Horizontal values scale by 400 / 4000 and vertical ones by 300 / 4000: x = 400 * 0.1 = 40,
  // height = 3000 * 0.075 = 225.
  ChartBox b = ChartPartToView(ChartBox{400, 500, 3000, 3000}, 400, 300);
  EXPECT_EQ(b.x, 40);
  EXPECT_EQ(b.y, 38);  // 37.5 rounded up
  EXPECT_EQ(b.width, 300);
  EXPECT_EQ(b.height, 225);
}

TEST(PartLayoutTest, PixelsToStoredAndBack) {
  ChartBox r = ChartPartToModel(ChartBox{40, 38, 300, 225}, 400, 300);
  EXPECT_EQ(r.x, 400);
  // The round trip is not exact: 500 became 38 pixels, and 38 * 4000 / 300 = 506.7 rounds to 507.
  // Converting back and forth can therefore shift a stored position.
  EXPECT_EQ(r.y, 507);
  EXPECT_EQ(r.width, 3000);
  EXPECT_EQ(r.height, 3000);
  // A view of height 0 is taken as 1.
  ChartBox z = ChartPartToModel(ChartBox{0, 1, 10, 1}, 100, 0);
  EXPECT_EQ(z.y, 4000);
}

TEST(PartLayoutTest, TitleOffsetsKeepTheirSign) {
  // A title's stored position is an offset from its automatic place, which is centred at (400 -
  // 100) / 2 = 150 and 10 from the top. This box sits exactly there, so both offsets are 0.
  ChartBox title{150, 10, 100, 30};
  ChartBox r = ChartTitleToModel(title, 400, 300, 10);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  ChartBox left{100, 10, 100, 30};
  r = ChartTitleToModel(left, 400, 300, 10);
  // 50 pixels left of the automatic place: -50 * 4000 / 400 = -500.
  EXPECT_EQ(r.x, -500);
  ChartBox moved{150, 10, 100, 30};
  // The box must hold the automatic place on entry, since the offset is added to it: 150 - 50 =
  // 100 and 10 + 400 * 300 / 4000 = 40.
  ChartTitleOffsetToView(&moved, ChartBox{-500, 400, 0, 0}, 400, 300);
  EXPECT_EQ(moved.x, 100);
  EXPECT_EQ(moved.y, 40);
}

TEST(PartLayoutTest, HostileStoredValuesSaturate) {
  const int32_t big = std::numeric_limits<int32_t>::max();
  // Scaling by 60000 / 4000 multiplies by 15, far past 32 bits, so the results stop at the limits
  // of the type and do not wrap to the other sign.
  ChartBox b = ChartPartToView(ChartBox{big, -big, big, big}, 60000, 60000);
  EXPECT_EQ(b.x, big);
  EXPECT_EQ(b.y, std::numeric_limits<int32_t>::min());
  // With x at the maximum, x + width would overflow as well. The part is larger than the view, so
  // the top-left gap decides.
  ChartFitPart(&b, 400, 300, 5, 5);
  EXPECT_EQ(b.x, 5);
  EXPECT_EQ(b.y, 5);
}

TEST(PartLayoutTest, FitPartKeepsTheGap) {
  struct Case {
    ChartBox in;
    int32_t wantX, wantY;
  } cases[] = {
      {{0, 0, 50, 20}, 5, 5},          // pulled in from the top-left corner
      {{380, 290, 50, 20}, 345, 275},  // pushed back from the bottom-right
      {{100, 100, 50, 20}, 100, 100},  // untouched inside
      {{100, 100, 500, 400}, 5, 5},    // larger than the view: top and left win
  };
  for (const Case& c : cases) {
    ChartBox b = c.in;
    // The near edge has the last word. A box at 380 goes back to 400 - 5 - 50 = 345, while one 500
    // wide would land at -105 and is set to 5. The size is left alone.
    ChartFitPart(&b, 400, 300, 5, 5);
    EXPECT_EQ(b.x, c.wantX);
    EXPECT_EQ(b.y, c.wantY);
    EXPECT_EQ(b.width, c.in.width);
    EXPECT_EQ(b.height, c.in.height);
  }
}

TEST(LegendLayoutTest, GridShape) {
  // Columns are width / e, at least 1 and at most n, and rows are n / columns rounded up: 200 / 60
  // gives 3 columns, and 7 entries then need 3 rows.
  struct Case {
    int32_t n, width, e, rows, columns;
  } cases[] = {
      {7, 200, 60, 3, 3},   // 3 per row
      {4, 1000, 60, 1, 4},  // all in one row
      {3, 50, 60, 3, 1},    // not one fits: one per row
      {5, 200, 0, 1, 5},    // an entry width of 0 divides nothing
      {0, 200, 60, 0, 0},
  };
  for (const Case& c : cases) {
    LegendGridShape g = LegendGridShapeFor(c.n, c.width, c.e);
    EXPECT_EQ(g.rows, c.rows) << c.n << " " << c.width << " " << c.e;
    EXPECT_EQ(g.columns, c.columns) << c.n << " " << c.width << " " << c.e;
  }
}

TEST(LegendLayoutTest, RightLegendColumn) {
  ChartBox size;
  std::vector<LegendEntryPlace> places;
  // Four lines of 16 make the height of 64. The key starts at 6 and is 8 wide, and another 6
  // brings the text to 20. Baselines start at 12 and step by 16.
  LegendColumnLayout(4, 12, 16, 70, &size, &places);
  EXPECT_EQ(size.width, 70);
  EXPECT_EQ(size.height, 64);
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].key.x, 6);
  EXPECT_EQ(places[0].key.width, 8);
  EXPECT_EQ(places[0].key.height, 8);
  EXPECT_EQ(places[0].textX, 20);
  EXPECT_EQ(places[0].baseline, 12);
  EXPECT_EQ(places[3].baseline, 12 + 3 * 16);
}

TEST(LegendLayoutTest, GridPlacesRowsAndColumns) {
  std::vector<LegendEntryPlace> places;
  // 180 / 60 gives 3 columns, filled row by row: entry 3 opens the second row at baseline 12 + 16
  // = 28, and entry 6 the third at 44.
  LegendGridLayout(7, 12, 16, 60, 180, 48, &places);
  ASSERT_EQ(places.size(), 7u);
  EXPECT_EQ(places[0].key.x, 6);
  EXPECT_EQ(places[1].key.x, 66);
  EXPECT_EQ(places[3].key.x, 6);
  EXPECT_EQ(places[0].baseline, 12);
  EXPECT_EQ(places[3].baseline, 28);
  EXPECT_EQ(places[6].baseline, 44);
  // The key's lower edge is one pixel above the baseline: 3 + 8 = 11 against 12.
  EXPECT_EQ(places[0].key.y, 12 - 8 - 1);
  EXPECT_EQ(places[0].textX, 6 + 8 + 6);
  // Columns of width 0 place nothing and divide nothing.
  LegendGridLayout(3, 12, 16, 60, 0, 0, &places);
  // The list still holds one place per entry, so it can be indexed by entry, and the seven places
  // of the call before are gone.
  EXPECT_EQ(places.size(), 3u);
}

TEST(BarGeometryTest, Slots) {
  // The band is divided into n bars plus the gap in percent of a bar: 100 / (3 + 1.5) = 22.2. Half
  // the gap comes first, so the offsets 16.7, 38.9 and 61.1 are cut to 16, 38 and 61, and a
  // thickness of 23 leaves no hole between neighbours. At overlap -100 all bars share one slot:
  // 100 / (1 + 1.5) = 40, offset 30.
  struct Case {
    int32_t n, k, gap, overlap;
    double band;
    int32_t offset, thickness;
  } cases[] = {
      {3, 0, 150, 0, 100, 16, 23}, {3, 1, 150, 0, 100, 38, 23}, {3, 2, 150, 0, 100, 61, 23},
      {3, 0, 150, -100, 100, 30, 40}, {3, 2, 150, -100, 100, 30, 40},  // full overlap: one offset
      {1, 0, 0, 0, 50, 0, 50},
      {2, 1, -500, -1000, 100, 0, 100},  // hostile gap and overlap still give a bar unit
  };
  for (const Case& c : cases) {
    BarSlot s = BarSlotFor(c.n, c.k, c.gap, c.overlap, c.band);
    EXPECT_EQ(s.offset, c.offset) << c.n << " " << c.k << " " << c.gap << " " << c.overlap;
    EXPECT_EQ(s.thickness, c.thickness) << c.n << " " << c.k << " " << c.gap << " " << c.overlap;
  }
  EXPECT_EQ(BarSlotFor(0, 0, 150, 0, 100).thickness, 0);
  // NaN makes ordinary comparisons false, so it slips past a plain range check, and converting it
  // to an integer is undefined.
  EXPECT_EQ(BarSlotFor(2, 0, 150, 0, std::nan("")).thickness, 0);
}

TEST(AxisPositionsTest, TenCategoriesOnThreeHundredPixels) {
  for (int32_t i = 0; i < 10; i++) {
    EXPECT_EQ(CategoryOffset(i, 300, 10), 30 * i);
    EXPECT_EQ(CategoryBandWidth(i, 300, 10), 30);
    EXPECT_EQ(CategoryBandCentre(i, 300, 10), 30 * i + 15);
  }
  // Unlike ValueOffset, this does not clamp to the line: 3 * 300 / 1 runs past its 300 pixels.
  EXPECT_EQ(CategoryOffset(3, 300, 0), 900);  // no divisions counts as one
}

TEST(AxisPositionsTest, ValueOffsetsClampToTheLine) {
  EXPECT_EQ(ValueOffset(0.5, 200), 100);
  EXPECT_EQ(ValueOffset(1.7, 200), 200);
  EXPECT_EQ(ValueOffset(-0.2, 200), 0);
  // NaN has no place on the line and goes to its start, while infinity clamps to the far end like
  // other large values.
  EXPECT_EQ(ValueOffset(std::nan(""), 200), 0);
  EXPECT_EQ(ValueOffset(std::numeric_limits<double>::infinity(), 200), 200);
}

// The angle of a point from the centre, clockwise on the screen.
double AngleOf(const EnginePoint& p, double cx, double cy) { return std::atan2(p.y - cy, p.x - cx) * 180 / M_PI; }

TEST(PieGeometryTest, WedgesOfOneOneTwo) {
  const double values[] = {1, 1, 2};
  // Of a total of 4 the sweeps are 90, 90 and 180 degrees, starting at 12 o'clock, which is -90
  // here.
  const double want[][2] = {{-90, 0}, {0, 90}, {90, 270}};
  ChartBox box{0, 0, 200, 200};
  double angle = 0 - 90;
  for (int i = 0; i < 3; i++) {
    double sweep = values[i] / 4 * 360;
    std::vector<EnginePoint> poly;
    WedgePolygon(box, angle, sweep, 0, true, &poly);
    ASSERT_GE(poly.size(), 3u);
    EXPECT_EQ(poly[0].x, 100);
    EXPECT_EQ(poly[0].y, 100);
    // atan2 answers within -180 to 180, so the wanted angle is folded the same way. The next check
    // folds the difference, because 270 and -90 are the same direction. Half a degree covers the
    // rounding of points to whole pixels at radius 100.
    EXPECT_NEAR(AngleOf(poly[1], 100, 100), std::remainder(want[i][0], 360), 0.5) << i;
    EXPECT_NEAR(std::remainder(AngleOf(poly.back(), 100, 100) - want[i][1], 360), 0, 0.5) << i;
    angle += sweep;
  }
}

// Larger pies take finer steps in degrees to keep the edge round. A negative size still gives a
// positive step, which a loop along the arc needs in order to end.
TEST(PieGeometryTest, ArcSteps) {
  EXPECT_EQ(PieArcStep(200), 3);
  EXPECT_EQ(PieArcStep(100), 7);
  EXPECT_EQ(PieArcStep(20), 11);
  EXPECT_EQ(PieArcStep(-40), 12);
}

TEST(PieGeometryTest, ZeroAndBadSweeps) {
  std::vector<EnginePoint> poly;
  WedgePolygon(ChartBox{0, 0, 100, 100}, -90, 0, 0, true, &poly);
  EXPECT_EQ(poly.size(), 2u);  // the centre and one arc point
  // poly still holds two points from the call before, so an empty result also shows that it is
  // cleared when the angles are refused.
  WedgePolygon(ChartBox{0, 0, 100, 100}, -90, std::nan(""), 0, true, &poly);
  EXPECT_TRUE(poly.empty());
  // At 1e300 adding a few degrees changes nothing in a double, so a walk along the arc would make
  // no headway.
  WedgePolygon(ChartBox{0, 0, 100, 100}, 1e300, 10, 0, true, &poly);
  EXPECT_TRUE(poly.empty());
  WedgePolygon(ChartBox{0, 0, 100, 100}, -90, 1e9, 0, false, &poly);
  // The sweep is held to one turn: at size 100 the step is 7 degrees, so 360 / 7 = 51 steps and
  // two more points are the most.
  EXPECT_LE(poly.size(), 360u / 7 + 2);
}

TEST(PieGeometryTest, ExplosionShrinksAndMoves) {
  std::vector<EnginePoint> poly;
  // E = 25 * 200 + 100 = 5100: 25 pixels off every side, moved 25 along 0 degrees.
  WedgePolygon(ChartBox{0, 0, 200, 200}, -45, 90, 25, true, &poly);
  ASSERT_FALSE(poly.empty());
  // The wedge moves along its middle angle, -45 + 90 / 2 = 0, so x alone changes.
  EXPECT_EQ(poly[0].x, 125);
  EXPECT_EQ(poly[0].y, 100);
}

TEST(PieGeometryTest, DoughnutRings) {
  // A hole of 50 percent in a radius of 100 leaves 50 pixels for two rings, and each comes out at
  // 24. With no rings there is nothing to divide by, and the width is 0.
  EXPECT_EQ(DoughnutRingWidth(200, 0, 50, 2), 24);
  EXPECT_EQ(DoughnutRingWidth(200, 0, 50, 0), 0);
  std::vector<EnginePoint> poly;
  RingSegmentPolygon(ChartBox{0, 0, 200, 200}, -90, 90, 0, 24, &poly);
  ASSERT_GT(poly.size(), 4u);
  // The segment ends on the inner arc at the start angle: 12 o'clock, 76 from the centre.
  EXPECT_EQ(poly.back().x, 100);
  EXPECT_EQ(poly.back().y, 100 - 76);
}

TEST(PieGeometryTest, GridAndSquares) {
  PieGrid one = PieGridFor(1, 380, 280, 10, 10);
  EXPECT_EQ(one.rows, 1);
  EXPECT_EQ(one.columns, 1);
  PieGrid four = PieGridFor(4, 380, 380, 10, 10);
  EXPECT_EQ(four.rows, 2);
  EXPECT_EQ(four.columns, 2);
  // Without room the grid has no rows, so a caller has to check before dividing by them.
  EXPECT_EQ(PieGridFor(3, 0, 0, 10, 10).rows, 0);
  ChartBox b{10, 10, 380, 280};
  // The shorter side, 280, wins and the square is centred on the longer one: 10 + (380 - 280) / 2
  // = 60.
  MakeSquare(&b);
  EXPECT_EQ(b.x, 60);
  EXPECT_EQ(b.width, 280);
  EXPECT_EQ(b.height, 280);
}

TEST(PieGeometryTest, BubbleDiameters) {
  // The diameter, not the area, follows the value: the largest bubble is 50 across, a quarter of
  // 200, and half its value gives 25.
  EXPECT_EQ(BubbleDiameter(5, 10, 100, 200), 25);
  EXPECT_EQ(BubbleDiameter(5, 0, 100, 200), 0);
  EXPECT_EQ(BubbleDiameter(std::nan(""), 10, 100, 200), 0);
  EXPECT_EQ(BubbleDiameter(-5, 10, 100, 200), 0);
  // Infinity counts as no value and gives 0, while a finite value beyond the largest is cut to it.
  EXPECT_EQ(BubbleDiameter(std::numeric_limits<double>::infinity(), 10, 100, 200), 0);
  EXPECT_EQ(BubbleDiameter(50, 10, 100, 200), 50);  // beyond the largest: as the largest
}

TEST(MarkerGeometryTest, AutomaticMarkers) {
  std::vector<EnginePoint> outline;
  ChartBox diamond = MarkerBox(kMarkerDiamond, kMarkerAutomaticTwips, 50, 50, &outline);
  EXPECT_EQ(diamond.width, 6);
  EXPECT_EQ(outline.size(), 4u);
  ChartBox square = MarkerBox(kMarkerSquare, kMarkerAutomaticTwips, 50, 50, &outline);
  EXPECT_EQ(square.width, 7);
  // A width of 7 has a middle pixel, so the box runs from 47 to 53 around 50.
  EXPECT_EQ(square.x, 47);
  // The outline vector is shared between the calls: the diamond's four points must not survive
  // into a marker drawn from its box.
  EXPECT_TRUE(outline.empty());
  ChartBox none = MarkerBox(kMarkerNone, kMarkerAutomaticTwips, 50, 50, &outline);
  EXPECT_EQ(none.width, 0);
  ChartBox huge = MarkerBox(kMarkerCircle, std::numeric_limits<int32_t>::max(), 50, 50, &outline);
  // The size comes from the caller's number, so it is capped before it can overflow the box
  // arithmetic.
  EXPECT_LE(huge.width, 1000);
}

TEST(LabelPlacementTest, BarLabels) {
  // The bar spans x 100 to 120 and y 50 to 150, and the label is 30 by 12 with gaps of 5. The
  // second argument puts the bar's end at the bottom, and the third says that the bar stands
  // upright.
  ChartBox bar{100, 50, 20, 100};
  LabelPlace above = PlaceBarLabel(bar, false, true, kLabelDefault, 30, 12, 5, 5);
  EXPECT_EQ(above.box.Bottom(), 50 - 5);  // outside the end, the gap above
  EXPECT_EQ(above.box.x, 110 - 15);
  LabelPlace below = PlaceBarLabel(bar, true, true, kLabelDefault, 30, 12, 5, 5);
  EXPECT_EQ(below.box.y, 150 + 5);
  LabelPlace centre = PlaceBarLabel(bar, false, true, kLabelCentre, 30, 12, 5, 5);
  EXPECT_EQ(centre.box.y, 100 - 6);
  LabelPlace inside = PlaceBarLabel(bar, false, true, kLabelInsideEnd, 30, 12, 5, 5);
  EXPECT_EQ(inside.box.y, 55);
  LabelPlace sideways = PlaceBarLabel(ChartBox{10, 40, 80, 20}, false, false, kLabelDefault, 30, 12, 5, 5);
  // A lying bar ends at 10 + 80 = 90; the gap puts the label at 95, and the leader stops 2 pixels
  // short of it.
  EXPECT_EQ(sideways.box.x, 95);
  EXPECT_EQ(sideways.leaderX, 93);
}

TEST(LabelPlacementTest, PointLabels) {
  LabelPlace above = PlacePointLabel(100, 100, 0, kLabelAbove, 30, 12, 5, 5);
  EXPECT_EQ(above.box.Bottom(), 95);
  LabelPlace bubble = PlacePointLabel(100, 100, 20, kLabelAbove, 30, 12, 5, 5);
  // The third argument counts in full from the centre, like a radius: 100 - 20 - 5 = 75.
  EXPECT_EQ(bubble.box.Bottom(), 75);
  LabelPlace right = PlacePointLabel(100, 100, 0, kLabelDefault, 30, 12, 5, 5);
  // For a point the default place is to the right, one gap away.
  EXPECT_EQ(right.box.x, 105);
  EXPECT_EQ(right.leaderY, 97);
}

TEST(LabelPlacementTest, WedgeLabels) {
  // The first pair is the pie's centre and the second the point on its edge. The label is centred
  // three quarters of the way out, 100 + 75 = 175.
  LabelPlace p = PlaceWedgeLabel(100, 100, 200, 100, kLabelInsideEnd, 20, 10);
  EXPECT_EQ(p.box.CentreX(), 175);
  EXPECT_EQ(p.box.CentreY(), 100);
  LabelPlace c = PlaceWedgeLabel(100, 100, 200, 140, kLabelCentre, 20, 10);
  // Halfway along both axes: x is 100 + 100 / 2 and y is 100 + 40 / 2.
  EXPECT_EQ(c.box.CentreX(), 150);
  EXPECT_EQ(c.box.CentreY(), 120);
  LabelPlace b = PlaceWedgeLabel(100, 100, 200, 140, kLabelDefault, 20, 10);
  // By default the label's centre lies on the edge point itself, where the leader also starts.
  EXPECT_EQ(b.box.CentreX(), 200);
  EXPECT_EQ(b.leaderX, 200);
}

}  // namespace
