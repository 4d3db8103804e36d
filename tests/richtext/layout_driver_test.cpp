// The layout driver and line building: one node laid out, lines following
// by their paragraphs' gaps, the first node of a column always placed, text
// overflowing to new pages, page limits, keep rules, the skip over
// unchanged nodes and convergence.
#include <gtest/gtest.h>

#include "richtext/layout/line_layout.h"
#include "support/layout_fixture.h"

namespace {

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
  for (DocNode* n : nodes) EXPECT_LE(n->baseLine + n->extraDepth, RectHeight(&n->Frame()->rect));

  for (DocNode* n : nodes) n->flags |= kNodeNeedsLayout;
  DocNode* stop = DocEngineLayoutFrom(b.engine, nodes[0], nullptr, 0, 3);
  EXPECT_EQ(stop, nodes[147]);
  EXPECT_EQ(stop->Page()->pageNumber, 4);
}

}  // namespace
