// Shapes built from the polygon geometry: filled ellipses, chords, pies,
// rounded rectangles and Bezier curves.
#include "canvas_test_support.h"

#include <climits>

using CanvasCurveTest = CanvasTest;

TEST_F(CanvasCurveTest, FilledEllipseStaysInItsBox) {
  UseBrush(0, 0, 0);
  canvas_.FillEllipse(1, 1, 11, 9);
  // The outline walk and the row lines truncate toward the centre, so the
  // right column (x = 11) stays empty while the bottom row (y = 9) fills.
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"............",
                                        "....####....",
                                        "...#######..",
                                        "..#########.",
                                        ".##########.",
                                        ".##########.",
                                        ".##########.",
                                        "..########..",
                                        "...######...",
                                        "....####....",
                                        "............"},
                          kLegend));
}

TEST_F(CanvasCurveTest, EllipseFillsThenOutlinesWithThePen) {
  UseBrush(0, 0, 0xFF);
  canvas_.Ellipse(1, 1, 11, 9);
  EXPECT_EQ(At(6, 5), kBlue);   // inside: brush
  EXPECT_EQ(At(10, 5), kBlack);  // the outline's first step, drawn with the pen
  EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(CanvasCurveTest, ChordFillsTheUpperHalf) {
  Open(21, 21);
  UseBrush(0, 0, 0);
  canvas_.MoveTo(0, 10);  // the chord starts with a line from here
  canvas_.ChordFill(0, 0, 20, 20, 0, 180);
  EXPECT_EQ(At(10, 5), kBlack);
  EXPECT_EQ(At(10, 15), kWhite);
  EXPECT_EQ(At(3, 15), kWhite);
}

TEST_F(CanvasCurveTest, PieFillFillsItsQuarter) {
  Open(21, 21);
  UseBrush(0, 0, 0);
  canvas_.PieFill(0, 0, 20, 20, 0, 90);
  EXPECT_EQ(At(14, 6), kBlack);   // inside the pie
  EXPECT_EQ(At(12, 10), kBlack);  // on the spoke to 3 o'clock
  EXPECT_EQ(At(10, 2), kBlack);   // on the spoke to 12 o'clock
  EXPECT_EQ(At(6, 6), kWhite);    // the other quarters stay untouched
  EXPECT_EQ(At(14, 14), kWhite);
  EXPECT_EQ(At(6, 14), kWhite);
  EXPECT_EQ(At(19, 1), kWhite);   // outside the arc
  // Three quarters: everything but the lower right.
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.PieFill(0, 0, 20, 20, 0, 270);
  EXPECT_EQ(At(6, 6), kBlack);
  EXPECT_EQ(At(6, 14), kBlack);
  EXPECT_EQ(At(14, 6), kBlack);
  EXPECT_EQ(At(14, 14), kWhite);
}

TEST_F(CanvasCurveTest, PieAndChordAnglesAtTheirExtremesStayBounded) {
  Open(21, 21);
  UseBrush(0, 0, 0);
  for (auto [s, e] : {std::pair{0, 0}, {0, 360}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN},
                      {-720, 720}, {359, 1}, {90, 90}}) {
    DibFill(dib(), 0xFFFFFF, 255);
    canvas_.PieFill(0, 0, 20, 20, s, e);
    canvas_.ChordFill(0, 0, 20, 20, s, e);
    EXPECT_EQ(At(0, 0), kWhite) << s << " " << e;  // never outside the box's ellipse
  }
  canvas_.PieFill(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 90);  // beyond the limits
  canvas_.ChordFill(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 200);
}

TEST_F(CanvasCurveTest, RoundedRectangle) {
  UseBrush(0, 0, 0);
  canvas_.RoundRectFill(0, 0, 12, 10, 6, 6);
  EXPECT_EQ(At(0, 0), kWhite);   // cut corner
  EXPECT_EQ(At(6, 5), kBlack);
  EXPECT_EQ(At(0, 5), kBlack);
  EXPECT_EQ(At(13, 5), kWhite);
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.RoundRectOutline(0, 0, 12, 10, 6, 6);
  EXPECT_EQ(At(6, 5), kWhite);  // outline only
  EXPECT_EQ(At(0, 5), kBlack);
}

TEST_F(CanvasCurveTest, BezierCurvesFlattenIntoLines) {
  EnginePoint arch[] = {{0, 10}, {0, 0}, {12, 0}, {12, 10}};
  EXPECT_EQ(canvas_.PolyBezierOutline(arch, 4), 1);
  EXPECT_EQ(At(0, 10), kBlack);  // both ends
  EXPECT_TRUE(At(6, 2) == kBlack || At(6, 3) == kBlack);  // the top of the arch, y = 2.5
  EXPECT_EQ(At(6, 6), kWhite);
  EXPECT_EQ(canvas_.PolyBezierFill(arch, 4), 1);  // the default white brush
  UseBrush(0, 0, 0);
  EXPECT_EQ(canvas_.BezierFigure(arch, 4), 1);
  EXPECT_EQ(At(6, 6), kBlack);

  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.MoveTo(0, 11);
  EnginePoint tail[] = {{5, 11}, {10, 11}, {15, 11}};
  EXPECT_EQ(canvas_.BezierTo(tail, 3), 1);  // from the current point
  EXPECT_EQ(At(0, 11), kBlack);
  EXPECT_EQ(At(14, 11), kBlack);
  EXPECT_EQ(canvas_.curX, 15.0);
}

TEST_F(CanvasCurveTest, HugeShapesAreRefusedQuickly) {
  UseBrush(0, 0, 0);
  canvas_.FillEllipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  canvas_.ChordFill(-100000000, -100000000, 100000000, 100000000, INT32_MIN, INT32_MAX);
  canvas_.RoundRectFill(0, 0, 12, 10, INT32_MAX, INT32_MAX);
  canvas_.RoundRectOutline(INT32_MIN, 0, INT32_MAX, 10, 4, 4);
  EnginePoint wide[] = {{-1000000, 0}, {0, 5}, {5, 5}, {1000000, 0}};
  EXPECT_EQ(canvas_.PolyBezierFill(wide, 4), 0);
  // A large but allowed ellipse mostly off the bitmap fills its visible part.
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.FillEllipse(-30000, -30000, 30000, 30000);
  EXPECT_EQ(Painted(), 16 * 12);
}
