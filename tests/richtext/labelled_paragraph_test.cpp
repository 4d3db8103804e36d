// Label cells, list levels and engine lists of numbered paragraphs, as
// both word-processing readers write them.
#include <gtest/gtest.h>

#include <string>

#include "richtext/format/format_table.h"
#include "richtext/list/labelled_paragraph.h"
#include "support/doc_tree_builder.h"

namespace {

// The anchor cell is put in front of the text by hand, so the first insertion has something to
// step past and the second something to go in front of.
TEST(LabelledParagraph, LabelCellsGoFirstOrAfterTheLeadingAnchors) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DocNode* node = DocTreeBuilder::AddText(DocTreeBuilder::Column(page, 0), u"xy\n")[0];
  DocCell anchor = {0, 0};
  DocCellSetKind(&anchor, kCellAnchor, 0);
  DocCellArrayInsert(node->cells, 0, &anchor);
  const uint16_t label[] = {'1', '.', 9};

  // With the last argument true the label goes in behind the anchor: the cells become anchor, "1",
  // ".", tab, x, y, line feed. So the label is cells 1 to 3, and cell 4, the x, must keep sub kind
  // 0.
  ASSERT_EQ(DocNodeInsertListLabel(b.engine, node, 0, label, 3, true), 1);
  EXPECT_EQ(DocCellKind(node->CellAt(0)), kCellAnchor);
  EXPECT_EQ(DocTreeBuilder::Text(node).substr(1), u"1.\txy\n");
  for (int32_t i = 1; i <= 3; i++) EXPECT_EQ(DocCellSubKind(node->CellAt(i)), kTextListLabel) << i;
  EXPECT_EQ(DocCellSubKind(node->CellAt(4)), 0);

  // At the very start, in the same interned label format.
  const uint16_t labelFormat = node->CellAt(1)->format;
  // With false the label's first code goes to index 0, ahead of the anchor. The format had to be
  // read before this call, since the insertion moves every cell up by one.
  ASSERT_EQ(DocNodeInsertListLabel(b.engine, node, 0, label, 1, false), 1);
  EXPECT_EQ(node->CellAt(0)->code, '1');
  EXPECT_EQ(node->CellAt(0)->format, labelFormat);
  // A format that is a label already stays as it is.
  EXPECT_EQ(DocEngineListLabelFormat(b.engine, labelFormat), labelFormat);
}

// The node starts with all reader bits set, so a level merely ORed in would show. Level 3 must
// replace them with 3 << 20, and the paragraph flags around them must survive.
TEST(LabelledParagraph, TheLevelTakesTheReaderBitsOnly) {
  DocNode node;
  node.flags = kNodeStartsParagraph | kNodeReaderValue | kNodeDropSpaceAfter;
  DocNodeSetListLevel(&node, 3);
  EXPECT_EQ(node.flags, kNodeStartsParagraph | kNodeDropSpaceAfter | (3u << 20));
  DocNodeSetListLevel(&node, 0);
  EXPECT_EQ(node.flags & kNodeReaderValue, 0u);
}

// Adopt takes over the list and answers its number counted from 1, or 0 for null, while At counts
// from 0: list number 1 is At(0).
TEST(LabelledParagraph, EqualListsAreKeptOnce) {
  DocTreeBuilder b;
  CharFormat bold;
  CharFormatInit(&bold);
  bold.attributes = kAttrBold;
  // Two lists made here differ only if their kinds do, so the second make(0) equals the first and
  // make(1) needs a number of its own.
  auto make = [&](int16_t kind) {
    DocList* list = DocListForLabels(b.engine, bold);
    DocListLevel* level = DocListLevelNew();
    level->kind = kind;
    list->SetLevel(0, level);
    list->levelCount = 1;
    return list;
  };
  DocList* first = make(0);
  EXPECT_EQ(first->listKind, kReaderListKind);
  EXPECT_EQ(first->setMask, kReaderListMask);
  EXPECT_TRUE(CharFormatEqual(&first->charFormat, &bold));
  EXPECT_EQ(b.engine->lists.Adopt(first), 1);
  EXPECT_EQ(b.engine->lists.Adopt(make(0)), 1);  // the candidate is freed (the leak check would say)
  EXPECT_EQ(b.engine->lists.Adopt(make(1)), 2);
  EXPECT_EQ(b.engine->lists.Size(), 2);
  EXPECT_EQ(b.engine->lists.At(0), first);
  EXPECT_EQ(b.engine->lists.Adopt(nullptr), 0);
}

}  // namespace
