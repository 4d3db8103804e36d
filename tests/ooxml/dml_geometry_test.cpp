/*
 * Checks the way from DrawingML geometry markup to drawable points: preset names to shape type
 * numbers, guide formulas to integers, and custom geometry to point and kind arrays. Guides are
 * tested both alone and as lists, where one guide reads the values of others. The path tests parse
 * a snippet into a DmlCustomGeometry through Geometry() and then let DmlBuildShapePath scale it to
 * a target size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ooxml/dml/dml_geometry.h"
#include "ooxml/dml_fixture.h"

namespace {

TEST(DmlPreset, NamesGiveShapeTypes) {
  struct Case {
    const char* name;
    int32_t type;
  } cases[] = {{"rect", 1}, {"flowChartTerminator", 116}, {"accentBorderCallout1", 50},
               {"wedgeRoundRectCallout", 62}, {"funnel", -1}, {"Rect", 1}, {"leftCircularArrow", 104},
               {"zzz", 1}, {"", 1}};
  // Unknown, empty and wrongly cased names give 1, the same number as rect. funnel is a known name
  // that still gives -1, so -1 does not mean "not found".
  for (const Case& k : cases) EXPECT_EQ(DmlPresetTypeOfName(k.name), k.type) << k.name;
  // Every entry of the table is reached by the search.
  const DmlPresetEntry* t = DmlPresetTable();
  for (int32_t i = 0; i < kDmlPresetCount; i++) {
    EXPECT_EQ(DmlPresetTypeOfName(t[i].name), t[i].type) << t[i].name;
    // Strictly ascending strcmp order also rules out duplicate names. Entry 0 has no predecessor
    // to compare with.
    if (i) {
      EXPECT_LT(std::strcmp(t[i - 1].name, t[i].name), 0);
    }
  }
}

TEST(DmlGuide, FormulasEvaluate) {
  struct Case {
    const char* fmla;
    int32_t w, h, want;
  } cases[] = {
      {"*/ w 1 2", 100, 0, 50},       {"+- 10 5 3", 0, 0, 12},       {"?: 0 7 9", 0, 0, 9},
      {"pin 10 5 20", 0, 0, 10},      {"pin 10 25 20", 0, 0, 20},    {"max w h", 3, 4, 4},
      {"sin 100 5400000", 0, 0, 100}, {"cos 100 5400000", 0, 0, 0},  {"at2 1 1", 0, 0, 2700000},
      {"mod 3 4 0", 0, 0, 5},         {"foo 3", 0, 0, 3},            {"  */   w  1   2  ", 100, 0, 50},
      {"*/ w 1 0", 100, 0, 0},        {"+/ 1 2 0", 0, 0, 0},         {"sqrt 16", 0, 0, 4},
      {"abs 7", 0, 0, 7},             {"min 3 2", 0, 0, 2},
  };
  // Angles are in 60000ths of a degree: 5400000 is 90 degrees, and at2 1 1 gives 45 degrees,
  // 2700000. mod 3 4 0 is the root of 9 + 16 + 0, so 5. A zero divisor gives 0, and an unknown
  // operator gives its first argument.
  for (const Case& k : cases) {
    DmlGeomGuide g;
    DmlParseGuideFormula(&g, k.fmla);
    EXPECT_EQ(DmlEvalGuide(&g, k.w, k.h), k.want) << k.fmla;
  }
  DmlGeomGuide longTokens;
  DmlParseGuideFormula(&longTokens, "val 0123456789012345678901234567890123456789 a b c d e");
  // The 40-character token is cut to 31 characters plus the terminator. Of the surplus tokens, the
  // last one is what extra holds.
  EXPECT_EQ(std::strlen(longTokens.arg[0]), 31u);
  EXPECT_STREQ(longTokens.extra, "e");
}

TEST(DmlGuide, NamesAndNegativesResolveInOrder) {
  DmlList<DmlGeomGuide> av, gd;
  auto add = [](DmlList<DmlGeomGuide>* l, const char* name, const char* f) {
    auto* g = new DmlGeomGuide();
    std::strcpy(g->name, name);
    DmlParseGuideFormula(g, f);
    l->Add(g);
  };
  add(&av, "adj", "val 25000");
  add(&gd, "a", "*/ w adj 100000");
  add(&gd, "b", "+- a 0 -10");
  add(&gd, "c", "val -5");
  add(&gd, "d", "*/ hd2 1 1");
  // The adjust values must be evaluated first, because the second list reads them: a is 400 *
  // 25000 / 100000 = 100, b is a + 0 - (-10) = 110, and the built-in hd2 is half the height, 100.
  DmlEvalGuideList(&av, 400, 200, nullptr);
  DmlEvalGuideList(&gd, 400, 200, &av);
  EXPECT_EQ(DmlFindGuide(&gd, &av, "a")->value, 100);
  EXPECT_EQ(DmlFindGuide(&gd, &av, "b")->value, 110);
  EXPECT_EQ(DmlFindGuide(&gd, &av, "c")->value, -5);
  EXPECT_EQ(DmlFindGuide(&gd, &av, "d")->value, 100);
  EXPECT_EQ(DmlFindGuide(&gd, &av, "adj")->value, 25000);
  EXPECT_EQ(DmlFindGuide(&gd, &av, "zz"), nullptr);
}

// The caller owns the returned object. The catch handler makes it the context's handler at the
// root element, so the child elements go to it.
DmlCustomGeometry* Geometry(const std::string& xml, const DmlXfrmRef* x = nullptr) {
  auto* g = new DmlCustomGeometry(nullptr, x);
  DmlCatch root([&](XmlHandlerContext* c) { c->handler = g; });
  DmlParseString(xml, &root);
  return g;
}

TEST(DmlGeometry, PathsBecomePointsAndKinds) {
  DmlXfrmRef x{100, 200, 1000, 500};
  std::unique_ptr<DmlCustomGeometry> g(Geometry(
      "<a:custGeom " DML_NS "><a:avLst/><a:gdLst><a:gd name=\"half\" fmla=\"*/ w 1 2\"/></a:gdLst>"
      "<a:ahLst/><a:rect l=\"l\" t=\"0\" r=\"r\" b=\"914400\"/><a:pathLst>"
      "<a:path w=\"100\" h=\"50\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"half\" y=\"25\"/></a:lnTo>"
      "<a:lnTo><a:pt x=\"100\" y=\"50\"/></a:lnTo><a:close/></a:path>"
      "<a:path w=\"0\" h=\"0\"><a:moveTo><a:pt x=\"5\" y=\"5\"/></a:moveTo><a:cubicBezTo><a:pt x=\"1\" y=\"1\"/><a:pt x=\"2\" y=\"2\"/><a:pt x=\"3\" y=\"3\"/></a:cubicBezTo>"
      "<a:arcTo wR=\"1\" hR=\"2\" stAng=\"0\" swAng=\"5400000\"/></a:path>"
      "<a:path><a:lnTo><a:pt x=\"1\" y=\"1\"/></a:lnTo></a:path><a:path><a:lnTo><a:pt x=\"9\" y=\"9\"/></a:lnTo></a:path>"
      "</a:pathLst></a:custGeom>",
      &x));
  // The names l and r resolve against the frame, 100 and 100 + 1000. Plain numbers are EMU turned
  // into twips: 914400 / 635 = 1440.
  EXPECT_EQ(g->rect[0], 100);
  EXPECT_EQ(g->rect[1], 0);
  EXPECT_EQ(g->rect[2], 1100);
  EXPECT_EQ(g->rect[3], 1440);
  ASSERT_EQ(g->paths.Count(), 4);
  ASSERT_EQ(g->paths[0]->segments.Count(), 3);  // moveTo, one shared lnTo, close
  // x and y are separate entries, so the two merged lnTo points make four.
  EXPECT_EQ(g->paths[0]->segments[1]->points.size(), 4u);
  // The arc radius stays as its attribute text after parsing.
  EXPECT_EQ(g->paths[1]->segments[2]->wR, "1");
  std::vector<int32_t> pts, kinds;
  int32_t count = -1;
  DmlBuildShapePath(g.get(), 2000, 1000, &pts, &kinds, &count);
  // First path: (0,0) (1000,500) (2000,1000) (0,0); kinds 1, 1, 2.
  ASSERT_GE(pts.size(), 8u);
  EXPECT_EQ(std::vector<int32_t>(pts.begin(), pts.begin() + 8), (std::vector<int32_t>{0, 0, 1000, 500, 2000, 1000, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(kinds.begin(), kinds.begin() + 3), (std::vector<int32_t>{1, 1, 2}));
  // Second path with w = h = 0: finite, one Bezier entry; third path one line; the fourth is ignored.
  EXPECT_EQ(pts.size() / 2, size_t(4 + 4 + 1));
  // A moveTo adds a point but no kind. The close adds both, repeating the start point, while the
  // arc adds neither: the points are 4 + 4 + 1 and the kinds 3 + 1 + 1.
  EXPECT_EQ(kinds.size(), size_t(3 + 1 + 1));
  EXPECT_EQ(count, 9);
  std::vector<int32_t> again, againKinds;
  // A geometry yields its path once. A second build leaves the vectors empty and sets count, still
  // 9 from before, to 0.
  DmlBuildShapePath(g.get(), 2000, 1000, &again, &againKinds, &count);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(count, 0);
}

TEST(DmlGeometry, UnstrokedSecondPathWithOneSegmentEnds) {
  std::unique_ptr<DmlCustomGeometry> g(Geometry(
      "<a:custGeom " DML_NS "><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"1\" y=\"1\"/></a:moveTo>"
      "<a:lnTo><a:pt x=\"2\" y=\"2\"/></a:lnTo></a:path><a:path stroke=\"false\"><a:lnTo><a:pt x=\"3\" y=\"3\"/></a:lnTo></a:path>"
      "</a:pathLst></a:custGeom>"));
  std::vector<int32_t> pts, kinds;
  int32_t count = 0;
  DmlBuildShapePath(g.get(), 10, 10, &pts, &kinds, &count);
  // Only the first path's moveTo and lnTo arrive, two points of two values; the unstroked path's
  // (3,3) would have made it six values.
  EXPECT_EQ(pts.size(), 4u);
  EXPECT_EQ(count, 2);
}

}  // namespace
