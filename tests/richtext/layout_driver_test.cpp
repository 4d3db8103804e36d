// The layout driver and line building: one node laid out, lines following
// by their paragraphs' gaps, the first node of a column always placed, text
// overflowing to new pages, page limits, keep rules, the skip over
// unchanged nodes and convergence.
#include <gtest/gtest.h>

#include <algorithm>

#include "richtext/layout/line_layout.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/line_geometry.h"
#include "support/layout_fixture.h"
#include "support/ui_font_scope.h"

namespace {

// An interned paragraph format: the defaults with keep bits.
int32_t KeepFormat(DocEngine* engine, uint16_t keep) {
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.keepFlags = keep;
  return engine->paraFormats.Intern(&pf);
}

std::u16string Lines(int n) {
  std::u16string text;
  for (int i = 0; i < n; i++) text += u"line\n";
  return text;
}

// 61 letters and a line feed: two lines in a column of 38 letters.
const std::u16string kTwoLines = std::u16string(30, u'a') + u" " + std::u16string(30, u'b') + u"\n";

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

TEST_F(LayoutTest, OneNodeBecomesOneLine) {
  DocNode* n = DocTreeBuilder::AddText(column, u"hello\n")[0];
  EXPECT_EQ(DocEngineLayoutNode(b.engine, n, 1, 1), kLineStop);  // the last node of the flow
  EXPECT_EQ(n->textHeight, 200);
  EXPECT_EQ(n->baseLine, 200);
  EXPECT_EQ(n->extraDepth, 0);
  EXPECT_TRUE(n->flags & kNodeCellXValid);
  EXPECT_FALSE(n->flags & kNodeNeedsLayout);
  EXPECT_TRUE(n->flags & kNodeStartsParagraph);
  EXPECT_TRUE(n->flags & kNodeEndsParagraph);
  ASSERT_EQ(n->cellX.Size(), 7 * 4);
  const int32_t* x = reinterpret_cast<const int32_t*>(n->cellX.Data());
  EXPECT_EQ(x[0], 0);
  for (int i = 1; i < 6; i++) EXPECT_GT(x[i], x[i - 1]);
}

// Measuring one node: advances and extras of its cells.
struct Measured {
  std::vector<int32_t> advances, extras, heights;
  int32_t textHeight;
};

Measured MeasureNode(DocEngine* engine, DocFrame* frame, DocNode* node) {
  LineLayout line;
  line.Init();
  Measured m = {};
  if (line.Begin(engine, frame->page, frame, node) && line.Measure()) {
    for (int32_t i = 0; i < node->CellCount(); i++) {
      m.advances.push_back(line.Advances()[i]);
      m.extras.push_back(line.Extras()[i]);
      m.heights.push_back(line.Heights()[i]);
    }
    m.textHeight = line.textHeight;
  }
  line.Destroy();
  return m;
}

TEST_F(LayoutTest, MeasuringLetterSpacingStretchAndLeadingSpaces) {
  CharFormat cf;
  CharFormatInit(&cf);
  cf.letterSpacing = 10;
  uint16_t spaced = b.engine->charFormats.Intern(&cf);
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.spaceStretch = 50;
  int32_t stretched = b.engine->paraFormats.Intern(&pf);

  // Letter spacing 10 on a 200-twip advance (a Hangul syllable) adds 20;
  // on the space too, whose stretch then does not apply.
  DocNode* a = DocTreeBuilder::AddText(column, u"\uAC00 \uAC00", spaced)[0];
  a->paraFormat = stretched;
  Measured m = MeasureNode(b.engine, column, a);
  EXPECT_EQ(m.advances, (std::vector<int32_t>{200, 100, 200}));
  EXPECT_EQ(m.extras, (std::vector<int32_t>{20, 10, 20}));
  EXPECT_EQ(m.textHeight, 200);

  // Without letter spacing the space is stretched by half its advance.
  column->NodeList()->Clear();
  DocNode* c = DocTreeBuilder::AddText(column, u"\uAC00 \uAC00")[0];
  c->paraFormat = stretched;
  m = MeasureNode(b.engine, column, c);
  EXPECT_EQ(m.extras, (std::vector<int32_t>{0, 50, 0}));

  // A line continuing a paragraph gives its leading spaces no room; the
  // first line of a paragraph keeps them.
  column->NodeList()->Clear();
  auto nodes = DocTreeBuilder::AddText(column, u"  a\n");
  m = MeasureNode(b.engine, column, nodes[0]);
  EXPECT_EQ(m.advances[0], 100);
  DocNode* before = DocTreeBuilder::AddText(column, u"x")[0];
  column->NodeList()->Unlink(before);
  column->NodeList()->Prepend(before);
  before->baseLine = 200;
  m = MeasureNode(b.engine, column, nodes[0]);
  EXPECT_EQ(m.advances[0], 0);
  EXPECT_EQ(m.advances[1], 0);
  EXPECT_GT(m.advances[2], 0);

  // A node of one line feed: advance 1, its format's size as height.
  column->NodeList()->Clear();
  DocNode* lf = DocTreeBuilder::AddText(column, u"\n")[0];
  m = MeasureNode(b.engine, column, lf);
  EXPECT_EQ(m.advances, (std::vector<int32_t>{1}));
  EXPECT_EQ(m.heights, (std::vector<int32_t>{200}));
}

// In a vertical frame a comma is measured as U+3001, a full stop as U+00B7
// after a digit and as U+3002 otherwise: the shown form's width becomes the
// cell's height (the line's thickness), the format's size its advance.
TEST_F(LayoutTest, AVerticalFrameMeasuresPunctuationInItsVerticalForm) {
  UiFontScope font;
  if (!font.ok()) GTEST_SKIP() << "no UI font beside the tests";
  const CharFormat* format = FormatTableAt(&b.engine->charFormats, 0);
  auto width = [&](uint16_t code) { return DocEngineCharWidthTwips(b.engine, format, code, nullptr, nullptr, 0); };
  // The forms must differ from the plain marks, or the test shows nothing.
  ASSERT_NE(width(0x3001), width(','));
  ASSERT_NE(width(0x3002), width('.'));
  ASSERT_NE(width(0x00B7), width(0x3002));

  column->vertical = 1;
  DocNode* n = DocTreeBuilder::AddText(column, u"a,5.b.,\n")[0];
  Measured m = MeasureNode(b.engine, column, n);
  ASSERT_EQ(m.heights.size(), 8u);
  EXPECT_EQ(m.heights[1], width(0x3001));
  EXPECT_EQ(m.heights[3], width(0x00B7));
  EXPECT_EQ(m.heights[5], width(0x3002));
  EXPECT_EQ(m.heights[6], width(0x3001));  // after a full stop, still a comma
  for (int i : {1, 3, 5, 6}) EXPECT_EQ(m.advances[i], 200) << i;

  // Laid out, a line's thickness is that of its widest shown form: a full
  // stop after a letter is as thick as an ideograph, after a digit as thin
  // as the middle dot.
  column->NodeList()->Clear();
  auto lines = DocTreeBuilder::AddText(column, u"x.\n5.\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, lines[0], nullptr, 0, 0), nullptr);
  EXPECT_EQ(lines[0]->textHeight, std::max(width('x'), width(0x3002)));
  EXPECT_EQ(lines[1]->textHeight, std::max(width('5'), width(0x00B7)));
  EXPECT_LT(lines[1]->textHeight, lines[0]->textHeight);
  EXPECT_EQ(lines[1]->baseLine, DocEngineNextBaseLine(lines[1]) + lines[1]->textHeight);

  // The same text in a horizontal frame keeps the plain marks.
  column->vertical = 0;
  m = MeasureNode(b.engine, column, lines[0]);
  EXPECT_EQ(m.advances[1], width('.'));
}

// Flows whose lines keep pulling cells up and handing them on: every node is
// placed or counted as unplaced, the text survives in order, and the layout
// ends within the passes a node may take.
TEST(LayoutBoundsTest, PullingAndSplittingBackAndForthEnds) {
  enum Kind : uint8_t { kPlain, kNoRoom, kTall };
  struct Piece {
    std::u16string text;
    Kind kind;
  };
  struct Case {
    const char* name;
    int32_t width, height;  // of the column
    std::vector<Piece> pieces;
    int repeat;  // the pieces, this often
  } cases[] = {
      // Cells of no width: every line would pull the whole paragraph.
      {"nodes of no width", 1000, 0, {{u"ab", kNoRoom}}, 1500},
      // A soft-broken line followed by nodes of spaces only: each is joined
      // to the one after it.
      {"hanging space runs", 1000, 0, {{u"aaaaaaaaaa", kPlain}, {u" ", kPlain}, {u"  ", kPlain}, {u" ", kPlain}}, 300},
      // Nodes that fill the line exactly, and one cell past it.
      {"widths at the edge", 1000, 0, {{u"aaaaa", kPlain}, {u"aaaaa", kPlain}, {u"aaaaaaaaaaa", kPlain}}, 200},
      // A pulled tall cell makes the line too tall for a short column and goes
      // back to the next node.
      {"gives and takes", 1000, 700, {{u"ab", kPlain}, {u"\uAC00", kTall}, {u"cd ", kPlain}}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocTreeBuilder tree;
    LayoutMetricsScope scope;
    DocFrame* col = DocTreeBuilder::Column(tree.AddPage(1), 0);
    col->rect.right = col->rect.left + c.width;
    if (c.height > 0) col->rect.bottom = col->rect.top + c.height;
    uint16_t formats[3] = {0, 0, 0};
    CharFormat cf;
    CharFormatInit(&cf);
    cf.kind = kCellMark;  // a mark takes no room on the line
    formats[kNoRoom] = tree.engine->charFormats.Intern(&cf);
    CharFormatInit(&cf);
    cf.eastAsianSize = 1000;
    formats[kTall] = tree.engine->charFormats.Intern(&cf);
    std::u16string text;
    int32_t nodes = 0;
    for (int r = 0; r < c.repeat; r++)
      for (const Piece& p : c.pieces) {
        DocTreeBuilder::AddText(col, p.text, formats[p.kind]);
        text += p.text;
        nodes++;
      }
    DocTreeBuilder::AddText(col, u"\n");
    text += u"\n";
    nodes++;

    DocNode* stop = DocEngineLayoutFrom(tree.engine, col->FirstNode(), nullptr, 0, 0);
    EXPECT_LE(tree.engine->layoutSteps, int64_t(kMaxNodePasses) * nodes);
    std::u16string back;
    int32_t unplaced = 0;
    for (DocNode* n = tree.engine->pages->PageAt(1)->FirstNode(); n; n = n->NextInFlow()) {
      back += DocTreeBuilder::Text(n);
      if (n->CellCount() == 0) continue;
      if (n->baseLine == kNotLaidOut) {
        unplaced++;
        continue;
      }
      EXPECT_TRUE(n->flags & kNodeCellXValid) << int(back.size());
      EXPECT_FALSE(n->flags & kNodeNeedsLayout) << int(back.size());
    }
    EXPECT_EQ(back, text);
    EXPECT_EQ(unplaced, tree.engine->unplacedNodes);
    if (!stop) {
      EXPECT_EQ(unplaced, 0);
    }
  }
}

TEST_F(LayoutTest, LinesFollowByTheirParagraphGap) {
  // Rule 1 at 150 %: a line of natural height 200 is followed by 100 twips.
  auto nodes = DocTreeBuilder::AddText(column, u"one\ntwo\nthree\n");
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  EXPECT_EQ(nodes[0]->baseLine, 200);
  EXPECT_EQ(nodes[1]->baseLine, 500);
  EXPECT_EQ(nodes[2]->baseLine, 800);
}

TEST_F(LayoutTest, TextOverflowsOntoNewPagesAndAPageLimitStops) {
  // A column of 14854 twips holds 49 lines of 300 (the 50th would stand on 14900).
  std::u16string text;
  for (int i = 0; i < 180; i++) text += u"line\n";
  auto nodes = DocTreeBuilder::AddText(column, text);
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  EXPECT_EQ(b.engine->pages->PageCount(), 4);
  EXPECT_EQ(nodes[48]->Page()->pageNumber, 1);
  EXPECT_EQ(nodes[48]->baseLine, 14600);
  EXPECT_EQ(nodes[49]->Page()->pageNumber, 2);
  EXPECT_EQ(nodes[49]->baseLine, 200);  // the first line of the new page
  for (DocNode* n : nodes) EXPECT_LE(n->baseLine + n->extraDepth, n->Frame()->Height(0, 0));

  for (DocNode* n : nodes) n->flags |= kNodeNeedsLayout;
  DocNode* stop = DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 3);
  EXPECT_EQ(stop, nodes[147]);
  EXPECT_EQ(stop->Page()->pageNumber, 4);
}

TEST_F(LayoutTest, TheFirstNodeOfAColumnIsAlwaysPlaced) {
  column->rect.bottom = column->rect.top + 100;  // lower than one line
  auto nodes = DocTreeBuilder::AddText(column, u"tall\nnext\n");
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  EXPECT_EQ(nodes[0]->Frame(), column);
  EXPECT_EQ(nodes[0]->baseLine, 200);
  // The second cannot follow it and starts the next page.
  EXPECT_EQ(nodes[1]->Page()->pageNumber, 2);
  EXPECT_EQ(nodes[1]->baseLine, 200);
}

TEST_F(LayoutTest, OverflowFromTheLastColumnTakesTheRestOfThePageToANewPage) {
  DocTreeBuilder two;
  DocPage* p = two.AddPage(2);
  DocFrame* left = DocTreeBuilder::Column(p, 0);
  DocFrame* right = DocTreeBuilder::Column(p, 1);
  auto l = DocTreeBuilder::AddText(left, u"a\nb\nc\n");
  auto r = DocTreeBuilder::AddText(right, u"d\ne\n");
  EXPECT_EQ(DocEngineMoveToNewPage(two.engine, p, left, l[1]), 1);
  ASSERT_EQ(two.engine->pages->PageCount(), 2);
  DocFrame* target = two.engine->pages->PageAt(2)->flowFrames->First();
  EXPECT_EQ(DocTreeBuilder::FlowText(target->FirstNode()), u"b\n|c\n|d\n|e\n");
  EXPECT_EQ(left->FirstNode(), l[0]);
  EXPECT_EQ(left->LastNode(), l[0]);
  EXPECT_EQ(right->FirstNode(), nullptr);
  for (DocNode* n : {l[1], l[2], r[0], r[1]}) EXPECT_TRUE(n->flags & kNodeNeedsLayout);

  // Through the layout: the right column's overflow starts page 2.
  DocTreeBuilder flow;
  DocPage* q = flow.AddPage(2);
  auto nodes = DocTreeBuilder::AddText(DocTreeBuilder::Column(q, 0), Lines(100));
  EXPECT_EQ(DocEngineLayoutFrom(flow.engine, nodes[0], nullptr, 0, 0), nullptr);
  EXPECT_EQ(nodes[48]->Frame(), DocTreeBuilder::Column(q, 0));
  EXPECT_EQ(nodes[49]->Frame(), DocTreeBuilder::Column(q, 1));
  EXPECT_EQ(nodes[98]->Page()->pageNumber, 2);
  EXPECT_EQ(nodes[98]->Frame(), flow.engine->pages->PageAt(2)->flowFrames->First());
  EXPECT_EQ(nodes[98]->baseLine, 200);
}

// Keep rules on two columns of 49 lines each.
class KeepRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(2);
    left = DocTreeBuilder::Column(page, 0);
    right = DocTreeBuilder::Column(page, 1);
  }
  std::vector<DocNode*> Fill(int fillers, const std::u16string& rest, uint16_t keep, int keptNodes = 1) {
    auto nodes = DocTreeBuilder::AddText(left, Lines(fillers) + rest);
    int32_t pf = KeepFormat(b.engine, keep);
    for (int i = 0; i < keptNodes; i++) nodes[size_t(fillers + i)]->paraFormat = pf;
    DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
    return nodes;
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* left = nullptr;
  DocFrame* right = nullptr;
};

TEST_F(KeepRuleTest, WidowControlMovesATwoLineParagraphWhole) {
  for (uint16_t keep : {0, 2}) {
    SCOPED_TRACE(keep);
    DocTreeBuilder local;
    LayoutMetricsScope m;
    DocPage* p = local.AddPage(2);
    auto nodes = DocTreeBuilder::AddText(DocTreeBuilder::Column(p, 0), Lines(48) + kTwoLines + u"after\n");
    nodes[48]->paraFormat = KeepFormat(local.engine, keep);
    DocEngineLayoutFrom(local.engine, nodes[0], nullptr, 0, 0);
    DocFrame* l = DocTreeBuilder::Column(p, 0);
    DocFrame* r = DocTreeBuilder::Column(p, 1);
    DocNode* second = nodes[48]->NextInFlow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(DocTreeBuilder::Text(second), std::u16string(30, u'b') + u"\n");
    EXPECT_EQ(second->Frame(), r);
    EXPECT_EQ(nodes[48]->Frame(), keep ? r : l);
    if (keep) {
      EXPECT_EQ(r->FirstNode(), nodes[48]);
      EXPECT_EQ(nodes[48]->baseLine, 200);
      EXPECT_EQ(second->baseLine, 500);
      EXPECT_EQ(l->LastNode(), nodes[47]);
    }
  }
}

TEST_F(KeepRuleTest, KeepWithNextFollowsTheNextParagraphIntoItsColumn) {
  // Line 49 is a one-line paragraph kept with the next, which starts the right column.
  auto nodes = Fill(48, u"kept\nnext\n", 4);
  EXPECT_EQ(nodes[48]->Frame(), right);
  EXPECT_EQ(right->FirstNode(), nodes[48]);
  EXPECT_EQ(nodes[49]->Frame(), right);
  EXPECT_EQ(nodes[49]->baseLine, 500);
}

TEST_F(KeepRuleTest, KeepTogetherMovesTheParagraphToItsLastLine) {
  // Three lines: two would end the left column, one would start the right.
  std::u16string three = std::u16string(30, u'a') + u" " + std::u16string(30, u'b') + u" " +
                         std::u16string(30, u'c') + u"\n";
  auto nodes = Fill(47, three, 8);
  DocNode* first = nodes[47];
  EXPECT_EQ(first->Frame(), right);
  EXPECT_EQ(right->FirstNode(), first);
  EXPECT_EQ(left->LastNode(), nodes[46]);
  DocNode* last = first->NextInFlow()->NextInFlow();
  EXPECT_EQ(DocTreeBuilder::Text(last), std::u16string(30, u'c') + u"\n");
  EXPECT_EQ(last->baseLine, 800);
}

TEST_F(KeepRuleTest, WidowControlOnTheLastLineTakesThePreviousLineAlong) {
  // Four lines: three end the left column, the fourth starts the right; the
  // third goes along with it, the first two stay.
  std::u16string four = std::u16string(30, u'a') + u" " + std::u16string(30, u'b') + u" " +
                        std::u16string(30, u'c') + u" " + std::u16string(30, u'd') + u"\n";
  auto nodes = DocTreeBuilder::AddText(left, Lines(46) + four);
  DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
  // Split into four lines, then the keep bits as the paragraph's format.
  int32_t pf = KeepFormat(b.engine, 2);
  for (DocNode* n = nodes[46]; n; n = n->NextInFlow()) n->paraFormat = pf;
  // The first line's own rule (0x2 on a first line) does not apply: its
  // successor stands in the same column.
  DocEngineApplyKeepRules(b.engine, nodes[46], nullptr, 0);
  DocNode* l1 = nodes[46];
  DocNode* l2 = l1->NextInFlow();
  DocNode* l3 = l2->NextInFlow();
  DocNode* l4 = l3->NextInFlow();
  EXPECT_EQ(l1->Frame(), left);
  EXPECT_EQ(l2->Frame(), left);
  EXPECT_EQ(l3->Frame(), right);
  EXPECT_EQ(l4->Frame(), right);
  EXPECT_EQ(right->FirstNode(), l3);
}

TEST_F(LayoutTest, AColumnsLastLineHandsTextOverByItsBreak) {
  struct Case {
    uint8_t subKind;  // of the left column's last line feed
    bool toRight;     // the next page's text comes into the right column
  } cases[] = {{kTextColumnBreak, true}, {kTextPageBreak, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.subKind));
    DocTreeBuilder t;
    CharFormat cf;
    CharFormatInit(&cf);
    cf.subKind = c.subKind;
    const uint16_t format = t.engine->charFormats.Intern(&cf);
    DocPage* p1 = t.AddPage(2);
    DocPage* p2 = t.AddPage(1);
    DocFrame* left = DocTreeBuilder::Column(p1, 0);
    DocFrame* right = DocTreeBuilder::Column(p1, 1);
    DocFrame* next = DocTreeBuilder::Column(p2, 0);
    DocTreeBuilder::AddText(left, u"a\n");
    DocNode* last = DocTreeBuilder::AddText(left, u"\n", format)[0];
    DocNode* b2 = DocTreeBuilder::AddText(next, u"b\n")[0];
    DocEngineLayoutNode(t.engine, left->FirstNode(), 1, 1);
    DocEngineLayoutNode(t.engine, last, 1, 1);
    // A line feed of no break pulls the next column's text up into its own.
    DocFrame* expected = c.toRight ? right : (c.subKind ? next : left);
    EXPECT_EQ(b2->Frame(), expected);
  }
}

TEST_F(LayoutTest, AWordPageBreakOnAFullColumnStaysAtItsFoot) {
  for (bool word : {true, false}) {
    SCOPED_TRACE(word);
    DocTreeBuilder t;
    LayoutMetricsScope m;
    if (word) t.engine->flags |= kEngineWordDocument;
    CharFormat cf;
    CharFormatInit(&cf);
    cf.subKind = kTextPageBreak;
    const uint16_t pageBreak = t.engine->charFormats.Intern(&cf);
    DocFrame* col = DocTreeBuilder::Column(t.AddPage(1), 0);
    col->rect.bottom = col->rect.top + 900;  // three lines fill it
    auto nodes = DocTreeBuilder::AddText(col, u"a\nb\nc\n");
    DocNode* brk = DocTreeBuilder::AddText(col, u"\n", pageBreak)[0];
    DocEngineLayoutFrom(t.engine, nodes[0], nullptr, 0, 0);
    EXPECT_EQ(nodes[2]->baseLine, 800);
    if (word) {
      // Placed at the limit less one, taking no room of its own.
      EXPECT_EQ(brk->Frame(), col);
      EXPECT_EQ(brk->baseLine, 899 + brk->textHeight);
    } else {
      // Elsewhere a column already full passes it on.
      EXPECT_EQ(brk->Page()->pageNumber, 2);
      EXPECT_EQ(brk->baseLine, brk->textHeight);
    }
  }
}

TEST_F(LayoutTest, SkipUnchangedShiftsInnerNodesOnly) {
  auto nodes = DocTreeBuilder::AddText(column, Lines(6));
  DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
  nodes[0]->baseLine += 300;  // the first line moved down by one line
  // Nodes 1-4 follow it; the last node of the frame is never shifted.
  EXPECT_EQ(DocEngineSkipUnchanged(nodes[0]), nodes[5]);
  for (int i = 1; i <= 4; i++) EXPECT_EQ(nodes[size_t(i)]->baseLine, 200 + 300 * (i + 1)) << i;
  EXPECT_EQ(nodes[5]->baseLine, 200 + 300 * 5);

  // The first node of a frame is never shifted either.
  EXPECT_EQ(DocEngineSkipUnchanged(nodes[0]->PrevInFlow()), nullptr);

  // A shift that would take a node below the frame stops there.
  column->rect.bottom = column->rect.top + 1400;
  nodes[0]->baseLine = 300;  // 100 lower than its place
  EXPECT_EQ(DocEngineSkipUnchanged(nodes[0]), nodes[4]);
  EXPECT_EQ(nodes[3]->baseLine, 1200);
  EXPECT_EQ(nodes[4]->baseLine, 1700);  // 1500 would pass the frame's 1400: not moved

  // Nor above the frame's top (negative spacing): the node is laid out again
  // rather than given a base line of -1 or less.
  nodes[0]->baseLine = -500;
  EXPECT_EQ(DocEngineSkipUnchanged(nodes[0]), nodes[1]);
  EXPECT_EQ(nodes[1]->baseLine, 600);
}

TEST_F(LayoutTest, ConvergenceAnswers) {
  // A text box: an unchanged line ending its paragraph before a laid-out
  // successor converges (8).
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 0, 0, 4000, 4000);
  b.engine->anchoredFrames->Append(box);
  box->SetPage(page, 0);
  auto boxed = DocTreeBuilder::AddText(box, u"one\ntwo\n");
  DocEngineLayoutFrom(b.engine, boxed[0], nullptr, 0, 0);
  EXPECT_EQ(DocEngineLayoutNode(b.engine, boxed[0], 1, 1), kLineStop);
  // Moved by an inset: same cells, same successor: skip ahead (3).
  box->insets.top = 100;
  EXPECT_EQ(DocEngineLayoutNode(b.engine, boxed[0], 1, 1), kLineUnchangedAfter);
  EXPECT_EQ(boxed[0]->baseLine, 300);
  // Its successor now needs layout: go on (4).
  boxed[1]->flags |= kNodeNeedsLayout;
  box->insets.top = 0;
  EXPECT_EQ(DocEngineLayoutNode(b.engine, boxed[0], 1, 1), kLineGoOn);

  // In a page column convergence waits for the page target.
  auto nodes = DocTreeBuilder::AddText(column, u"one\ntwo\n");
  DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
  b.engine->pageTarget = 1;
  EXPECT_EQ(DocEngineLayoutNode(b.engine, nodes[0], 1, 1), kLineGoOn);
  EXPECT_EQ(b.engine->pageTarget, 1);
  b.engine->pageTarget = 0;
  EXPECT_EQ(DocEngineLayoutNode(b.engine, nodes[0], 1, 1), kLineStop);
  // The flow's last node stops and clears the target.
  b.engine->pageTarget = 7;
  EXPECT_EQ(DocEngineLayoutNode(b.engine, nodes[1], 1, 1), kLineStop);
  EXPECT_EQ(b.engine->pageTarget, 0);
}

TEST_F(LayoutTest, WatchNodeStartsTheStopCodes) {
  auto nodes = DocTreeBuilder::AddText(column, Lines(5));
  DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0);
  // Unchanged nodes converge at once when the start is watched...
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nodes[0], 0, 0), nodes[0]);
  // ...and are all laid out again without a watch node.
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 0), nullptr);
  // Clean nodes at the start are passed over with skipClean (code 7 at the watch node).
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, nodes[0], nodes[2], 1, 0), nodes[2]);
}

TEST_F(LayoutTest, EmptyNodesAtTheStartGo) {
  auto nodes = DocTreeBuilder::AddText(column, u"a\nb\n");
  DocNode* empty = new DocNode;
  column->NodeList()->InsertBefore(nodes[0], empty);
  EXPECT_EQ(DocEngineLayoutFrom(b.engine, empty, nullptr, 0, 0), nullptr);
  EXPECT_EQ(column->FirstNode(), nodes[0]);
  EXPECT_EQ(nodes[0]->baseLine, 200);
  // A flow with no node with cells gives none.
  DocTreeBuilder bare;
  DocFrame* c = DocTreeBuilder::Column(bare.AddPage(1), 0);
  c->NodeList()->Append(new DocNode);
  EXPECT_EQ(DocEngineLayoutFrom(bare.engine, c->FirstNode(), nullptr, 0, 0), nullptr);
  EXPECT_EQ(c->FirstNode(), nullptr);
}

TEST_F(LayoutTest, MarkForReflowSplitsAfterTheFirstLineFeed) {
  auto nodes = DocTreeBuilder::AddText(column, u"ab");
  DocCell lf = {0, u'\n'};
  DocCellArrayInsert(nodes[0]->cells, 1, &lf);  // "a\nb"
  DocNode* empty = new DocNode;
  column->NodeList()->Append(empty);
  DocEngineMarkForReflow(b.engine, column, nodes[0]);
  EXPECT_EQ(DocTreeBuilder::FlowText(column->FirstNode()), u"a\n|b");
  EXPECT_EQ(nodes[0]->baseLine, kNotLaidOut);
  EXPECT_TRUE(nodes[0]->flags & kNodeEndsParagraph);
  DocNode* tail = column->NodeList()->Next(nodes[0]);
  EXPECT_TRUE(tail->flags & kNodeStartsParagraph);
  EXPECT_TRUE(tail->flags & kNodeNeedsLayout);
  EXPECT_EQ(column->NodeList()->Count(), 2);  // the empty node went
}

TEST_F(LayoutTest, ATextBoxCentredOrAtItsFootTakesItsShareOfTheFreeRoom) {
  constexpr int32_t kBoxHeight = 4000;
  constexpr uint32_t kAlignShift = 2;
  struct Case {
    const char* what;
    uint32_t align;
    int32_t share;  // of the free room, in halves
  } cases[] = {{"top", 0, 0}, {"centre", 1, 1}, {"bottom", 2, 2}};
  for (const Case& c : cases) {
    DocFrame* box = DocFrameNew(kFrameTextBox);
    RectSet(&box->rect, 0, 0, 4000, kBoxHeight);
    box->flags |= c.align << kAlignShift;
    b.engine->anchoredFrames->Append(box);
    box->SetPage(page, 0);
    auto lines = DocTreeBuilder::AddText(box, u"one\ntwo\n");
    DocEngineLayoutFrom(b.engine, lines[0], nullptr, 0, 0);
    const int32_t top = lines[0]->baseLine - lines[0]->textHeight - lines[0]->extraDepth;
    const int32_t content = DocFrameNodeBottom(box, lines.back()) - top;
    EXPECT_EQ(top, (kBoxHeight - content) * c.share / 2) << c.what;
    // Laid out again, the lines come back to the same place.
    lines[1]->flags |= kNodeNeedsLayout;
    DocEngineLayoutFrom(b.engine, lines[0], nullptr, 0, 0);
    EXPECT_EQ(lines[0]->baseLine - lines[0]->textHeight - lines[0]->extraDepth, top) << c.what;
  }
}

TEST_F(LayoutTest, ContentHeightOfAnUnplacedFrameIsMinusOne) {
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 0, 0, 4000, 0);
  b.engine->anchoredFrames->Append(box);
  EXPECT_EQ(DocFrameContentHeight(box), -1);  // no nodes
  box->SetPage(page, 0);
  DocTreeBuilder::AddText(box, u"one\ntwo\n");
  // Measured at six centimetres: both lines, the second's gap and space after below.
  EXPECT_EQ(DocFrameContentHeight(box), 500 + 100);
  EXPECT_EQ(box->rect.bottom, 0);
}

}  // namespace
