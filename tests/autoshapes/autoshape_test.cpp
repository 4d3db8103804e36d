/*
 * Checks shapes from the factory, and the ellipse rings under them, against fixed numbers.
 * Coordinates live in a box of 1000 units, while guide values count 21600 to that box, so 10800
 * means 500. A typical test makes a shape, which builds it with its defaults, then writes adjust
 * values together with their flags, calls RebuildIfAdjusted and reads the text rectangle, path box
 * and path segments back. Flips mirror what is already built, so they follow the rebuild.
 * MapTextRect finally turns the text rectangle and path box into insets for given bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "autoshapes/auto_shape.h"
#include "autoshapes/ellipse_ring.h"
#include "autoshapes/shape_guide.h"

namespace {

// The factory and Clone return raw pointers that the caller owns; wrapping them in Shape frees
// them even when a failed ASSERT leaves a test early.
struct Deleter {
  void operator()(AutoShape* s) const { delete s; }
};
using Shape = std::unique_ptr<AutoShape, Deleter>;

// Places the shape at the origin and hands the result over unchecked, so a code the factory
// refuses gives an empty Shape. The vertical flip comes before the horizontal one, in the
// factory's own order.
Shape Make(int32_t code, int32_t w = 1000, int32_t h = 1000, int flipV = 0, int flipH = 0) {
  return Shape(AutoShapeFactory(code, 0, 0, w, h, flipV, flipH));
}

void ExpectRect(const EngineRect& r, int32_t l, int32_t t, int32_t rr, int32_t b, const char* what) {
  EXPECT_EQ(r.left, l) << what;
  EXPECT_EQ(r.top, t) << what;
  EXPECT_EQ(r.right, rr) << what;
  EXPECT_EQ(r.bottom, b) << what;
}

// k counts from 1, as in adj1, while the arrays count from 0. Value and flag go together because
// RebuildIfAdjusted ignores a shape without a flag; nothing is rebuilt here, so the caller must do
// that next.
void SetAdjust(AutoShape* s, int32_t k, int32_t v) {
  s->adjust[k - 1] = v;
  s->adjustSet[k - 1] = 1;
}

// The scale divides by 21600 first and multiplies by 1000 second, and the rounding of that order
// is part of the result. 2160 lands just below 100, so an edge truncated from it is 99; the
// builder tables below depend on this.
TEST(ShapeGuide, TwoStepScale) {
  EXPECT_EQ(ShapeGuideScale(21600), 1000.0);
  EXPECT_EQ(ShapeGuideScale(10800), 500.0);
  EXPECT_EQ(ShapeGuideScale(2160), 99.99999999999999);
  EXPECT_EQ(ShapeGuideScale(-10800), -500.0);
}

// Alias codes map onto ordinary types, from 10216 for type 1 up to 10339 for type 52. One past
// that, 10340, gives null rather than a generic shape, and with flips requested the null result
// must not be touched.
TEST(Factory, AliasCodesAndLimits) {
  EXPECT_EQ(Make(10220)->type, 2);
  EXPECT_EQ(Make(10216)->type, 1);
  EXPECT_EQ(Make(10339)->type, 52);
  EXPECT_EQ(Make(10238)->type, 183);
  EXPECT_EQ(AutoShapeFactory(10340, 0, 0, 100, 100, 0, 0), nullptr);
  EXPECT_EQ(AutoShapeFactory(INT32_MAX, 0, 0, 100, 100, 1, 1), nullptr);
}

TEST(Factory, UnknownTypesAreGeneric) {
  // Gaps between the types, negative codes and 10215, one below the first alias, still give a
  // shape, but of type -1 with no paths. Its text rectangle equals its path box, so the insets are
  // zero for any side of the 1200 x 700 bounds.
  for (int32_t code : {14, 20, 75, 100, 129, 150, 200, -1, -5, 0, 17, 18, 24, 40, 136, 175, 189, 10215, INT32_MIN}) {
    Shape s = Make(code, 1200, 700);
    ASSERT_TRUE(s) << code;
    EXPECT_EQ(s->type, -1) << code;
    EXPECT_EQ(s->PathCount(), 0) << code;
    ExpectRect(s->textRect, 0, 0, 1000, 1000, "text");
    ExpectRect(s->pathBox, 0, 0, 1000, 1000, "path box");
    ExpectRect(s->MapTextRect(0, 0, 1200, 700), 0, 0, 0, 0, "insets");
    EXPECT_EQ(s->ExtraRecord(), nullptr);
  }
}

// Types may share a builder, yet the shape must report the type asked for and not that of the
// shape it borrows its geometry from.
TEST(Factory, SharedBuildersKeepTheirType) {
  Shape connector = Make(120);
  EXPECT_EQ(connector->type, 120);
  ExpectRect(connector->textRect, 146, 146, 854, 854, "120");
  Shape process = Make(109);
  EXPECT_EQ(process->type, 109);
  ExpectRect(process->textRect, 0, 0, 1000, 1000, "109");
  EXPECT_EQ(Make(110)->type, 110);
  EXPECT_EQ(Make(179)->type, 179);
}

TEST(Factory, EveryClassTypeHasAClass) {
  int classes = 0;
  // Each call adds 0 or 1, so the sum is the number of types with a class. Adding or removing a
  // class changes this total, which preset_builders_test.cpp checks as well.
  for (int32_t t = -10; t <= 400; ++t) classes += AutoShapeHasClass(t);
  EXPECT_EQ(classes, 124);
  for (int32_t t : {14, 17, 18, 20, 75, 100, 129}) EXPECT_FALSE(AutoShapeHasClass(t)) << t;
}

TEST(Factory, FlipsVerticalThenHorizontal) {
  // Unflipped, the cube's text is 0, 125, 750, 1000. The vertical flip turns top and bottom into
  // 1000 - 1000 = 0 and 1000 - 125 = 875, the horizontal one turns left and right into 1000 - 750
  // = 250 and 1000.
  Shape s = Make(16, 100, 200, 1, 1);  // cube: 0, 125, 750, 1000
  EXPECT_EQ(s->flippedV, 1);
  EXPECT_EQ(s->flippedH, 1);
  ExpectRect(s->textRect, 250, 0, 1000, 875, "both flips");
  Shape h = Make(16, 100, 200, 0, 1);
  EXPECT_EQ(h->flippedV, 0);
  EXPECT_EQ(h->flippedH, 1);
}

// A ring starts at the right end and runs counter-clockwise in four equal quarters. With 28 points
// a quarter has 7, so index 6 closes the first and index 7 opens the second, both on the top point
// (5, 0). The seam point is therefore stored twice, and code that walks the ring must expect it.
TEST(Rings, SmallAndEmpty) {
  RingPoints one = EllipseRing(0, 0, 1, 1);
  ASSERT_EQ(one.count, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(one.points[i].x, 0);
    EXPECT_EQ(one.points[i].y, 0);
  }
  EXPECT_EQ(EllipseRing(0, 0, 0, 10).count, 0);
  EXPECT_EQ(EllipseRing(0, 0, 10, 0).count, 0);
  RingPoints ten = EllipseRing(0, 0, 10, 6);
  ASSERT_EQ(ten.count, 28);
  EXPECT_EQ(ten.points[0].x, 10);
  EXPECT_EQ(ten.points[0].y, 3);
  EXPECT_EQ(ten.points[6].x, 5);
  EXPECT_EQ(ten.points[6].y, 0);
  EXPECT_EQ(ten.points[7].x, 5);
  EXPECT_EQ(ten.points[7].y, 0);
  // A negative extent is the same box taken from the other corner.
  RingPoints flipped = EllipseRing(10, 6, -10, -6);
  ASSERT_EQ(flipped.count, 28);
  EXPECT_EQ(flipped.points[0].x, 10);
}

// Oversized boxes must end in an empty ring instead of a huge allocation or an overflowing count.
// The 0.0 / 0.0 width is NaN, which compares false with every number, so a plain "larger than the
// limit" test would let it pass.
TEST(Rings, HugeBoxesGiveNoRing) {
  EXPECT_EQ(EllipseRing(0, 0, INT32_MAX, INT32_MAX).count, 0);
  EXPECT_EQ(EllipseRing(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN).count, 0);
  EXPECT_EQ(EllipseArcRun(0, 0, 1e300, 1e300, 0, 360).count, 0);
  EXPECT_EQ(EllipseArcRun(0, 0, 0.0 / 0.0, 100, 0, 360).count, 0);
}

TEST(Rings, ArcRuns) {
  // 90 degrees is the top, as y grows downwards, and a positive sweep runs counter-clockwise: over
  // the left side to the bottom at (500, 1000).
  RingPoints half = EllipseArcRun(0, 0, 1000, 1000, 90, 180);
  ASSERT_EQ(half.count, 1416);
  EXPECT_EQ(half.points[0].x, 500);
  EXPECT_EQ(half.points[0].y, 0);
  EXPECT_EQ(half.points[1415].x, 500);
  EXPECT_EQ(half.points[1415].y, 1000);
  // A negative sweep runs clockwise, here from the left end up to the top. It stops at x 999, one
  // short of the centre.
  RingPoints back = EllipseArcRun(0, 0, 2000, 2000, 180, -90);
  ASSERT_EQ(back.count, 1415);
  EXPECT_EQ(back.points[0].x, 0);
  EXPECT_EQ(back.points[0].y, 1000);
  EXPECT_EQ(back.points[1414].x, 999);
  EXPECT_EQ(back.points[1414].y, 0);
  EXPECT_EQ(EllipseArcRun(0, 0, 1000, 1000, 90, 0).count, 0);
  EXPECT_EQ(EllipseArcRun(0, 0, 0, 1000, 90, 180).count, 0);
  // Start angles beyond a turn and far beyond the 32-bit sixteenths.
  EXPECT_EQ(EllipseArcRun(0, 0, 1000, 1000, 450, 180).count, 1416);
  EXPECT_GT(EllipseArcRun(0, 0, 1000, 1000, INT32_MIN, INT32_MIN).count, 0);
}

TEST(Rings, EllipsePoints) {
  EnginePoint a, b;
  // On a circle of radius 500, 45 degrees off the axes is 353.55 from the centre, so the points
  // lie near 146.45 and 853.55, expected as 146 and 854. The second angle and point may be left
  // out, as the later call does.
  EXPECT_EQ(EllipsePoints(0, 0, 1000, 1000, 135, &a, 315, &b), 1);
  EXPECT_EQ(a.x, 146);
  EXPECT_EQ(a.y, 146);
  EXPECT_EQ(b.x, 854);
  EXPECT_EQ(b.y, 854);
  EllipsePoints(0, 0, 1000, 1000, 45, &a);
  EXPECT_EQ(a.y, 146);
}

TEST(SunShape, ArcPoints) {
  Shape sun = Make(10238);
  ASSERT_EQ(sun->type, 183);
  auto* s = dynamic_cast<SunShape*>(sun.get());
  ASSERT_NE(s, nullptr);
  // The tip is truncated towards zero: 500.7 becomes 500 and -3.9 becomes -3, where rounding down
  // would give -4. The base points lie at 45 and 135 degrees, 45 on either side of 90, in
  // counter-clockwise order.
  s->SetArcPoints(500.7, -3.9, 500, 90, 90);
  ASSERT_EQ(s->pointCount, 3);
  EXPECT_EQ(s->points[0].x, 500);
  EXPECT_EQ(s->points[0].y, -3);
  EXPECT_EQ(s->points[1].x, 854);
  EXPECT_EQ(s->points[1].y, 146);
  EXPECT_EQ(s->points[2].x, 146);
  EXPECT_EQ(s->points[2].y, 146);
  s->SetArcPoints(0, 0, 1e308, 0, 1e308);  // non-finite edges saturate
  EXPECT_EQ(s->pointCount, 3);
  // The temporary Shape lives until the end of the whole expression, so the cast still looks at a
  // live object.
  EXPECT_EQ(dynamic_cast<SunShape*>(Make(12).get()), nullptr);
}

// UpdatePathBox starts again from the 1000 unit box and widens it by the current outline; the -80
// of the first outline is gone in the second result. How many segments form a group, and what they
// mean, depends on the first segment's command.
TEST(PathBox, OutlinePoints) {
  Shape callout = Make(41);
  callout->ClearPaths();
  AutoShapePath* p = callout->AddPath(2, 1, 2);
  p->Set(0, 500, 500, kSegOpenStart);
  p->Set(1, -80, 1180, kSegOpenLineTo);
  callout->UpdatePathBox();
  ExpectRect(callout->pathBox, -80, 0, 1000, 1180, "leader");

  callout->ClearPaths();
  p = callout->AddPath(2, 0, 0);
  // An ellipse group is a corner followed by a size, so its far edge is 900 + 200 = 1100.
  p->Set(0, 900, 900, kSegEllipse);
  p->Set(1, 200, 200, kSegLineTo);
  callout->UpdatePathBox();
  ExpectRect(callout->pathBox, 0, 0, 1100, 1100, "ellipse");

  callout->ClearPaths();
  p = callout->AddPath(3, 0, 0);
  // An arc group adds a third segment with its angles. The expected box stays at 1000, so the arc
  // does not count with its full ellipse box of 1100 as the ellipse above does.
  p->Set(0, 900, 900, kSegArcCcw);
  p->Set(1, 200, 200, kSegLineTo);
  p->Set(2, 0, 90, kSegLineTo);
  callout->UpdatePathBox();
  ExpectRect(callout->pathBox, 0, 0, 1000, 1000, "arc");

  // A group cut short by the end of its path.
  callout->ClearPaths();
  // The size and angles of this arc are absent, so only its first point may count, and nothing
  // past the path's end may be read.
  callout->AddPath(1, 0, 0)->Set(0, 1200, 1300, kSegArcCw);
  callout->UpdatePathBox();
  ExpectRect(callout->pathBox, 0, 0, 1200, 1300, "cut arc");

  // Only certain types take their path box from the outline; for type 2 the call must leave the
  // box alone although the point lies far outside.
  Shape plain = Make(2);
  plain->AddPath(1, 0, 0)->Set(0, -500, 3000, kSegOpenStart);
  plain->UpdatePathBox();
  ExpectRect(plain->pathBox, 0, 0, 1000, 1000, "not a path-box type");
}

TEST(Paths, InsertSegment) {
  Shape s = Make(41);
  AutoShapePath* p = s->AddPath(2, 0, 0);
  p->Set(0, 1, 1, kSegOpenStart);
  p->Set(1, 3, 3, kSegOpenLineTo);
  // Position 3 lies beyond the end of two segments, so the call is ignored. After the insertion at
  // 1 there are three segments, and the same position 3 is then a valid append, giving x values 1,
  // 2, 3, 4.
  p->InsertSegment(3, {9, 9, 0});
  EXPECT_EQ(p->Count(), 2);
  p->InsertSegment(1, {2, 2, kSegOpenLineTo});
  p->InsertSegment(3, {4, 4, kSegOpenLineTo});
  ASSERT_EQ(p->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->segments[i].x, i + 1);
}

// The result holds distances from the four sides, not coordinates. The first box is 1200 wide on
// 1200 wide bounds, so the text starts 200 in. In the centred case 250 of 1000 on a width of 2000
// gives 500, and on a height of 1000 gives 250.
TEST(Insets, MapTextRect) {
  Shape s = Make(-1);
  RectSet(&s->pathBox, -200, 0, 1000, 1000);
  const EngineRect wide = s->MapTextRect(0, 0, 1200, 1000);
  EXPECT_EQ(wide.left, 200);
  EXPECT_EQ(wide.right, 0);
  RectSet(&s->pathBox, 0, 0, 1000, 1000);
  RectSet(&s->textRect, 250, 250, 750, 750);
  ExpectRect(s->MapTextRect(0, 0, 2000, 1000), 500, 250, 500, 250, "centre");
  ExpectRect(s->MapTextRect(0, 0, 0, 0), 0, 0, 0, 0, "zero bounds");
}

// A mirrored edge is the sum of the box's two edges minus the opposite text edge. For the vertical
// flip the top is 0 + 1000 - 300 = 700; for the horizontal one, with a box from -200 to 1000, the
// right edge is 800 - 0.
TEST(Flips, TextRectangle) {
  Shape s = Make(-1);
  RectSet(&s->textRect, 0, 100, 1000, 300);
  s->FlipV();
  ExpectRect(s->textRect, 0, 700, 1000, 900, "flipV");
  s->FlipV();
  ExpectRect(s->textRect, 0, 100, 1000, 300, "flipV twice");
  // The flag records that a flip was made and is not toggled back by the second one.
  EXPECT_EQ(s->flippedV, 1);

  RectSet(&s->pathBox, -200, 0, 1000, 1000);
  RectSet(&s->textRect, 0, 200, 1000, 900);
  s->FlipH();
  ExpectRect(s->textRect, -200, 200, 800, 900, "flipH");
  EXPECT_EQ(s->flippedH, 1);
}

TEST(Flips, CloneIsFlippedOnce) {
  Shape cube = Make(16, 100, 200);
  ExpectRect(cube->textRect, 0, 125, 750, 1000, "cube");
  cube->FlipV();
  cube->FlipV();
  ExpectRect(cube->textRect, 0, 125, 750, 1000, "twice");
  // Clone goes by the flag, not by the number of flips: the source stands upright again after two,
  // yet the copy is flipped once and its text runs from 0 to 875.
  Shape copy(cube->Clone(0, 0, 100, 200));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->flippedV, 1);
  ExpectRect(copy->textRect, 0, 0, 750, 875, "clone");
}

TEST(Rebuild, OnlyWithASetFlag) {
  Shape s = Make(2, 1000, 500);
  ExpectRect(s->textRect, 41, 83, 958, 916, "roundRect 1000 x 500");
  s->RebuildIfAdjusted(0, 0, 500, 1000);
  ExpectRect(s->textRect, 41, 83, 958, 916, "no flag, new bounds");
  // 3000 scales to 138.9, and half of it, 69.4, is the inset on the short side. On the long side
  // it shrinks by 500 / 1000 to 34.7. The flag is also what lets the new bounds take effect.
  SetAdjust(s.get(), 1, 3000);
  EXPECT_EQ(s->RebuildIfAdjusted(0, 0, 500, 1000), s.get());
  ExpectRect(s->textRect, 69, 34, 930, 965, "adjusted");
}

TEST(ExtraRecord, OnlyTheRecordTypes) {
  for (int32_t t = -1; t <= 200; ++t) {
    Shape s = Make(t);
    // Codes in this range without a class come back as type -1 and fall under "no record", so the
    // gaps need no case of their own.
    const bool expected = t == 19 || (t >= 41 && t <= 52) || (t >= 85 && t <= 88) || (t >= 178 && t <= 181);
    const int32_t* r = s->ExtraRecord();
    ASSERT_EQ(r != nullptr, expected) << t;
    if (!r) continue;
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(r[2], 0);
    // The fourth number depends on the type. One is the common value; the lines below list just
    // the exceptions, so a new record type that should differ needs a line here.
    int32_t k = 1;
    if (t == 19) k = 0;
    if (t == 42 || t == 45 || t == 48 || t == 51) k = 2;
    if (t == 43 || t == 46 || t == 49 || t == 52 || t == 85 || t == 86) k = 3;
    if (t == 87 || t == 88) k = 9;
    EXPECT_EQ(r[3], k) << t;
  }
}

struct BuilderCase {
  int32_t type;
  int32_t w, h;
  int32_t adjustIndex;  // 0: none set
  int32_t adjustValue;
  EngineRect text;
};

// Edges are stored as computed, even when they cross: type 7 with adj1 at 12000 has an inset of
// 555.5, which puts left at 555 and right at 444. Type 10 ends at 853 where other inscribed
// rectangles end at 854, so these one unit differences are deliberate expectations. The cube shows
// the scaling by the sides: its depth of 250 halves along the longer side, 125.
TEST(Builders, TextRectangles) {
  const BuilderCase cases[] = {
      {2, 1000, 500, 0, 0, {41, 83, 958, 916}},
      {2, 500, 1000, 1, 3000, {69, 34, 930, 965}},
      {3, 300, 100, 0, 0, {146, 146, 854, 854}},
      {4, 100, 100, 0, 0, {250, 250, 750, 750}},
      {5, 100, 100, 0, 0, {250, 500, 750, 1000}},
      {6, 100, 100, 0, 0, {0, 500, 500, 1000}},
      {7, 100, 100, 1, 12000, {555, 555, 444, 444}},
      {8, 100, 100, 0, 0, {250, 250, 750, 750}},
      {9, 100, 100, 0, 0, {125, 250, 875, 750}},
      {10, 100, 100, 0, 0, {146, 146, 853, 853}},
      {11, 1000, 500, 0, 0, {125, 250, 875, 750}},
      {12, 100, 100, 0, 0, {320, 400, 680, 780}},
      {13, 100, 100, 0, 0, {0, 250, 875, 750}},
      {13, 100, 100, 2, 4000, {0, 185, 875, 814}},
      {15, 100, 100, 1, 4000, {0, 0, 1000, 1000}},
      {1, 100, 100, 1, 4000, {0, 0, 1000, 1000}},
      {109, 100, 100, 0, 0, {0, 0, 1000, 1000}},
      {110, 100, 100, 0, 0, {250, 250, 750, 750}},
      {111, 100, 100, 0, 0, {196, 0, 803, 1000}},
      {112, 100, 100, 0, 0, {118, 0, 881, 1000}},
      {113, 100, 100, 0, 0, {196, 196, 1000, 1000}},
      {114, 100, 100, 0, 0, {0, 0, 1000, 800}},
      {115, 100, 100, 0, 0, {0, 170, 860, 800}},
      {116, 100, 100, 0, 0, {70, 166, 930, 833}},
      {117, 100, 100, 0, 0, {236, 0, 763, 1000}},
      {118, 100, 100, 0, 0, {0, 196, 1000, 1000}},
      {119, 100, 100, 0, 0, {196, 0, 803, 1000}},
      {120, 100, 100, 0, 0, {146, 146, 854, 854}},
      {121, 100, 100, 0, 0, {0, 196, 1000, 1000}},
      {122, 100, 100, 0, 0, {0, 200, 1000, 800}},
      {123, 100, 100, 0, 0, {146, 146, 854, 854}},
      {124, 100, 100, 0, 0, {146, 146, 854, 854}},
      {125, 100, 100, 0, 0, {250, 250, 750, 750}},
      {126, 100, 100, 0, 0, {250, 250, 750, 750}},
      {127, 100, 100, 0, 0, {250, 500, 750, 1000}},
      {128, 100, 100, 0, 0, {250, 0, 750, 500}},
      {130, 100, 100, 0, 0, {160, 0, 840, 1000}},
      {131, 100, 100, 0, 0, {146, 146, 854, 854}},
      {132, 100, 100, 0, 0, {0, 250, 1000, 875}},
      {133, 100, 100, 0, 0, {125, 0, 750, 1000}},
      {134, 100, 100, 0, 0, {280, 0, 860, 1000}},
      {135, 100, 100, 0, 0, {0, 146, 854, 854}},
      {135, 100, 100, 1, 9000, {0, 146, 854, 854}},
      // Solids.
      {16, 200, 100, 0, 0, {0, 250, 875, 1000}},
      {16, 100, 200, 0, 0, {0, 125, 750, 1000}},
      {16, 100, 100, 1, 10800, {0, 500, 500, 1000}},
      {19, 100, 100, 1, 9000, {0, 0, 1000, 1000}},
      {21, 100, 100, 1, 5400, {250, 250, 750, 750}},
      {21, 100, 100, 1, 2160, {99, 99, 900, 900}},
      {22, 100, 100, 0, 0, {0, 250, 1000, 875}},
      {22, 100, 100, 1, 5350, {0, 250, 1000, 874}},
      {22, 100, 100, 1, 2700, {0, 126, 1000, 936}},
      {23, 100, 100, 1, 1000, {146, 146, 854, 854}},
      // Bounds without extent take the depth unscaled.
      {16, 0, 0, 0, 0, {0, 250, 750, 1000}},
      {2, 0, 0, 0, 0, {83, 83, 916, 916}},
  };
  for (const BuilderCase& c : cases) {
    Shape s = Make(c.type, c.w, c.h);
    // Cases without an adjust value check the rectangle straight from construction.
    if (c.adjustIndex) {
      SetAdjust(s.get(), c.adjustIndex, c.adjustValue);
      s->RebuildIfAdjusted(0, 0, c.w, c.h);
    }
    const std::string what = "type " + std::to_string(c.type) + " " + std::to_string(c.w) + "x" +
                             std::to_string(c.h) + " adj" + std::to_string(c.adjustIndex);
    ExpectRect(s->textRect, c.text.left, c.text.top, c.text.right, c.text.bottom, what.c_str());
    ExpectRect(s->pathBox, 0, 0, 1000, 1000, what.c_str());
  }
  EXPECT_EQ(Make(129)->type, -1);
}

// Every point of every outline is a finite number.
void ExpectFiniteOutline(const AutoShape* s, const std::string& what) {
  for (int32_t p = 0; p < s->PathCount(); ++p) {
    const AutoShapePath* path = s->Path(p);
    for (int32_t i = 0; i < path->Count(); ++i) {
      EXPECT_TRUE(std::isfinite(path->segments[i].x)) << what << " path " << p << " point " << i;
      EXPECT_TRUE(std::isfinite(path->segments[i].y)) << what << " path " << p << " point " << i;
    }
  }
}

// Zero extents at construction and extreme bounds at the rebuild aim at divisions by zero and
// overflow, which would show up as infinite or NaN points. Types without a class run through as
// generic shapes.
TEST(Builders, ExtremeAdjustValuesStayFinite) {
  for (int32_t t = 1; t <= 188; ++t) {
    for (int32_t v : {INT32_MIN, INT32_MAX}) {
      Shape s = Make(t, 0, 0);
      ASSERT_NE(s, nullptr) << "type " << t;
      // A copy, since the shape's own box is what the later comparison checks.
      const EngineRect box = s->pathBox;
      for (int k = 1; k <= 10; ++k) SetAdjust(s.get(), k, v);
      s->RebuildIfAdjusted(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN);
      const std::string what = "type " + std::to_string(t) + " adjust " + std::to_string(v);
      ExpectFiniteOutline(s.get(), what + " rebuilt");
      // The rebuild keeps the path box the shape was made with, so the
      // flips below turn about the same centre.
      ExpectRect(s->pathBox, box.left, box.top, box.right, box.bottom, what.c_str());
      s->FlipV();
      s->FlipH();
      EXPECT_EQ(s->flippedV, 1) << what;
      EXPECT_EQ(s->flippedH, 1) << what;
      ExpectFiniteOutline(s.get(), what + " flipped");
      // Mapping onto the widest bounds takes its differences in 64 bits
      // (the sanitizer build stops on an overflow there).
      (void)s->MapTextRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    }
  }
}

// Path boxes truncate the leader's points towards zero: type 41 has its leader at -37500 / 127 =
// -295.28, giving -295, and 142000 / 127 = 1118.11 gives 1118. The text rectangle stays the plain
// box, as the leader does not belong to the text area.
TEST(Callouts, PathBoxes) {
  struct Box {
    int32_t type;
    EngineRect box;
  };
  const Box boxes[] = {
      {41, {-295, 0, 1000, 1118}},  {44, {-295, 0, 1000, 1118}},  {47, {-295, 0, 1000, 1118}},
      {42, {-472, 0, 1000, 1118}},  {45, {-472, 0, 1000, 1118}},  {48, {-472, 0, 1000, 1118}},
      {51, {-472, 0, 1000, 1118}},  {43, {0, 0, 1157, 1118}},     {46, {0, 0, 1157, 1118}},
      {49, {0, 0, 1157, 1118}},     {52, {0, 0, 1157, 1118}},     {50, {-374, 0, 1000, 1118}},
      {178, {-78, 0, 1000, 1118}},  {179, {-78, 0, 1000, 1118}},  {180, {-78, 0, 1000, 1118}},
      {181, {-78, 0, 1000, 1118}},
  };
  for (const Box& b : boxes) {
    Shape s = Make(b.type, 300, 200);
    const std::string what = "type " + std::to_string(b.type);
    ExpectRect(s->pathBox, b.box.left, b.box.top, b.box.right, b.box.bottom, what.c_str());
    ExpectRect(s->textRect, 0, 0, 1000, 1000, what.c_str());
  }
  // A callout and its border variant differ only in the box's first byte.
  Shape plain = Make(41), border = Make(47);
  EXPECT_EQ(plain->Path(0)->byte1, 11);
  EXPECT_EQ(border->Path(0)->byte1, 1);
  ASSERT_EQ(plain->PathCount(), border->PathCount());
  for (int32_t i = 0; i < plain->Path(1)->Count(); ++i)
    EXPECT_EQ(plain->Path(1)->segments[i].x, border->Path(1)->segments[i].x);
}

TEST(Callouts, RebuiltLeadersAndBars) {
  Shape one = Make(41);
  EXPECT_DOUBLE_EQ(one->Path(1)->segments[0].x, -37500 / 127.0);
  // -21600 moves the leader to -1000, but the box from construction stays at -295, so the left
  // inset remains 295.
  SetAdjust(one.get(), 1, -21600);
  one->RebuildIfAdjusted(0, 0, 1000, 1000);
  ASSERT_EQ(one->PathCount(), 2);
  EXPECT_EQ(one->Path(1)->segments[0].x, -1000.0);
  ExpectRect(one->pathBox, -295, 0, 1000, 1118, "path box kept");
  // The text area of the moved leader is taken against the kept box.
  ExpectRect(one->MapTextRect(0, 0, 1295, 1118), 295, 0, 0, 118, "insets");

  // The accent bar is the last path, so its x tells on which side it stands.
  auto barX = [](AutoShape* s) { return s->Path(s->PathCount() - 1)->segments[0].x; };
  Shape accent = Make(44);
  EXPECT_DOUBLE_EQ(barX(accent.get()), -10000 / 127.0);
  // The sign of adj1 picks the bar's side for this type: zero already counts as right, -1 as left.
  SetAdjust(accent.get(), 1, 0);
  accent->RebuildIfAdjusted(0, 0, 1000, 1000);
  EXPECT_DOUBLE_EQ(barX(accent.get()), 137000 / 127.0);
  SetAdjust(accent.get(), 1, -1);
  accent->RebuildIfAdjusted(0, 0, 1000, 1000);
  EXPECT_DOUBLE_EQ(barX(accent.get()), -10000 / 127.0);

  Shape three = Make(46);
  EXPECT_DOUBLE_EQ(barX(three.get()), 137000 / 127.0);
  // With adj1 negative and adj3 positive the bar stays on the right, so adj1 alone does not decide
  // here.
  SetAdjust(three.get(), 1, -5000);
  SetAdjust(three.get(), 3, 5000);
  three->RebuildIfAdjusted(0, 0, 1000, 1000);
  EXPECT_DOUBLE_EQ(barX(three.get()), 137000 / 127.0);
  EXPECT_EQ(Make(41)->PathCount(), 2);  // no bar

  Shape unnamed = Make(178);
  // adj2 alone leaves the default leader in place. Once adj4 is flagged as well, the leader
  // follows the adjust values: 21600 gives y 1000 for the first point, and the adj2 still set from
  // before gives 500 for the second.
  SetAdjust(unnamed.get(), 2, 10800);
  unnamed->RebuildIfAdjusted(0, 0, 1000, 1000);
  EXPECT_DOUBLE_EQ(unnamed->Path(1)->segments[0].x, -10000 / 127.0);
  EXPECT_DOUBLE_EQ(unnamed->Path(1)->segments[0].y, 142000 / 127.0);
  SetAdjust(unnamed.get(), 4, 21600);
  unnamed->RebuildIfAdjusted(0, 0, 1000, 1000);
  const PathSegment* leader = unnamed->Path(1)->segments;
  EXPECT_DOUBLE_EQ(leader[0].x, -250.0 / 3);
  EXPECT_EQ(leader[0].y, 1000.0);
  EXPECT_EQ(leader[0].command, kSegOpenStart);
  EXPECT_DOUBLE_EQ(leader[1].x, -250.0 / 3);
  EXPECT_EQ(leader[1].y, 500.0);
}

TEST(Callouts, FlipMirrorsTheOutline) {
  Shape s = Make(41);
  s->FlipH();
  // About the path box's centre x (-295 + 1000) / 2.
  EXPECT_DOUBLE_EQ(s->Path(0)->segments[1].x, 705.0 - 1000);
  ExpectRect(s->textRect, -295, 0, 705, 1000, "text");
  ExpectRect(s->pathBox, -295, 0, 1000, 1118, "box kept");
}

}  // namespace
