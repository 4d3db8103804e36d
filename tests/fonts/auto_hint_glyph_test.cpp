#include "fonts/outline/auto_hint_glyph.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "font_test_support.h"
#include "fonts/engine/engine_context.h"
#include "fonts/engine/glyph_test_hooks.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/auto_hint_loader.h"

namespace {

constexpr int32_t kUnit = 1 << 16;

// A glyph of whole font units and a hints record over it.
struct HintFixture {
  AutoHintMetrics metrics{};
  std::vector<int32_t> fx, fy;
  std::vector<char> tags;
  std::vector<short> ends;
  std::vector<uint64_t> memory;
  AutoHintHints h{};

  explicit HintFixture(int32_t upem = 2048, int32_t scale = kUnit) {
    metrics.unitsPerEm = upem;
    metrics.axis[0].scale = metrics.axis[1].scale = scale;
    metrics.axis[0].edgeDistanceThreshold = metrics.axis[1].edgeDistanceThreshold = 10;
  }
  void Contour(std::initializer_list<std::pair<int32_t, int32_t>> pts) {
    for (auto [x, y] : pts) {
      fx.push_back(x);
      fy.push_back(y);
      tags.push_back(1);
    }
    ends.push_back(short(fx.size() - 1));
  }
  void Reload(int32_t script = kScriptLatin) {
    int32_t n = int32_t(fx.size());
    memory.assign(size_t(AutoHintGlyphMemory(n) / 8 + 1), 0);
    auto* bytes = reinterpret_cast<uint8_t*>(memory.data());
    h = AutoHintHints{};
    h.metrics = &metrics;
    h.script = script;
    h.xScale = metrics.axis[0].scale;
    h.yScale = metrics.axis[1].scale;
    h.pointCount = n;
    h.contourCount = int32_t(ends.size());
    h.contourEnds = ends.data();
    h.points = reinterpret_cast<AutoHintPoint*>(bytes);
    size_t at = (size_t(n) * sizeof(AutoHintPoint) + 7) & ~size_t(7);
    for (int d = 0; d < 2; ++d) {
      h.axis[d].segments = reinterpret_cast<AutoHintSegment*>(bytes + at);
      at += (size_t(n) * sizeof(AutoHintSegment) + 7) & ~size_t(7);
      h.axis[d].edges = reinterpret_cast<AutoHintEdge*>(bytes + at);
      at += (size_t(n) * sizeof(AutoHintEdge) + 7) & ~size_t(7);
    }
    AutoHintReload(&h, fx.data(), fy.data(), tags.data());
  }
};

TEST(AutoHintPoints, DirectionsAndWeakPoints) {
  EXPECT_EQ(AutoHintDirection(100, 8), kDirRight);
  EXPECT_EQ(AutoHintDirection(100, 9), kDirNone);
  EXPECT_EQ(AutoHintDirection(8, 100), kDirUp);
  EXPECT_EQ(AutoHintDirection(-8, -100), kDirDown);
  EXPECT_EQ(AutoHintDirection(0, 0), kDirNone);

  // Point 1 of each contour: in (100, 8) and out (100, -8) is weak; in
  // (100, 8) and out (8, 100) is strong.
  HintFixture f;
  f.Contour({{0, 0}, {100, 8}, {200, 0}, {100, -500}});
  f.Contour({{1000, 0}, {1100, 8}, {1108, 108}, {900, 300}});
  f.Reload();
  EXPECT_EQ(f.h.points[1].inDir, kDirRight);
  EXPECT_EQ(f.h.points[1].outDir, kDirRight);
  EXPECT_TRUE(f.h.points[1].flags & kPointWeak);
  EXPECT_EQ(f.h.points[5].outDir, kDirUp);
  EXPECT_FALSE(f.h.points[5].flags & kPointWeak);
}

TEST(AutoHintPoints, AtanCountsTwoHundredFiftySixForPi) {
  EXPECT_EQ(AutoHintAtan(10, 0), 0);
  EXPECT_EQ(AutoHintAtan(-10, 0), 256);
  EXPECT_EQ(AutoHintAtan(0, 10), 128);
  EXPECT_EQ(AutoHintAtan(0, -10), -128);
  EXPECT_EQ(AutoHintAtan(10, 10), 64);
  EXPECT_EQ(AutoHintAtan(-10, -10), -192);
  EXPECT_EQ(AutoHintAtan(-10, 10), 192);
}

TEST(AutoHintPoints, AnSCurveHasInflections) {
  HintFixture f;
  // Turning left, then right.
  f.Contour({{0, 0}, {100, 0}, {200, 100}, {300, 300}, {400, 400}, {500, 400}, {500, 800}, {0, 800}});
  f.Reload();
  int inflections = 0;
  for (int32_t i = 0; i < f.h.pointCount; ++i) inflections += (f.h.points[i].flags & kPointInflection) != 0;
  EXPECT_GT(inflections, 0);
  HintFixture square;
  square.Contour({{0, 0}, {0, 500}, {500, 500}, {500, 0}});
  square.Reload();
  for (int32_t i = 0; i < square.h.pointCount; ++i) EXPECT_FALSE(square.h.points[i].flags & kPointInflection);
}

TEST(AutoHintSegments, LatinStemLinksAndEdges) {
  EXPECT_EQ(AutoHintLinkThreshold(2048), 8);
  EXPECT_EQ(AutoHintLinkScoreTerm(2048), 3000);
  EXPECT_EQ(AutoHintLinkThreshold(100), 1);

  // A clockwise rectangle: up at x 100, down at x 300, 700 units of overlap.
  HintFixture f;
  f.Contour({{100, 0}, {100, 700}, {300, 700}, {300, 0}});
  f.Reload();
  EXPECT_EQ(f.h.axis[0].majorDir, kDirUp);
  ASSERT_EQ(AutoHintComputeSegments(&f.h, 0), 0);
  ASSERT_EQ(f.h.axis[0].segmentCount, 2);
  AutoHintLinkSegments(&f.h, 0);
  const AutoHintSegment* s = f.h.axis[0].segments;
  int up = s[0].dir == kDirUp ? 0 : 1;
  EXPECT_EQ(s[up].pos, 100);
  EXPECT_EQ(s[1 - up].pos, 300);
  EXPECT_EQ(s[up].minCoord, 0);
  EXPECT_EQ(s[up].maxCoord, 700);
  EXPECT_EQ(s[up].score, 200 + 3000 / 700);
  EXPECT_EQ(s[up].link, 1 - up);
  EXPECT_EQ(s[1 - up].link, up);
  ASSERT_EQ(AutoHintComputeEdges(&f.h, 0), 0);
  ASSERT_EQ(f.h.axis[0].edgeCount, 2);
  const AutoHintEdge* e = f.h.axis[0].edges;
  EXPECT_EQ(e[0].fpos, 100);
  EXPECT_EQ(e[1].fpos, 300);
  EXPECT_EQ(e[0].link, 1);
  EXPECT_EQ(e[1].link, 0);
  EXPECT_EQ(e[0].dir, kDirUp);

  // Overlaps below the threshold do not link.
  HintFixture thin;
  thin.Contour({{100, 0}, {100, 7}, {300, 7}, {300, 0}});
  thin.Reload();
  ASSERT_EQ(AutoHintComputeSegments(&thin.h, 0), 0);
  AutoHintLinkSegments(&thin.h, 0);
  for (int32_t i = 0; i < thin.h.axis[0].segmentCount; ++i) EXPECT_EQ(thin.h.axis[0].segments[i].link, kNone);
}

TEST(AutoHintSegments, SerifsLinkThroughTheirStem) {
  // The stem at 100..300 and a thin stroke at 140..150 near its top: the up
  // segment at 100 prefers the stroke's down segment, which is linked to its
  // own partner, so the up segment keeps it as a serif.
  HintFixture f;
  f.Contour({{100, 0}, {100, 700}, {300, 700}, {300, 0}});
  f.Contour({{140, 600}, {140, 700}, {150, 700}, {150, 600}});
  f.Reload();
  ASSERT_EQ(AutoHintComputeSegments(&f.h, 0), 0);
  AutoHintLinkSegments(&f.h, 0);
  int32_t serifs = 0;
  for (int32_t i = 0; i < f.h.axis[0].segmentCount; ++i) serifs += f.h.axis[0].segments[i].serif != kNone;
  EXPECT_GE(serifs, 1);
}

TEST(AutoHintSegments, BlueEdgesTakeTheNearestZone) {
  HintFixture f(2048, kUnit / 4);
  AutoHintAxis& y = f.metrics.axis[1];
  y.blueCount = 2;
  y.blues[0] = {{1490, 0, 1472}, {1510, 0, 1536}, kBlueActive | kBlueTop};
  y.blues[1] = {{0, 0, 0}, {-20, 0, -64}, kBlueActive};
  f.Contour({{100, 0}, {100, 1500}, {300, 1500}, {300, 0}});
  f.Reload();
  ASSERT_EQ(AutoHintComputeSegments(&f.h, 1), 0);
  AutoHintLinkSegments(&f.h, 1);
  ASSERT_EQ(AutoHintComputeEdges(&f.h, 1), 0);
  AutoHintBlueEdges(&f.h);
  ASSERT_EQ(f.h.axis[1].edgeCount, 2);
  EXPECT_EQ(f.h.axis[1].edges[0].blue, &y.blues[1].ref);
  EXPECT_EQ(f.h.axis[1].edges[1].blue, &y.blues[0].ref);
}

TEST(AutoHintCjk, EdgesKeepTheirDirection) {
  // Two stems side by side share x 300: the latin class makes one edge of
  // both segments there, the CJK class one per direction.
  for (int32_t script : {int32_t(kScriptLatin), int32_t(kScriptCjk)}) {
    HintFixture f;
    f.Contour({{100, 0}, {100, 700}, {300, 700}, {300, 0}});
    f.Contour({{300, 0}, {300, 700}, {500, 700}, {500, 0}});
    f.Reload(script);
    ASSERT_EQ(AutoHintComputeSegments(&f.h, 0), 0);
    if (script == kScriptCjk) AutoHintCjkLinkSegments(&f.h, 0);
    else AutoHintLinkSegments(&f.h, 0);
    ASSERT_EQ(AutoHintComputeEdges(&f.h, 0), 0);
    EXPECT_EQ(f.h.axis[0].edgeCount, script == kScriptCjk ? 4 : 3);
    for (int32_t e = 1; e < f.h.axis[0].edgeCount; ++e)
      EXPECT_LE(f.h.axis[0].edges[e - 1].fpos, f.h.axis[0].edges[e].fpos);
  }
}

TEST(AutoHintCjk, StemWidthsAndShifts) {
  AutoHintAxis none{};
  EXPECT_EQ(AutoHintCjkStemWidth(&none, 77), 74);
  EXPECT_EQ(AutoHintCjkStemWidth(&none, 100), 100);
  EXPECT_EQ(AutoHintCjkStemWidth(&none, 32), 43);
  EXPECT_EQ(AutoHintCjkStemWidth(&none, -77), -74);
  EXPECT_EQ(AutoHintCjkStemWidth(&none, 106), 118);
  EXPECT_EQ(AutoHintCjkStemWidth(&none, 200), 200);
  AutoHintAxis standard{};
  standard.widthCount = 1;
  standard.widths[0].cur = 70;
  EXPECT_EQ(AutoHintCjkStemWidth(&standard, 100), 70);
  standard.widths[0].cur = 30;
  EXPECT_EQ(AutoHintCjkStemWidth(&standard, 40), 48);

  AutoHintMetrics m{};
  AutoHintHints h{};
  h.metrics = &m;
  struct Case {
    int32_t lower, width, shift;
  } cases[] = {{20, 64, -20}, {40, 64, 24}, {64, 64, 0}, {10, 128, -10}, {0, 100, 0}};
  for (const Case& c : cases) {
    AutoHintEdge a{}, b{};
    a.opos = c.lower;
    b.opos = c.lower + c.width;
    int32_t shift = AutoHintStemShift(&h, &a, &b, 0, 1);
    EXPECT_EQ(shift, c.shift) << c.lower << " " << c.width;
    EXPECT_EQ(a.pos, c.lower + shift);
    EXPECT_EQ(b.pos - a.pos, AutoHintCjkStemWidth(&m.axis[1], c.width));
  }
}

TEST(AutoHintLatin, StemWidthsInTheNormalMode) {
  AutoHintAxis none{};
  AutoHintAxis standard{};
  standard.widthCount = 1;
  standard.widths[0].cur = 70;
  struct Case {
    const AutoHintAxis* axis;
    int dim;
    int32_t width;
    uint8_t base, stem;
    int32_t fitted;
  } cases[] = {
      {&none, 0, 30, 0, 0, 56},                  // straight stems are at least 56/64
      {&none, 0, 70, kEdgeRound, 0, 64},         // round ones under 80/64 become a pixel
      {&none, 0, 100, 0, 0, 100},                // no standard width: no quantising
      {&none, 1, 30, 0, kEdgeSerif, 30},         // y serifs under three pixels are kept
      {&none, 0, -30, 0, 0, -56},                // the sign stays
      {&standard, 0, 100, 0, 0, 70},             // within 40 of the standard width
      {&standard, 0, 130, 0, 0, 130},            // fraction 2 kept
      {&standard, 0, 148, 0, 0, 138},            // fraction 20 becomes 10
      {&standard, 0, 160, 0, 0, 182},            // fraction 32 becomes 54
      {&standard, 0, 185, 0, 0, 185},            // fraction 57 kept
      {&standard, 0, 220, 0, 0, 192},            // three pixels and more: rounded
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutoHintLatinStemWidth(c.axis, c.dim, c.width, c.base, c.stem), c.fitted) << c.width;
  standard.widths[0].cur = 30;
  EXPECT_EQ(AutoHintLatinStemWidth(&standard, 0, 50, 0, 0), 48);
}

// x edges at the given unhinted positions (font units = 26.6 at scale 1),
// linked in pairs where link >= 0, fitted by the latin rules.
struct EdgeCase {
  int32_t opos, link, serif;
};
std::vector<int32_t> FitLatinEdges(std::initializer_list<EdgeCase> list) {
  HintFixture f;
  f.Contour({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}});
  f.Reload();
  AutoHintAxisHints& ax = f.h.axis[0];
  ax.edgeCount = 0;
  for (const EdgeCase& c : list) {
    AutoHintEdge& e = ax.edges[ax.edgeCount++];
    e = AutoHintEdge{};
    e.fpos = e.opos = e.pos = c.opos;
    e.link = c.link;
    e.serif = c.serif;
    e.first = e.last = kNone;
    if (c.serif != kNone) e.flags = kEdgeSerif;
  }
  AutoHintLatinHintEdges(&f.h, 0);
  std::vector<int32_t> out;
  for (int32_t i = 0; i < ax.edgeCount; ++i) out.push_back(ax.edges[i].pos);
  return out;
}

TEST(AutoHintLatin, EdgeFitting) {
  // A 60/64 stem centred in the pixel nearest its middle (130 -> 160); a
  // 70/64 stem, placed relative to it, centred 26/64 into a pixel; a wide
  // stem with the edge on the grid that keeps its centre closer (the upper
  // one, 768); a lone edge following the first stem in half pixels; a serif
  // keeping its distance to the lone edge.
  std::vector<int32_t> pos = FitLatinEdges({{100, 1, kNone}, {160, 0, kNone}, {400, 3, kNone}, {470, 2, kNone},
                                            {600, 5, kNone}, {730, 4, kNone}, {800, kNone, kNone},
                                            {850, kNone, 6}});
  EXPECT_EQ(pos, (std::vector<int32_t>{130, 190, 439, 509, 638, 768, 834, 884}));

  // Three stems of an 'm' spaced alike keep equal spacing: the third moves
  // from 706 to 770.
  pos = FitLatinEdges({{100, 1, kNone}, {160, 0, kNone}, {400, 3, kNone}, {460, 2, kNone}, {700, 5, kNone},
                       {760, 4, kNone}});
  EXPECT_EQ(pos, (std::vector<int32_t>{130, 190, 450, 510, 770, 830}));

  // A lone edge between fitted stems is interpolated between them.
  pos = FitLatinEdges({{100, 1, kNone}, {160, 0, kNone}, {300, kNone, kNone}, {400, 4, kNone}, {470, 3, kNone}});
  EXPECT_EQ(pos, (std::vector<int32_t>{130, 190, 190 + 140 * 249 / 240, 439, 509}));

  // No stem at all: the first edge is rounded and anchors the rest, which
  // follow it in half pixels.
  pos = FitLatinEdges({{100, kNone, kNone}, {300, kNone, kNone}});
  EXPECT_EQ(pos, (std::vector<int32_t>{128, 128 + 192}));
}

TEST(AutoHintAlign, StrongPointsBetweenEdgesAndWeakPointsBetweenTouched) {
  HintFixture f;
  f.Contour({{-10, 0}, {50, 0}, {100, 0}, {150, 0}, {150, 10}});
  f.Reload();
  AutoHintAxisHints& ax = f.h.axis[0];
  ax.edgeCount = 3;
  ax.edges[0] = AutoHintEdge{};
  ax.edges[0].fpos = 0, ax.edges[0].opos = 0, ax.edges[0].pos = 10;
  ax.edges[1] = AutoHintEdge{};
  ax.edges[1].fpos = 100, ax.edges[1].opos = 100, ax.edges[1].pos = 192;
  ax.edges[2] = AutoHintEdge{};
  ax.edges[2].fpos = 100, ax.edges[2].opos = 100, ax.edges[2].pos = 192;  // same position twice
  for (int32_t i = 0; i < f.h.pointCount; ++i) f.h.points[i].flags &= uint16_t(~kPointWeak);
  AutoHintAlignStrongPoints(&f.h, 0);
  EXPECT_EQ(f.h.points[0].x, -10 + 10);  // before the first edge
  EXPECT_EQ(f.h.points[1].x, 10 + 50 * 182 / 100);
  EXPECT_EQ(f.h.points[2].x, 192);  // on an edge
  EXPECT_EQ(f.h.points[3].x, 150 + 92);  // after the last

  // Weak points: 1 and 3 touched; 2 between them; 0 and 4 beyond.
  HintFixture w;
  w.Contour({{0, 0}, {100, 0}, {150, 0}, {200, 0}, {300, 0}});
  w.Reload();
  w.h.points[1].x = 128, w.h.points[1].flags |= kPointTouchX;
  w.h.points[3].x = 192, w.h.points[3].flags |= kPointTouchX;
  AutoHintAlignWeakPoints(&w.h, 0);
  EXPECT_EQ(w.h.points[2].x, 160);
  EXPECT_EQ(w.h.points[4].x, 300 - 8);
  EXPECT_EQ(w.h.points[0].x, 0 + 28);  // cyclically between 3 and 1, below point 1

  // Equal reference positions divide nothing.
  HintFixture same;
  same.Contour({{100, 0}, {100, 50}, {100, 100}, {50, 100}});
  same.Reload();
  same.h.points[0].x = 90, same.h.points[0].flags |= kPointTouchX;
  same.h.points[2].x = 110, same.h.points[2].flags |= kPointTouchX;
  AutoHintAlignWeakPoints(&same.h, 0);
  EXPECT_EQ(same.h.points[1].x, 90);
  EXPECT_EQ(same.h.points[3].x, 60);

  // One touched point moves its whole contour.
  HintFixture one;
  one.Contour({{0, 0}, {0, 100}, {100, 100}});
  one.Reload();
  one.h.points[0].x = 5, one.h.points[0].flags |= kPointTouchX;
  AutoHintAlignWeakPoints(&one.h, 0);
  EXPECT_EQ(one.h.points[1].x, 5);
  EXPECT_EQ(one.h.points[2].x, 105);
}

TEST(AutoHintApply, PhantomPointsFollowTheOuterEdges) {
  // The first edge 20/64 right of the origin, fitted to 56/64: the left
  // bearing of 20 is widened by 5 first, so the phantom rounds to 0 (31), not
  // to 64 (36). The right bearing of 100 is kept and rounded.
  AutoHintEdgeSpan span{2, 20, 56, 300, 320};
  int32_t left = 0, right = 400;
  AutoHintFitPhantoms(&span, &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 448);
  AutoHintEdgeSpan wide{2, 30, 66, 300, 320};
  left = 0, right = 400;
  AutoHintFitPhantoms(&wide, &left, &right);
  EXPECT_EQ(left, 64);
  // One edge: both only rounded.
  AutoHintEdgeSpan one{1, 20, 56, 20, 56};
  left = 10, right = 400;
  AutoHintFitPhantoms(&one, &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 384);
}

TEST(AutoHintApply, DegenerateOutlinesAreLeftAlone) {
  for (int32_t script : {int32_t(kScriptLatin), int32_t(kScriptCjk)}) {
    HintFixture f;
    f.Contour({{5, 5}});
    f.Contour({{0, 0}, {0, 0}, {0, 0}});
    f.Contour({{0, 0}, {0, 500}, {0, 0}, {0, 500}});  // a contour folded onto itself
    f.Reload(script);
    std::vector<FT_Vector> out(f.fx.size());
    EXPECT_EQ(AutoHintApplyGlyph(&f.metrics, script, f.fx.data(), f.fy.data(), f.tags.data(),
                                 int32_t(f.fx.size()), f.ends.data(), int32_t(f.ends.size()), f.memory.data(),
                                 out.data()),
              0);
    // A comb of 3,000 teeth has more vertical segments than linking
    // compares: the glyph is refused (2) and its points are not written.
    HintFixture comb;
    for (int32_t i = 0; i < 3000; ++i) {
      comb.fx.insert(comb.fx.end(), {i * 20, i * 20, i * 20 + 10, i * 20 + 10});
      comb.fy.insert(comb.fy.end(), {0, 500, 500, 0});
      comb.tags.insert(comb.tags.end(), {1, 1, 1, 1});
    }
    comb.ends.push_back(short(comb.fx.size() - 1));
    comb.Reload(script);
    std::vector<FT_Vector> combOut(comb.fx.size(), FT_Vector{7, 7});
    EXPECT_EQ(AutoHintApplyGlyph(&comb.metrics, script, comb.fx.data(), comb.fy.data(), comb.tags.data(),
                                 int32_t(comb.fx.size()), comb.ends.data(), 1, comb.memory.data(), combOut.data()),
              2);
    EXPECT_EQ(combOut[100].x, 7);
    short bad[] = {3, 2};
    EXPECT_EQ(AutoHintApplyGlyph(&f.metrics, script, f.fx.data(), f.fy.data(), f.tags.data(),
                                 int32_t(f.fx.size()), bad, 2, f.memory.data(), out.data()),
              0);
  }
}

// Where the latin fitter puts a lone stem of this width: its centre at
// 32/64 for stems up to a pixel, at 26/64 (a pixel boundary -38 or +26) up to
// a pixel and a half, and its lower edge on the grid beyond.
bool StemPlacedOnGrid(FT_Pos lower, FT_Pos upper) {
  FT_Pos length = upper - lower;
  FT_Pos centre = lower + length / 2;
  if (length <= 64) return (centre & 63) == 32;
  if (length < 96) return (centre & 63) == 26;
  return (lower & 63) == 0;
}

// A glyph's outline in font units as FreeType reads it (cubic for CFF fonts).
struct UnscaledGlyph {
  std::vector<int32_t> fx, fy;
  std::vector<char> tags;
  std::vector<short> ends;
};
bool LoadUnscaled(FT_Face face, char code, UnscaledGlyph* g) {
  if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return false;
  const FT_Outline& o = face->glyph->outline;
  *g = UnscaledGlyph{};
  for (int i = 0; i < o.n_points; ++i) {
    g->fx.push_back(int32_t(o.points[i].x));
    g->fy.push_back(int32_t(o.points[i].y));
    g->tags.push_back(char(o.tags[i] & 3));
  }
  g->ends.assign(o.contours, o.contours + o.n_contours);
  return o.n_points > 0;
}

TEST(AutoHintApply, CubicOutlinesOfAType1Font) {
  const char* kNimbusSans = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  REQUIRE_FONT(kNimbusSans);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, kNimbusSans, 0, &face), 0);
  UnscaledGlyph o, l;
  ASSERT_TRUE(LoadUnscaled(face, 'o', &o));
  ASSERT_TRUE(LoadUnscaled(face, 'l', &l));
  AutoHintMetrics m{};
  m.unitsPerEm = face->units_per_EM;
  std::vector<uint64_t> memory(size_t(AutoHintGlyphMemory(int32_t(o.fx.size() + l.fx.size())) / 8 + 1));
  AutoHintCollectWidths(&m, o.fx.data(), o.fy.data(), o.tags.data(), int32_t(o.fx.size()), o.ends.data(),
                        int32_t(o.ends.size()), memory.data());
  ASSERT_GT(m.axis[0].widthCount, 0);
  AutoHintInitWidths(&m);
  int unhintedOff = 0;
  for (int32_t size = 10; size <= 16; ++size) {
    for (AutoHintAxis& a : m.axis) {
      a.scale = AutoHintScale(size, m.unitsPerEm);
      for (int32_t w = 0; w < a.widthCount; ++w) a.widths[w].cur = a.widths[w].fit = FT_MulFix(a.widths[w].org, a.scale);
    }
    for (int32_t script : {int32_t(kScriptLatin), int32_t(kScriptCjk)}) {
      std::vector<FT_Vector> out(l.fx.size());
      ASSERT_EQ(AutoHintApplyGlyph(&m, script, l.fx.data(), l.fy.data(), l.tags.data(), int32_t(l.fx.size()),
                                   l.ends.data(), int32_t(l.ends.size()), memory.data(), out.data()),
                0);
      FT_Pos left = out[0].x, right = out[0].x;
      for (const FT_Vector& p : out) left = p.x < left ? p.x : left, right = p.x > right ? p.x : right;
      FT_Pos plainLeft = FT_MulFix(*std::min_element(l.fx.begin(), l.fx.end()), m.axis[0].scale);
      FT_Pos plainRight = FT_MulFix(*std::max_element(l.fx.begin(), l.fx.end()), m.axis[0].scale);
      if (script == kScriptLatin) {
        EXPECT_TRUE(StemPlacedOnGrid(left, right)) << size;
        unhintedOff += !StemPlacedOnGrid(plainLeft, plainRight);
      } else {
        // The CJK class keeps the stem's width by its own rule.
        EXPECT_EQ(right - left, AutoHintCjkStemWidth(&m.axis[0], int32_t(plainRight - plainLeft))) << size;
      }
    }
  }
  EXPECT_GT(unhintedOff, 0);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// Left, right, bottom and top of the render outline's on-curve points.
struct Extent {
  FT_Pos left, right, bottom, top;
};

Extent RenderExtent(const GlyphEngineContext* c) {
  Extent e{1 << 30, -(1 << 30), 1 << 30, -(1 << 30)};
  for (int32_t i = 0; i < c->totalPoints; ++i) {
    if (!(c->renderTags[i] & 1)) continue;
    const FT_Vector& p = c->renderPoints[i];
    e.left = p.x < e.left ? p.x : e.left;
    e.right = p.x > e.right ? p.x : e.right;
    e.bottom = p.y < e.bottom ? p.y : e.bottom;
    e.top = p.y > e.top ? p.y : e.top;
  }
  return e;
}

class AutoHintGlyphTest : public GlyphEngineTest {};

TEST_F(AutoHintGlyphTest, HintedStemsSitOnTheGrid) {
  for (const char* font : {kDejaVuSans, kNanumGothic}) {
    if (!FileExists(font)) continue;
    ASSERT_TRUE(Open(font));
    int unhintedOff = 0;
    for (int32_t size = 10; size <= 16; ++size) {
      GlyphEngineSetSize(engine_, size, size);
      for (uint16_t code : {uint16_t('H'), uint16_t('E'), uint16_t('l')}) {
        GlyphEngineSetHintingMode(engine_, kHintAuto);
        ASSERT_NE(GlyphEngineGetGlyph(engine_, code), nullptr);
        // The renderer moved the outline by whole pixels only. The zones'
        // y edges lie on the grid; the single stem of 'l' is placed by its
        // width.
        Extent hinted = RenderExtent(engine_->context);
        EXPECT_EQ(hinted.bottom & 63, 0) << font << " " << size << " " << char(code);
        EXPECT_EQ(hinted.top & 63, 0) << font << " " << size << " " << char(code);
        if (code == 'l') {
          EXPECT_TRUE(StemPlacedOnGrid(hinted.left, hinted.right)) << font << " " << size;
        }
        GlyphEngineSetHintingMode(engine_, kHintNone);
        ASSERT_NE(GlyphEngineGetGlyph(engine_, code), nullptr);
        Extent plain = RenderExtent(engine_->context);
        unhintedOff += (plain.top & 63) != 0 || (code == 'l' && !StemPlacedOnGrid(plain.left, plain.right));
      }
    }
    EXPECT_GT(unhintedOff, 0) << font;
  }
}

TEST_F(AutoHintGlyphTest, HangulStemsAreFittedInBothAxes) {
  REQUIRE_FONT(kNanumGothic);
  ASSERT_TRUE(Open(kNanumGothic));
  for (int32_t size : {12, 16}) {
    GlyphEngineSetSize(engine_, size, size);
    GlyphEngineSetHintingMode(engine_, kHintAuto);
    GlyphRecord* g = GlyphEngineGetGlyph(engine_, 0xD55C);
    ASSERT_NE(g, nullptr);
    // More on-curve points of the hinted syllable lie on the grid than of
    // the unhinted one, in both axes.
    const GlyphEngineContext* c = engine_->context;
    auto count = [&](int32_t* x, int32_t* y) {
      *x = *y = 0;
      for (int32_t i = 0; i < c->totalPoints; ++i) {
        if (!(c->renderTags[i] & 1)) continue;
        *x += (c->renderPoints[i].x & 63) == 0;
        *y += (c->renderPoints[i].y & 63) == 0;
      }
    };
    int32_t hintedX, hintedY, plainX, plainY;
    count(&hintedX, &hintedY);
    GlyphEngineSetHintingMode(engine_, kHintNone);
    ASSERT_NE(GlyphEngineGetGlyph(engine_, 0xD55C), nullptr);
    count(&plainX, &plainY);
    EXPECT_GT(hintedX, plainX) << size;
    EXPECT_GT(hintedY, plainY) << size;
  }
}

// Informative: the hinted points beside FreeType's own auto-hinter at the
// same size, per point relative to the glyph's first point (the renderer
// moves both outlines by whole pixels). Differences are printed, not held.
TEST_F(AutoHintGlyphTest, PointsBesideFreeTypeAutoHinter) {
  REQUIRE_FONT(kDejaVuSans);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  int64_t compared = 0;
  for (const char* font : {kDejaVuSans, kNanumGothic}) {
    if (!FileExists(font)) continue;
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, font, 0, &face), 0);
    ASSERT_TRUE(Open(font));
    for (int32_t size : {10, 12, 14, 16}) {
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
      GlyphEngineSetSize(engine_, size, size);
      int64_t points = 0, same = 0, difference = 0;
      for (char code : std::string("HnEomxbd")) {
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(code), FT_LOAD_FORCE_AUTOHINT | FT_LOAD_NO_BITMAP), 0);
        const FT_Outline& o = face->glyph->outline;
        GlyphEngineSetHintingMode(engine_, kHintAuto);
        ASSERT_NE(GlyphEngineGetGlyph(engine_, uint16_t(code)), nullptr);
        const GlyphEngineContext* c = engine_->context;
        // Glyphs whose outlines FreeType loads differently are not compared.
        if (c->totalPoints != o.n_points || o.n_points == 0) continue;
        for (int i = 1; i < o.n_points; ++i) {
          FT_Pos dx = (c->renderPoints[i].x - c->renderPoints[0].x) - (o.points[i].x - o.points[0].x);
          FT_Pos dy = (c->renderPoints[i].y - c->renderPoints[0].y) - (o.points[i].y - o.points[0].y);
          points += 2;
          same += (dx == 0) + (dy == 0);
          difference += (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        }
      }
      compared += points;
      if (points == 0) continue;
      std::printf("%s %2d px: %lld%% of coordinates as FreeType's, mean difference %.1f/64 px\n",
                  font == kDejaVuSans ? "DejaVu" : "Nanum", size, (long long)(100 * same / points),
                  double(difference) / double(points));
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  EXPECT_GT(compared, 0);
}

}  // namespace

namespace {

// A small font for the loader: glyphs by code, outlines in font units.
struct LoaderFont {
  struct Glyph {
    int32_t format;
    std::vector<FT_Vector> points;
    std::vector<short> ends;
    int32_t advance;
    TrueTypeComponentList components;
  };
  std::map<int32_t, Glyph> glyphs;
  AutoHintSlot slot{};
  std::vector<FT_Vector> slotPoints = std::vector<FT_Vector>(64);
  std::vector<char> slotTags = std::vector<char>(64);
  std::vector<short> slotContours = std::vector<short>(16);
  std::vector<FT_Vector> points = std::vector<FT_Vector>(64);
  std::vector<char> tags = std::vector<char>(64);
  std::vector<short> contours = std::vector<short>(16);
  int32_t loads = 0;

  static int32_t Source(AutoHintLoader* L, int32_t code) {
    auto* f = static_cast<LoaderFont*>(L->sourceContext);
    ++f->loads;
    auto it = f->glyphs.find(code);
    if (it == f->glyphs.end()) return kAutoHintErrorFormat;
    const Glyph& g = it->second;
    AutoHintSlot& s = *L->slot;
    s.format = g.format;
    s.pointCount = int32_t(g.points.size());
    s.contourCount = int32_t(g.ends.size());
    for (size_t i = 0; i < g.points.size(); ++i) s.points[i] = g.points[i], s.tags[i] = 1;
    for (size_t i = 0; i < g.ends.size(); ++i) s.contours[i] = g.ends[i];
    s.components = &g.components;
    s.metrics = AutoHintSlotMetrics{};
    s.metrics.horiAdvance = g.advance;
    s.metrics.horiBearingY = 100;
    s.metrics.vertBearingY = 10;
    s.metrics.vertAdvance = 120;
    return 0;
  }
  void Square(int32_t code, int32_t x, int32_t size, int32_t advance) {
    glyphs[code] = Glyph{kSlotFormatOutline, {{x, 0}, {x, size}, {x + size, size}, {x + size, 0}}, {3}, advance, {}};
  }
  void Composite(int32_t code, int32_t advance, std::initializer_list<TrueTypeComponent> parts) {
    Glyph g{kSlotFormatComposite, {}, {}, advance, {}};
    for (const TrueTypeComponent& k : parts) g.components.items[g.components.count++] = k;
    glyphs[code] = g;
  }
  // Loads code with one font unit to the pixel, unhinted.
  int32_t Load(int32_t code, AutoHintLoader* L) {
    slot = AutoHintSlot{};
    slot.pointCapacity = 64;
    slot.contourCapacity = 16;
    slot.points = slotPoints.data();
    slot.tags = slotTags.data();
    slot.contours = slotContours.data();
    *L = AutoHintLoader{};
    L->slot = &slot;
    L->xScale = L->yScale = 64 << 16;
    L->pointCapacity = 64;
    L->contourCapacity = 16;
    L->points = points.data();
    L->tags = tags.data();
    L->contours = contours.data();
    L->alloc = [](int32_t n) -> void* { return std::malloc(size_t(n)); };
    L->release = std::free;
    L->source = Source;
    L->sourceContext = this;
    return AutoHintLoaderLoad(L, code, 0);
  }
};

constexpr TrueTypeComponent Part(uint16_t glyph, uint16_t flags, int32_t a1, int32_t a2) {
  return TrueTypeComponent{glyph, flags, a1, a2, 0x10000, 0, 0, 0x10000};
}

TEST(AutoHintLoader, CompositesPlaceTheirComponents) {
  LoaderFont f;
  f.Square(1, 0, 2, 3);
  f.Square(2, 1, 1, 9);
  // Glyph 10: square 1, then square 2 moved by (4, 5); point 0 of a third
  // part (square 1) onto point 2 of the first.
  f.Composite(10, 7, {Part(1, kComponentArgsAreXY, 0, 0), Part(2, kComponentArgsAreXY, 4, 5), Part(1, 0, 2, 0)});
  AutoHintLoader L;
  ASSERT_EQ(f.Load(10, &L), 0);
  ASSERT_EQ(f.slot.pointCount, 12);
  ASSERT_EQ(f.slot.contourCount, 3);
  EXPECT_EQ(f.slot.contours[2], 11);
  EXPECT_EQ(f.slot.points[4].x, 5 * 64);   // square 2's (1, 0) moved by (4, 5)
  EXPECT_EQ(f.slot.points[4].y, 5 * 64);
  EXPECT_EQ(f.slot.points[8].x, 2 * 64);   // onto point 2, (2, 2)
  EXPECT_EQ(f.slot.points[8].y, 2 * 64);
  // The composite's own advance, its box and bearings in 26.6; the vertical
  // bearings keep their distance to the horizontal ones.
  EXPECT_EQ(f.slot.advance, 7 * 64);
  EXPECT_EQ(f.slot.metrics.width, 6 * 64);
  EXPECT_EQ(f.slot.metrics.height, 6 * 64);
  EXPECT_EQ(f.slot.metrics.horiBearingX, 0);
  EXPECT_EQ(f.slot.metrics.horiBearingY, 6 * 64);
  EXPECT_EQ(f.slot.metrics.vertBearingY, (6 + 10 - 100) * 64);
  EXPECT_EQ(f.slot.metrics.vertAdvance, 120 * 64);

  // A component lending its metrics gives the composite its advance; a
  // transform is applied before the offset.
  TrueTypeComponent doubled = Part(2, kComponentArgsAreXY | kComponentUseMyMetrics | 0x08, 1, 0);
  doubled.xx = doubled.yy = 0x20000;
  f.Composite(11, 7, {doubled});
  ASSERT_EQ(f.Load(11, &L), 0);
  EXPECT_EQ(f.slot.advance, 9 * 64);
  EXPECT_EQ(f.slot.points[0].x, 3 * 64);  // (1, 0) doubled, then moved by 1
  EXPECT_EQ(f.slot.points[2].y, 2 * 64);
}

TEST(AutoHintLoader, BadCompositesFail) {
  LoaderFont f;
  f.Square(1, 0, 2, 3);
  struct Case {
    const char* what;
    TrueTypeComponent part;
    int32_t error;
  } cases[] = {
      {"point of the earlier points out of range", Part(1, 0, 0, 0), kAutoHintErrorPointIndex},
      {"point of the new points out of range", Part(1, 0, 0, 4), kAutoHintErrorPointIndex},
      {"component of no known format", Part(7, kComponentArgsAreXY, 0, 0), kAutoHintErrorFormat},
      {"component that is the composite itself", Part(20, kComponentArgsAreXY, 0, 0), kGlyphErrorComposite},
  };
  for (const Case& c : cases) {
    // A square first, so that point matching has earlier points only for
    // the second case.
    if (c.error == kAutoHintErrorPointIndex && c.part.arg2 == 0) f.Composite(20, 5, {c.part});
    else f.Composite(20, 5, {Part(1, kComponentArgsAreXY, 0, 0), c.part});
    AutoHintLoader L;
    f.loads = 0;
    EXPECT_EQ(f.Load(20, &L), c.error) << c.what;
    EXPECT_LT(f.loads, 20) << c.what;  // recursion stops at the depth limit
  }
  f.glyphs[21] = LoaderFont::Glyph{kSlotFormatNone, {}, {}, 0, {}};
  AutoHintLoader L;
  EXPECT_EQ(f.Load(21, &L), kAutoHintErrorFormat);
}

// Composite glyphs of DejaVu Sans are hinted component by component: the
// base letter of an accented one is placed exactly as the letter alone.
TEST_F(AutoHintGlyphTest, CompositeComponentsAreHintedOnTheirOwn) {
  REQUIRE_FONT(kDejaVuSans);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, kDejaVuSans, 0, &face), 0);
  ASSERT_TRUE(Open(kDejaVuSans));
  int compared = 0;
  for (uint16_t code : {uint16_t(0xE9), uint16_t(0xC5), uint16_t(0xF1)}) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE), 0);
    if (face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE || face->glyph->num_subglyphs < 2) continue;
    FT_Int base;
    FT_UInt flags;
    FT_Int a1, a2;
    FT_Matrix matrix;
    ASSERT_EQ(FT_Get_SubGlyph_Info(face->glyph, 0, &base, &flags, &a1, &a2, &matrix), 0);
    if (!(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES) || a1 || a2) continue;
    // The letter the base component is.
    FT_ULong letter = 0;
    FT_UInt gi;
    for (FT_ULong ch = FT_Get_First_Char(face, &gi); gi; ch = FT_Get_Next_Char(face, ch, &gi))
      if (gi == FT_UInt(base) && ch < 0x80) letter = ch;
    if (!letter) continue;
    for (int32_t size : {11, 14}) {
      GlyphEngineSetSize(engine_, size, size);
      GlyphEngineSetHintingMode(engine_, kHintAuto);
      ASSERT_NE(GlyphEngineGetGlyph(engine_, uint16_t(letter)), nullptr);
      std::vector<FT_Vector> alone(engine_->context->renderPoints,
                                   engine_->context->renderPoints + engine_->context->totalPoints);
      int32_t leftAlone = engine_->glyph.left;
      ASSERT_NE(GlyphEngineGetGlyph(engine_, code), nullptr);
      const GlyphEngineContext* c = engine_->context;
      ASSERT_GT(c->totalPoints, int32_t(alone.size()));
      int32_t dx = (leftAlone - engine_->glyph.left) * 64;
      for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(c->renderPoints[i].x - alone[i].x, dx) << code << " " << size << " " << i;
        EXPECT_EQ((c->renderPoints[i].y - alone[i].y) & 63, 0) << code << " " << size << " " << i;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

}  // namespace
