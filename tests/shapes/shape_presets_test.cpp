// Outlines of the preset families as their builders leave them: lines and
// connectors, basic shapes and block arrows, in geometry space and on the
// page.
#include <memory>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/ellipse.h"
#include "graphics/bitmap/point_array.h"
#include "shape_test_support.h"
#include "shapes/presets/preset_families.h"

namespace {

// Builds shapes from hand-made records and compares their points with worked numbers, then draws
// whole families to catch failures and solid blocks. A test makes a record with Make, adds
// properties or adjust values, and only then calls Built, which returns the finished shape.
// Outlines are read from vertices, inner or leader lines from extraOutlines, and separate faces
// from subpaths. Records come in a binary and an XML format with different defaults and scales: a
// full side is 21600 in the first and 100000 in the second for most adjust values. The unique_ptr
// frees the record at the end of its scope.
struct RecordDeleter {
  void operator()(ShapeRecord* r) const { delete r; }
};
using Rec = std::unique_ptr<ShapeRecord, RecordDeleter>;
using Pts = std::vector<EnginePoint>;

using Family = PageShape* (*)(int32_t);
// A builder returns null for a type outside its family, and the tests below rely on that to find
// the owner of a type. A family left out of this table is not covered by the sweeps at the end.
constexpr Family kFamilies[] = {NewConnectorShape,    NewBasicShape,     NewBlockArrowShape, NewFlowchartShape,
                                NewStarShape,         NewArcFaceShape,   NewCalloutShape,    NewArrowCalloutShape,
                                NewBentArrowShape,    NewRibbonShape,    NewBracketShape,    NewBevelShape,
                                NewXmlPresetShape};

// The default box of 1440 is the size of the usual geometry space, so page points equal the
// builder's own. Shapes built in a space of 566 are given a 566 box for the same reason.
Rec Make(int16_t type, int32_t w = 1440, int32_t h = 1440, bool xml = false) {
  Rec r(NewRecord(type, 0, 0, w, h));
  r->fromXml = xml ? 1 : 0;
  return r;
}

// ---- lines and connectors ----

struct ConnectorCase {
  const char* name;
  int16_t type;
  bool xml;
  int32_t rotation, flips;  // flips: bit 0 vertical, bit 1 horizontal
  std::vector<std::pair<uint8_t, int32_t>> adjusts;
  Pts expected;
};

TEST(Connectors, RoutesOnTheBox) {
  // Default bends lie in the middle: 10800 of 21600 on a width of 1000 is 500. The XML value 25000
  // of 100000 gives 250. In bent5 the defaults put two bends on (500, 250), and the leg of no
  // length between them stays in the outline as a double point.
  const std::vector<ConnectorCase> cases = {
      {"bent3", 34, false, 0, 0, {}, {{0, 0}, {500, 0}, {500, 500}, {1000, 500}}},
      {"bent3 flipH", 34, false, 0, 2, {}, {{1000, 0}, {500, 0}, {500, 500}, {0, 500}}},
      {"bent3 rot 90", 34, false, 90, 0, {}, {{1000, 0}, {1000, 250}, {0, 250}, {0, 500}}},
      {"bent2", 33, false, 0, 0, {}, {{0, 0}, {1000, 0}, {1000, 500}}},
      {"bent2 flipH", 33, false, 0, 2, {}, {{1000, 0}, {0, 0}, {0, 500}}},
      {"bent2 both", 33, false, 0, 3, {}, {{1000, 500}, {0, 500}, {0, 0}}},
      {"xml bent3 25000", 34, true, 0, 0, {{0, 25000}}, {{0, 0}, {250, 0}, {250, 500}, {1000, 500}}},
      {"bent4", 35, false, 0, 0, {}, {{0, 0}, {500, 0}, {500, 250}, {1000, 250}, {1000, 500}}},
      {"bent5", 36, false, 0, 0, {}, {{0, 0}, {500, 0}, {500, 250}, {500, 250}, {500, 500}, {1000, 500}}},
      {"xml bent5", 36, true, 0, 0, {}, {{0, 0}, {500, 0}, {500, 250}, {500, 250}, {500, 500}, {1000, 500}}},
      {"straight 45 binary", 32, false, 45, 0, {}, {{0, 0}, {1000, 500}}},
      {"line flipped", 20, false, 0, 1, {}, {{0, 500}, {1000, 0}}},
  };
  for (const ConnectorCase& c : cases) {
    Rec r = Make(c.type, 1000, 500, c.xml);
    // Zero means the property is left out of the record altogether, not stored as 0.
    if (c.rotation) AddValue(r.get(), kPropRotation, c.rotation);
    if (c.flips) AddValue(r.get(), kPropFlips, c.flips);
    for (auto [i, v] : c.adjusts) AddAdjust(r.get(), i, v);
    PageShape* s = Built(r.get());
    EXPECT_EQ(Points(&s->vertices), c.expected) << c.name;
  }
}

TEST(Connectors, BinaryDefaultsAreStoredAndTheEndsKeepTheirTurn) {
  Rec r = Make(34, 1000, 500);
  AddValue(r.get(), kPropRotation, 90);
  PageShape* s = Built(r.get());
  EXPECT_EQ(s->adjust[0], 10800);
  // The default is written into the value but not marked as set, so a value the record really
  // carried can still be told from a filled-in one.
  EXPECT_EQ(s->adjustSet[0], 0);
  EXPECT_EQ(s->rotation, 90);  // the binary router placed its ends with it
}

TEST(Connectors, CurvedOnesHandTheirCornersToTheCurve) {
  Rec r = Make(38, 1000, 500);
  PageShape* s = Built(r.get());
  PointList expected;
  expected.Init();
  // These are the corners of the bent route of type 34, with the middle of its upright leg, (500,
  // 250), added. The curve routine takes pointers to the corners, hence the second array.
  EnginePoint p[5] = {{0, 0}, {500, 0}, {500, 250}, {500, 500}, {1000, 500}};
  const EnginePoint* list[5] = {&p[0], &p[1], &p[2], &p[3], &p[4]};
  ASSERT_EQ(CurvedConnectorPointsList(&expected, 5, list), 1);
  EXPECT_EQ(PointCount(&s->vertices), 7);
  EXPECT_EQ(Points(&s->vertices), Points(&expected));
  expected.Destroy();
  // The counts follow one start point plus three points for a curve piece: 4, 7, 10 and 13 for one
  // to four pieces. The first and last points must still be the corners of the box.
  const std::pair<int16_t, int32_t> counts[] = {{37, 4}, {39, 10}, {40, 13}};
  for (auto [t, n] : counts) {
    for (bool xml : {false, true}) {
      Rec c = Make(t, 1000, 500, xml);
      PageShape* cs = Built(c.get());
      EXPECT_EQ(PointCount(&cs->vertices), n) << t << " " << xml;
      EXPECT_EQ(*PointAt(&cs->vertices, 0), (EnginePoint{0, 0})) << t;
      EXPECT_EQ(*PointAt(&cs->vertices, n - 1), (EnginePoint{1000, 500})) << t;
    }
  }
}

TEST(Connectors, TurningByFormatAndTheSpentRotation) {
  // A binary straight connector at 45 is not turned, an XML one is.
  Rec xml = Make(32, 1000, 500, true);
  AddValue(xml.get(), kPropRotation, 45);
  PageShape* s = Built(xml.get());
  EXPECT_NE(Points(&s->vertices), (Pts{{0, 0}, {1000, 500}}));
  EXPECT_EQ(s->rotation, 0);
  EXPECT_EQ(s->flipH, 0);
  // A binary line at 90 turns by 90 + 90 - 2 * 27 = 126; one at 30 by 30;
  // an XML one at 90 by 90.
  const std::tuple<bool, int32_t, int32_t> lines[] = {{false, 90, 126}, {false, 30, 30}, {true, 90, 90}};
  for (auto [isXml, rot, turn] : lines) {
    Rec r = Make(20, 1000, 500, isXml);
    AddValue(r.get(), kPropRotation, rot);
    AddValue(r.get(), kPropFlips, 3);
    PageShape* line = Built(r.get());
    EnginePoint centre{500, 250}, a{0, 0}, b{1000, 500};
    // RotatePoint changes the point in place. The expected ends are made in the builder's order,
    // first the turn about the centre, then the flips, which together map (x, y) to (1000 - x, 500
    // - y).
    PageShape::RotatePoint(&centre, &a, turn);
    PageShape::RotatePoint(&centre, &b, turn);
    // Both flips then mirror the turned ends through the centre.
    Pts expected = {{1000 - a.x, 500 - a.y}, {1000 - b.x, 500 - b.y}};
    EXPECT_EQ(Points(&line->vertices), expected) << rot << " " << isXml;
    // Turn and flips are now part of the points. The fields must be cleared, or a later step that
    // applies them would turn the line twice.
    EXPECT_EQ(line->rotation, 0);
    EXPECT_EQ(line->flipH, 0);
    EXPECT_EQ(line->flipV, 0);
  }
}

TEST(Connectors, HugeAdjustValuesDoNotWrap) {
  Rec r = Make(34, 1000000, 500);
  // On a width of 1000000 the product is 2e15, far beyond 32 bits, so the sum needs a wider type
  // and the result a limit that keeps its sign.
  AddAdjust(r.get(), 0, 2000000000);
  PageShape* s = Built(r.get());
  ASSERT_EQ(PointCount(&s->vertices), 4);
  // The offset is far to the right, not wrapped round to the left.
  EXPECT_GT(PointAt(&s->vertices, 1)->x, 1000000);
}

// ---- basic shapes ----

TEST(BasicShapes, FixedAndAdjustedPolygons) {
  struct Case {
    const char* name;
    int16_t type;
    int32_t w, h;
    bool xml;
    std::vector<std::pair<uint8_t, int32_t>> adjusts;
    Pts prefix;
    int32_t count;
  };
  // Most numbers follow from a share of the shorter side. The 2:1 plus cuts a quarter of 1000, so
  // 250 on both axes. The XML parallelogram leans by 25000 of 100000 of 1000, again 250; its
  // 250000 is held to 100000, which pushes the top edge into one corner. The octagon cuts 29289 of
  // 100000 of 1440, 421. A folded corner at 0 puts both fold ends on far corners. A sixth of 566
  // gives the 94 of the round corners, and a corner of 0 still leaves two points.
  const std::vector<Case> cases = {
      {"triangle", 5, 1440, 1440, false, {}, {{720, 0}, {1440, 1440}, {0, 1440}}, 3},
      {"rtTriangle", 6, 1440, 1440, false, {}, {{0, 0}, {1440, 1440}, {0, 1440}}, 3},
      {"plus 2:1", 11, 2000, 1000, false, {}, {{250, 0}, {1750, 0}, {1750, 250}, {2000, 250}}, 12},
      {"parallelogram xml", 7, 2000, 1000, true, {}, {{250, 0}}, 4},
      {"parallelogram xml huge", 7, 1440, 1440, true, {{0, 250000}}, {{1440, 0}, {1440, 0}, {0, 1440}, {0, 1440}}, 4},
      {"octagon", 10, 1440, 1440, false, {}, {{421, 0}}, 8},
      {"octagon xml", 10, 1440, 1440, true, {}, {{421, 0}}, 8},
      {"foldedCorner", 65, 1440, 1440, false, {}, {{0, 0}, {1440, 0}, {1440, 1260}, {1260, 1440}, {0, 1440}}, 5},
      {"foldedCorner 0", 65, 1440, 1440, false, {{0, 0}}, {{0, 0}, {1440, 0}, {1440, 0}, {0, 1440}, {0, 1440}}, 5},
      {"lightningBolt", 73, 1440, 1440, false, {}, {{567, 0}, {907, 397}, {794, 454}, {1134, 850}}, 11},
      {"heart", 74, 1440, 1440, false, {}, {{712, 1440}, {14, 491}}, 27},
      {"roundRect 0", 2, 566, 566, false, {{0, 0}},
       {{0, 0}, {566, 0}, {566, 0}, {566, 566}, {566, 566}, {0, 566}, {0, 566}, {0, 0}}, 8},
      {"plaque 0", 21, 566, 566, false, {{0, 0}},
       {{0, 0}, {566, 0}, {566, 0}, {566, 566}, {566, 566}, {0, 566}, {0, 566}, {0, 0}}, 8},
      {"roundRect square", 2, 566, 566, false, {}, {{0, 94}, {0, 94}, {0, 93}}, 544},
      {"plaque square", 21, 566, 566, false, {}, {{0, 94}, {1, 94}, {2, 94}}, 544},
  };
  for (const Case& c : cases) {
    Rec r = Make(c.type, c.w, c.h, c.xml);
    for (auto [i, v] : c.adjusts) AddAdjust(r.get(), i, v);
    PageShape* s = Built(r.get());
    ASSERT_NE(s, nullptr) << c.name;
    // Boxes the size of the geometry space: the page points are the
    // builder's own.
    Pts got = Points(&s->vertices);
    // The count is asserted first because the prefix is copied without a check: with fewer points
    // than that, the copy would run past the end.
    ASSERT_EQ(int32_t(got.size()), c.count) << c.name;
    Pts head(got.begin(), got.begin() + c.prefix.size());
    EXPECT_EQ(head, c.prefix) << c.name;
  }
}

// Geometry-space values of shapes whose box is not the space.
TEST(BasicShapes, GeometrySpaceOutlines) {
  Rec para = Make(7, 2000, 1000, true);
  PageShape* s = Built(para.get());
  EXPECT_EQ(s->adjust[0], 25000);
  EXPECT_EQ(s->adjustSet[0], 0);
  EXPECT_EQ(*PointAt(&s->vertices, 0), (EnginePoint{250, 0}));  // 180 of 1440
  Rec huge = Make(7, 1440, 1440, true);
  AddAdjust(huge.get(), 0, 250000);
  EXPECT_EQ(Built(huge.get())->adjust[0], 100000);
  Rec oct = Make(10, 1440, 1440, true);
  EXPECT_EQ(Built(oct.get())->adjust[0], 29289);
  // The roundRect of a 2:1 box: corners 47 x 94 of the 566 space.
  Rec rr = Make(2, 1132, 566);
  s = Built(rr.get());
  bool top = false, right = false;
  // Looks for the two straight edges anywhere in the list, as the points of the curved corners
  // come between them. Stretched to 1132 wide, the 47 doubles to 94, so the corners are round on
  // the page: the top edge runs from 94 to 1132 - 94 = 1038, the right one from 94 to 566 - 94 =
  // 472.
  for (int32_t i = 0; i + 1 < PointCount(&s->vertices); ++i) {
    EnginePoint a = *PointAt(&s->vertices, i), b = *PointAt(&s->vertices, i + 1);
    top |= a == EnginePoint{94, 0} && b == EnginePoint{1038, 0};
    right |= a == EnginePoint{1132, 94} && b == EnginePoint{1132, 472};
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(right);
}

TEST(BasicShapes, EllipseAndFoldedFlap) {
  Rec e = Make(3, 2000, 1000);
  PageShape* s = Built(e.get());
  EXPECT_EQ(s->extentW, 283);
  EXPECT_EQ(s->extentH, 283);
  PointList poly;
  poly.Init();
  EllipsePolygon(&poly, 0, 0, 283, 283);
  EXPECT_EQ(PointCount(&s->vertices), PointCount(&poly));
  poly.Destroy();
  Rec f = Make(65);
  s = Built(f.get());
  ASSERT_EQ(s->subpaths.Size(), 1);
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(0), kFaceDarker);
  const auto* flap = static_cast<const DynArray*>(s->subpaths.Get(0));
  int32_t n = PointCount(flap);
  ASSERT_GE(n, 3);
  EXPECT_EQ(*PointAt(flap, n - 1), (EnginePoint{1260, 1440}));
  EXPECT_EQ(*PointAt(flap, n - 2), (EnginePoint{1440, 1260}));
}

TEST(BasicShapes, AbsurdCornersAreLeftOutNotGrown) {
  Rec r = Make(2, 1440, 1440);
  AddAdjust(r.get(), 0, 2000000000);
  g_EngineStatus = 0;
  PageShape* s = Built(r.get());
  // Eight points are what a corner value of 0 gives: the curves are dropped, the straight edges
  // stay, and the status reports it. The reset afterwards keeps this failure from showing in later
  // tests.
  EXPECT_EQ(PointCount(&s->vertices), 8);
  EXPECT_EQ(g_EngineStatus, kShapeFailedStatus);
  g_EngineStatus = 0;
}

// ---- block arrows ----

TEST(BlockArrows, Outlines) {
  struct Case {
    const char* name;
    int16_t type;
    int32_t w, h;
    bool xml;
    std::vector<std::pair<uint8_t, int32_t>> adjusts;
    Pts prefix;
    int32_t count;
  };
  // The default right arrow has its shaft between a quarter and three quarters of the height, 360
  // and 1080, and its head starting at three quarters of the width. The striped arrow counts 7
  // points because its stripes are subpaths and not part of the outline.
  const std::vector<Case> cases = {
      {"rightArrow", 13, 1440, 1440, false, {},
       {{0, 360}, {1080, 360}, {1080, 0}, {1440, 720}, {1080, 1440}, {1080, 1080}, {0, 1080}}, 7},
      {"pentagon", 56, 1440, 1440, false, {}, {{720, 0}, {1440, 523}, {1206, 1440}, {233, 1440}, {0, 523}}, 5},
      {"pentagon xml", 56, 1440, 1440, true, {}, {{720, 0}, {1440, 523}, {1206, 1440}, {233, 1440}, {0, 523}}, 5},
      {"leftArrow", 66, 1440, 1440, false, {}, {{0, 720}, {360, 0}, {360, 360}}, 7},
      {"quadArrow", 76, 1440, 1440, false, {}, {{720, 0}, {1007, 288}}, 24},
      {"leftRightUpArrow", 182, 1440, 1440, false, {}, {{720, 0}}, 17},
      {"striped", 93, 1440, 1440, false, {}, {{223, 345}}, 7},
      {"notched", 94, 1440, 1440, false, {}, {}, 8},
  };
  for (const Case& c : cases) {
    Rec r = Make(c.type, c.w, c.h, c.xml);
    for (auto [i, v] : c.adjusts) AddAdjust(r.get(), i, v);
    PageShape* s = Built(r.get());
    Pts got = Points(&s->vertices);
    ASSERT_EQ(int32_t(got.size()), c.count) << c.name;
    Pts head(got.begin(), got.begin() + c.prefix.size());
    EXPECT_EQ(head, c.prefix) << c.name;
  }
}

TEST(BlockArrows, StoredDefaultsAndLimits) {
  Rec quad = Make(76, 1440, 1440, true);
  // Slot 1 is held to 50000. Slot 0 may then be at most twice that, and slot 2 gets what is left:
  // 100000 - 2 * 50000 = 0. The limits depend on one another, so slot 1 has to be settled first.
  AddAdjust(quad.get(), 1, 60000);
  PageShape* s = Built(quad.get());
  EXPECT_EQ(s->adjust[1], 50000);
  EXPECT_LE(s->adjust[0], 100000);
  EXPECT_LE(s->adjust[2], 0);
  Rec chevron = Make(55);
  s = Built(chevron.get());
  EXPECT_EQ(s->adjust[0], 16155);
  EXPECT_EQ(s->adjustSet[0], 0);
  Rec right = Make(13, 2000, 1000, true);
  // The limit grows with the shape of the box: 100000 * 2000 / 1000 = 200000. At that value the
  // head is as long as the box, which brings its base to x 0.
  AddAdjust(right.get(), 1, 250000);
  s = Built(right.get());
  EXPECT_EQ(s->adjust[1], 200000);
  EXPECT_EQ(PointAt(&s->vertices, 1)->x, 0);  // the head's base at x 0
  Rec striped = Make(93);
  s = Built(striped.get());
  ASSERT_EQ(s->subpaths.Size(), 2);
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(1), kSubpathPart);
  EXPECT_EQ(PointAt(static_cast<const DynArray*>(s->subpaths.Get(1)), 1)->x, 172);
}

TEST(PresetFamilies, EachFamilyClaimsOnlyItsTypes) {
  // The range goes past both ends of the known types, so a builder is also asked about numbers it
  // must refuse. A type claimed twice would depend on the order in which the families are tried.
  for (int32_t t = -5; t <= 420; ++t) {
    int claims = 0;
    for (auto make : kFamilies) {
      if (PageShape* s = make(t)) {
        ++claims;
        EXPECT_EQ(s->type, t);
        delete s;
      }
    }
    EXPECT_LE(claims, 1) << t;
  }
}

}  // namespace

namespace {

// ---- flowchart symbols ----

TEST(Flowchart, SymbolsAndInnerLines) {
  Rec diamond = Make(4), decision = Make(110);
  PageShape* a = Built(diamond.get());
  PageShape* b = Built(decision.get());
  EXPECT_EQ(Points(&a->vertices), Points(&b->vertices));
  EXPECT_EQ(Points(&a->vertices), (Pts{{720, 0}, {1440, 720}, {720, 1440}, {0, 720}}));
  EXPECT_EQ(b->type, 110);
  Rec pre = Make(112);
  PageShape* s = Built(pre.get());
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{170, 0}, {170, 1440}}));
  EXPECT_EQ(Points(&s->extraOutlines[1]), (Pts{{1270, 0}, {1270, 1440}}));
  Rec collate = Make(125);
  s = Built(collate.get());
  EXPECT_EQ(Points(&s->vertices), (Pts{{0, 0}, {1440, 0}, {0, 1440}, {1440, 1440}}));
  // Flipped, the inner lines go with the outline.
  Rec sorted = Make(126, 1440, 1440);
  // Turned upside down, the diamond's first point moves from the top to (720, 1440). The inner
  // line lies at half height and maps onto itself, which is why its points look unchanged.
  AddValue(sorted.get(), kPropFlips, 1);
  s = Built(sorted.get());
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{0, 720}, {1440, 720}}));
  EXPECT_EQ(*PointAt(&s->vertices, 0), (EnginePoint{720, 1440}));
  // The 566-space symbols on a box of that size show their own points.
  Rec multi = Make(115, 566, 566);
  s = Built(multi.get());
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{487, 453}, {487, 96}, {0, 96}}));
  EXPECT_EQ(Points(&s->extraOutlines[1]), (Pts{{535, 405}, {535, 48}, {39, 48}}));
  Pts all = Points(&s->vertices);
  ASSERT_GE(all.size(), 10u);
  Pts tail(all.end() - 10, all.end());
  EXPECT_EQ(tail, (Pts{{487, 405}, {535, 405}, {535, 357}, {566, 357}, {566, 0}, {79, 0}, {79, 48}, {39, 48},
                       {39, 96}, {0, 96}}));
  Rec tape = Make(131, 566, 566);
  s = Built(tape.get());
  all = Points(&s->vertices);
  ASSERT_GE(all.size(), 2u);
  Pts end(all.end() - 2, all.end());
  EXPECT_EQ(end, (Pts{{544, 476}, {544, 566}}));
  Rec junction = Make(123, 566, 566);
  s = Built(junction.get());
  ASSERT_EQ(PointCount(&s->extraOutlines[0]), 2);
  ASSERT_EQ(PointCount(&s->extraOutlines[1]), 2);
  // Diagonals: upper right to lower left, upper left to lower right.
  EXPECT_GT(PointAt(&s->extraOutlines[0], 0)->x, 283);
  EXPECT_LT(PointAt(&s->extraOutlines[0], 0)->y, 283);
  EXPECT_LT(PointAt(&s->extraOutlines[1], 0)->x, 283);
  EXPECT_LT(PointAt(&s->extraOutlines[1], 0)->y, 283);
  // Every symbol has an outline.
  for (int16_t t : {111, 113, 114, 116, 117, 118, 119, 120, 121, 122, 124, 127, 128, 130, 132, 133, 134, 135, 176,
                    177}) {
    Rec r = Make(t);
    EXPECT_GE(PointCount(&Built(r.get())->vertices), 3) << t;
  }
}

}  // namespace

namespace {

// ---- stars and seals ----

TEST(Stars, RingStarsFromEllipses) {
  struct Case {
    const char* name;
    int16_t type;
    bool xml;
    std::vector<std::pair<uint8_t, int32_t>> adjusts;
    Pts prefix;
    int32_t count;
  };
  // In the binary star4, 8100 is measured inwards from the edge: 10800 - 8100 = 2700 of 21600
  // leaves an inner radius of 180 of 1440. At 45 degrees that is 127 on both axes, so the first
  // inner point is (847, 592), as in the XML default. Binary star5 with values of 1000 and 99999
  // keeps the start of the default star.
  const std::vector<Case> cases = {
      {"star5 binary", 12, false, {},
       {{0, 550}, {550, 551}, {720, 0}, {889, 551}, {1439, 550}, {993, 889}, {1164, 1439}, {720, 1098}, {275, 1439},
        {446, 889}}, 10},
      {"star5 binary adjusted", 12, false, {{0, 1000}, {1, 99999}},
       {{0, 550}, {550, 551}, {720, 0}}, 10},
      {"star5 xml", 12, true, {},
       {{0, 550}, {550, 550}, {720, 0}, {889, 550}, {1439, 550}, {995, 889}, {1164, 1439}, {720, 1100}, {275, 1439},
        {444, 889}}, 10},
      {"star6", 324, true, {},
       {{0, 360}, {479, 359}, {720, 0}, {960, 359}, {1439, 360}, {1200, 720}, {1439, 1080}, {960, 1080}, {720, 1440},
        {479, 1080}, {0, 1080}, {239, 720}}, 12},
      {"star7", 325, true, {},
       {{0, 926}, {221, 640}, {142, 285}, {498, 285}, {720, 0}, {941, 285}, {1297, 285}, {1218, 640}, {1440, 926},
        {1119, 1084}, {1040, 1440}, {720, 1281}, {399, 1440}, {320, 1084}}, 14},
      {"star10", 326, true, {}, {{0, 497}, {198, 359}, {275, 137}, {520, 137}, {720, 0}}, 20},
      {"star12", 327, true, {}, {{0, 720}, {198, 580}, {96, 360}, {338, 338}, {360, 96}, {580, 198}, {720, 0}}, 24},
      {"star4 xml", 187, true, {}, {{720, 0}, {847, 592}, {1440, 720}, {847, 847}, {720, 1440}, {592, 847}}, 8},
      {"star4 8100", 187, false, {{0, 8100}}, {{720, 0}, {847, 592}, {1440, 720}, {847, 847}}, 8},
      {"star4 binary", 187, false, {}, {{720, 0}, {835, 605}, {1440, 720}, {835, 835}, {720, 1440}, {605, 835}}, 8},
      {"star8 unset", 58, false, {}, {{720, 0}, {950, 201}}, 16},
      {"seal1", 71, false, {}, {{28, 149}, {489, 414}}, 24},
      {"seal2", 72, true, {}, {{993, 13}, {964, 392}}, 28},
  };
  for (const Case& c : cases) {
    Rec r = Make(c.type, 1440, 1440, c.xml);
    for (auto [i, v] : c.adjusts) AddAdjust(r.get(), i, v);
    PageShape* s = Built(r.get());
    Pts got = Points(&s->vertices);
    ASSERT_EQ(int32_t(got.size()), c.count) << c.name;
    Pts head(got.begin(), got.begin() + c.prefix.size());
    EXPECT_EQ(head, c.prefix) << c.name;
  }
  Rec xml5 = Make(12, 1440, 1440, true);
  PageShape* s = Built(xml5.get());
  EXPECT_EQ(s->adjust[0], 19098);
  EXPECT_EQ(s->adjust[1], 105146);
  EXPECT_EQ(s->adjust[2], 110557);
  EXPECT_EQ(s->adjustSet[0], 0);
  Rec ten = Make(326, 1440, 1440, true);
  Pts p = Points(&Built(ten.get())->vertices);
  // Points 9 and 19 of the 20 are inner points at mid height, opposite each other. They lie 643
  // right and 644 left of 720, because fractions are dropped and not rounded.
  EXPECT_EQ(p[9], (EnginePoint{1363, 720}));
  EXPECT_EQ(p[19], (EnginePoint{76, 720}));
}

TEST(Stars, RingStarsFromArcs) {
  // star24 clamped to 50000: the inner circle is the outer one.
  Rec r = Make(92, 566, 566, true);
  AddAdjust(r.get(), 0, 60000);
  PageShape* s = Built(r.get());
  EXPECT_EQ(s->adjust[0], 50000);
  ASSERT_EQ(PointCount(&s->vertices), 48);
  for (int32_t k = 0; k < 24; ++k) {
    PointList outer;
    outer.Init();
    EllipseArcPoints(&outer, 0, 0, 566, 566, k * 240 + 120, 240);
    ASSERT_GT(PointCount(&outer), 0);
    // Outer and inner points alternate, with inner ones at odd places. Angles count 16 to the
    // degree, 5760 to a circle, so 24 points are 240 apart and an inner one lies 120 further on.
    // Its place is the first point of an arc starting there on the full circle.
    EXPECT_EQ(*PointAt(&s->vertices, 2 * k + 1), *PointAt(&outer, 0)) << k;
    outer.Destroy();
  }
  // Empty inner circles put every inner point on the centre.
  for (bool xml : {true, false}) {
    Rec e = Make(59, 566, 566, xml);
    // The formats count from opposite ends: 0 in XML is an inner radius of nothing, while the
    // binary value counts from the edge and reaches the centre at 10800.
    AddAdjust(e.get(), 0, xml ? 0 : 10800);
    s = Built(e.get());
    ASSERT_EQ(PointCount(&s->vertices), 32);
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(*PointAt(&s->vertices, 2 * k + 1), (EnginePoint{283, 283})) << k;
  }
  // Binary defaults stored; star8 with a value goes round the arcs.
  Rec b = Make(60, 566, 566);
  EXPECT_EQ(Built(b.get())->adjust[0], 2588);
  Rec eight = Make(58, 566, 566);
  AddAdjust(eight.get(), 0, 2588);
  s = Built(eight.get());
  EXPECT_EQ(s->extentW, 566);
  ASSERT_EQ(PointCount(&s->vertices), 16);
  // Absurd values keep the point count.
  for (int32_t v : {-2000000000, 2000000000, 100000, -1}) {
    Rec h = Make(60, 566, 566);
    AddAdjust(h.get(), 0, v);
    EXPECT_EQ(PointCount(&Built(h.get())->vertices), 64) << v;
  }
  g_EngineStatus = 0;
}

}  // namespace

namespace {

// ---- arcs, rings and faces ----

Pts ArcOf(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep, int32_t thinDivisor) {
  PointList arc;
  arc.Init();
  EllipseArcPoints(&arc, x, y, w, h, start, sweep);
  Pts all = Points(&arc), out;
  arc.Destroy();
  const size_t k = thinDivisor > 0 ? all.size() / size_t(thinDivisor) + 1 : size_t(-thinDivisor);
  for (size_t i = 0; i < all.size(); i += k) out.push_back(all[i]);
  return out;
}

TEST(ArcsAndFaces, ArcAndBlockArc) {
  // The binary default: box (-700, 0, 1400, 1400), start 1440, sweep -1440,
  // centre (0, 700); drawn in a 700 box the page points are its own.
  Rec r = Make(19, 700, 700);
  PageShape* s = Built(r.get());
  Pts expected = ArcOf(-700, 0, 1400, 1400, 1440, -1440, 1300);
  ASSERT_FALSE(expected.empty());
  // The open arc is compared before the centre is added: the line is drawn along the curve alone,
  // while the filled area closes through the centre.
  EXPECT_EQ(Points(&s->extraOutlines[0]), expected);
  expected.push_back(EnginePoint{0, 700});
  EXPECT_EQ(Points(&s->vertices), expected);
  // XML default: from the top clockwise to the right, then the centre.
  Rec x = Make(19, 700, 700, true);
  s = Built(x.get());
  // XML angles are in 60000ths of a degree: 16200000 is 270 degrees. With 16 to the degree and the
  // sign turned this is the start of -4320 used for the expected arc.
  EXPECT_EQ(s->adjust[0], 16200000);
  expected = ArcOf(0, 0, 700, 700, -4320, -1440, 1300);
  expected.push_back(EnginePoint{350, 350});
  EXPECT_EQ(Points(&s->vertices), expected);
  // Factors of 0 leave the arc without an outline rather than dividing.
  Rec zero = Make(19, 700, 700);
  AddAdjust(zero.get(), 0, 100 * 65536);
  AddAdjust(zero.get(), 1, 120 * 65536);
  EXPECT_EQ(PointCount(&Built(zero.get())->vertices), 0);
  // Block arc, binary default: outer upper half, inner back.
  Rec b = Make(95, 700, 700);
  s = Built(b.get());
  expected = ArcOf(0, 0, 700, 700, 2880, -2880, 650);
  // The inner arc runs the other way, so that joining the two lists makes one closed band and not
  // a crossing. Its box is inset by a quarter of 700, 175, which leaves 350 across. The XML case
  // has start angles written differently, but 2880 and -2880 are the same point of the circle.
  Pts inner = ArcOf(175, 175, 350, 350, 5760, 2880, 650);
  expected.insert(expected.end(), inner.begin(), inner.end());
  EXPECT_EQ(Points(&s->vertices), expected);
  Rec bx = Make(95, 700, 700, true);
  s = Built(bx.get());
  EXPECT_EQ(s->adjust[0], 10800000);
  EXPECT_EQ(s->adjust[2], 25000);
  expected = ArcOf(0, 0, 700, 700, -2880, -2880, 650);
  inner = ArcOf(175, 175, 350, 350, 0, 2880, 650);
  expected.insert(expected.end(), inner.begin(), inner.end());
  EXPECT_EQ(Points(&s->vertices), expected);
}

TEST(ArcsAndFaces, NoSymbolSmileySunMoon) {
  Rec n = Make(57, 566, 566);
  PageShape* s = Built(n.get());
  ASSERT_EQ(s->subpaths.Size(), 2);
  EXPECT_EQ(Points(static_cast<const DynArray*>(s->subpaths.Get(0))), ArcOf(67, 67, 430, 430, 2015, -2590, -1));
  EXPECT_EQ(Points(static_cast<const DynArray*>(s->subpaths.Get(1))), ArcOf(67, 67, 430, 430, 2304, 2590, -1));
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(1), kSubpathHole);
  Rec bar = Make(57, 566, 566);
  // With a ring this thick the two holes have nothing left to show, so a single plain face must
  // remain and no empty hole subpaths.
  AddAdjust(bar.get(), 0, 7200);
  s = Built(bar.get());
  ASSERT_EQ(s->subpaths.Size(), 1);
  EXPECT_EQ(s->subpathKinds.Item<int32_t>(0), kFacePlain);
  Rec full = Make(57, 566, 566, true);
  AddAdjust(full.get(), 0, 80000);
  s = Built(full.get());
  EXPECT_EQ(s->adjust[0], 50000);
  // Smiles and frowns: the mouth's middle below or above its ends.
  for (auto [xml, value, smile] : {std::tuple{false, -1, true}, {true, -1, true}, {true, -4653, false}}) {
    Rec f = Make(96, 566, 566, xml);
    if (value != -1) AddAdjust(f.get(), 0, value);
    s = Built(f.get());
    ASSERT_EQ(s->subpaths.Size(), 2);
    Pts mouth = Points(&s->extraOutlines[0]);
    ASSERT_GE(mouth.size(), 3u);
    // Page y grows downwards, so a middle point with a larger y than the ends means a smile. In
    // the loop above, -1 stands for a record without the adjust value.
    const int32_t middle = mouth[mouth.size() / 2].y, end = mouth.front().y;
    EXPECT_EQ(middle > end, smile) << xml << " " << value;
  }
  Rec sun = Make(183, 566, 566);
  s = Built(sun.get());
  // Ray 0 points right from the centre at 283: its tip is on the edge and its base 114 further in,
  // 35 to either side. Ray 2 is the same ray pointing up. Ray 1 lies between them, with its tip
  // 283 * cos 45 = 200 from the centre on both axes, (483, 83).
  ASSERT_EQ(s->subpaths.Size(), 8);
  EXPECT_EQ(Points(static_cast<const DynArray*>(s->subpaths.Get(0))), (Pts{{566, 283}, {452, 318}, {452, 248}}));
  EXPECT_EQ(Points(static_cast<const DynArray*>(s->subpaths.Get(2))), (Pts{{283, 0}, {318, 114}, {248, 114}}));
  EXPECT_EQ(Points(static_cast<const DynArray*>(s->subpaths.Get(1))), (Pts{{483, 83}, {433, 196}, {370, 133}}));
  Rec xs = Make(183, 566, 566, true);
  EXPECT_EQ(Built(xs.get())->adjust[0], 25000);
  // The moon's worked box, and fractions without an inner arc.
  Rec moon = Make(184, 283, 566);
  s = Built(moon.get());
  // The box shows the left half of a 566 circle, from the bottom clockwise to the top. The inner
  // arc then leads back down, and its left edge at 141 is half of the 283 width, so the crescent
  // is half as thick as the box.
  Pts expected = ArcOf(0, 0, 566, 566, -1440, -2880, -3);
  Pts inner = ArcOf(141, -96, 850, 760, 2096, 1536, -3);
  expected.insert(expected.end(), inner.begin(), inner.end());
  EXPECT_EQ(Points(&s->vertices), expected);
  // For these values the outline is the outer arc alone: the number of points must be exactly that
  // of the arc, with no stray inner points added.
  for (int32_t a : {21600, 30000, -7200, -100000, 2000000000}) {
    Rec m = Make(184, 283, 566);
    AddAdjust(m.get(), 0, a);
    EXPECT_EQ(PointCount(&Built(m.get())->vertices), int32_t(ArcOf(0, 0, 566, 566, -1440, -2880, -3).size())) << a;
  }
}

}  // namespace

namespace {

// ---- callouts ----

TEST(Callouts, LeadersAndAccentBars) {
  Rec c1 = Make(41);
  PageShape* s = Built(c1.get());
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{-425, 1610}, {-113, 170}}));
  EXPECT_EQ(Points(&s->vertices), (Pts{{0, 0}, {1440, 0}, {1440, 1440}, {0, 1440}}));
  Rec one = Make(41);
  // One value set moves one coordinate: 10800 of 21600 on 1440 is 720. The y of 1610 still comes
  // from the default, so values are filled in slot by slot.
  AddAdjust(one.get(), 0, 10800);
  s = Built(one.get());
  EXPECT_EQ(*PointAt(&s->extraOutlines[0], 0), (EnginePoint{720, 1610}));
  for (auto [xml, x] : {std::pair{false, -113}, {true, -119}}) {
    Rec a = Make(44, 1440, 1440, xml);
    s = Built(a.get());
    EXPECT_EQ(Points(&s->extraOutlines[1]), (Pts{{x, 0}, {x, 1440}})) << xml;
  }
  Rec three = Make(46);
  EXPECT_EQ(PointCount(&Built(three.get())->extraOutlines[0]), 4);
  // 90-degree callouts: x -120 for the unset ones, the fixed leader unless
  // both heights are set; no accent bar for 179.
  Rec r = Make(179);
  // Slots 1 and 3 are the heights of the two ends: 0 gives y 0 and 21600 gives 1440. In the case
  // after this one slot 3 is missing, so the values in the other slots are not used either.
  AddAdjust(r.get(), 1, 0);
  AddAdjust(r.get(), 3, 21600);
  s = Built(r.get());
  EXPECT_EQ(Points(&s->extraOutlines[0]), (Pts{{-120, 0}, {-120, 1440}}));
  EXPECT_EQ(PointCount(&s->extraOutlines[1]), 0);
  Rec f = Make(178);
  AddAdjust(f.get(), 0, 100);
  AddAdjust(f.get(), 1, 100);
  AddAdjust(f.get(), 2, 100);
  EXPECT_EQ(Points(&Built(f.get())->extraOutlines[0]), (Pts{{-113, 170}, {-113, 1610}}));
}

TEST(Callouts, WedgeTips) {
  Rec w = Make(61);
  AddAdjust(w.get(), 0, 10);
  AddAdjust(w.get(), 1, 5000);
  PageShape* s = Built(w.get());
  ASSERT_EQ(PointCount(&s->vertices), 21);
  // The tip comes from 10 / 21600 * 1440 = 0.67 and 5000 / 21600 * 1440 = 333.3, both cut to whole
  // numbers. It sits on the left edge and opens the list.
  EXPECT_EQ(*PointAt(&s->vertices, 0), (EnginePoint{0, 333}));
  // Each region's segment: the tip between the segment's two edge points.
  struct Region {
    int32_t x, y;
    EnginePoint before, after;
  };
  // The regions go clockwise from the left part of the top edge, two to a side. The edge points
  // mirror each other, 238 with 1202 and 589 with 851, both adding up to 1440. Tips beyond a
  // corner on the diagonal belong to the top or bottom side, not to the left or right one.
  const Region regions[] = {
      {-5000, -5000, {238, 0}, {589, 0}},     {26600, -5000, {851, 0}, {1202, 0}},
      {30000, 5000, {1440, 238}, {1440, 589}}, {30000, 15000, {1440, 851}, {1440, 1202}},
      {25000, 25000, {1202, 1440}, {851, 1440}}, {-10000, 25000, {589, 1440}, {238, 1440}},
      {-5000, 15000, {0, 1202}, {0, 851}},    {-5000, 5000, {0, 589}, {0, 238}},
  };
  for (int16_t type : {61, 62, 17}) {
    for (const Region& g : regions) {
      Rec r = Make(type);
      AddAdjust(r.get(), 0, g.x);
      AddAdjust(r.get(), 1, g.y);
      Pts p = Points(&Built(r.get())->vertices);
      EnginePoint tip{int32_t(g.x / 21600.0 * 1440.0), int32_t(g.y / 21600.0 * 1440.0)};
      bool found = false;
      // Searching for the tip between its neighbours makes the test independent of where the
      // outline starts and of how many points the corners have, so one table serves three types.
      for (size_t i = 1; i + 1 < p.size(); ++i) found |= p[i] == tip && p[i - 1] == g.before && p[i + 1] == g.after;
      EXPECT_TRUE(found) << type << " " << g.x << " " << g.y;
    }
  }
  // Inside the box: the body alone.
  Rec inside = Make(62);
  AddAdjust(inside.get(), 0, 10800);
  AddAdjust(inside.get(), 1, 10800);
  Rec body = Make(62);
  AddAdjust(body.get(), 0, -30000);
  // The difference is exactly one point, the tip. The two edge points beside it are therefore in
  // the outline whether or not a wedge is drawn.
  EXPECT_EQ(PointCount(&Built(inside.get())->vertices) + 1, PointCount(&Built(body.get())->vertices));
  Rec balloon = Make(17);
  s = Built(balloon.get());
  EXPECT_EQ(s->adjust[0], 1536);
  EXPECT_EQ(s->adjust[1], 25931);
}

TEST(Callouts, WedgeEllipseAndCloud) {
  Rec e = Make(63, 566, 566);
  AddAdjust(e.get(), 0, 5000);
  AddAdjust(e.get(), 1, 5000);
  PageShape* s = Built(e.get());
  PointList arc;
  arc.Init();
  // A sweep of 5440 is 340 degrees. The gap of 20 degrees stays open for the wedge even when the
  // tip lies inside the ellipse and no tip point is added.
  EllipseArcPoints(&arc, 0, 0, 566, 566, 2320, 5440);
  EXPECT_EQ(Points(&s->vertices), Points(&arc));  // no tip
  Rec t = Make(63, 566, 566);
  s = Built(t.get());
  EllipseArcPoints(&arc, 0, 0, 566, 566, 4160, 5440);
  Pts expected = Points(&arc);
  expected.push_back(EnginePoint{36, 680});
  EXPECT_EQ(Points(&s->vertices), expected);
  arc.Destroy();
  // Cloud bubbles by format; a tip on the centre divides by nothing.
  for (auto [xml, b1, b2, b3] : {std::tuple{true, EnginePoint{139, 521}, EnginePoint{140, 587}, EnginePoint{148, 619}},
                                 {false, EnginePoint{62, 524}, EnginePoint{36, 614}, EnginePoint{23, 675}}}) {
    Rec c = Make(106, 566, 566, xml);
    s = Built(c.get());
    ASSERT_EQ(s->subpaths.Size(), 3);
    const EnginePoint want[3] = {b1, b2, b3};
    for (int i = 0; i < 3; ++i) {
      EngineRect r;
      // The bubbles are compared by the corner of their bounds, with one unit of tolerance, since
      // their many curve points are not the matter here.
      PointArrayBounds(static_cast<const DynArray*>(s->subpaths.Get(i)), &r);
      EXPECT_NEAR(r.left, want[i].x, 1) << xml << " " << i;
      EXPECT_NEAR(r.top, want[i].y, 1) << xml << " " << i;
    }
    EXPECT_GT(PointCount(&s->extraOutlines[3]), 0);
  }
  Rec centre = Make(106, 566, 566);
  // The value 10800 in both slots is the centre itself, so the distance the bubbles are spread
  // along is zero. All three must still be built.
  AddAdjust(centre.get(), 0, 10800);
  AddAdjust(centre.get(), 1, 10800);
  EXPECT_EQ(Built(centre.get())->subpaths.Size(), 3);
}

}  // namespace

namespace {

// Every type of the families with edge adjust values in every slot, on
// boxes of every shape and size, both formats: built and drawn cleanly with
// a bounded outline.
class PresetSweep : public ShapeScreen {};

TEST_F(PresetSweep, EdgeAdjustValuesBuildAndDrawSoundly) {
  std::vector<int16_t> types;
  for (int32_t t = 1; t <= 327; ++t)
    for (auto make : kFamilies)
      if (PageShape* s = make(t)) {
        types.push_back(int16_t(t));
        delete s;
      }
  // Guards the sweep itself: if a family stops claiming a type, the loops below would quietly test
  // less. The number has to be changed when types are added.
  EXPECT_EQ(types.size(), 170u);
  // 21601 and 100001 are one past the full side in the binary and XML scales, and the last two
  // values provoke overflow. The boxes add a single unit, no width at all and a huge width. That
  // makes 170 types * 7 values * 5 boxes * 2 formats = 11900 drawn shapes.
  const int32_t values[] = {0, -1, -21600, 21601, 100001, 2000000000, INT32_MIN};
  const std::pair<int32_t, int32_t> boxes[] = {{200, 100}, {100, 200}, {1, 1}, {0, 30}, {2000000000, 3}};
  for (int16_t t : types) {
    for (int32_t v : values) {
      for (auto [w, h] : boxes) {
        for (bool xml : {false, true}) {
          // Each record freed at once: the engine heap holds one at a time.
          Rec r(NewRecord(t, 10, 10, w, h));
          r->fromXml = xml;
          for (uint8_t i = 0; i < 8; ++i) AddAdjust(r.get(), i, v);
          AddValue(r.get(), kPropFillKind, 1);
          AddValue(r.get(), kPropFillColour, 0x00FF00);
          AddValue(r.get(), kPropByte11, 1);
          AddValue(r.get(), kPropByte12, 1);
          AddValue(r.get(), kPropRotation, 30);
          PageShape* s = Draw(r.get());
          ASSERT_NE(s, nullptr);
          EXPECT_LE(PointCount(&s->vertices), 20000) << t << " " << v;
        }
      }
    }
  }
  g_EngineStatus = 0;
}

// No shape of the families draws as a solid block: a 20 x 20 pixel shape
// outlined in black and filled white shows black lines and white inside.
TEST_F(PresetSweep, NoShapeIsASolidBlackBlock) {
  for (int32_t t = 1; t <= 327; ++t) {
    bool ours = false;
    for (auto make : kFamilies)
      if (PageShape* s = make(t)) {
        ours = true;
        delete s;
      }
    if (!ours) continue;
    for (bool xml : {false, true}) {
      // The screen leaves 20 pixels free on all sides of the shape, so callout leaders that lie
      // beside the box are counted as well.
      Open(60, 60);
      ShapeRecord* r = Record(int16_t(t), 20, 20, 20, 20);
      r->fromXml = xml;
      AddValue(r, kPropFillKind, 1);
      AddValue(r, kPropFillColour, 0xFFFFFF);
      AddValue(r, kPropByte11, 1);
      AddValue(r, kPropByte12, 1);
      AddValue(r, kPropValue13, 0);
      Draw(r);
      int32_t black = 0;
      // The leaders of the borderless callouts lie beside the box.
      for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x) black += At(x, y) == Px(0);
      EXPECT_GT(black, 0) << t << " draws nothing";
      // The box covers 20 * 20 = 400 pixels, so 300 black ones are three quarters of it. Thin
      // outlines stay well below that, while a shape filled in the line colour goes over it.
      EXPECT_LT(black, 300) << t << " is a black block";
    }
  }
}

}  // namespace
