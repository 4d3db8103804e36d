// Parts of one table seen from the text: which nodes continue a table,
// where a node's table anchors split, and which page holds a node.
#include <gtest/gtest.h>

#include "richtext/table/table_build.h"
#include "richtext/table/table_parts.h"
#include "richtext/tree/doc_cell.h"
#include "support/layout_fixture.h"

namespace {

class TableGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  DocFrame* Table(int32_t id, int rows) {
    EngineRect rect = {column->rect.left, 0, column->rect.right, rows * 300};
    DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, id, &rect, rows, 2, 0);
    f->flags |= 0x100;
    return f;
  }
  // A node at the end of the column holding the objects' cells, in order.
  DocNode* Line(std::initializer_list<DocFrame*> objects, bool lineEnd) {
    DocNode* n = new DocNode;
    n->EnsureCells();
    column->NodeList()->Append(n);
    for (DocFrame* f : objects) {
      DocCell c = DocTreeBuilder::ObjectCell(b.engine, f);
      DocCellArrayAppend(n->cells, &c);
    }
    if (lineEnd) {
      DocCell end = {0, u'\n'};
      DocCellArrayAppend(n->cells, &end);
    }
    return n;
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

TEST_F(TableGroupsTest, PartsOfOneTableAreFoundAcrossAndWithinNodes) {
  const int32_t id = b.engine->NextTableId();
  DocFrame* a = Table(id, 1);
  DocFrame* a2 = Table(id, 3);
  DocFrame* other = Table(b.engine->NextTableId(), 1);
  DocFrame* text = DocFrameNew(kFrameTextBox);

  EXPECT_TRUE(DocEngineSameTable(a, a2));
  EXPECT_FALSE(DocEngineSameTable(a, other));
  EXPECT_FALSE(DocEngineSameTable(a, text));
  EXPECT_FALSE(DocEngineSameTable(a, nullptr));

  // Two neighbouring anchors of one table: the split is at the second.
  DocNode* both = Line({other, a, a2}, true);
  EXPECT_EQ(DocEngineSplitTableFrame(b.engine, both), a2);

  // The node's last anchor continues into the next node with cells.
  DocNode* ends = Line({other, a}, false);
  DocNode* empty = Line({}, false);
  DocNode* starts = Line({a2}, true);
  (void)empty;
  EXPECT_EQ(DocEngineSplitTableFrame(b.engine, ends), a2);
  EXPECT_EQ(DocEngineTableContinues(b.engine, ends, starts), a);
  EXPECT_TRUE(DocEngineContinuedTable(b.engine, ends, starts));
  // The same part on both sides is no continuation.
  DocNode* again = Line({a}, true);
  EXPECT_EQ(DocEngineTableContinues(b.engine, ends, again), a);
  EXPECT_FALSE(DocEngineContinuedTable(b.engine, ends, again));
  // Different tables, or none.
  DocNode* lone = Line({other}, true);
  EXPECT_EQ(DocEngineSplitTableFrame(b.engine, lone), nullptr);
  EXPECT_EQ(DocEngineTableContinues(b.engine, lone, starts), nullptr);
  EXPECT_EQ(DocEngineSplitTableFrame(b.engine, nullptr), nullptr);

  // The first table of more than one row.
  EXPECT_EQ(DocEngineFirstMultiRowTable(b.engine, both), a2);
  EXPECT_EQ(DocEngineFirstMultiRowTable(b.engine, lone), nullptr);
  EXPECT_TRUE(DocEngineHasMultiRowTable(b.engine, starts));
  DocFrameDelete(text);
}

TEST_F(TableGroupsTest, APageHoldsTheNodesOfItsFramesAndWhatIsAnchoredInThem) {
  DocTreeBuilder::AddText(column, u"before\n");
  DocFrame* table = Table(b.engine->NextTableId(), 2);
  DocTreeBuilder::AddObjectLine(b.engine, column, table);
  DocNode* inCell = DocTreeBuilder::AddText(DocTreeBuilder::CellFrame(table, 1, 1), u"cell\n")[0];
  // A text box anchored in the cell's text, holding a line of its own.
  DocFrame* box = DocFrameNew(kFrameTextBox);
  box->flags |= 0x100;
  DocTreeBuilder::AddObjectLine(b.engine, DocTreeBuilder::CellFrame(table, 1, 1), box);
  DocNode* inBox = DocTreeBuilder::AddText(box, u"boxed\n")[0];
  DocFrame* footer = DocTreeBuilder::AddMarginFrame(page, kFrameFooter);
  DocNode* inFooter = DocTreeBuilder::AddText(footer, u"foot\n")[0];

  DocPage* second = b.AddPage(2);
  DocNode* elsewhere = DocTreeBuilder::AddText(DocTreeBuilder::Column(second, 0), u"two\n")[0];

  for (DocNode* n : {column->FirstNode(), inCell, inBox, inFooter}) {
    EXPECT_TRUE(page->ContainsNode(b.engine, n)) << "on page 1";
    EXPECT_FALSE(second->ContainsNode(b.engine, n)) << "not on page 2";
  }
  EXPECT_TRUE(second->ContainsNode(b.engine, elsewhere));
  EXPECT_FALSE(page->ContainsNode(b.engine, elsewhere));
  EXPECT_FALSE(page->ContainsNode(b.engine, nullptr));

  // A box anchored in its own text ends the search.
  DocTreeBuilder::AddObjectLine(b.engine, box, box);
  EXPECT_FALSE(page->ContainsNode(b.engine, elsewhere));
}

}  // namespace
