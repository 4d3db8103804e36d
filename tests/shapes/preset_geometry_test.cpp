// Outlines of the arrow callouts, bent and curved arrows, ribbons, scrolls
// and waves, brackets, bevels and buttons, the XML-only presets and the
// vertex-list shape, as their builders leave them.
#include <algorithm>
#include <memory>

#include "graphics/bitmap/ellipse.h"
#include "graphics/bitmap/point_array.h"
#include "shape_test_support.h"
#include "shapes/presets/preset_families.h"

namespace {

// Builds shape records of many preset types and compares what their builders leave in the shape:
// vertices, subpaths with their kinds, extra outlines and the adjust values after limiting. Make
// prepares a record, Built turns it into a PageShape and Points reads a point list out of it; each
// test keeps its record alive while it reads the shape. Expected points for stretched boxes are
// written in the shape's own extent and sent through Mapped. Two small fixtures paint shapes and
// check pixels instead.
struct RecordDeleter {
  void operator()(ShapeRecord* r) const { delete r; }
};
using Rec = std::unique_ptr<ShapeRecord, RecordDeleter>;
using Pts = std::vector<EnginePoint>;

// The box starts at (0, 0), so points can be compared without an offset. Adjusts are pairs of
// index and value; those not listed are left for the builder to default. The xml flag selects
// between two sets of rules, which give different defaults for the same type.
Rec Make(int16_t type, int32_t w, int32_t h, bool xml, std::initializer_list<std::pair<uint8_t, int32_t>> adjusts = {}) {
  Rec r(NewRecord(type, 0, 0, w, h));
  r->fromXml = xml ? 1 : 0;
  for (auto [i, v] : adjusts) AddAdjust(r.get(), i, v);
  return r;
}

// Geometry points as the outline mapping places them on a box at (0, 0).
Pts Mapped(const PageShape* s, const Pts& geometry) {
  // The factors stay in double and each product goes through ShapeCoord once, so the points are
  // not rounded twice. With a width of 2880 on an extent of 1440, x = 180 lands at 360. Both
  // extents must be nonzero.
  const double sx = double(s->width) / s->extentW, sy = double(s->height) / s->extentH;
  Pts out;
  for (const EnginePoint& p : geometry) out.push_back({ShapeCoord(p.x * sx), ShapeCoord(p.y * sy)});
  return out;
}

bool Contains(const Pts& all, const Pts& run) {
  // The run must be contiguous and in order, and it is not looked for across the seam from the
  // last point back to the first. An empty run counts as found in any list that has points.
  return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

// The index must lie below subpaths.Size(), which is why most tests check the size first.
const DynArray* Subpath(const PageShape* s, int32_t i) { return static_cast<const DynArray*>(s->subpaths.Get(i)); }

// ---- arrow callouts ----

struct CalloutCase {
  int16_t type;
  bool xml;
  // Compared point by point, so the starting point and the direction of the walk count as well as
  // the figure.
  Pts expected;
};

// Expected values are truncated one by one from fractions, so mirrored points need not add up to
// 1440: in the XML type 83, 266 on the left faces 1173 on the right. Type 79 is type 77 with x and
// y exchanged and walked the other way, so (360, 1080), the last point of 77, appears as (1080,
// 360), the second point of 79.
TEST(ArrowCallouts, DefaultsOnASquare) {
  const std::vector<CalloutCase> cases = {
      {77, false, {{0, 720}, {227, 340}, {227, 509}, {454, 509}, {454, 0}, {1440, 0}, {1440, 1440}, {454, 1440}, {454, 930}, {227, 930}, {227, 1100}}},
      {78, false, {{0, 0}, {963, 0}, {963, 509}, {1191, 509}, {1191, 340}, {1440, 720}, {1191, 1100}, {1191, 930}, {963, 930}, {963, 1440}, {0, 1440}}},
      {79, false, {{720, 0}, {1100, 227}, {930, 227}, {930, 454}, {1440, 454}, {1440, 1440}, {0, 1440}, {0, 454}, {509, 454}, {509, 227}, {340, 227}}},
      {80, false, {{0, 0}, {1440, 0}, {1440, 963}, {930, 963}, {930, 1191}, {1100, 1191}, {720, 1440}, {340, 1191}, {509, 1191}, {509, 963}, {0, 963}}},
      {81, false, {{362, 0}, {1077, 0}, {1077, 538}, {1258, 538}, {1258, 362}, {1440, 720}, {1258, 1077}, {1258, 901}, {1077, 901}, {1077, 1440}, {362, 1440}, {362, 901}, {181, 901}, {181, 1077}, {0, 720}, {181, 362}, {181, 538}, {362, 538}}},
      {82, false, {{720, 0}, {1077, 181}, {901, 181}, {901, 362}, {1440, 362}, {1440, 1077}, {901, 1077}, {901, 1258}, {1077, 1258}, {720, 1440}, {362, 1258}, {538, 1258}, {538, 1077}, {0, 1077}, {0, 362}, {538, 362}, {538, 181}, {362, 181}}},
      {83, false, {{0, 720}, {181, 544}, {181, 629}, {362, 629}, {362, 362}, {629, 362}, {629, 181}, {544, 181}, {720, 0}, {895, 181}, {810, 181}, {810, 362}, {1077, 362}, {1077, 629}, {1258, 629}, {1258, 544}, {1440, 720}, {1258, 895}, {1258, 810}, {1077, 810}, {1077, 1077}, {810, 1077}, {810, 1258}, {895, 1258}, {720, 1440}, {544, 1258}, {629, 1258}, {629, 1077}, {362, 1077}, {362, 810}, {181, 810}, {181, 895}}},
      {77, true, {{0, 720}, {360, 360}, {360, 540}, {504, 540}, {504, 0}, {1440, 0}, {1440, 1440}, {504, 1440}, {504, 900}, {360, 900}, {360, 1080}}},
      {78, true, {{0, 0}, {935, 0}, {935, 540}, {1080, 540}, {1080, 360}, {1440, 720}, {1080, 1080}, {1080, 900}, {935, 900}, {935, 1440}, {0, 1440}}},
      {79, true, {{720, 0}, {1080, 360}, {900, 360}, {900, 504}, {1440, 504}, {1440, 1440}, {0, 1440}, {0, 504}, {540, 504}, {540, 360}, {360, 360}}},
      {80, true, {{0, 0}, {1440, 0}, {1440, 935}, {900, 935}, {900, 1080}, {1080, 1080}, {720, 1440}, {360, 1080}, {540, 1080}, {540, 935}, {0, 935}}},
      {81, true, {{373, 0}, {1066, 0}, {1066, 540}, {1080, 540}, {1080, 360}, {1440, 720}, {1080, 1080}, {1080, 900}, {1066, 900}, {1066, 1440}, {373, 1440}, {373, 900}, {360, 900}, {360, 1080}, {0, 720}, {360, 360}, {360, 540}, {373, 540}}},
      {82, true, {{720, 0}, {1080, 360}, {900, 360}, {900, 373}, {1440, 373}, {1440, 1066}, {900, 1066}, {900, 1080}, {1080, 1080}, {720, 1440}, {360, 1080}, {540, 1080}, {540, 1066}, {0, 1066}, {0, 373}, {540, 373}, {540, 360}, {360, 360}}},
      {83, true, {{0, 720}, {266, 453}, {266, 586}, {373, 586}, {373, 373}, {586, 373}, {586, 266}, {453, 266}, {720, 0}, {986, 266}, {853, 266}, {853, 373}, {1066, 373}, {1066, 586}, {1173, 586}, {1173, 453}, {1440, 720}, {1173, 986}, {1173, 853}, {1066, 853}, {1066, 1066}, {853, 1066}, {853, 1173}, {986, 1173}, {720, 1440}, {453, 1173}, {586, 1173}, {586, 1066}, {373, 1066}, {373, 853}, {266, 853}, {266, 986}}},
  };
  for (const CalloutCase& c : cases) {
    Rec r = Make(c.type, 1440, 1440, c.xml);
    EXPECT_EQ(Points(&Built(r.get())->vertices), c.expected) << c.type << (c.xml ? " xml" : " binary");
  }
}

TEST(ArrowCallouts, AspectLimitsAndStoredValues) {
  Rec wide = Make(77, 2880, 1440, true);
  PageShape* s = Built(wide.get());
  // On a box twice as wide as high the head's depth is halved in the extent, 360 to 180, and the
  // doubling of x brings it back to 360 on the page. The box edge at 504 is a share of the width
  // and stays.
  EXPECT_EQ(Points(&s->vertices), Mapped(s, {{0, 720}, {180, 360}, {180, 540}, {504, 540}, {504, 0}, {1440, 0}, {1440, 1440}, {504, 1440}, {504, 900}, {180, 900}, {180, 1080}}));
  Rec quad = Make(83, 2880, 1440, true);
  s = Built(quad.get());
  const Pts start = Mapped(s, {{0, 720}, {133, 453}, {133, 586}, {373, 586}, {373, 373}, {653, 373}, {653, 266}, {586, 266}, {720, 0}});
  const Pts all = Points(&s->vertices);
  // Nine points take in the left arm and the step to the top tip; there x is halved (266 to 133)
  // while y keeps its value.
  EXPECT_EQ(Pts(all.begin(), all.begin() + 9), start);
  Rec tall = Make(79, 1440, 2880, true);
  s = Built(tall.get());
  EXPECT_EQ(Points(&s->vertices), Mapped(s, {{720, 0}, {1080, 180}, {900, 180}, {900, 504}, {1440, 504}, {1440, 1440}, {0, 1440}, {0, 504}, {540, 504}, {540, 180}, {360, 180}}));
  // The box edge moves to the head's base when asked to lie left of it.
  Rec raised = Make(77, 1440, 1440, true, {{0, 25000}, {1, 25000}, {2, 25000}, {3, 90000}});
  // A box share of 90000 would put the edge at 10 % of 1440, which is 144, left of the head's base
  // at 360. Once moved there, the edge coincides with the neck, and the doubled points stay in the
  // list.
  EXPECT_EQ(Points(&Built(raised.get())->vertices), (Pts{{0, 720}, {360, 360}, {360, 540}, {360, 540}, {360, 0}, {1440, 0}, {1440, 1440}, {360, 1440}, {360, 900}, {360, 900}, {360, 1080}}));
  Rec stored = Make(83, 1440, 1440, true, {{0, 90000}, {1, 60000}, {2, 30000}, {3, 90000}});
  s = Built(stored.get());
  EXPECT_EQ(s->adjust[0], 90000);
  // The limits depend on each other: index 1 is first cut to 50000, and that leaves 50000 - 50000
  // = 0 for index 2. Index 0 may be twice index 1, so its 90000 stands.
  EXPECT_EQ(s->adjust[1], 50000);
  EXPECT_EQ(s->adjust[2], 0);
  EXPECT_EQ(s->adjust[3], 90000);
  // Binary shapes take no aspect factor; their defaults are stored.
  Rec binWide = Make(78, 2880, 1440, false), binTall = Make(78, 1440, 2880, false);
  PageShape* a = Built(binWide.get());
  PageShape* b = Built(binTall.get());
  EXPECT_EQ(a->adjust[0], 14460);
  EXPECT_EQ(a->adjust[2], 17865);
  // The same 963 is doubled on the wide box and unchanged on the tall one, so x follows the width
  // alone.
  EXPECT_EQ(Points(&a->vertices)[1].x, 963 * 2);
  EXPECT_EQ(Points(&b->vertices)[1].x, 963);
}

// ---- brackets and braces ----

TEST(Brackets, SingleBracketsAndBraces) {
  Rec left = Make(85, 566, 566, false);
  PageShape* s = Built(left.get());
  const Pts v = Points(&s->vertices);
  ASSERT_GE(v.size(), 6u);
  EXPECT_EQ(v.front(), (EnginePoint{566, 0}));
  EXPECT_EQ(v.back(), (EnginePoint{566, 566}));
  // The straight part lies between the two corner curves: 47 from the top and 566 - 47 = 519 from
  // the bottom.
  EXPECT_TRUE(Contains(v, {{0, 47}, {0, 519}}));
  EXPECT_EQ(Points(&s->extraOutlines[0]), v);
  PointList arc;
  arc.Init();
  // Angles are in sixteenths of a degree, so this is a quarter turn starting at 180 degrees. The
  // ellipse is twice the corner, 1132 x 94, because just one quadrant is drawn, and its bottom is
  // 472 + 94 = 566.
  EllipseArcPoints(&arc, 0, 472, 1132, 94, 2880, 1440);
  // The arc's last point comes just before the exact corner (566, 566), which is added after it.
  EXPECT_EQ(v[v.size() - 2], *PointAt(&arc, PointCount(&arc) - 1));
  arc.Destroy();

  Rec flat = Make(85, 566, 566, false, {{0, 0}});
  EXPECT_EQ(Points(&Built(flat.get())->vertices), (Pts{{566, 0}, {0, 0}, {0, 566}, {566, 566}}));
  Rec capped = Make(85, 566, 566, true, {{0, 70000}});
  // A curve of 70000 is held to half the height, 566 / 2 = 283, so both curves meet there and the
  // straight part shrinks to a doubled point.
  EXPECT_TRUE(Contains(Points(&Built(capped.get())->vertices), {{0, 283}, {0, 283}}));

  Rec brace = Make(87, 566, 566, true, {{0, 40000}, {1, 70000}});
  // The second adjust places the brace's tip: 70000 of 566 is 396.
  EXPECT_TRUE(Contains(Points(&Built(brace.get())->vertices), {{0, 396}}));
  Rec right = Make(88, 566, 566, false);
  const Pts rv = Points(&Built(right.get())->vertices);
  EXPECT_EQ(rv.front(), (EnginePoint{0, 0}));
  EXPECT_EQ(rv.back(), (EnginePoint{0, 566}));
  EXPECT_TRUE(Contains(rv, {{566, 283}}));
}

TEST(Brackets, PairsAndTheirCurves) {
  for (int16_t t : {185, 186}) {
    Rec flat = Make(t, 566, 566, false, {{0, 0}});
    PageShape* s = Built(flat.get());
    // With no curve the fill is the whole box, yet the extra outlines hold just the two vertical
    // sides, so the top and bottom edges get no line.
    EXPECT_EQ(Points(&s->vertices), (Pts{{0, 0}, {0, 566}, {566, 566}, {566, 0}})) << t;
    EXPECT_EQ(PointCount(&s->extraOutlines[0]), 2) << t;
    EXPECT_EQ(PointCount(&s->extraOutlines[1]), 2) << t;
    EXPECT_EQ(Points(&s->extraOutlines[0])[0].x, 0);
    EXPECT_EQ(Points(&s->extraOutlines[1])[0].x, 566);
  }
  Rec pair = Make(186, 1000, 2000, true);
  PageShape* s = Built(pair.get());
  EXPECT_EQ(s->adjust[0], 8333);
  // The extent stays 566 although the box is 1000 wide. The outlines are already scaled to the
  // page, so the middle to compare with is 500.
  EXPECT_EQ(s->extentW, 566);
  // The left brace's curves lie left of the box's middle, the right one's
  // right of it.
  for (const EnginePoint& p : Points(&s->extraOutlines[0])) EXPECT_LT(p.x, 500);
  for (const EnginePoint& p : Points(&s->extraOutlines[1])) EXPECT_GT(p.x, 500);
}

class BracketPairPainting : public ShapeScreen {};

// On a coloured fill the pair shows its two curves and nothing pale.
TEST_F(BracketPairPainting, NoPaleLinesOnAColouredGround) {
  for (int16_t t : {185, 186}) {
    Open(60, 60);
    ShapeRecord* r = Record(t, 5, 5, 50, 50);
    AddValue(r, kPropFillKind, 1);
    AddValue(r, kPropFillColour, 0x0000FF);
    AddValue(r, kPropByte11, 1);
    AddValue(r, kPropByte12, 1);
    AddValue(r, kPropValue13, 0);
    Draw(r);
    EXPECT_EQ(CountOf(Px(0xFFF7F7)), 0) << t;
    // Without this check a pair that drew no curves at all would pass the one for pale pixels.
    EXPECT_GT(CountOf(Px(0)), 40) << t;
    // The middle of the top edge is fill, not line.
    EXPECT_EQ(At(30, 6), Px(0x0000FF)) << t;
  }
}

// ---- bevel and action buttons ----

TEST(Bevels, FacesKeepTheFrameEvenOnThePage) {
  Rec wide = Make(189, 2000, 1000, false);
  PageShape* s = Built(wide.get());
  ASSERT_EQ(s->subpaths.Size(), 4);
  // The frame is 45 of 1440 across and 90 of 1440 down, which on 2000 x 1000 is 62.5 both ways. On
  // the tall box below, the two numbers change places.
  EXPECT_EQ(Points(Subpath(s, 0)), Mapped(s, {{0, 0}, {45, 90}, {45, 1350}, {0, 1440}}));
  const int32_t kinds[4] = {2, 1, 3, 4};
  // The kinds are tied to the order of the faces: subpath 0 is the left face and subpath 3 the
  // right one, so reordering the faces means reordering the kinds too.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(s->subpathKinds.Item<int32_t>(i), kinds[i]);
  Rec tall = Make(194, 1000, 2000, false);
  s = Built(tall.get());
  EXPECT_EQ(Points(Subpath(s, 3)), Mapped(s, {{1440, 0}, {1440, 1440}, {1350, 1395}, {1350, 45}}));
  Rec framed = Make(84, 1440, 1440, false, {{0, 2700}});
  s = Built(framed.get());
  EXPECT_EQ(Points(Subpath(s, 0)), (Pts{{0, 0}, {180, 180}, {180, 1260}, {0, 1440}}));
  for (int16_t t = 190; t <= 200; ++t) {
    Rec a = Make(189, 1200, 900, false), b = Make(t, 1200, 900, false);
    // Types 190 to 200 are compared with 189 through one face, which is enough to show that they
    // share its frame.
    EXPECT_EQ(Points(Subpath(Built(a.get()), 2)), Points(Subpath(Built(b.get()), 2))) << t;
  }
}

TEST(Bevels, XmlButtonsArePlainAndXmlBevelsStoreTheirDefault) {
  Rec button = Make(193, 2000, 1000, true, {{0, 30000}});
  PageShape* s = Built(button.get());
  EXPECT_EQ(Points(&s->vertices), (Pts{{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}));
  ASSERT_EQ(s->subpaths.Size(), 4);
  // The four subpaths still exist but hold no points, so code that walks four faces finds nothing
  // to draw. The adjust of 30000 is kept although it changes no vertex.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(PointCount(Subpath(s, i)), 0);
  EXPECT_EQ(s->adjust[0], 30000);
  Rec bevel = Make(84, 1440, 1440, true);
  s = Built(bevel.get());
  EXPECT_EQ(s->adjust[0], 12500);
  // The default is written to adjust[0] while adjustSet stays 0, so a default can still be told
  // from a value given by the record. 12500 is 12.5 %, or 180 of 1440.
  EXPECT_EQ(s->adjustSet[0], 0);
  EXPECT_EQ(Points(Subpath(s, 0))[1], (EnginePoint{180, 180}));
}

// ---- XML-only presets ----

TEST(XmlPresets, SnippedRectanglesByTheShorterSide) {
  Rec wide = Make(300, 2000, 1000, true);
  PageShape* s = Built(wide.get());
  // The cut is 16.667 % of the shorter side, about 167 on the page. In the extent that is 240 down
  // the side of 1000 but 120 along the side of 2000, and 1440 - 120 truncates to 1319.
  EXPECT_EQ(Points(&s->vertices), Mapped(s, {{0, 0}, {1319, 0}, {1440, 240}, {1440, 1440}, {0, 1440}}));
  EXPECT_EQ(s->adjust[0], 16667);
  Rec tall = Make(300, 1000, 2000, true);
  s = Built(tall.get());
  EXPECT_EQ(Points(&s->vertices), Mapped(s, {{0, 0}, {1199, 0}, {1440, 120}, {1440, 1440}, {0, 1440}}));
}

TEST(XmlPresets, RoundedCornersAreArcs) {
  Rec one = Make(304, 1440, 1440, true);
  const Pts v = Points(&Built(one.get())->vertices);
  // The top-right corner runs from the top edge down to the right edge.
  PointList arc;
  arc.Init();
  // The corner box from trunc((1 - 2 X1) 1440) to 1440, trunc(2 Y1 1440) high.
  EllipseArcPoints(&arc, 959, 0, 481, 480, 1440, -1440);
  // Keeps the comparison from resting on an arc that has collapsed to its end points.
  ASSERT_GT(PointCount(&arc), 4);
  // The arc takes the place of one of the five points that the square form below has, the first
  // point being repeated at the end; hence the arc's count plus 4.
  EXPECT_EQ(v.size(), size_t(PointCount(&arc)) + 4);
  EXPECT_EQ(v[1], *PointAt(&arc, 0));
  arc.Destroy();
  // A corner of size 0 is the square corner itself.
  Rec square = Make(304, 1440, 1440, true, {{0, 0}});
  EXPECT_EQ(Points(&Built(square.get())->vertices), (Pts{{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}, {0, 0}}));
}

TEST(XmlPresets, MathSigns) {
  Rec plus = Make(307, 1440, 1440, true);
  EXPECT_EQ(Points(&Built(plus.get())->vertices), (Pts{{190, 550}, {550, 550}, {550, 190}, {889, 190}, {889, 550}, {1249, 550}, {1249, 889}, {889, 889}, {889, 1249}, {550, 1249}, {550, 889}, {190, 889}}));
  Rec equal = Make(311, 1440, 1440, true);
  EXPECT_EQ(Points(&Built(equal.get())->vertices), (Pts{{190, 296}, {1249, 296}, {1249, 635}, {190, 635}, {190, 804}, {1249, 804}, {1249, 1143}, {190, 1143}}));
  Rec times = Make(309, 1440, 1440, true);
  // The times sign carries its slant as a rotation of the shape, in degrees.
  EXPECT_EQ(Built(times.get())->rotation, 45);

  Rec notEqual = Make(312, 1440, 1440, true);
  const Pts ne = Points(&Built(notEqual.get())->vertices);
  // The slash is part of the same outline as the two bars: points 2 and 3 are its upper end, and
  // the bars keep the rows of the equal sign, 296, 635, 804 and 1143.
  ASSERT_EQ(ne.size(), 20u);
  EXPECT_EQ(ne[0], (EnginePoint{190, 296}));
  EXPECT_EQ(ne[2], (EnginePoint{801, 0}));
  EXPECT_EQ(ne[3], (EnginePoint{1120, 115}));
  EXPECT_EQ(ne[6].y, 635);
  EXPECT_EQ(ne[9].y, 804);
  EXPECT_EQ(ne[10].y, 1143);
  Rec steep = Make(312, 1440, 1440, true, {{1, 9000000}});
  // The slash's angle, in 60000ths of a degree, is held between 70 and 110 degrees: 150 degrees
  // becomes 110 here and 50 becomes 70 below.
  EXPECT_EQ(Built(steep.get())->adjust[1], 6600000);
  Rec shallow = Make(312, 1440, 1440, true, {{1, 3000000}});
  PageShape* s = Built(shallow.get());
  EXPECT_EQ(s->adjust[1], 4200000);
  // The default gap: 11.76 % of 1440 is 169, the distance between rows 635 and 804.
  EXPECT_EQ(s->adjust[2], 11760);
  Rec gap = Make(312, 1440, 1440, true, {{0, 40000}, {2, 30000}});
  // Two bars of 40000 leave 100000 - 80000 = 20000 for the gap, so the 30000 asked for is cut.
  EXPECT_EQ(Built(gap.get())->adjust[2], 20000);

  // The divide's dots are separate parts of the fill, kept in the box.
  Rec divide = Make(310, 1000, 2000, true, {{2, 20000}});
  s = Built(divide.get());
  EXPECT_EQ(PointCount(&s->vertices), 4);
  ASSERT_EQ(s->subpaths.Size(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(s->subpathKinds.Item<int32_t>(i), kSubpathPart);
    EngineRect b;
    PointArrayBounds(Subpath(s, i), &b);
    // rr is limited to 0.36745 of the width.
    EXPECT_GE(b.left, 130);
    // On a width of 1000 the limit is 367 either side of 500, about 133 to 867. The checks at 130
    // and 870 leave a little room for rounding.
    EXPECT_LE(b.right, 870);
  }
}

TEST(XmlPresets, PolygonsPieAndFrames) {
  Rec hept = Make(313, 1440, 1440, true);
  EXPECT_EQ(Points(&Built(hept.get())->vertices), (Pts{{0, 926}, {142, 285}, {720, 0}, {1297, 285}, {1440, 926}, {1040, 1440}, {399, 1440}}));
  Rec dodeca = Make(315, 1440, 1440, true, {{0, 5}});
  EXPECT_EQ(Points(&Built(dodeca.get())->vertices), (Pts{{0, 527}, {192, 192}, {527, 0}, {912, 0}, {1247, 192}, {1440, 527}, {1440, 912}, {1247, 1247}, {912, 1440}, {527, 1440}, {192, 1247}, {0, 912}}));
  Rec deca = Make(314, 1440, 1440, true);
  const Pts d = Points(&Built(deca.get())->vertices);
  ASSERT_EQ(d.size(), 10u);
  // The four x values pair up around the middle, 137 with 1302 and 497 with 942, each pair one
  // short of 1440 through truncation.
  EXPECT_EQ(d[1].x, 137);
  EXPECT_EQ(d[2].x, 497);
  EXPECT_EQ(d[3].x, 942);
  EXPECT_EQ(d[4].x, 1302);

  Rec pie = Make(316, 700, 700, true, {{0, 3000000}, {1, 600000}});
  const Pts p = Points(&Built(pie.get())->vertices);
  PointList arc;
  arc.Init();
  // The record's angles are 50 and 10 degrees. They change sign for the arc, giving a start of -50
  // * 16 = -800, and as the end lies before the start the sweep is 10 - 50 + 360 = 320 degrees, or
  // -5120.
  EllipseArcPoints(&arc, 0, 0, 700, 700, -800, -5120);
  // Every second point of an arc of 1300 points or more.
  EXPECT_EQ(p.size(), size_t((PointCount(&arc) + 1) / 2) + 1);
  EXPECT_EQ(p.front(), *PointAt(&arc, 0));
  EXPECT_EQ(p.back(), (EnginePoint{350, 350}));
  Rec whole = Make(316, 700, 700, true, {{0, 600000}, {1, 600000}});
  const Pts w = Points(&Built(whole.get())->vertices);
  // Equal start and end angles mean a full turn rather than an empty pie. The centre is still
  // added as the last point.
  EllipsePolygon(&arc, 0, 0, 700, 700);
  EXPECT_EQ(w.size(), size_t((PointCount(&arc) + 1) / 2) + 1);
  EXPECT_EQ(w.back(), (EnginePoint{350, 350}));
  arc.Destroy();

  Rec half = Make(320, 1440, 1440, true, {{1, 0}});
  const Pts h = Points(&Built(half.get())->vertices);
  EXPECT_EQ(h.back(), (EnginePoint{0, 479}));
  Rec frame = Make(319, 1440, 1440, true);
  // Outer and inner edge form one list, each returning to its own start. They are walked in
  // opposite directions, which lets the inside stay empty under either usual fill rule.
  EXPECT_EQ(Points(&Built(frame.get())->vertices), (Pts{{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}, {0, 0}, {180, 180}, {180, 1260}, {1260, 1260}, {1260, 180}, {180, 180}}));
}

class XmlPresetPainting : public ShapeScreen {};

// The frame's inside stays empty; the chord is not a pie.
TEST_F(XmlPresetPainting, FrameAndChord) {
  Open(60, 60);
  ShapeRecord* r = Record(319, 10, 10, 40, 40);
  r->fromXml = 1;
  // 20 % of 40 pixels makes the frame 8 thick, so its inside begins at 18. Thus (13, 30) and (16,
  // 16) are on the frame and (30, 30) is in the opening.
  AddAdjust(r, 0, 20000);
  AddValue(r, kPropFillKind, 1);
  AddValue(r, kPropFillColour, 0x0000FF);
  AddValue(r, kPropByte11, 1);
  AddValue(r, kPropByte12, 1);
  Draw(r);
  EXPECT_EQ(At(30, 30), 0xFFFF);
  EXPECT_EQ(At(13, 30), Px(0x0000FF));
  // No seam from corner to corner.
  EXPECT_EQ(At(16, 16), Px(0x0000FF));
}

// ---- bent, circular and curved arrows ----

TEST(BentArrows, BentArrowDefaults) {
  Rec r = Make(91, 566, 566, false);
  const Pts v = Points(&Built(r.get())->vertices);
  // The head's five points, with the shaft joining between y = 76 and y = 242. The outer curve
  // runs into its first point and the inner curve leaves from its last.
  EXPECT_TRUE(Contains(v, {{397, 76}, {397, 0}, {566, 159}, {397, 319}, {397, 242}}));
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(Pts(v.end() - 4, v.end()), (Pts{{170, 319}, {170, 566}, {0, 566}, {0, 319}}));
  PointList arc;
  arc.Init();
  // The outer bend starts at 180 degrees and turns by -90 up to the top of its ellipse. The inner
  // one goes the other way, from the top back to the left side, so the outline stays in one sense
  // round the bend.
  EllipseArcPoints(&arc, 0, 76, 652, 484, 2880, -1440);
  EXPECT_EQ(v.front(), *PointAt(&arc, 0));
  EllipseArcPoints(&arc, 170, 242, 310, 152, 1440, 1440);
  EXPECT_TRUE(Contains(v, {{397, 242}, *PointAt(&arc, 0)}));
  arc.Destroy();
}

TEST(BentArrows, CircularArrow) {
  Rec r = Make(99, 566, 566, false);
  PageShape* s = Built(r.get());
  EXPECT_TRUE(Contains(Points(&s->vertices), {{637, 283}, {495, 424}, {354, 283}}));
  // Angles of the binary form are degrees shifted left by 16 bits: 180 * 65536 = 11796480, and 360
  // * 65536 = 23592960.
  EXPECT_EQ(s->adjust[0], 11796480);
  EXPECT_EQ(s->adjust[1], 23592960);
  EXPECT_EQ(s->adjust[2], 5400);
  // XML defaults: the outer arc from -2880 sweeping -2560, the inner one
  // in (70, 70, 425, 425) from -5440 sweeping 2560.
  Rec defaults = Make(99, 566, 566, true);
  const Pts d = Points(&Built(defaults.get())->vertices);
  PointList outer, inner;
  outer.Init();
  inner.Init();
  EllipseArcPoints(&outer, 0, 0, 566, 566, -2880, -2560);
  EllipseArcPoints(&inner, 70, 70, 425, 425, -5440, 2560);
  // The order is outer arc, three points of the head, inner arc. The inner arc starts at -2880 -
  // 2560 = -5440, the angle where the outer one ends, and sweeps back.
  ASSERT_EQ(d.size(), size_t(PointCount(&outer) + PointCount(&inner) + 3));
  EXPECT_EQ(d.front(), *PointAt(&outer, 0));
  EXPECT_EQ(d[size_t(PointCount(&outer)) + 3], *PointAt(&inner, 0));
  EXPECT_EQ(d.back(), *PointAt(&inner, PointCount(&inner) - 1));
  // An end angle below the start: 300 to 30 degrees sweeps -90.
  Rec back = Make(99, 566, 566, false, {{0, 300 << 16}, {1, 30 << 16}});
  const Pts b = Points(&Built(back.get())->vertices);
  // 30 degrees is taken as 390, so the sweep is 90 degrees and not -270. The start is -300 * 16 =
  // -4800.
  EllipseArcPoints(&outer, 0, 0, 566, 566, -4800, -1440);
  EXPECT_EQ(b.front(), *PointAt(&outer, 0));
  EXPECT_EQ(b[size_t(PointCount(&outer)) - 1], *PointAt(&outer, PointCount(&outer) - 1));
  inner.Destroy();
  outer.Destroy();
  Rec xml = Make(99, 566, 566, true, {{0, 90000}, {4, 40000}});
  s = Built(xml.get());
  EXPECT_EQ(s->adjust[4], 25000);
  // Index 4 has to be limited first, since index 0 may be at most twice its limited value: 2 *
  // 25000 = 50000.
  EXPECT_EQ(s->adjust[0], 50000);
}

TEST(BentArrows, UTurnIsFixedAndLeftUpStoresItsLimits) {
  Rec a = Make(101, 566, 566, false), b = Make(101, 566, 566, false, {{0, 100}, {1, 21600}, {4, -5}});
  // Neither the values given here nor the XML form changes this outline, so both are compared with
  // the plain binary shape.
  EXPECT_EQ(Points(&Built(a.get())->vertices), Points(&Built(b.get())->vertices));
  Rec c = Make(101, 566, 566, true, {{1, 90000}});
  EXPECT_EQ(Points(&Built(c.get())->vertices), Points(&Built(a.get())->vertices));
  EXPECT_EQ(Built(a.get())->adjust[4], 62678);
  Rec leftUp = Make(89, 1440, 1440, true, {{1, 70000}, {0, 200000}, {2, 100000}});
  PageShape* s = Built(leftUp.get());
  EXPECT_EQ(s->adjust[1], 50000);
  EXPECT_EQ(s->adjust[0], 100000);
  // With index 1 held to 50000, index 0 may reach 100000, and that leaves 100000 - 100000 = 0 for
  // the head.
  EXPECT_EQ(s->adjust[2], 0);
}

TEST(BentArrows, CurvedArrowsHaveAHeadAndAFace) {
  for (int16_t t = 102; t <= 105; ++t) {
    for (bool xml : {false, true}) {
      Rec r = Make(t, 566, 566, xml);
      PageShape* s = Built(r.get());
      EXPECT_GT(PointCount(&s->vertices), 10) << t;
      ASSERT_EQ(s->subpaths.Size(), 1) << t;
      // The one subpath is the band's turned side, marked to be filled darker than the front.
      EXPECT_EQ(s->subpathKinds.Item<int32_t>(0), kFaceDarker);
      EXPECT_GT(PointCount(Subpath(s, 0)), 3) << t;
    }
  }
  // A head base beyond every arc point keeps the whole first arc.
  Rec far = Make(102, 566, 566, false, {{2, 43200}});
  EXPECT_GT(PointCount(&Built(far.get())->vertices), 10);
}

TEST(VertexList, ScaledByItsRangeAndWalkedBySegments) {
  Rec r = Make(100, 1440, 1440, false);
  AddPoints(r.get(), {{0, 0}, {100, 0}, {100, 50}});
  // Each axis is scaled by its own range, x by 1440 / 100 and y by 1440 / 50, so the points fill
  // the box whatever their proportions.
  EXPECT_EQ(Points(&Built(r.get())->vertices), (Pts{{0, 0}, {1440, 0}, {1440, 1440}}));
  Rec k = Make(100, 1440, 1440, false);
  AddPoints(k.get(), {{0, 0}, {100, 0}, {100, 50}});
  auto* kinds = static_cast<PropertyValueList*>(ShapeAddProperty(k.get(), kPropValueList));
  kinds->values.Append(1);
  kinds->values.Append(1);
  // Each segment writes its start and its end, so the vertex shared by two segments appears twice.
  EXPECT_EQ(Points(&Built(k.get())->vertices), (Pts{{0, 0}, {1440, 0}, {1440, 0}, {1440, 1440}}));
  // Kinds beyond the vertices, a curve without its points, vertices past
  // the last kind and a range of 0: nothing read or written outside.
  Rec bad = Make(100, 1440, 1440, false);
  AddPoints(bad.get(), {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}});
  auto* many = static_cast<PropertyValueList*>(ShapeAddProperty(bad.get(), kPropValueList));
  for (uint32_t v : {1u, 0u, 0u, 1u, 1u, 1u}) many->values.Append(v);
  // The bound on the count is loose; the case is there to drive the walk past its vertices with a
  // range of 0 on both axes.
  EXPECT_LE(PointCount(&Built(bad.get())->vertices), 20);
  Rec rest = Make(100, 1440, 1440, false);
  AddPoints(rest.get(), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  auto* one = static_cast<PropertyValueList*>(ShapeAddProperty(rest.get(), kPropValueList));
  one->values.Append(1);
  // One segment uses up the first two vertices; the other two are still added, once each.
  EXPECT_EQ(Points(&Built(rest.get())->vertices), (Pts{{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}}));
}

// ---- ribbons, scrolls and waves ----

TEST(Ribbons, BinaryRibbonCreasesAndFolds) {
  Rec r = Make(53, 1440, 1440, false);
  PageShape* s = Built(r.get());
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{345, 129}, {345, 1396}}));
  EXPECT_EQ(Points(&s->extraOutlines[1]), (Pts{{1094, 129}, {1094, 1396}}));
  const Pts v = Points(&s->vertices);
  EXPECT_EQ(v.front(), (EnginePoint{0, 0}));
  // The tail is 1267 high and its notch sits at half of that, 633. The notch is 172 deep, half of
  // the 345 from the box edge to the crease.
  EXPECT_TRUE(Contains(v, {{1440, 0}, {1267, 633}, {1440, 1267}, {1094, 1267}}));
  EXPECT_EQ(Pts(v.end() - 3, v.end()), (Pts{{345, 1267}, {0, 1267}, {172, 633}}));
  ASSERT_EQ(s->subpaths.Size(), 2);
  EXPECT_GT(PointCount(Subpath(s, 0)), 3);

  Rec two = Make(54, 1440, 1440, false);
  s = Built(two.get());
  const Pts outline2 = Points(&s->vertices);
  EXPECT_EQ(Pts(outline2.begin(), outline2.begin() + 2), (Pts{{0, 172}, {345, 172}}));
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{345, 57}, {345, 1267}}));
  Rec clamped = Make(54, 1440, 1440, true, {{0, 40000}, {1, 10000}});
  s = Built(clamped.get());
  // The first adjust is cut from above to 33333, the second raised from below to 25000.
  EXPECT_EQ(s->adjust[0], 33333);
  EXPECT_EQ(s->adjust[1], 25000);
}

TEST(Ribbons, EllipseRibbon) {
  Rec r = Make(107, 566, 566, true);
  PageShape* s = Built(r.get());
  const Pts v = Points(&s->vertices);
  // The exact count and the -1 in the first point tie the test to the arcs' step and rounding; a
  // change in either shows here first.
  EXPECT_EQ(v.size(), 428u);
  EXPECT_EQ(v.front(), (EnginePoint{0, -1}));
  EXPECT_TRUE(Contains(v, {{498, 212}}));
  EXPECT_EQ(v.back(), (EnginePoint{67, 213}));
  EXPECT_EQ(Points(Subpath(s, 0)).back(), (EnginePoint{216, 67}));
  EXPECT_EQ(Points(Subpath(s, 1)).back(), (EnginePoint{353, 67}));
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{141, 126}, {141, 550}}));
  EXPECT_EQ(Points(&s->extraOutlines[1]), (Pts{{424, 126}, {424, 550}}));
  Rec raised = Make(107, 566, 566, true, {{0, 80000}, {2, 0}});
  // The third adjust has a lower limit that follows the first: 80000 less half of the remaining
  // 20000 is 70000.
  EXPECT_EQ(Built(raised.get())->adjust[2], 70000);
}

TEST(Ribbons, ScrollsAndWaves) {
  Rec flat = Make(97, 566, 566, false, {{0, 0}});
  PageShape* s = Built(flat.get());
  EXPECT_EQ(Points(&s->vertices), (Pts{{0, 0}, {566, 0}, {566, 566}, {0, 566}}));
  // Without a roll there are no curls to paint, so the scroll falls back to a plain rectangle with
  // no subpaths.
  EXPECT_EQ(s->subpaths.Size(), 0);
  Rec wide = Make(97, 1132, 566, true);
  s = Built(wide.get());
  EXPECT_EQ(Points(&s->vertices).back(), Mapped(s, {{35, 495}})[0]);
  const Pts curl = Points(Subpath(s, 0));
  // The curl ends on the outline's own last point, (35, 495), so the two parts meet.
  EXPECT_EQ(Pts(curl.end() - 2, curl.end()), Mapped(s, {{35, 530}, {35, 495}}));
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(0), kSubpathPart);
  Rec horizontal = Make(98, 566, 566, false);
  s = Built(horizontal.get());
  EXPECT_EQ(s->subpaths.Size(), 3);
  EXPECT_GT(PointCount(&s->extraOutlines[0]), 2);

  Rec wave = Make(64, 566, 566, true);
  const Pts w = Points(&Built(wave.get())->vertices);
  EngineRect top, bottom;
  // Each curve gets a band a quarter of the height, 141 of 566; the lower band starts at 566 - 141
  // = 425.
  RectSet(&top, 0, 0, 566, 141);
  RectSet(&bottom, 0, 425, 566, 566);
  PointList* t = BuildWaveCurve(&top);
  PointList* b = BuildWaveCurve(&bottom);
  Pts expected = Points(t);
  Pts lower = Points(b);
  // The lower curve is added backwards, so the outline goes along the top and returns along the
  // bottom without crossing itself.
  expected.insert(expected.end(), lower.rbegin(), lower.rend());
  EXPECT_EQ(w, expected);
  PointListFree(t);
  PointListFree(b);
  Rec shifted = Make(64, 566, 566, true, {{1, 20000}});
  s = Built(shifted.get());
  EXPECT_EQ(s->adjust[1], 10000);
  // The shift is held to 10000 and moves the end of the lower curve by twice that share, 20 % of
  // 566 = 113.
  EXPECT_EQ(Points(&s->vertices).back().x, 113);
}

// ---- the whole table ----

TEST(PresetTable, NoTypeKeepsAnEmptyOutline) {
  for (int32_t t = 1; t <= 327; ++t) {
    Rec r = Make(int16_t(t), 1440, 720, t >= 300);
    // These two types take their outline from the record's points, so without any they would fail
    // the check below.
    if (t == kShapeFreeform || t == kShapeVertexList) AddPoints(r.get(), {{0, 0}, {10, 0}, {10, 10}});
    // The numbers between 203 and 299 have no shape apart from the named ones, and Built is
    // expected to return null for them.
    const bool listed = t <= 202 || t == kShapeFreeform || t == kShapeBulletMark || t == kShapePictureObject || t >= 300;
    PageShape* s = Built(r.get());
    EXPECT_EQ(s != nullptr, listed) << t;
    if (!s || t == kShapeBulletMark) continue;
    // These types are excused from the check for two points; that their outline is empty is not
    // asserted.
    const bool empty = t == 14 || t == 18 || (t >= 24 && t <= 31) || t == 129 || t == 201;
    if (!empty) {
      EXPECT_GE(PointCount(&s->vertices), 2) << t;
    }
  }
}

}  // namespace
