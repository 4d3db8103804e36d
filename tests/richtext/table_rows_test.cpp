// Rows in the flow and the table pass: a cell whose text grows moves the
// line below it and everything under it, a line moves up only as far as
// the least shrinkable cell across it, growth stops at the page, and the
// pass takes each table frame once, drops empty rows and mends chains.
#include <gtest/gtest.h>

#include "richtext/table/table_build.h"
#include "richtext/table/table_geometry.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/table/table_measure.h"
#include "richtext/table/table_row_cursor.h"
#include "richtext/table/table_tracker.h"
#include "support/layout_fixture.h"

namespace {

std::u16string Lines(int n) {
  std::u16string text;
  for (int i = 0; i < n; i++) text += u"line\n";
  return text;
}

class TableRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { page = b.AddPage(1); }
  DocFrame* Grid(EngineRect rect, int rows, int columns) {
    DocFrame* f =
        DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, rows, columns, 0);
    if (f) b.engine->anchoredFrames->Append(f);
    return f;
  }
  static DocFrame* Cell(DocFrame* table, int r, int c) { return DocTreeBuilder::CellFrame(table, r, c); }
  // Replaces a cell's text with n lines.
  static void SetLines(DocFrame* cell, int n) {
    DocNodeList* list = cell->NodeList();
    while (DocNode* node = list->First()) {
      list->Unlink(node);
      delete node;
    }
    DocTreeBuilder::AddText(cell, Lines(n));
  }
  int32_t Natural(DocFrame* table, DocFrame* cell) {
    return DocTableCellMeasureFrame(b.engine, page, table, cell, 0);
  }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
};

TEST_F(TableRowsTest, GrowingCellMovesEverythingBelowItsRow) {
  DocFrame* f = Grid({0, 0, 4000, 3000}, 3, 2);  // rows of 1000
  DocFrame* grower = Cell(f, 1, 0);
  SetLines(grower, 4);
  const int32_t natural = Natural(f, grower);
  ASSERT_GT(natural, 300);
  // The frame is made 300 shorter than its text.
  grower->SetRect(0, 1000, 2000, 1000 + natural - 300, 0);
  Cell(f, 1, 1)->SetRect(2000, 1000, 4000, 1000 + natural - 300, 0);
  for (int c = 0; c < 2; c++) Cell(f, 2, c)->SetRect(2000 * c, 1000 + natural - 300, 2000 * (c + 1), 2000 + natural - 300, 0);
  f->rect.bottom = 2000 + natural - 300;
  const int32_t tableBottom = f->rect.bottom;
  DocTableCellRefit(b.engine, grower->cell);
  EXPECT_EQ(grower->rect.bottom, 1000 + natural);
  EXPECT_EQ(Cell(f, 1, 1)->rect.bottom, 1000 + natural);  // the row's other cell lengthens
  for (int c = 0; c < 2; c++) {
    EXPECT_EQ(Cell(f, 2, c)->rect.top, 1000 + natural);
    EXPECT_EQ(Cell(f, 2, c)->rect.bottom - Cell(f, 2, c)->rect.top, 1000);
    EXPECT_EQ(Cell(f, 0, c)->rect.bottom, 1000);  // the row above stays
  }
  EXPECT_EQ(f->rect.bottom, tableBottom + 300);
}

TEST_F(TableRowsTest, RowShrinksOnlyAsFarAsItsLeastShrinkableCell) {
  DocFrame* f = Grid({0, 0, 4000, 4000}, 2, 2);  // rows of 2000
  DocFrame* a = Cell(f, 0, 0);
  DocFrame* other = Cell(f, 0, 1);
  SetLines(a, 1);
  SetLines(other, 1);
  DocTableRelayoutCellText(b.engine, a);
  DocTableRelayoutCellText(b.engine, other);
  other->cell->minHeight = 1800;  // it can give up only 200
  DocTableCellRefit(b.engine, a->cell);
  EXPECT_EQ(a->rect.bottom, 1800);
  EXPECT_EQ(other->rect.bottom, 1800);
  EXPECT_EQ(Cell(f, 1, 0)->rect.top, 1800);
  EXPECT_EQ(f->rect.bottom, 3800);
  // A least height of its own holds the cell however little text it has.
  a->cell->minHeight = 1000;
  other->cell->minHeight = 0;
  DocTableCellRefit(b.engine, a->cell);
  EXPECT_EQ(a->rect.bottom, 1000);
  EXPECT_EQ(Cell(f, 1, 1)->rect.top, 1000);
}

TEST_F(TableRowsTest, RefitIsRefusedForFixedRowsAndExactCells) {
  for (int fixed = 0; fixed < 2; fixed++) {
    DocFrame* f = Grid({0, 0, 4000, 600}, 2, 1);
    DocFrame* cell = Cell(f, 0, 0);
    SetLines(cell, 6);
    if (fixed)
      f->Table()->tableFlags |= kTableNoRefit;
    else
      cell->cell->cellFlags |= kCellExactHeight;
    DocTableCellRefit(b.engine, cell->cell);
    EXPECT_EQ(cell->rect.bottom, 300);
    EXPECT_EQ(f->rect.bottom, 600);
  }
}

TEST_F(TableRowsTest, GrowthStopsAtThePageHeight) {
  const int32_t pageHeight = page->pageSize.height;
  DocFrame* f = Grid({0, pageHeight - 500, 4000, pageHeight - 100}, 1, 1);
  DocFrame* cell = Cell(f, 0, 0);
  SetLines(cell, 30);
  TableRowCursor cursor;
  cursor.Init();
  cursor.Bind(cell->cell);
  ASSERT_TRUE(cursor.Locate());
  EXPECT_EQ(cursor.GrowRoom(), 100);
  // A table already past the page bottom grows no further (and never upwards).
  f->rect.bottom = pageHeight + 50;
  EXPECT_EQ(cursor.GrowRoom(), 0);
  cursor.Destroy();
  // The layout's fit after the cell's text was laid out obeys the same cap.
  f->rect.bottom = pageHeight - 100;
  DocEngineRelayoutRange(b.engine, cell->FirstNode(), cell->LastNode(), kRowFitBoth);
  EXPECT_EQ(f->rect.bottom, pageHeight);
  EXPECT_EQ(cell->rect.bottom, pageHeight);
}

TEST_F(TableRowsTest, RowTallerThanAnyPageIsCutToThePage) {
  DocFrame* f = Grid({0, 0, 4000, 600}, 2, 1);
  DocFrame* cell = Cell(f, 0, 0);
  SetLines(cell, 400);
  ASSERT_GT(Natural(f, cell), page->pageSize.height);
  DocTableCellRefit(b.engine, cell->cell);
  EXPECT_EQ(cell->rect.bottom - cell->rect.top, page->pageSize.height);
  EXPECT_EQ(Cell(f, 1, 0)->rect.top, cell->rect.bottom);
}

TEST_F(TableRowsTest, RowInsideAMergedCellKeepsItsRoom) {
  // Cell (0,1) spans both rows down to 2000; row 1 starts in the first
  // column at rowTop. The merged cell needs little: it may shrink only
  // until 360 twips stay above row 1's top.
  struct Case {
    int32_t rowTop, want;
  } cases[] = {{1000, 2000 - 1000 - kMergedRowKeep}, {2000 - 400, 40}, {2000 - 360, 0}};
  for (const Case& k : cases) {
    DocFrame* f = Grid({0, 0, 4000, 2000}, 2, 2);
    DocFrame* merged = Cell(f, 0, 1);
    merged->SetRect(2000, 0, 4000, 2000, 0);
    Cell(f, 0, 0)->SetRect(0, 0, 2000, k.rowTop, 0);
    Cell(f, 1, 0)->SetRect(0, k.rowTop, 2000, 2000, 0);
    Cell(f, 1, 1)->SetRect(2000, 2000, 4000, 2000, 0);  // the merged cell's empty continuation
    TableRowCursor cursor;
    cursor.Init();
    cursor.Bind(merged->cell);
    int32_t lineSlack = 0;
    EXPECT_EQ(cursor.ShrinkRoom(1, &lineSlack), std::max(0, std::min(k.want, 2000 - k.rowTop)))
        << k.rowTop;
    cursor.Destroy();
  }
}

TEST_F(TableRowsTest, TableIdsCountFromZeroAfterAReset) {
  TableTracker* tables = b.engine->Tables();
  b.engine->Reset();
  EXPECT_EQ(tables->NewTableId(), 0);
  EXPECT_EQ(tables->NewTableId(), 1);
  EXPECT_EQ(tables->lastTableId, 1);
  EXPECT_EQ(b.engine->NextTableId(), 2);
  b.engine->Reset();
  EXPECT_EQ(b.engine->NextTableId(), 0);
}

TEST_F(TableRowsTest, CurrentTableFollowsItsId) {
  DocFrame* f = Grid({0, 0, 4000, 600}, 2, 1);
  TableTracker* tables = b.engine->Tables();
  EXPECT_FALSE(tables->SetCurrent(f->TableId() + 1, f));
  EXPECT_FALSE(tables->SetCurrentFromCellFrame(f));
  ASSERT_TRUE(tables->SetCurrentFromCellFrame(Cell(f, 1, 0)));
  EXPECT_EQ(tables->currentTable, f->Table());
  EXPECT_EQ(tables->currentTableId, f->TableId());
  tables->ClearCurrent();
  EXPECT_EQ(tables->currentTable, nullptr);
  EXPECT_EQ(tables->currentTableId, -1);
}

TEST_F(TableRowsTest, PassTakesEachTableFrameOnce) {
  DocFrame* f = Grid({0, 0, 4000, 600}, 2, 2);
  SetLines(Cell(f, 0, 0), 5);
  const int32_t natural = Natural(f, Cell(f, 0, 0));
  // A row without cells and a chain without its head come from the reader.
  f->Table()->AppendRow();
  Cell(f, 1, 1)->cell->mergeId = 3;
  Cell(f, 1, 1)->cell->mergeState = kMergeEnd;
  b.engine->Tables()->RunPass();
  EXPECT_TRUE(f->flags & kFrameTableTaken);
  EXPECT_EQ(f->Table()->RowCount(), 2);
  EXPECT_EQ(Cell(f, 1, 1)->cell->mergeState, kMergeNone);
  EXPECT_EQ(Cell(f, 0, 0)->rect.bottom, natural);
  EXPECT_EQ(Cell(f, 0, 1)->rect.bottom, natural);
  EXPECT_EQ(Cell(f, 1, 0)->rect.top, natural);
  // Text that grows later is the layout's: a second pass leaves this table.
  SetLines(Cell(f, 0, 0), 9);
  DocFrame* later = Grid({0, 5000, 4000, 5600}, 1, 1);
  SetLines(Cell(later, 0, 0), 5);
  b.engine->Tables()->RunPass();
  EXPECT_EQ(Cell(f, 0, 0)->rect.bottom, natural);
  EXPECT_EQ(Cell(later, 0, 0)->rect.bottom, 5000 + natural);
}

TEST_F(TableRowsTest, PassClimbsNestingOnlySoFar) {
  // A table anchored in-line in its own cell: the climb must end.
  DocFrame* f = Grid({0, 0, 4000, 600}, 1, 1);
  f->flags |= kFrameAnchoredMask;
  f->anchorNode = Cell(f, 0, 0)->FirstNode();
  b.engine->Tables()->RunPass();
  EXPECT_TRUE(f->flags & kFrameTableTaken);
  EXPECT_EQ(b.engine->Tables()->pendingCells.Count(), 0);
}

TEST_F(TableRowsTest, PassOverATableWithoutRows) {
  EngineRect rect = {0, 0, 4000, 600};
  DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, 0, &rect, 0, 3, 0);
  ASSERT_NE(f, nullptr);
  b.engine->anchoredFrames->Append(f);
  b.engine->Tables()->RunPass();
  EXPECT_EQ(f->Table()->RowCount(), 0);
  EXPECT_EQ(f->rect.bottom, 600);
}

}  // namespace

namespace {

TEST_F(TableRowsTest, PartRoomInTheHoldingColumnAndTheNext) {
  DocPage* second = b.AddPage(1);
  DocFrame* column = DocTreeBuilder::Column(page, 0);
  DocNode* anchor = DocTreeBuilder::AddText(column, u"x\n")[0];
  DocFrame* f = Grid({1701, 1134, 5000, 2334}, 3, 1);  // rows of 400
  f->Table()->headingRows = 1;
  TableTracker* tables = b.engine->Tables();
  int32_t room = 0, next = 0;
  EXPECT_FALSE(tables->PartRoom(b.engine, f->Table(), &room, &next));  // not in text
  f->flags |= kFrameAnchoredMask;
  f->anchorNode = anchor;
  DocFrame* nextColumn = DocTreeBuilder::Column(second, 0);
  nextColumn->rect.bottom -= 1000;
  ASSERT_TRUE(tables->PartRoom(b.engine, f->Table(), &room, &next));
  const int32_t columnHeight = column->rect.bottom - column->rect.top;
  EXPECT_EQ(room, columnHeight - 400);  // less the heading row
  EXPECT_EQ(next, columnHeight - 1000 - 400);
  // On the last page the next part's room is the page's first column.
  second->flowFrames->Unlink(nextColumn);
  delete nextColumn;
  ASSERT_TRUE(tables->PartRoom(b.engine, f->Table(), &room, &next));
  EXPECT_EQ(next, columnHeight - 400);
}

TEST_F(TableRowsTest, CellByOriginSearchesNestedTablesBounded) {
  DocFrame* outer = Grid({0, 0, 4000, 600}, 2, 1);
  DocFrame* inner = Grid({0, 0, 2000, 300}, 1, 2);
  DocFrame* wanted = Cell(inner, 0, 1);
  wanted->originId = 77;
  wanted->cell->mergeState = kMergeEnd;
  // The inner table stands in the outer's second row; the outer one stands
  // in the inner's first cell as well: a loop of nesting.
  DocCell object = {0, 0};
  DocCellAnchor(&object, b.engine, inner);
  DocCellSetKind(&object, kCellAnchor, 0);
  DocNode* holder = Cell(outer, 1, 0)->FirstNode();
  DocCellArrayAppend(holder->cells, &object);
  DocCell back = {0, 0};
  DocCellAnchor(&back, b.engine, outer);
  DocCellSetKind(&back, kCellAnchor, 0);
  DocCellArrayAppend(Cell(inner, 0, 0)->FirstNode()->cells, &back);
  EXPECT_EQ(DocTableFindCellByOrigin(outer->Table()->RowAt(0), 77, b.engine), wanted->cell);
  EXPECT_EQ(DocTableFindCellByOrigin(outer->Table()->RowAt(0), 78, b.engine), nullptr);  // ends
  // A cell whose frame has no origin answers to its own id.
  DocFrame* plain = Cell(outer, 1, 0);
  EXPECT_EQ(DocTableFindCellByOrigin(outer->Table()->RowAt(0), plain->id, b.engine), plain->cell);
  // A whole cell with an origin is not a continuation.
  wanted->cell->mergeState = kMergeNone;
  EXPECT_EQ(DocTableFindCellByOrigin(outer->Table()->RowAt(0), 77, b.engine), nullptr);
}

TEST_F(TableRowsTest, RequiredHeightOfTheFirstRow) {
  DocFrame* f = Grid({0, 0, 4000, 2000}, 2, 2);
  SetLines(Cell(f, 0, 0), 1);
  SetLines(Cell(f, 0, 1), 1);
  DocTableRelayoutCellText(b.engine, Cell(f, 0, 0));
  DocTableRelayoutCellText(b.engine, Cell(f, 0, 1));
  const int32_t one = DocTableCellRequiredHeight(Cell(f, 0, 0)->cell, b.engine, 1, 0);
  EXPECT_GT(one, 0);
  Cell(f, 0, 1)->cell->minHeight = one + 500;
  EXPECT_EQ(DocTableCellRequiredHeight(Cell(f, 0, 1)->cell, b.engine, 1, 0), one + 500);
  EXPECT_EQ(DocTableMinFirstRowHeight(f->Table(), b.engine), one);
  EXPECT_EQ(DocTableCellRequiredHeight(nullptr, b.engine, 1, 0), 0);
}

}  // namespace
