// Text rectangles, stored defaults and outlines of the builders of types
// 53-108 and 176-188: defaults, adjusted values, extremes and flips as a
// table, then the outlines of the wedge callouts, the circular arrow and
// the cloud callout, whose path boxes they give.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "autoshapes/ellipse_ring.h"

namespace {

// Frees what the factory returns, which the caller owns.
struct Deleter {
  void operator()(AutoShape* s) const { delete s; }
};
using Shape = std::unique_ptr<AutoShape, Deleter>;

// k counts from 1, so adj1 is k = 1 and sits at index 0 of the shape's arrays.
struct Adjusted {
  int32_t k;
  int32_t value;
};

// Bits, so that one case can ask for both flips with kFlipV | kFlipH.
enum Flip : uint8_t { kNoFlip = 0, kFlipV = 1, kFlipH = 2 };

// The fields that rarely change come last with defaults, so a table row can stop after the
// expected rectangle. A row that gives bounds must also spell out its flips.
struct Case {
  int32_t type;
  std::vector<Adjusted> adjusts;  // set and rebuilt after construction
  EngineRect text;
  uint8_t flips = kNoFlip;
  int32_t w = 1000, h = 1000;
};

// The order matters: values and flags first, then the rebuild that reads them, then the flips, so
// that the expected rectangle is the mirror of the adjusted one. Without adjust values no flag is
// set and the rebuild call changes nothing. A refused type returns an empty Shape for the caller
// to check.
Shape Build(const Case& c) {
  Shape s(AutoShapeFactory(c.type, 0, 0, c.w, c.h, 0, 0));
  if (!s) return s;
  for (const Adjusted& a : c.adjusts) {
    s->adjust[a.k - 1] = a.value;
    s->adjustSet[a.k - 1] = 1;
  }
  s->RebuildIfAdjusted(0, 0, c.w, c.h);
  if (c.flips & kFlipV) s->FlipV();
  if (c.flips & kFlipH) s->FlipH();
  return s;
}

// Names a table row by its inputs, since a failure inside the shared loop would otherwise not tell
// which row it came from.
std::string Name(const Case& c) {
  std::string n = "type " + std::to_string(c.type) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
  for (const Adjusted& a : c.adjusts) n += " adj" + std::to_string(a.k) + "=" + std::to_string(a.value);
  if (c.flips & kFlipV) n += " flipV";
  if (c.flips & kFlipH) n += " flipH";
  return n;
}

void ExpectRect(const EngineRect& r, const EngineRect& e, const std::string& what) {
  EXPECT_EQ(r.left, e.left) << what;
  EXPECT_EQ(r.top, e.top) << what;
  EXPECT_EQ(r.right, e.right) << what;
  EXPECT_EQ(r.bottom, e.bottom) << what;
}

// A failed ASSERT leaves this helper only, which skips the remaining rows of the table but lets
// the calling test go on.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Shape s = Build(c);
    ASSERT_TRUE(s) << Name(c);
    EXPECT_EQ(s->type, c.type) << Name(c);
    ExpectRect(s->textRect, c.text, Name(c));
  }
}

constexpr int32_t kDegrees16 = 65536;  // whole degrees of a 16.16 angle

// Results are not clamped to the box: type 184 with adj1 at 43200 has its right edge at 2000. At
// the other end rectangles may shrink to nothing, as type 183 does at 10800 with all edges on 500.
// For the flips, 34 to 500 becomes 1000 - 500 = 500 to 1000 - 34 = 966.
TEST(SymbolBuilders, TextRectangles) {
  ExpectCases({
      {176, {}, {50, 50, 950, 950}},
      {177, {{1, 3000}}, {0, 0, 1000, 500}},
      {182, {}, {70, 571, 930, 857}},
      {182, {{3, 0}, {2, 0}}, {0, 0, 1000, 1428}},
      {183, {}, {323, 323, 677, 677}},
      {183, {{1, 0}}, {146, 146, 854, 854}},
      {183, {{1, 10800}}, {500, 500, 500, 500}},
      {184, {}, {34, 371, 500, 629}},
      {184, {{1, 5400}}, {34, 371, 250, 629}},
      {184, {{1, 43200}}, {34, 371, 2000, 629}},
      {185, {}, {83, 83, 916, 916}, kNoFlip, 100, 100},
      {185, {}, {41, 83, 958, 916}, kNoFlip, 200, 100},
      {185, {}, {83, 41, 916, 958}, kNoFlip, 100, 200},
      {185, {{1, 0}}, {0, 0, 1000, 1000}, kNoFlip, 100, 100},
      {185, {}, {83, 83, 916, 916}, kNoFlip, 0, 0},  // no extent: unscaled
      {186, {}, {159, 41, 840, 958}, kNoFlip, 100, 100},
      {186, {{1, 10800}}, {500, 250, 500, 750}, kNoFlip, 100, 100},  // the braces meet
      {187, {}, {420, 420, 580, 580}},
      {187, {{1, 0}}, {358, 358, 641, 641}},
      {187, {{1, 10800}}, {0, 0, 1000, 1000}},
      {188, {}, {0, 158, 1000, 840}},
      {188, {{1, 2160}}, {0, 250, 1000, 750}},
      {188, {{1, 0}}, {0, 0, 1000, 1000}},
      // Flips mirror about the box's centre.
      {184, {}, {500, 371, 966, 629}, kFlipH},
      {182, {}, {70, 143, 930, 429}, kFlipV},
  });
}

// The builder writes its defaults into the adjust array but must leave the flags at 0. With a flag
// set, RebuildIfAdjusted would treat the untouched shape as one with values of its own.
TEST(SymbolBuilders, DoubleWaveStoresItsDefaultsUnflagged) {
  Shape s(AutoShapeFactory(188, 0, 0, 100, 100, 0, 0));
  EXPECT_EQ(s->adjust[0], 1382);
  EXPECT_EQ(s->adjust[1], 10800);
  EXPECT_EQ(s->adjustSet[0], 0);
  EXPECT_EQ(s->adjustSet[1], 0);
  EXPECT_FALSE(s->AnyAdjustSet());
}

// Building the shape must leave the sun with exactly one ray of three points: the tip at the
// middle of the top edge and a level base below it.
TEST(SymbolBuilders, SunKeepsItsTopRay) {
  Shape s(AutoShapeFactory(183, 0, 0, 100, 100, 0, 0));
  auto* sun = dynamic_cast<SunShape*>(s.get());
  ASSERT_NE(sun, nullptr);
  ASSERT_EQ(sun->pointCount, 3);
  EXPECT_EQ(sun->points[0].x, 500);
  EXPECT_EQ(sun->points[0].y, 0);
  // The base's ends lie right and left of the tip (counter-clockwise), below it.
  EXPECT_GT(sun->points[1].x, 500);
  EXPECT_LT(sun->points[2].x, 500);
  EXPECT_EQ(sun->points[1].y, sun->points[2].y);
  EXPECT_GT(sun->points[1].y, 0);
}

TEST(BlockBuilders, TextRectangles) {
  ExpectCases({
      {53, {}, {240, 120, 760, 970}},
      {54, {}, {240, 40, 760, 840}},
      {55, {}, {0, 0, 1000, 1000}},
      {55, {{1, 5000}}, {0, 0, 1000, 1000}},
      {56, {}, {162, 181, 837, 1000}},
      {57, {}, {146, 146, 854, 854}},
      {57, {{1, 9000}}, {146, 146, 854, 854}},
      {58, {}, {245, 245, 755, 755}},
      {58, {{1, 3024}}, {245, 245, 755, 755}},
      {59, {}, {231, 231, 769, 769}},
      {59, {{1, 10800}}, {500, 500, 500, 500}},
      {60, {}, {231, 231, 769, 769}},
      {60, {{1, 0}}, {146, 146, 854, 854}},
      {64, {}, {0, 316, 1000, 691}},
      {64, {{1, 0}}, {0, 0, 1000, 375}},
      {64, {{1, 5400}}, {0, 625, 1000, 1000}},
      {64, {{1, -2000}}, {0, -231, 1000, 144}},
      {64, {{2, 0}}, {0, 316, 1000, 691}},  // adj2 moves the wave sideways only
      {65, {}, {0, 0, 1000, 895}},
      {66, {}, {125, 250, 1000, 750}},
      {66, {{1, 5400}}, {125, 250, 1000, 750}},
      {67, {}, {250, 0, 750, 750}},
      {68, {}, {250, 125, 750, 1000}},
      {69, {}, {100, 250, 900, 750}},
      {69, {{1, 4320}}, {99, 250, 900, 750}},
      {69, {{2, 2000}}, {100, 250, 900, 750}},
      {70, {}, {250, 100, 750, 900}},
      {70, {{2, 8640}}, {250, 199, 750, 800}},
      {71, {}, {215, 349, 780, 599}},
      {72, {}, {250, 366, 680, 741}},
      {73, {}, {354, 393, 629, 590}},
      {74, {}, {247, 107, 752, 670}},
      {76, {}, {100, 400, 900, 600}},
      {76, {{1, 0}}, {100, 400, 900, 600}},
      {76, {{3, 21600}, {2, 0}}, {500, 0, 500, 1000}},
      {66, {}, {0, 250, 875, 750}, kFlipH},
      {67, {}, {250, 250, 750, 1000}, kFlipV},
  });
}

TEST(BlockBuilders, StarsAndWaveStoreTheirDefaultsUnflagged) {
  for (int32_t type : {59, 60, 64}) {
    Shape s(AutoShapeFactory(type, 0, 0, 100, 100, 0, 0));
    // The flags stay clear although the values are stored, so reading the array alone cannot tell
    // a default from a value that was set.
    EXPECT_EQ(s->adjust[0], type == 64 ? 2743 : 2588) << type;
    EXPECT_EQ(s->adjust[1], type == 64 ? 10800 : 0) << type;
    EXPECT_FALSE(s->AnyAdjustSet()) << type;
  }
  // This star stores nothing: adj1 remains 0 even though its text rectangle is the one that 3024
  // gives in the table above. A zero here therefore means "use the default" unless the flag is
  // set.
  Shape star8(AutoShapeFactory(58, 0, 0, 100, 100, 0, 0));
  EXPECT_EQ(star8->adjust[0], 0);
}

// For type 77 only adj1 moves the text edge; the row with adj2 to adj4 set expects the default
// rectangle. Type 84 with -2160 shows the truncation towards zero: -99.99 becomes -99, while 1000
// + 99.99 rounds up to 1100 in the floating point sum.
TEST(ArrowCalloutBuilders, TextRectangles) {
  ExpectCases({
      {77, {}, {314, 0, 1000, 1000}},
      {77, {{1, 6804}}, {315, 0, 1000, 1000}},
      {77, {{1, 0}}, {0, 0, 1000, 1000}},
      {77, {{2, 100}, {3, 200}, {4, 300}}, {314, 0, 1000, 1000}},
      {78, {}, {0, 0, 669, 1000}},
      {79, {}, {0, 314, 1000, 1000}},
      {80, {}, {0, 0, 1000, 669}},
      {81, {}, {334, 0, 665, 1000}},
      {82, {}, {0, 251, 1000, 748}},
      {83, {}, {251, 251, 748, 748}},
      {83, {{1, 10800}}, {500, 500, 500, 500}},
      {83, {{1, 16200}}, {750, 750, 250, 250}},  // stored inverted, as computed
      {84, {}, {125, 125, 875, 875}},
      {84, {{1, 2700}}, {125, 125, 875, 875}},
      {84, {{1, -2160}}, {-99, -99, 1100, 1100}},
      {77, {}, {0, 0, 686, 1000}, kFlipH},
      {80, {}, {0, 331, 1000, 1000}, kFlipV},
  });
}

// For type 95 adj1 is a 16.16 angle, not a part of 21600. At 45 degrees the bottom is 500 + 500 *
// sin 45 = 853.55, expected as 854, and at 200 degrees 328.99, expected as 329; the row with -90
// expects 19 and does not follow that sine. Type 92 at 5400 has an inner radius of 250, so its
// rectangle starts at 500 - 176.8 = 323.
TEST(BracketBuilders, TextRectangles) {
  ExpectCases({
      {85, {}, {300, 41, 1000, 958}},
      {85, {{1, 3000}}, {300, 69, 1000, 930}},
      {86, {}, {0, 41, 700, 958}},
      {87, {}, {650, 41, 1000, 958}},
      {87, {{2, 0}}, {650, 41, 1000, 958}},
      {88, {}, {0, 41, 350, 958}},
      {89, {}, {142, 571, 857, 857}},
      {90, {}, {0, 668, 857, 1000}},
      {91, {}, {575, 140, 850, 422}},
      {92, {}, {231, 231, 769, 769}},
      {92, {{1, 0}}, {146, 146, 854, 854}},
      {92, {{1, 5400}}, {323, 323, 677, 677}},
      {92, {{1, 10800}}, {500, 500, 500, 500}},
      {93, {}, {155, 240, 880, 760}},
      {94, {}, {125, 236, 874, 763}},
      {95, {}, {146, 146, 854, 500}},
      {95, {{1, 45 * kDegrees16}}, {146, 146, 854, 854}},
      {95, {{1, 90 * kDegrees16}}, {146, 146, 854, 1000}},
      {95, {{1, 89 * kDegrees16}}, {146, 146, 854, 1000}},
      {95, {{1, 200 * kDegrees16}}, {146, 146, 854, 329}},
      {95, {{1, -90 * kDegrees16}}, {146, 146, 854, 19}},
      {96, {}, {146, 146, 854, 854}},
      {96, {{1, 0}}, {146, 146, 854, 854}},
      {97, {}, {120, 120, 880, 940}},
      {97, {{1, 0}}, {120, 120, 880, 940}},  // a roll of zero keeps the rectangle
      {97, {{1, 5400}}, {250, 250, 750, 875}},
      {98, {}, {120, 120, 940, 880}},
      {98, {{1, 0}}, {120, 120, 940, 880}},
      {101, {}, {0, 390, 280, 1000}},
      {101, {{1, 5000}}, {0, 390, 280, 1000}},
      {85, {}, {0, 41, 700, 958}, kFlipH},
      {90, {}, {0, 0, 857, 332}, kFlipV},
  });
}

// Type 92 shares the default 2588 with types 59 and 60, which is why its default rectangle starts
// at 231 too.
TEST(BracketBuilders, Star24StoresItsDefaultUnflagged) {
  Shape s(AutoShapeFactory(92, 0, 0, 100, 100, 0, 0));
  EXPECT_EQ(s->adjust[0], 2588);
  EXPECT_EQ(s->adjustSet[0], 0);
}

// For the ribbons of types 107 and 108 adj1 is the side inset: 3000 scales to 138.9, so the text
// runs from 138 to 861. adj3 moves the outer edge, which reaches 1000 for type 107 at 21600 and 0
// for type 108 at 0.
TEST(CurvedBuilders, TextRectangles) {
  ExpectCases({
      {102, {}, {72, 220, 835, 680}},
      {102, {{3, 12000}}, {54, 237, 777, 663}},
      {102, {{3, 20000}}, {95, 201, 962, 699}},
      {103, {}, {170, 205, 930, 679}},
      {103, {{1, 10000}}, {170, 341, 988, 571}},
      {103, {{2, 18000}}, {170, 72, 803, 680}},
      {104, {}, {221, 170, 679, 930}},
      {104, {{3, 12000}}, {259, 278, 641, 966}},
      {105, {}, {221, 70, 679, 830}},
      {105, {{3, 12000}}, {237, 54, 663, 777}},
      {107, {}, {240, 250, 760, 969}},
      {107, {{1, 3000}}, {138, 250, 861, 938}},
      {107, {{3, 19500}}, {240, 250, 760, 974}},
      {108, {}, {240, 23, 760, 750}},
      {108, {{1, 3000}}, {138, 47, 861, 750}},
      {108, {{1, 8000}, {3, 2500}}, {370, 7, 629, 750}},
      // Flat ribbons open at the box's edge.
      {107, {{3, 21600}}, {240, 250, 760, 1000}},
      {108, {{3, 0}}, {240, 0, 760, 750}},
      {102, {}, {165, 220, 928, 680}, kFlipH},
      {108, {}, {240, 250, 760, 977}, kFlipV},
  });
}

// Edges no arc point settles stay on the box's edge; an arrow without a
// first arc keeps the rectangle it had.
TEST(CurvedBuilders, UnsettledEdgesStayOnTheBox) {
  for (int32_t type : {102, 105}) {
    // The exact edges are left open here; the test asks only that one edge rests on the box and
    // that the rectangle is not inverted.
    Shape s = Build({type, {{1, 10000}}, {}});
    const EngineRect& r = s->textRect;
    EXPECT_TRUE(r.left == 0 || r.top == 0 || r.right == 1000 || r.bottom == 1000) << type;
    EXPECT_LE(r.left, r.right) << type;
    EXPECT_LE(r.top, r.bottom) << type;
  }
  // The expected numbers are those of the default row for type 102: construction set them, and the
  // rebuild, finding no first arc, must not overwrite them.
  Shape flat = Build({102, {{1, 0}, {2, 20844}}, {}});  // t truncates to 0
  ExpectRect(flat->textRect, {72, 220, 835, 680}, "no first arc");
}

TEST(WedgeCallouts, DefaultTipsAndPathBoxes) {
  // The tip is one extra point within the fixed outline, and its position depends on the side it
  // leaves from, hence an index and a command for each type.
  struct Expected {
    int32_t type;
    int32_t segments;
    int32_t tipIndex;
    int32_t tipCommand;
    double tx;
    EngineRect text;
  };
  const Expected cases[] = {
      {61, 21, 14, kSegLineTo, 71, {0, 0, 1000, 1000}},
      {62, 29, 11, kSegOpenLineTo, 71, {82, 82, 917, 917}},
      {63, 4, 3, kSegOpenLineTo, 64, {146, 146, 854, 854}},
  };
  for (const Expected& e : cases) {
    Shape s(AutoShapeFactory(e.type, 0, 0, 300, 200, 0, 0));
    ASSERT_EQ(s->PathCount(), 1) << e.type;
    const AutoShapePath* path = s->Path(0);
    EXPECT_EQ(path->byte1, 1);
    EXPECT_EQ(path->byte2, 0);
    ASSERT_EQ(path->Count(), e.segments) << e.type;
    EXPECT_EQ(path->segments[e.tipIndex].x, e.tx) << e.type;
    EXPECT_EQ(path->segments[e.tipIndex].y, 1200) << e.type;
    EXPECT_EQ(path->segments[e.tipIndex].command, e.tipCommand) << e.type;
    ExpectRect(s->pathBox, {0, 0, 1000, 1200}, "path box " + std::to_string(e.type));
    ExpectRect(s->textRect, e.text, "text " + std::to_string(e.type));
    // These defaults explain the tips above: 1536 scales to 71.1 and 1388 to 64.3, kept as 71 and
    // 64, while 25931 scales to 1200.5, kept as 1200.
    EXPECT_EQ(s->adjust[0], e.type == 63 ? 1388 : 1536);
    EXPECT_EQ(s->adjust[1], 25931);
    EXPECT_FALSE(s->AnyAdjustSet());
  }
  Shape ellipse(AutoShapeFactory(63, 0, 0, 300, 200, 0, 0));
  // Segment 2 holds 260 for a gap at 250; the case below that sets only adj2 expects the same
  // value again.
  EXPECT_EQ(ellipse->Path(0)->segments[2].x, 260);  // the gap at 250 by default
  EXPECT_EQ(ellipse->Path(0)->segments[2].y, 600);
}

TEST(WedgeCallouts, TipRegions) {
  struct Tip {
    int32_t x, y;
    // The same tip goes to different places because the two outlines have different point counts,
    // 20 and 28. Index 0 is a real position, so "no tip" has to be -1.
    int32_t rectIndex, roundIndex;  // -1: inside, no tip
  };
  // The body covers 0 up to but not including 1000, so a tip at 21600 is outside and goes to index
  // 0. On a side, the half decides: above the body x 5000 takes index 2 and 12000 takes 4. Past an
  // upper corner the larger overshoot wins: 25000, -4000 is 157 right but 185 up, so it leaves
  // from the top. At the lower left the absolute x is compared with the whole y: 231 against 1018
  // stays at the bottom, 1064 against 1018 goes left.
  const Tip tips[] = {
      {10800, 10800, -1, -1},  {-5000, -6000, 2, 27}, {-6000, -5000, 19, 4},  {5000, -1000, 2, 27},
      {12000, -1000, 4, 25},      {25000, -4000, 4, 25}, {26000, -4000, 7, 20},  {-1000, 5000, 19, 4},
      {-1000, 12000, 17, 6},  {-1, 5000, -1, -1},  // truncates into the body
           {21600, 5000, 0, 0},   {5000, 21600, 0, 0},    {22000, 5000, 7, 20},
      {22000, 12000, 9, 18},   {-5000, 22000, 14, 11}, {-23000, 22000, 17, 6}, {5000, 22000, 14, 11},
      {12000, 22000, 12, 13},  {22000, 23000, 12, 13}, {23000, 22000, 9, 18},
      {INT32_MIN, INT32_MAX, 17, 6}, {INT32_MAX, INT32_MIN, 4, 25},
  };
  for (const Tip& t : tips) {
    for (int32_t type : {61, 62}) {
      Shape s(AutoShapeFactory(type, 0, 0, 100, 100, 0, 0));
      s->adjust[0] = t.x, s->adjust[1] = t.y;
      s->adjustSet[0] = s->adjustSet[1] = 1;
      s->RebuildIfAdjusted(0, 0, 100, 100);
      const int32_t index = type == 61 ? t.rectIndex : t.roundIndex;
      const std::string what = "type " + std::to_string(type) + " tip " + std::to_string(t.x) + "," + std::to_string(t.y);
      const AutoShapePath* path = s->Path(0);
      // The comparison adds 1 when a tip point is expected and 0 when the tip lies in the body.
      ASSERT_EQ(path->Count(), (type == 61 ? 20 : 28) + (index >= 0)) << what;
      if (index < 0) {
        ExpectRect(s->OutlineBox(), {0, 0, 1000, 1000}, what);
        continue;
      }
      // Repeats the guide's two steps in the same order, dividing before multiplying, because the
      // comparison below is exact and another order could truncate to a neighbouring number.
      const double tx = std::trunc(double(t.x) * (1.0 / 21600) * 1000);
      const double ty = std::trunc(double(t.y) * (1.0 / 21600) * 1000);
      EXPECT_EQ(path->segments[index].x, tx) << what;
      EXPECT_EQ(path->segments[index].y, ty) << what;
      ExpectRect(s->pathBox, {0, 0, 1000, 1200}, what + " path box kept");
    }
  }
  Shape s(AutoShapeFactory(61, 0, 0, 100, 100, 0, 0));
  s->adjust[0] = -5000, s->adjust[1] = 22000;
  s->adjustSet[0] = s->adjustSet[1] = 1;
  s->RebuildIfAdjusted(0, 0, 100, 100);
  // OutlineBox follows the current outline, here with the tip at -231, 1018, whereas pathBox still
  // holds the box from construction.
  ExpectRect(s->OutlineBox(), {-231, 0, 1000, 1018}, "below left");
}

TEST(WedgeCallouts, EllipseGapFollowsASetTip) {
  Shape s(AutoShapeFactory(63, 0, 0, 100, 100, 0, 0));
  s->adjust[0] = 10800, s->adjust[1] = 25000;
  // Both flags are needed for the gap to turn towards the tip; the next shape flags only one.
  s->adjustSet[0] = s->adjustSet[1] = 1;
  s->RebuildIfAdjusted(0, 0, 100, 100);
  const AutoShapePath* path = s->Path(0);
  ASSERT_EQ(path->Count(), 4);
  EXPECT_NEAR(path->segments[2].x, 279.99992398018793, 1e-9);
  EXPECT_NEAR(path->segments[2].y, 619.9999239801879, 1e-9);
  EXPECT_EQ(path->segments[3].x, 500);
  EXPECT_EQ(path->segments[3].y, 1157);
  ExpectRect(s->OutlineBox(), {0, 0, 1000, 1157}, "outline");

  // Only adj2 set: the gap stays at 250, the tip follows the stored adj1.
  Shape one(AutoShapeFactory(63, 0, 0, 100, 100, 0, 0));
  one->adjust[1] = 30000;
  one->adjustSet[1] = 1;
  one->RebuildIfAdjusted(0, 0, 100, 100);
  EXPECT_EQ(one->Path(0)->segments[2].x, 260);
  EXPECT_EQ(one->Path(0)->segments[3].x, 64);
  // A tip inside the box but outside the ellipse gets no point.
  Shape corner(AutoShapeFactory(63, 0, 0, 100, 100, 0, 0));
  // 500 scales to 23, so the tip is about 674 from the centre at 500, 500, well outside the radius
  // of 500. Still the path keeps its three segments.
  corner->adjust[0] = corner->adjust[1] = 500;
  corner->adjustSet[0] = corner->adjustSet[1] = 1;
  corner->RebuildIfAdjusted(0, 0, 100, 100);
  EXPECT_EQ(corner->Path(0)->Count(), 3);
}

// The tolerance fits tables written with four decimals. The index is checked before use, and a
// failed check leaves the helper before the segment is read.
void ExpectSegment(const AutoShapePath* path, int32_t i, double x, double y, int32_t command, const char* what) {
  ASSERT_LT(i, path->Count()) << what;
  EXPECT_NEAR(path->segments[i].x, x, 5e-5) << what << " segment " << i;
  EXPECT_NEAR(path->segments[i].y, y, 5e-5) << what << " segment " << i;
  EXPECT_EQ(path->segments[i].command, command) << what << " segment " << i;
}

// The outline is two arc groups of three segments, each with corner, size and angles, followed by
// three points for the head. The inner arc runs back with the outer angles swapped, which closes
// the band. The head's tip lies midway between its two corners and is pushed out by half their
// distance: corners at 625 and 1125 give x 875 and y 500 + 250 = 750. The corner at 1125 widens
// the path box.
TEST(CircularArrow, DefaultOutlineAndPathBox) {
  Shape s(AutoShapeFactory(99, 0, 0, 100, 100, 0, 0));
  ASSERT_EQ(s->PathCount(), 1);
  const AutoShapePath* p = s->Path(0);
  ASSERT_EQ(p->Count(), 9);
  const double expected[9][3] = {{0, 0, 9},     {1000, 1000, 0}, {-360, -180, 0}, {250, 250, 10},  {500, 500, 0},
                                 {-180, -360, 0}, {625, 500, 2},   {875, 750, 2},   {1125, 500, 2}};
  // The third column is a command stored as a double, so it is cast back before the exact
  // comparison.
  for (int i = 0; i < 9; ++i) ExpectSegment(p, i, expected[i][0], expected[i][1], int32_t(expected[i][2]), "default");
  ExpectRect(s->pathBox, {0, 0, 1125, 1000}, "path box");
  ExpectRect(s->textRect, {146, 146, 854, 854}, "text");
}

// Angles enter the outline negated, adj2 first for the outer arc and adj1 first for the inner.
// When adj2 is smaller than adj1 a turn is added to keep the direction: 270 and 45 give -405 and
// -270 outside. Inside, -270 is raised by a turn to 90 and runs to -45.
TEST(CircularArrow, AdjustedAngles) {
  struct Angles {
    int32_t adj1, adj2, adj3;
    double seg2x, seg2y, seg5x, seg5y;
  };
  const Angles cases[] = {
      {45 * kDegrees16, 270 * kDegrees16, 3000, -270, -45, -45, -270},
      {270 * kDegrees16, 45 * kDegrees16, 5400, -405, -270, 90, -45},
      {-90 * kDegrees16, 90 * kDegrees16, 5400, -90, 90, 90, -90},
  };
  for (const Angles& a : cases) {
    Shape s(AutoShapeFactory(99, 0, 0, 100, 100, 0, 0));
    s->adjust[0] = a.adj1, s->adjust[1] = a.adj2, s->adjust[2] = a.adj3;
    s->adjustSet[0] = s->adjustSet[1] = s->adjustSet[2] = 1;
    s->RebuildIfAdjusted(0, 0, 100, 100);
    const AutoShapePath* p = s->Path(0);
    ExpectSegment(p, 2, a.seg2x, a.seg2y, 0, "outer arc angles");
    ExpectSegment(p, 5, a.seg5x, a.seg5y, 0, "inner arc angles");
    ExpectRect(s->pathBox, {0, 0, 1125, 1000}, "path box kept");
  }
  Shape s(AutoShapeFactory(99, 0, 0, 100, 100, 0, 0));
  // adj3 sets the inner radius: 3000 scales to 138.89, so the inner box starts at 361.11 and is
  // 277.78 wide.
  s->adjust[0] = 45 * kDegrees16, s->adjust[1] = 270 * kDegrees16, s->adjust[2] = 3000;
  s->adjustSet[0] = s->adjustSet[1] = s->adjustSet[2] = 1;
  s->RebuildIfAdjusted(0, 0, 100, 100);
  const AutoShapePath* p = s->Path(0);
  ExpectSegment(p, 3, 361.1111, 361.1111, 10, "inner box");
  ExpectSegment(p, 4, 277.7778, 277.7778, 0, "inner size");
  ExpectSegment(p, 6, 500, 486, 2, "inner corner");
  // The corners at 486 and -125 have their middle at 180, and half their distance, 305, puts the
  // tip at x 805. The head points are whole numbers, while the arc boxes keep their fractions.
  ExpectSegment(p, 7, 805, 180, 2, "tip");
  ExpectSegment(p, 8, 500, -125, 2, "outer corner");
}

TEST(CloudCallout, BubblesTowardsThePoint) {
  Shape s(AutoShapeFactory(106, 0, 0, 100, 100, 0, 0));
  ASSERT_EQ(s->PathCount(), 8);  // cloud, four folds, three bubbles
  // Eleven arcs of three segments each; the last one starts at index 30.
  EXPECT_EQ(s->Path(0)->Count(), 33);
  ExpectSegment(s->Path(0), 30, 310, 30, 9, "last cloud arc");
  ExpectSegment(s->Path(0), 32, 45, 153, 0, "last cloud arc angles");
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(s->Path(i)->Count(), 3);
    EXPECT_EQ(s->Path(i)->byte2, 2);
  }
  ExpectSegment(s->Path(2), 2, 0, 70, 0, "fold angles");
  const double corners[3][2] = {{112.0160, 927.1974}, {65.5949, 1086.3881}, {42.1759, 1193.2407}};
  // Each bubble is an ellipse group of corner and size, so its centre is the corner plus half the
  // size. The smallest reaches down to 1193.24 + 60 = 1253.24, which sets the path box's bottom at
  // 1253.
  const double sizes[3] = {170, 110, 60};
  for (int i = 0; i < 3; ++i) {
    const AutoShapePath* b = s->Path(5 + i);
    EXPECT_EQ(b->byte1, 1);
    EXPECT_EQ(b->byte2, 1);
    ExpectSegment(b, 0, corners[i][0], corners[i][1], 8, "bubble");
    ExpectSegment(b, 1, sizes[i], sizes[i], 0, "bubble size");
  }
  ExpectRect(s->pathBox, {0, 0, 1000, 1253}, "path box");
  ExpectRect(s->textRect, {0, 0, 1000, 1000}, "text");

  // The point is at 694.44, 138.89, and the last bubble is centred on it: minus half its size of
  // 60, its corner is 664.44, 108.89. The other two lie on the way there. The paths are fetched
  // again after the rebuild.
  s->adjust[0] = 15000, s->adjust[1] = 3000;
  s->adjustSet[0] = s->adjustSet[1] = 1;
  s->RebuildIfAdjusted(0, 0, 100, 100);
  const double moved[3][2] = {{629.1563, 17.2812}, {662.3381, 41.3721}, {664.4444, 108.8889}};
  for (int i = 0; i < 3; ++i) ExpectSegment(s->Path(5 + i), 0, moved[i][0], moved[i][1], 8, "moved bubble");
  ExpectRect(s->pathBox, {0, 0, 1000, 1253}, "path box kept");
  ExpectRect(s->textRect, {0, 0, 1000, 1000}, "text kept");
}

// A point at the cloud's centre (no direction) puts every bubble on it.
TEST(CloudCallout, PointAtTheCentre) {
  Shape s(AutoShapeFactory(106, 0, 0, 100, 100, 0, 0));
  s->adjust[0] = s->adjust[1] = 10800;
  s->adjustSet[0] = s->adjustSet[1] = 1;
  s->RebuildIfAdjusted(0, 0, 100, 100);
  // With no direction to follow, each corner is 500 minus half the bubble's size: 85, 55 and 30.
  ExpectSegment(s->Path(5), 0, 415, 415, 8, "bubble 1");
  ExpectSegment(s->Path(6), 0, 445, 445, 8, "bubble 2");
  ExpectSegment(s->Path(7), 0, 470, 470, 8, "bubble 3");
}

// A span read in place gives the points a run copies out, for starts at
// and beyond the ring's end and sweeps of both signs.
TEST(ArcSpans, ReadWhatRunsCopy) {
  // One ring serves all starts and sweeps. The spans read from it without copying, so it has to
  // outlive them; the box has fractions so that both ways must treat them alike.
  const RingPoints ring = EllipseRingOfBox(-250, 30.7, 1500, 700.9);
  for (int32_t start : {0, 90, 359, 360, 400, -90, -450, INT32_MIN}) {
    for (int32_t sweep : {1, 90, -100, 360, -360, 1000, -6000}) {
      const RingPoints run = EllipseArcRun(-250, 30.7, 1500, 700.9, start, sweep);
      const ArcSpan span = EllipseArcSpan(ring, start, sweep);
      // The counts must agree before the loop below, which indexes the span by the run's count.
      ASSERT_EQ(span.count, run.count) << start << " " << sweep;
      for (int32_t k = 0; k < run.count; ++k) {
        ASSERT_EQ(span[k].x, run.points[k].x) << start << " " << sweep << " " << k;
        ASSERT_EQ(span[k].y, run.points[k].y) << start << " " << sweep << " " << k;
      }
    }
  }
  EXPECT_EQ(EllipseArcSpan(ring, 90, 0).count, 0);
  // The ring is a temporary that lasts to the end of the expression, so just the count is read
  // here and no span is kept.
  EXPECT_EQ(EllipseArcSpan(EllipseRingOfBox(0, 0, 0, 100), 90, 90).count, 0);
}

// Every type, adjust values of every kind of size, odd bounds and flips:
// builders end cleanly (the sanitizers watch) and leave finite rectangles.
TEST(PresetBuilders, AdjustValuesOfAnySize) {
  // Zero, one whole box in either direction, and the ends of the 32-bit range with their
  // neighbours, where negating or subtracting overflows first.
  const int32_t values[] = {0, -1, -21600, 21600, 30000, 1 << 20, INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (int32_t type = 1; type <= 188; ++type) {
    // Types without a class come back as -1 and would fail the type check at the end of the loop.
    if (!AutoShapeHasClass(type)) continue;
    for (int32_t v : values) {
      for (int32_t k = 1; k <= 3; ++k) {
        // Made with no extent and rebuilt with very large bounds, so scaling by the sides meets
        // both zero and huge numbers. One adjust value is set at a time; the others keep their
        // defaults.
        Shape s(AutoShapeFactory(type, 0, 0, 0, 0, 0, 0));
        s->adjust[k - 1] = v;
        s->adjustSet[k - 1] = 1;
        s->RebuildIfAdjusted(INT32_MIN, 0, INT32_MAX, 0);
        s->FlipV();
        s->FlipH();
        (void)s->MapTextRect(0, 0, 100, 100);
        EXPECT_EQ(s->type, type);
      }
    }
  }
}

TEST(PresetBuilders, NoTypeKeepsAStandIn) {
  // Every class type but the plain ones sets a text rectangle or an outline
  // of its own, or reads what decides it.
  int32_t classes = 0;
  for (int32_t type = -1; type <= 400; ++type) classes += AutoShapeHasClass(type);
  EXPECT_EQ(classes, 124);
  // Types that rightly keep the full box by default, such as 55, 61 and 106, are not listed. A new
  // builder with a text rectangle of its own belongs in this list.
  for (int32_t type : {53, 54, 56, 58, 59, 60, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 76, 77, 78, 79, 80, 81, 82,
                       83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 101, 102, 103, 104, 105, 107,
                       108, 176, 177, 182, 183, 184, 185, 186, 187, 188}) {
    Shape s(AutoShapeFactory(type, 0, 0, 100, 100, 0, 0));
    const EngineRect& r = s->textRect;
    // One moved edge is enough to pass: type 65 differs from the full box only in its bottom, 895.
    EXPECT_FALSE(r.left == 0 && r.top == 0 && r.right == 1000 && r.bottom == 1000) << type;
  }
}

}  // namespace
