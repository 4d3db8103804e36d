// The rules of a line: free spans beside obstacles, where a line breaks by
// script, hanging spaces, tabs, alignment and justification; and pages in
// layout: odd and even setups kept in step, trailing empty pages dropped
// with what they anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "richtext/arrange/wrap_areas.h"
#include "richtext/layout/free_spans.h"
#include "richtext/layout/layout_pages.h"
#include "richtext/layout/line_breaking.h"
#include "richtext/layout/line_layout.h"
#include "richtext/ops/char_width.h"
#include "support/layout_fixture.h"

namespace {

struct Span {
  int32_t start, end;
  bool operator==(const Span& o) const { return start == o.start && end == o.end; }
};

std::vector<Span> Spans(int32_t count) {
  std::vector<Span> out;
  for (int32_t i = 0; i < count; i++) out.push_back({g_LayoutMetrics->spans[i].start, g_LayoutMetrics->spans[i].end});
  return out;
}

TEST(FreeSpansTest, ObstaclesCutTheLineAndNarrowSpansAreDropped) {
  LayoutMetricsScope metrics;
  struct Case {
    std::vector<EngineRect> obstacles;
    std::vector<Span> spans;
  } cases[] = {
      {{{4000, 0, 6000, 100}}, {{0, 4000}, {6000, 10000}}},
      {{{9700, 0, 12000, 100}}, {{0, 9700}}},
      {{{0, 0, 9700, 100}}, {}},  // 300 wide: dropped
      {{{3000, 0, 5000, 100}, {4000, 0, 6000, 100}}, {{0, 3000}, {6000, 10000}}},
      {{{2000, 0, 3000, 100}, {7000, 0, 8000, 100}}, {{0, 2000}, {3000, 7000}, {8000, 10000}}},
      {{{-500, 0, 20000, 100}}, {}},
      {{{10000, 0, 11000, 100}}, {{0, 10000}}},  // touching the end
      {{{380, 0, 1000, 100}}, {{1000, 10000}}},   // 380 wide is dropped too
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.obstacles.size(); i++) g_LayoutMetrics->obstacles[i] = c.obstacles[i];
    int32_t n = SpansBetweenObstacles(int32_t(c.obstacles.size()), 0, 10000);
    EXPECT_EQ(Spans(n), c.spans) << c.obstacles.size() << " obstacles, first at " << c.obstacles[0].left;
  }
  // More obstacles than the table holds: the count is bounded, the spans
  // stay inside the table.
  for (int32_t i = 0; i < kLayoutObstacles; i++) g_LayoutMetrics->obstacles[i] = {i * 1000, 0, i * 1000 + 10, 100};
  int32_t n = SpansBetweenObstacles(kLayoutObstacles + 30, 0, 100000);
  EXPECT_EQ(n, kLayoutObstacles);
  EXPECT_EQ(SpanNextOpen(n, 0), 0);
  EXPECT_EQ(SpanNextOpen(n, kLayoutSpans), -1);
  int32_t s = 0, w = 0;
  EXPECT_EQ(SpanAt(kLayoutSpans, &s, &w), 0);
}

class PageWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  // A page-level frame text wraps around (kind 1 beside, 2 above and below).
  DocFrame* Obstacle(uint32_t wrap, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DocFrame* f = DocTreeBuilder::AddMarginFrame(page, kFrameRect);
    f->flags |= wrap << 4;
    RectSet(&f->rect, left, top, right, bottom);
    DocPageRebuildWrapList(page);
    return f;
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

TEST_F(PageWrapTest, WrapRecordsGiveSpansOrBlockTheLine) {
  DocNode* n = DocTreeBuilder::AddText(column, u"x\n")[0];
  EngineRect line = {0, 1000, 10000, 1300};
  Obstacle(1, 4000, 0, 6000, 5000);
  EXPECT_EQ(DocPageWrapCount(page), 1);
  ASSERT_EQ(LineFreeSpans(b.engine, page, column, n, &line), 2);
  EXPECT_EQ(Spans(2), (std::vector<Span>{{0, 4000}, {6000, 10000}}));
  // Not overlapping vertically: the whole line.
  EngineRect below = {0, 5000, 10000, 5300};
  ASSERT_EQ(LineFreeSpans(b.engine, page, column, n, &below), 1);
  EXPECT_EQ(Spans(1), (std::vector<Span>{{0, 10000}}));
  // A top-and-bottom record blocks the line whatever its width.
  Obstacle(2, 100, 900, 200, 1100);
  EXPECT_EQ(DocPageWrapCount(page), 2);
  EXPECT_EQ(LineFreeSpans(b.engine, page, column, n, &line), 0);
  // The room before such an object below y; one above y does not count.
  EXPECT_EQ(RoomBeforeFullWidthObject(1, page, column, 0), column->rect.bottom - column->rect.top);
  Obstacle(2, 100, 5000, 200, 5100);
  EXPECT_EQ(RoomBeforeFullWidthObject(1, page, column, 0), 5000 - column->rect.top);
  EXPECT_EQ(RoomBeforeFullWidthObject(0, page, column, 0), 0);
}

TEST_F(PageWrapTest, ALineMovesDownPastAnObjectThatBlocksIt) {
  const int32_t top = column->rect.top;
  Obstacle(2, column->rect.left, top, column->rect.right, top + 1050);
  auto nodes = DocTreeBuilder::AddText(column, u"one\ntwo\n");
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  // In steps of 100 twips: the first free top is 1100.
  EXPECT_EQ(nodes[0]->baseLine - nodes[0]->textHeight, 1100);
  EXPECT_EQ(nodes[1]->baseLine, nodes[0]->baseLine + 300);
}

TEST_F(PageWrapTest, TextFlowsBesideAnObjectInTwoSpans) {
  const EngineRect& c = column->rect;
  Obstacle(1, c.left + 1500, c.top, c.left + 2000, c.top + 400);
  std::u16string text = u"aaaaa bbbbb ccccc ddddd eeeee fffff\n";
  auto nodes = DocTreeBuilder::AddText(column, text);
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  DocNode* first = column->FirstNode();
  const int32_t* x = reinterpret_cast<const int32_t*>(first->cellX.Data());
  // No cell of the first line starts inside the obstacle.
  for (int32_t i = 0; i < first->CellCount(); i++) EXPECT_FALSE(x[i] > 1500 - 100 && x[i] < 2000) << i;
  // The text reads back as it went in.
  std::u16string back;
  for (DocNode* n = first; n; n = n->NextInFlow()) back += DocTreeBuilder::Text(n);
  EXPECT_EQ(back, text);
  EXPECT_GT(first->NextInFlow() ? first->NextInFlow()->baseLine : 0, first->baseLine);
}

// A line record over a node of text, its format given.
class LineRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
    ParaFormatInitDefault(&pf);
    line.Init();
  }
  void TearDown() override { line.Destroy(); }
  DocNode* Node(const std::u16string& text) {
    column->NodeList()->Clear();
    DocNode* n = DocTreeBuilder::AddText(column, text)[0];
    line.node = n;
    line.paraFormat = &pf;
    line.engine = b.engine;
    return n;
  }
  // Every cell 100 wide, placed one after another from 0.
  void Place(int32_t count) {
    const int32_t bytes = (count + 1) * 4;
    for (DynArray* a : {&line.cellAdvances, &line.cellExtras, &line.cellHeights, &line.cellPositions})
      a->Resize(bytes);
    for (int32_t i = 0; i < count; i++) {
      line.Advances()[i] = 100;
      line.Extras()[i] = 0;
      line.Positions()[i] = i * 100;
    }
    line.Positions()[count] = count * 100;
  }
  std::vector<int32_t> Positions(int32_t count) {
    return std::vector<int32_t>(line.Positions(), line.Positions() + count + 1);
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
  ParaFormat pf;
  LineLayout line;
};

TEST_F(LineRulesTest, TheBreakMovesBackByScript) {
  struct Case {
    const char16_t* text;
    int32_t n;
    uint8_t keep;
    int32_t expected;
    const char* what;
  } cases[] = {
      {u"aaaa bbbb", 7, kParaKeepLatinWords, 5, "after the space"},
      {u"aaaa bbbb", 7, 0, 7, "at the letter without keep-words"},
      {u"aaaaaaaaa", 6, kParaKeepLatinWords, 6, "a word longer than the line"},
      {u"abc-def", 5, kParaKeepLatinWords, 4, "after a hyphen"},
      {u"abc-def", 3, kParaKeepLatinWords, 3, "a hyphen goes to the next line"},
      {u"ab \u00E9cd", 5, kParaKeepLatinWords, 3, "an accented letter belongs to its word"},
      {u"\uAC00\uAC01 \uAC02\uAC03", 4, kParaKeepKoreanWords, 3, "Korean after the space"},
      {u"\uAC00\uAC01\uAC02\uAC03", 3, kParaKeepKoreanWords, 3, "Korean without spaces"},
      {u"\u0E01\u0E35\u0E01\u0E35", 3, 0, 2, "Thai before the cluster"},
      {u"\u0E01\u0E35\u0E01\u0E35", 2, 0, 2, "Thai at a cluster start"},
      {u"xae\u0301\u0301", 3, kParaKeepLatinWords, 2, "a base letter keeps its marks"},
      {u"xae\u0301\u0301", 4, 0, 2, "several marks"},
      {u"ab \u05D0\u05D1\u05D2", 5, 0, 3, "right-to-left letters"},
      // Other alphabetic scripts keep their words as Latin does ("застройку"
      // broke as "застро йку").
      {u"\u0430\u0430\u0430\u0430 \u0431\u0431\u0431\u0431", 7, kParaKeepLatinWords, 5, "Cyrillic after the space"},
      {u"\u0430\u0430\u0430\u0430 \u0431\u0431\u0431\u0431", 7, kParaKeepLatinWords | kParaKeepKoreanWords, 5,
       "Cyrillic with Korean words kept too"},
      {u"\u0430\u0430\u0430\u0430 \u0431\u0431\u0431\u0431", 7, 0, 7, "Cyrillic at the letter without keep-words"},
      {u"\u03B1\u03B2\u03B3 \u03B4\u03B5\u03B6", 5, kParaKeepLatinWords, 4, "Greek"},
      {u"\u0561\u0562 \u0563\u0564", 4, kParaKeepLatinWords, 3, "Armenian"},
      {u"\u10D0\u10D1 \u10D2\u10D3", 4, kParaKeepLatinWords, 3, "Georgian"},
      {u"ab \u0141\u00F3d\u017A", 6, kParaKeepLatinWords, 3, "Latin Extended letters belong to their word"},
      {u"ab \u201C\u0430\u0431\u201D", 6, kParaKeepLatinWords, 3, "a closing quote stays with its word"},
      {u"\u0430\u0431\u2014\u0432\u0433", 4, kParaKeepLatinWords, 3, "after a dash"},
      {u"\u0430\u0431\u2011\u0432\u0433", 4, kParaKeepLatinWords, 4, "a non-breaking hyphen holds"},
  };
  for (const Case& c : cases) {
    DocNode* n = Node(c.text);
    pf.flags = c.keep;
    EXPECT_EQ(line.FindBreak(c.n), c.expected) << c.what;
    EXPECT_LE(line.FindBreak(c.n), c.n);
    (void)n;
  }
}

TEST_F(LineRulesTest, JustifyingSpreadsTheSlackOverTheSpaces) {
  pf.flags = 4;  // justify every line
  Node(u"a b c d");
  Place(7);
  line.AlignSpan(0, 7, 0, 710);
  // Slack 10 over three spaces: 4, 3 and 3.
  EXPECT_EQ(Positions(7), (std::vector<int32_t>{0, 100, 204, 304, 407, 507, 610, 710}));

  // Distributing: over the six gaps between the cells.
  pf.flags = 6;
  Place(7);
  line.AlignSpan(0, 7, 0, 710);
  EXPECT_EQ(Positions(7), (std::vector<int32_t>{0, 102, 204, 306, 408, 509, 610, 710}));
}

TEST_F(LineRulesTest, HangingSpacesDoNotCountForAlignment) {
  for (uint8_t align : {uint8_t(1), uint8_t(2), uint8_t(4)}) {
    pf.flags = align;
    Node(u"ab  ");
    Place(4);
    line.AlignSpan(0, 4, 0, 1000);
    const int32_t shift = align == 1 ? 800 : align == 2 ? 400 : 0;
    EXPECT_EQ(line.Positions()[0], shift) << int(align);
    EXPECT_EQ(line.Positions()[2], 200 + shift) << int(align);
  }
  // A cell pushed past the span's end stands at the end of the one before.
  pf.flags = 1;
  Node(u"abcd");
  Place(4);
  line.AlignSpan(0, 4, 0, 300);
  for (int32_t x : Positions(4)) EXPECT_LE(x, 400);
}

TEST_F(LineRulesTest, HangersAndBreakOpportunities) {
  Node(u"a  \nb");
  EXPECT_EQ(DocNodeCountHangers(line.node, 1), 3);  // two spaces and the line feed
  EXPECT_EQ(DocNodeCountHangers(line.node, 0), 0);
  EXPECT_EQ(LetterSpacingExtra(10, 200), 20);
  EXPECT_EQ(LetterSpacingExtra(15, 10), 2);
  EXPECT_EQ(LetterSpacingExtra(-10, 205), -21);
}

class LineLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  int32_t Format(uint8_t flags, int32_t tab = 0, uint8_t tabKind = 0) {
    ParaFormat pf;
    ParaFormatInitDefault(&pf);
    pf.flags = flags;
    if (tab) {
      pf.tabPos[0] = tab;
      pf.tabKind[0] = tabKind;
    }
    return b.engine->paraFormats.Intern(&pf);
  }
  std::vector<std::u16string> LaidOut(const std::u16string& text, int32_t format) {
    auto nodes = DocTreeBuilder::AddText(column, text);
    for (DocNode* n : nodes) n->paraFormat = format;
    DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
    std::vector<std::u16string> lines;
    for (DocNode* n = column->FirstNode(); n; n = n->NextInFlow()) lines.push_back(DocTreeBuilder::Text(n));
    return lines;
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

TEST_F(LineLayoutTest, KeepWordsBreaksAfterTheSpaceAndSpacesHang) {
  // Ten letters (a space is half a character, narrower than a letter).
  const CharFormat* cf = FormatTableAt(&b.engine->charFormats, 0);
  const int32_t letter = std::max(DocEngineCharWidthTwips(b.engine, cf, 'a', nullptr, nullptr, 0),
                                  DocEngineCharWidthTwips(b.engine, cf, 'b', nullptr, nullptr, 0));
  ASSERT_GT(letter, cf->eastAsianSize / 2);
  const int32_t width = 10 * letter;
  column->rect.right = column->rect.left + width;
  auto lines = LaidOut(u"aaaa bbbbbbb   cc\n", Format(kParaKeepLatinWords | 1));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"aaaa ");
  EXPECT_EQ(lines[1], u"bbbbbbb   ");
  EXPECT_EQ(lines[2], u"cc\n");
  // Right aligned: the hanging spaces stand past the end.
  DocNode* second = column->FirstNode()->NextInFlow();
  const int32_t* x = reinterpret_cast<const int32_t*>(second->cellX.Data());
  EXPECT_EQ(x[7], width);
  // Without keep-words the line breaks at the overflowing letter.
  column->NodeList()->Clear();
  lines = LaidOut(u"aaaa bbbbbbbbbb\n", Format(0));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], u"aaaa bbbbb");
  // A word longer than the line breaks where it overflows.
  column->NodeList()->Clear();
  lines = LaidOut(u"aaaaaaaaaaaaaaa\n", Format(kParaKeepLatinWords));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], u"aaaaaaaaaa");
}

TEST_F(LineLayoutTest, ARightTabEndsItsRunAtTheStop) {
  LaidOut(u"\t12\n", Format(0, 2000, 1));
  DocNode* n = column->FirstNode();
  ASSERT_EQ(n->CellCount(), 4);
  const int32_t* x = reinterpret_cast<const int32_t*>(n->cellX.Data());
  EXPECT_EQ(x[3], 2000 + column->insets.left);
  EXPECT_LT(x[1], x[2]);
  // A left stop: the text starts at it.
  column->NodeList()->Clear();
  LaidOut(u"a\tb\n", Format(0, 1500, 0));
  x = reinterpret_cast<const int32_t*>(column->FirstNode()->cellX.Data());
  EXPECT_EQ(x[2], 1500 + column->insets.left);
}

// Pages: odd and even templates with mirrored margins.
class LayoutPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    b.engine->alternateSetups = 1;
    for (int i = 0; i < 2; i++) {
      DocPage* t = b.engine->readerPages->AppendPage();
      Margins(t, i == 0 ? kInner : kOuter, i == 0 ? kOuter : kInner);
    }
    for (int p = 1; p <= 6; p++) {
      DocPage* page = b.engine->pages->AppendPage();
      Margins(page, p % 2 ? kInner : kOuter, p % 2 ? kOuter : kInner);
      page->CreateColumnFrames();
    }
  }
  static void Margins(DocPage* page, int32_t left, int32_t right) {
    page->setup.leftMargin = left;
    page->setup.rightMargin = right;
  }
  static constexpr int32_t kInner = 1000, kOuter = 2000;
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
};

TEST_F(LayoutPagesTest, AnInsertedPagePutsTheMirroredMarginsBackInStep) {
  const int32_t oldLeft = b.engine->pages->PageAt(4)->flowFrames->First()->rect.left;
  DocFrame* first = DocEngineInsertPage(b.engine, 3, 0);
  ASSERT_NE(first, nullptr);
  DocPageList* pages = b.engine->pages;
  ASSERT_EQ(pages->PageCount(), 7);
  EXPECT_EQ(first->page, pages->PageAt(4));
  EXPECT_GT(first->id, 0);
  for (int32_t p = 1; p <= 7; p++) {
    EXPECT_EQ(pages->PageAt(p)->setup.leftMargin, p % 2 ? kInner : kOuter) << "page " << p;
    EXPECT_EQ(pages->PageAt(p)->setup.rightMargin, p % 2 ? kOuter : kInner) << "page " << p;
  }
  // The old page 4 (even) is page 5 now: its column moved by the margins' difference.
  EXPECT_EQ(pages->PageAt(5)->flowFrames->First()->rect.left, oldLeft - (kOuter - kInner));

  // A page with equal margins ends the pass.
  Margins(pages->PageAt(6), 1500, 1500);
  Margins(pages->PageAt(7), kInner, kOuter);  // odd setup on what will be an even page
  DocEngineInsertPage(b.engine, 1, 0);
  EXPECT_EQ(pages->PageAt(7)->setup.leftMargin, 1500);
  EXPECT_EQ(pages->PageAt(8)->setup.leftMargin, kInner);
}

// A flow that keeps asking for pages (something that fits on none) gets no
// page past the layout's bound, so the layout ends.
TEST_F(LayoutPagesTest, PagesStopAtTheLayoutsBound) {
  DocPageList* pages = b.engine->pages;
  int32_t asked = 0;
  while (asked < 5000 && DocEngineInsertPage(b.engine, pages->PageCount(), 0)) asked++;
  EXPECT_EQ(pages->PageCount(), 4096);
  EXPECT_EQ(DocEngineInsertPage(b.engine, 1, 0), nullptr);
}

TEST_F(LayoutPagesTest, TrailingEmptyPagesGoWithWhatTheirFootersAnchor) {
  DocPageList* pages = b.engine->pages;
  DocTreeBuilder::AddText(pages->PageAt(1)->flowFrames->First(), u"text\n");
  DocTreeBuilder::AddText(pages->PageAt(3)->flowFrames->First(), u"more\n");
  DocPage* last = pages->PageAt(6);
  DocFrame* footer = DocTreeBuilder::AddMarginFrame(last, kFrameFooter);
  DocFrame* picture = DocFrameNew(kFrameRect);
  picture->id = b.engine->NextFrameId();
  DocNode* n = DocTreeBuilder::AddText(footer, u"x\n")[0];
  DocCell anchor = {0, 0};
  DocCellMake(&anchor, 0, 0, kCellAnchor, 0);
  DocCellAnchor(&anchor, b.engine, picture);
  DocCellArrayInsert(n->cells, 0, &anchor);
  const int32_t id = picture->id;
  ASSERT_NE(b.engine->anchoredFrames->FindById(id), nullptr);

  EXPECT_EQ(DocEngineDropPagesFrom(b.engine, 2), 1);
  EXPECT_EQ(pages->PageCount(), 3);  // page 2 is empty but not trailing
  EXPECT_EQ(b.engine->anchoredFrames->FindById(id), nullptr);
  EXPECT_EQ(DocEngineDropPagesFrom(b.engine, 2), 0);
  EXPECT_EQ(DocEngineLastNode(b.engine), pages->PageAt(3)->LastNode());
}

}  // namespace

namespace {

TEST_F(PageWrapTest, BadInputEnds) {
  // More obstacles than the table holds beside one line: the line still
  // finds its spans and the text is laid out.
  const EngineRect& c = column->rect;
  for (int32_t i = 0; i < 70; i++) Obstacle(1, c.left + i * 50, c.top, c.left + i * 50 + 10, c.top + 300);
  EXPECT_EQ(DocPageWrapCount(page), 70);
  auto nodes = DocTreeBuilder::AddText(column, u"one two three four five\n");
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  for (DocNode* n = column->FirstNode(); n; n = n->NextInFlow()) EXPECT_TRUE(n->flags & kNodeCellXValid);

  // A node of 70,000 cells (past the 16-bit cell indices of the line's
  // lists) is broken into lines that hold all of its text.
  DocTreeBuilder big;
  DocPage* p = big.AddPage(1);
  std::u16string text;
  for (int i = 0; i < 70000; i++) text += (i % 7 == 6) ? u' ' : u'a';
  text += u'\n';
  auto one = DocTreeBuilder::AddText(DocTreeBuilder::Column(p, 0), text);
  ASSERT_EQ(one.size(), 1u);
  DocEngineLayoutFrom(big.engine, one[0], nullptr, 0, 0);
  size_t total = 0;
  for (DocNode* n = one[0]; n; n = n->NextInFlow()) {
    total += size_t(n->CellCount());
    EXPECT_TRUE(n->flags & kNodeCellXValid);
  }
  EXPECT_EQ(total, text.size());
  EXPECT_GT(big.engine->pages->PageCount(), 1);
}

}  // namespace

namespace {

TEST_F(LineLayoutTest, PulledCellsThatNoLongerFitGoOnWithTheNextNode) {
  // A short column: the first line and one more of 200 fit, not one of 1000.
  column->rect.bottom = column->rect.top + 600;
  CharFormat cf;
  CharFormatInit(&cf);
  cf.eastAsianSize = 1000;
  const uint16_t tall = b.engine->charFormats.Intern(&cf);
  auto nodes = DocTreeBuilder::AddText(column, u"first\n");
  // A paragraph in three nodes: the second is pulled up whole and left
  // empty, the third makes the line too tall for the column.
  for (const char16_t* part : {u"ab", u"cd"}) {
    auto more = DocTreeBuilder::AddText(column, part);
    nodes.insert(nodes.end(), more.begin(), more.end());
  }
  auto last = DocTreeBuilder::AddText(column, u"\uAC00\uAC01\n", tall);
  nodes.insert(nodes.end(), last.begin(), last.end());
  DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
  std::u16string back;
  for (DocNode* n = column->FirstNode(); n; n = n->NextInFlow()) {
    back += DocTreeBuilder::Text(n);
    if (n->CellCount() == 0) continue;
    EXPECT_TRUE(n->flags & kNodeCellXValid) << int(back.size());
    EXPECT_FALSE(n->flags & kNodeNeedsLayout) << int(back.size());
  }
  EXPECT_EQ(back, u"first\nabcd\uAC00\uAC01\n");
  EXPECT_GE(b.engine->pages->PageCount(), 2) << DumpLineBoxes(b.engine);
}

}  // namespace

namespace {

TEST_F(LineLayoutTest, PagesLeftEmptyAtTheEndAreDropped) {
  std::u16string text;
  for (int i = 0; i < 180; i++) text += u"line\n";
  auto nodes = DocTreeBuilder::AddText(column, text);
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  ASSERT_EQ(b.engine->pages->PageCount(), 4);
  // The text after the tenth line goes away: its pages are empty.
  for (size_t i = 10; i < nodes.size(); i++) {
    nodes[i]->owner->Unlink(nodes[i]);
    delete nodes[i];
  }
  nodes[9]->flags |= kNodeNeedsLayout;
  DocEngineLayoutFrom(b.engine, nodes[9], nodes[9], 0, 0);
  EXPECT_EQ(b.engine->pages->PageCount(), 1);
  EXPECT_EQ(DocEngineLastNode(b.engine), nodes[9]);
}

}  // namespace
