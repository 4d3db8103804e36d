// Tables nested in a cell that was already cut across pages: when the
// nested table is cut, its later part goes to the front of the cell's next
// piece (and the text that follows with it), so that every nested row and
// every line of the cell is found once, in reading order, over the pieces;
// pulling the pieces back together joins the nested parts again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/table/table_build.h"
#include "richtext/table/table_join.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_nested.h"
#include "richtext/table/table_parts.h"
#include "richtext/table/table_split.h"
#include "support/layout_fixture.h"

namespace {

constexpr int32_t kNestedRows = 8;
constexpr int32_t kRowHeight = 400;

// What a cell frame holds in reading order: each line's text (a lone
// paragraph end left out, as an emptied part's anchor line keeps one), or
// for a nested table part the texts of its rows.
void AppendContent(DocEngine* engine, DocFrame* frame, std::vector<std::u16string>* out) {
  for (DocNode* n = frame->FirstNode(); n; n = frame->NodeList()->Next(n)) {
    DocFrame* t = n->CellCount() > 0 ? DocCellTableFrame(engine, n->FirstCell()) : nullptr;
    if (!t) {
      if (DocTreeBuilder::Text(n) != u"\n") out->push_back(DocTreeBuilder::Text(n));
      continue;
    }
    for (int32_t r = 0; r < t->Table()->RowCount(); r++) {
      std::u16string row = DocTreeBuilder::Text(t->Table()->RowAt(r)->CellAt(0)->frame->FirstNode());
      if (!row.empty() && row.back() == u'\n') row.pop_back();
      out->push_back(row);
    }
  }
}

class NestedCutTest : public ::testing::Test {
 protected:
  // One outer cell holding "head", a nested table of kNestedRows rows (row
  // r reads "n<r>") and the given lines, laid out on the page.
  void SetUp() override {
    page = b.AddPage(1);
    column = DocTreeBuilder::Column(page, 0);
    DocTreeBuilder::AddText(column, u"before\n");
    EngineRect rect = {column->rect.left, 0, column->rect.right, 8000};
    outer = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, 1, 1, 0);
    outer->flags |= 0x100;
    outerNode = DocTreeBuilder::AddObjectLine(b.engine, column, outer);
    DocTreeBuilder::AddText(column, u"after\n");
  }
  void Fill(const std::u16string& lines) {
    cell = DocTreeBuilder::CellFrame(outer, 0, 0);
    cell->NodeList()->Clear();
    DocTreeBuilder::AddText(cell, u"head\n");
    EngineRect rect = {cell->rect.left, 0, cell->rect.right, kNestedRows * kRowHeight};
    inner = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, kNestedRows, 1, 0);
    inner->flags |= 0x100;
    innerNode = DocTreeBuilder::AddObjectLine(b.engine, cell, inner);
    for (int32_t r = 0; r < kNestedRows; r++) {
      DocNode* n = DocTreeBuilder::CellFrame(inner, r, 0)->FirstNode();
      const DocCell text[] = {{0, u'n'}, {0, uint16_t(u'0' + r)}};
      for (int32_t k = 0; k < 2; k++) DocCellArrayInsert(n->cells, k, &text[k]);
    }
    DocTreeBuilder::AddText(cell, lines);
    ASSERT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr);
    DocTableRelayoutCellText(b.engine, cell);
    outer->anchorNode = outerNode;
    outer->anchorIndex = 0;
    ASSERT_EQ(outer->page, page);
  }
  // A new part of the outer table anchored after part's anchor, holding
  // the rows of part below the line that the node `from` of part's cell
  // starts.
  DocFrame* CutOuterBefore(DocFrame* part, DocNode* from) {
    DocTable* t = part->Table();
    EngineRect r = {part->rect.left, 0, part->rect.right, 0};
    DocFrame* next = DocTableNewTableFrame(b.engine, page, part, t->id, &r, 0, 0, 0);
    next->flags |= kFrameTableTaken;
    EXPECT_NE(DocTableAnchorContinuation(b.engine, part->anchorNode, next, part->anchorIndex + 1), nullptr);
    DocFrame* piece = from->Frame();
    const int32_t y = piece->rect.top + from->baseLine - from->textHeight;
    EXPECT_EQ(DocTableSplitToNext(nullptr, b.engine, column, part, next, y, kSplitAtLine), 1);
    return next;
  }
  // The pieces of the outer cell, first to last.
  std::vector<DocFrame*> Pieces() {
    std::vector<DocFrame*> out;
    for (DocTableCell* c = cell->cell; c && out.size() < 8; c = DocTableCellContinuedIn(b.engine, c))
      out.push_back(c->frame);
    return out;
  }
  std::vector<std::u16string> ReadingOrder() {
    std::vector<std::u16string> out;
    for (DocFrame* piece : Pieces()) AppendContent(b.engine, piece, &out);
    return out;
  }
  static std::vector<std::u16string> Expected(const std::vector<std::u16string>& lines) {
    std::vector<std::u16string> out = {u"head\n"};
    for (int32_t r = 0; r < kNestedRows; r++) out.push_back(u"n" + std::u16string(1, char16_t(u'0' + r)));
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
  }
  // The tables of the nested table's id in the engine.
  std::vector<DocTable*> NestedParts() {
    std::vector<DocTable*> out;
    for (DocFrame* f = b.engine->anchoredFrames->First(); f; f = b.engine->anchoredFrames->Next(f))
      if (f->kind == kFrameTable && f->Table() && f->Table()->id == inner->Table()->id) out.push_back(f->Table());
    return out;
  }
  int32_t RowTop(int32_t r) { return inner->Table()->RowAt(r)->CellAt(0)->frame->rect.top; }

  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
  DocFrame* column = nullptr;
  DocFrame* outer = nullptr;
  DocNode* outerNode = nullptr;
  DocFrame* cell = nullptr;
  DocFrame* inner = nullptr;
  DocNode* innerNode = nullptr;
};

// The cell was cut below the nested table ("tail" went to the next piece);
// cutting the nested table sends its later part to the front of that
// piece, ahead of "tail", not below the cut in the upper piece.
TEST_F(NestedCutTest, TheLaterPartGoesToTheFrontOfTheNextPiece) {
  Fill(u"tail\n");
  DocNode* tail = cell->LastNode();
  DocFrame* part2 = CutOuterBefore(outer, tail);
  ASSERT_EQ(Pieces().size(), 2u);
  DocFrame* next = Pieces()[1];
  ASSERT_EQ(next->FirstNode(), tail);
  ASSERT_EQ(ReadingOrder(), Expected({u"tail\n"}));

  ASSERT_EQ(DocTableSplitNested(nullptr, b.engine, inner->Table(), RowTop(4)), 1);
  EXPECT_EQ(inner->Table()->RowCount(), 4);
  std::vector<DocTable*> parts = NestedParts();
  ASSERT_EQ(parts.size(), 2u);
  DocFrame* later = parts[0] == inner->Table() ? parts[1]->frame : parts[0]->frame;
  EXPECT_EQ(later->Table()->RowCount(), 4);
  EXPECT_EQ(cell->LastNode(), innerNode);  // nothing of the cell stays below the cut
  ASSERT_EQ(later->anchorNode, next->FirstNode());
  EXPECT_EQ(DocCellTableFrame(b.engine, later->anchorNode->CellAt(later->anchorIndex)), later);
  EXPECT_EQ(next->NodeList()->Next(later->anchorNode), tail);
  EXPECT_EQ(later->page, next->page);
  EXPECT_EQ(ReadingOrder(), Expected({u"tail\n"}));

  // Pulled back, the pieces merge and the nested parts join into the first.
  DocTablePullBackRows(b.engine, outer->Table(), part2->Table()->RowAt(0));
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(NestedParts().size(), 1u);
  EXPECT_EQ(inner->Table()->RowCount(), kNestedRows);
  EXPECT_EQ(ReadingOrder(), Expected({u"tail\n"}));
}

// The next piece lost its text (it went on to the piece after it): the
// node that follows the nested table in reading order comes back to the
// front of the empty piece first, then the later part goes before it.
TEST_F(NestedCutTest, AnEmptyNextPieceTakesTheFollowingTextFirst) {
  Fill(u"tail\nmore\n");
  DocNode* tail = cell->NodeList()->Prev(cell->LastNode());
  DocNode* more = cell->LastNode();
  DocFrame* part2 = CutOuterBefore(outer, tail);
  ASSERT_EQ(Pieces().size(), 2u);
  DocFrame* part3 = CutOuterBefore(part2, more);
  std::vector<DocFrame*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  ASSERT_EQ(pieces[1]->FirstNode(), tail);
  ASSERT_EQ(pieces[2]->FirstNode(), more);
  // "tail" went on as well: the middle piece holds nothing.
  pieces[1]->NodeList()->Unlink(tail);
  pieces[2]->NodeList()->Prepend(tail);
  ASSERT_EQ(ReadingOrder(), Expected({u"tail\n", u"more\n"}));

  ASSERT_EQ(DocTableSplitNested(nullptr, b.engine, inner->Table(), RowTop(5)), 1);
  pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(cell->LastNode(), innerNode);
  DocNode* first = pieces[1]->FirstNode();
  ASSERT_NE(first, nullptr);
  DocFrame* later = DocCellTableFrame(b.engine, first->FirstCell());
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Table()->id, inner->Table()->id);
  EXPECT_EQ(later->Table()->RowCount(), 3);
  EXPECT_EQ(pieces[1]->NodeList()->Next(first), tail);
  EXPECT_EQ(pieces[2]->FirstNode(), more);
  EXPECT_EQ(pieces[2]->LastNode(), more);
  EXPECT_EQ(ReadingOrder(), Expected({u"tail\n", u"more\n"}));

  DocTablePullBackRows(b.engine, part2->Table(), part3->Table()->RowAt(0));
  DocTablePullBackRows(b.engine, outer->Table(), part2->Table()->RowAt(0));
  ASSERT_EQ(Pieces().size(), 1u);
  EXPECT_EQ(NestedParts().size(), 1u);
  EXPECT_EQ(ReadingOrder(), Expected({u"tail\n", u"more\n"}));
}

// The nested table was cut before and its later part waits in a piece
// further on: it is brought to the empty next piece and takes the rows
// of the new cut in front of its own.
TEST_F(NestedCutTest, AnExistingLaterPartFurtherOnTakesTheRows) {
  Fill(u"tail\n");
  DocNode* tail = cell->LastNode();
  ASSERT_EQ(DocTableSplitNested(nullptr, b.engine, inner->Table(), RowTop(6)), 1);
  DocNode* laterNode = cell->NodeList()->Next(innerNode);
  ASSERT_NE(laterNode, nullptr);
  DocFrame* part2 = CutOuterBefore(outer, laterNode);
  DocFrame* part3 = CutOuterBefore(part2, tail);
  std::vector<DocFrame*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  ASSERT_EQ(pieces[1]->FirstNode(), laterNode);
  pieces[1]->NodeList()->Unlink(laterNode);
  pieces[2]->NodeList()->Prepend(laterNode);
  ASSERT_EQ(ReadingOrder(), Expected({u"tail\n"}));

  ASSERT_EQ(DocTableSplitNested(nullptr, b.engine, inner->Table(), RowTop(3)), 1);
  pieces = Pieces();
  EXPECT_EQ(pieces[1]->FirstNode(), laterNode);
  EXPECT_EQ(NestedParts().size(), 2u);
  EXPECT_EQ(inner->Table()->RowCount(), 3);
  EXPECT_EQ(ReadingOrder(), Expected({u"tail\n"}));

  DocTablePullBackRows(b.engine, part2->Table(), part3->Table()->RowAt(0));
  DocTablePullBackRows(b.engine, outer->Table(), part2->Table()->RowAt(0));
  EXPECT_EQ(NestedParts().size(), 1u);
  EXPECT_EQ(ReadingOrder(), Expected({u"tail\n"}));
}

// A whole layout: a nested table longer than a page in the middle row of
// a table, laid out, then laid out again in shorter and in taller columns.
// Each time every nested row and every line of the cell is found once, in
// reading order, over the parts and pieces.
TEST(NestedLayoutTest, NestedRowsStayInReadingOrderOverPagesAndRelayouts) {
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = b.AddPage(1);
  DocFrame* column = DocTreeBuilder::Column(page, 0);
  constexpr int32_t kRows = 60;
  DocTreeBuilder::AddText(column, u"before\n");
  EngineRect rect = {column->rect.left, 0, column->rect.right, 3 * kRowHeight};
  DocFrame* outer = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, 3, 2, 0);
  outer->flags |= 0x100;
  DocTreeBuilder::AddObjectLine(b.engine, column, outer);
  DocTreeBuilder::AddText(column, u"after\n");
  DocFrame* holder = DocTreeBuilder::CellFrame(outer, 1, 0);
  holder->NodeList()->Clear();
  DocTreeBuilder::AddText(holder, u"head\n");
  EngineRect box = {holder->rect.left, 0, holder->rect.right, kRows * kRowHeight};
  DocFrame* inner = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &box, kRows, 1, 0);
  inner->flags |= 0x100;
  DocTreeBuilder::AddObjectLine(b.engine, holder, inner);
  std::vector<std::u16string> expected = {u"head\n"};
  for (int32_t r = 0; r < kRows; r++) {
    const std::u16string text = u"n" + std::u16string(1, char16_t(u'0' + r / 10)) + char16_t(u'0' + r % 10);
    DocNode* n = DocTreeBuilder::CellFrame(inner, r, 0)->FirstNode();
    for (size_t k = 0; k < text.size(); k++) {
      const DocCell ch = {0, uint16_t(text[k])};
      DocCellArrayInsert(n->cells, int32_t(k), &ch);
    }
    expected.push_back(text);
  }
  DocTreeBuilder::AddText(holder, u"tail\n");
  expected.push_back(u"tail\n");
  const int32_t origin = holder->id;
  const int32_t outerId = outer->Table()->id, innerId = inner->Table()->id;
  b.engine->Tables()->RunPass();

  // The outer parts in reading order, the pieces of the holding cell in
  // each, and what those hold.
  auto readingOrder = [&] {
    std::vector<std::u16string> out;
    DocTable* first = nullptr;
    for (DocFrame* f = b.engine->anchoredFrames->First(); f && !first; f = b.engine->anchoredFrames->Next(f))
      if (f->kind == kFrameTable && f->Table() && f->Table()->id == outerId)
        first = DocTableFirstPart(b.engine, f->Table());
    for (DocTable* t = first; t; t = DocTableNextPart(b.engine, t))
      for (int32_t r = 0; r < t->RowCount(); r++)
        for (int32_t c = 0; c < t->RowAt(r)->cells.Size(); c++) {
          DocTableCell* cell = t->RowAt(r)->CellAt(c);
          if (DocTableCellOrigin(cell) == origin) AppendContent(b.engine, cell->frame, &out);
        }
    return out;
  };
  auto parts = [&](int32_t id) {
    int count = 0;
    for (DocFrame* f = b.engine->anchoredFrames->First(); f; f = b.engine->anchoredFrames->Next(f))
      count += f->kind == kFrameTable && f->Table() && f->Table()->id == id;
    return count;
  };
  auto relayout = [&](int32_t height) {
    for (int32_t p = 1; p <= b.engine->pages->PageCount(); p++) {
      DocFrameList* frames = b.engine->pages->PageAt(p)->flowFrames;
      for (DocFrame* c = frames->First(); c; c = frames->Next(c)) c->rect.bottom = c->rect.top + height;
    }
    for (DocNode* n = column->FirstNode(); n; n = n->NextInFlow()) n->flags |= kNodeNeedsLayout;
    return DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0);
  };

  ASSERT_EQ(DocEngineLayoutFrom(b.engine, column->FirstNode(), nullptr, 0, 0), nullptr);
  EXPECT_GE(parts(outerId), 2);
  EXPECT_GE(parts(innerId), 2);
  EXPECT_EQ(readingOrder(), expected);
  for (int32_t height : {6000, 9000, 4500, 40000}) {
    ASSERT_EQ(relayout(height), nullptr) << height;
    EXPECT_EQ(readingOrder(), expected) << height;
    EXPECT_LE(b.engine->pages->PageCount(), 20) << height;
  }
  EXPECT_EQ(parts(outerId), 1);
  EXPECT_EQ(parts(innerId), 1);
}

}  // namespace
