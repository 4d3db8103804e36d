// Text insertion at the cursor: nodes of at most 100 cells, line feeds
// ending nodes, carriage returns dropped, short texts merged into short
// nodes, and the cursor following; the corpus texts end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "support/corpus_file.h"
#include "support/corpus_text.h"
#include "richtext/edit/doc_cursor.h"
#include "richtext/edit/doc_view.h"
#include "support/doc_tree_builder.h"

namespace {

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

// Cells of every node of a frame, in order, and the node sizes.
std::u16string FrameText(DocFrame* frame, std::vector<int32_t>* sizes = nullptr) {
  std::u16string s;
  for (DocNode* n = frame->FirstNode(); n; n = n->owner->Next(n)) {
    if (sizes) sizes->push_back(n->CellCount());
    s += DocTreeBuilder::Text(n);
  }
  return s;
}

class TextInsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
  }
  int Insert(const std::u16string& text) {
    return b.engine->view.InsertText(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()));
  }
  // A column whose only node holds text (no line feed).
  DocNode* Seed(const std::u16string& text) { return DocTreeBuilder::AddText(column, text)[0]; }

  DocTreeBuilder b;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
};

TEST_F(TextInsertTest, NodesHoldAtMostOneHundredCellsAndEndAtLineFeeds) {
  struct Case {
    std::u16string text;
    std::vector<int32_t> sizes;  // of the nodes before the seed's line feed
  } cases[] = {
      {Repeat(u'a', 100), {100}},
      {Repeat(u'a', 101), {100, 1}},
      {u"\n", {1}},
      {u"ab\r\ncd", {3, 2}},
      {u"\r\r\r", {}},
      {Repeat(u'x', 250) + u"\n" + Repeat(u'y', 3), {100, 100, 51, 3}},
  };
  for (const Case& c : cases) {
    DocTreeBuilder local;
    DocPage* p = local.AddPage(1);
    DocFrame* col = DocTreeBuilder::Column(p, 0);
    DocTreeBuilder::AddText(col, u"\n");
    local.engine->view.InsertText(reinterpret_cast<const uint16_t*>(c.text.data()), int32_t(c.text.size()));
    std::vector<int32_t> sizes;
    std::u16string all = FrameText(col, &sizes);
    std::u16string expected;
    for (char16_t ch : c.text)
      if (ch != u'\r') expected += ch;
    // The column's own paragraph end stays behind the inserted text.
    EXPECT_EQ(all, expected + u"\n");
    if (c.sizes.size() > 1 || (c.sizes.size() == 1 && c.text.find(u'\n') != std::u16string::npos)) {
      sizes.pop_back();
      EXPECT_EQ(sizes, c.sizes);
    } else {
      // A single short node merges in front of the paragraph end.
      ASSERT_EQ(sizes.size(), 1u);
      EXPECT_EQ(sizes[0], int32_t(expected.size()) + 1);
    }
  }
}

TEST_F(TextInsertTest, ShortTextJoinsANodeOf150AndSplitsOneOf200) {
  for (int32_t length : {150, 200}) {
    DocTreeBuilder local;
    DocFrame* col = DocTreeBuilder::Column(local.AddPage(1), 0);
    DocNode* node = DocTreeBuilder::AddText(col, Repeat(u'a', size_t(length)))[0];
    DocCursor& cursor = local.engine->cursor;
    cursor.SetPosition(node, 50, kCursorPosition, 0, 1);
    local.engine->marked = {node, 120};
    node->flags &= ~kNodeNeedsLayout;
    std::u16string text = u"XYZ";
    ASSERT_EQ(local.engine->view.InsertText(reinterpret_cast<const uint16_t*>(text.data()), 3), 1);
    std::vector<int32_t> sizes;
    std::u16string all = FrameText(col, &sizes);
    EXPECT_EQ(all, Repeat(u'a', 50) + u"XYZ" + Repeat(u'a', size_t(length) - 50));
    if (length == 150) {
      EXPECT_EQ(sizes, std::vector<int32_t>({153}));
      EXPECT_EQ(local.engine->marked.index, 123);  // behind the insertion: moved with its character
      EXPECT_EQ(cursor.node, node);
      EXPECT_EQ(cursor.index, 53);
    } else {
      EXPECT_EQ(sizes, std::vector<int32_t>({50, 3, length - 50}));
      EXPECT_EQ(cursor.node, col->FirstNode()->next);
      EXPECT_EQ(cursor.index, 3);
    }
    EXPECT_TRUE(node->flags & kNodeNeedsLayout);
  }
}

TEST_F(TextInsertTest, SuccessiveInsertsKeepLineFeedsAtNodeEnds) {
  // Merging a node that holds a line feed, or text right after one, would
  // put the line feed inside a node.
  Seed(u"ab");
  b.engine->cursor.SetPosition(column->FirstNode(), 1, kCursorPosition, 0, 1);
  for (const char16_t* piece : {u"x\n", u"y", u"z\n", u"\n", u"w"}) ASSERT_EQ(Insert(piece), 1);
  std::vector<int32_t> sizes;
  EXPECT_EQ(FrameText(column, &sizes), u"ax\nyz\n\nwb");
  for (DocNode* n = column->FirstNode(); n; n = n->owner->Next(n))
    for (int32_t i = 0; i + 1 < n->CellCount(); i++) EXPECT_NE(n->CellAt(i)->code, 10) << "line feed inside a node";
}

TEST_F(TextInsertTest, WithoutAPositionTheCursorGoesToTheDocumentsLastCharacter) {
  DocTreeBuilder::AddText(column, u"one\ntwo\n");
  DocFrame* second = DocTreeBuilder::Column(b.AddPage(1), 0);
  DocTreeBuilder::AddText(second, u"end\n");
  b.AddPage(1);  // a page without nodes
  EXPECT_EQ(Insert(u"!"), 1);
  EXPECT_EQ(b.engine->view.inserting, 1);
  EXPECT_EQ(DocTreeBuilder::Text(second->FirstNode()), u"end!\n");
  EXPECT_EQ(b.engine->cursor.frame, second);
}

TEST_F(TextInsertTest, NothingHappensWithoutTextOrNodes) {
  EXPECT_EQ(Insert(u"abc"), 0);  // no node anywhere
  EXPECT_EQ(column->FirstNode(), nullptr);
  Seed(u"q");
  EXPECT_EQ(b.engine->view.InsertText(nullptr, 5), 0);
  EXPECT_EQ(Insert(u""), 0);
  // A second position blocks insertion.
  b.engine->cursor.SetPosition(column->FirstNode(), 0, kCursorTwoPositions, 0, 0);
  EXPECT_EQ(Insert(u"z"), 0);
  EXPECT_EQ(DocTreeBuilder::Text(column->FirstNode()), u"q");
}

TEST_F(TextInsertTest, FourMegabytesWithoutALineFeedGoInWholeNodes) {
  Seed(u"\n");
  std::u16string text(4u << 20, u'\uAC00');
  for (size_t i = 0; i < text.size(); i += 7) text[i] = u'a';
  ASSERT_EQ(Insert(text), 1);
  int32_t nodes = 0, cells = 0;
  for (DocNode* n = column->FirstNode(); n; n = n->owner->Next(n)) {
    nodes++;
    cells += n->CellCount();
    EXPECT_LE(n->CellCount(), kInsertNodeCells);
  }
  // 41,944 full nodes and the paragraph end: more nodes than a 16-bit count holds.
  EXPECT_EQ(nodes, int32_t(text.size() / kInsertNodeCells) + 1 + 1);
  EXPECT_EQ(cells, int32_t(text.size()) + 1);
  EXPECT_EQ(b.engine->cursor.node, column->LastNode()->prev);
}

TEST_F(TextInsertTest, CursorOnANodeOfThousandsOfCells) {
  DocNode* node = Seed(Repeat(u'k', 5000));
  b.engine->cursor.SetPosition(node, 4321, kCursorPosition, 0, 1);
  ASSERT_EQ(Insert(u"mid"), 1);
  std::vector<int32_t> sizes;
  FrameText(column, &sizes);
  EXPECT_EQ(sizes, std::vector<int32_t>({4321, 3, 679}));
  EXPECT_EQ(b.engine->cursor.CellBytes(), 3 * int32_t(sizeof(DocCell)));
}

TEST_F(TextInsertTest, CursorValidationAndNodeEnds) {
  DocNode* first = DocTreeBuilder::AddText(column, u"abc\n")[0];
  DocNode* second = DocTreeBuilder::AddText(column, u"de")[0];
  DocCursor& cursor = b.engine->cursor;
  // A paragraph end keeps the cursor in front of the line feed.
  first->flags |= kNodeEndsParagraph;
  cursor.node = first;
  cursor.index = 99;
  EXPECT_EQ(cursor.Validate(), 1);
  EXPECT_EQ(cursor.index, 3);
  EXPECT_EQ(cursor.nodeNumber, 1);
  EXPECT_EQ(cursor.frame, column);
  // A node on another page is not usable.
  DocFrame* later = DocTreeBuilder::Column(b.AddPage(1), 0);
  cursor.node = DocTreeBuilder::AddText(later, u"x")[0];
  EXPECT_EQ(cursor.Validate(), 0);

  // At the end of a finished node the cursor moves on; at the end of the
  // list it stays on the last character.
  cursor.SetPosition(first, 4, kCursorPosition, 0, 0);
  b.engine->marked = {first, 4};
  EXPECT_EQ(cursor.NodeEnded(first), 4);
  EXPECT_EQ(cursor.node, second);
  EXPECT_EQ(cursor.index, 0);
  EXPECT_EQ(b.engine->marked.node, second);
  cursor.SetPosition(second, 2, kCursorPosition, 0, 0);
  b.engine->marked = {second, 2};
  cursor.NodeEnded(second);
  EXPECT_EQ(cursor.node, second);
  EXPECT_EQ(cursor.index, 1);
  EXPECT_EQ(b.engine->marked.node, nullptr);
  // A node in no frame clears the position.
  DocNode loose;
  EXPECT_EQ(cursor.SetPosition(&loose, 0, kCursorPosition, 0, 0), nullptr);
  EXPECT_EQ(cursor.mode, kCursorNone);
}

// The corpus texts decoded from CP949 and inserted at the cursor.
TEST(TextInsertCorpusTest, EveryTextGoesInAsItDecodes) {
  PL_CORPUS_FILE_OR_SKIP(dir, "txt");
  std::vector<std::string> names;
  ASSERT_TRUE(CorpusTextNames(dir, &names)) << dir;
  Cp949RegisterAcpCodec();
  int files = 0, negatives = 0;
  for (const std::string& name : names) {
    CorpusText text;
    ASSERT_TRUE(ReadCorpusText(dir + "/" + name, &text)) << name;
    const std::u16string& expected = text.expected;
    DocTreeBuilder local;
    DocFrame* col = DocTreeBuilder::Column(local.AddPage(1), 0);
    DocTreeBuilder::AddText(col, u"\n");
    EXPECT_EQ(local.engine->view.InsertText(
                  reinterpret_cast<const uint16_t*>(text.units.data()), int32_t(text.units.size())), 1) << name;
    std::u16string all;
    for (DocNode* n = col->FirstNode(); n; n = n->owner->Next(n)) {
      EXPECT_LE(n->CellCount(), kInsertNodeCells) << name;
      for (int32_t i = 0; i + 1 < n->CellCount(); i++) ASSERT_NE(n->CellAt(i)->code, 10) << name;
      all += DocTreeBuilder::Text(n);
    }
    EXPECT_EQ(all, expected + u"\n") << name;
    files++;
    if (name.find("utf-8") != std::string::npos || name.find("iso-2022-kr") != std::string::npos) negatives++;
  }
  EXPECT_GT(files, 10);
  // The UTF-8 and ISO-2022-KR texts go in as their bytes decode.
  EXPECT_EQ(negatives, 2);
}

}  // namespace
