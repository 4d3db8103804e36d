// Tables of the document tree: grids over a rectangle, the cells a line
// meets, measuring a cell frame (and refusing to measure it twice at once),
// heading and first-row heights, moving rows with what is anchored in them,
// and the vertical merge chains the pass mends.
#include <gtest/gtest.h>

#include "richtext/engine/doc_defaults.h"
#include "richtext/table/merge_chains.h"
#include "richtext/table/pointer_list.h"
#include "richtext/table/table_build.h"
#include "richtext/table/table_geometry.h"
#include "richtext/table/table_measure.h"
#include "support/layout_fixture.h"

namespace {

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { page = b.AddPage(1); }
  // A floating table frame of rows x columns over rect on the page.
  DocFrame* Grid(EngineRect rect, int rows, int columns, int headingRows = 0) {
    DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, rows, columns,
                                        headingRows);
    if (f) b.engine->anchoredFrames->Append(f);
    return f;
  }
  static DocFrame* Cell(DocFrame* table, int r, int c) { return DocTreeBuilder::CellFrame(table, r, c); }
  DocTreeBuilder b;
  LayoutMetricsScope metrics;
  DocPage* page = nullptr;
};

TEST_F(TableTest, GridSplitsTheRectangleEvenly) {
  EngineRect rect = {100, 2000, 3100, 3000};
  DocTable* t = DocTableCreateGrid(b.engine, page, &rect, 3, 2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(rect.bottom, 2000 + 999);
  EXPECT_EQ(rect.right, 3100);
  ASSERT_EQ(t->RowCount(), 3);
  for (int r = 0; r < 3; r++) {
    DocTableRow* row = t->RowAt(r);
    ASSERT_EQ(row->cells.Size(), 2);
    for (int c = 0; c < 2; c++) {
      const EngineRect& cr = row->CellAt(c)->frame->rect;
      EXPECT_EQ(cr.top, 2000 + 333 * r);
      EXPECT_EQ(cr.bottom - cr.top, 333);
      EXPECT_EQ(cr.left, 100 + 1500 * c);
      EXPECT_EQ(row->CellAt(c)->frame->cell, row->CellAt(c));
      EXPECT_EQ(row->CellAt(c)->frame->page, page);
      EXPECT_EQ(row->CellAt(c)->frame->NodeList()->Count(), 1);  // one empty paragraph
    }
  }
  delete t;
}

// New cells keep their text off their borders: the document defaults' cell
// margins, else the built-in 108 twips left and right (they used to be 0,
// and the first letter of a cell touched or sank into its left border).
TEST_F(TableTest, NewCellsTakeTheDefaultCellMargins) {
  DocDefaults defaults;
  EngineRect own = {50, 20, 70, 10};
  defaults.cellInsets = own;
  const EngineRect builtIn = {108, 0, 108, 0};
  struct Case {
    DocDefaults* defaults;
    EngineRect want;
  } cases[] = {{nullptr, builtIn}, {&defaults, own}};
  for (const Case& c : cases) {
    g_DocDefaults = c.defaults;
    EngineRect rect = {100, 2000, 3100, 3000};
    DocTable* t = DocTableCreateGrid(b.engine, page, &rect, 1, 2);
    g_DocDefaults = nullptr;
    ASSERT_NE(t, nullptr);
    for (int col = 0; col < 2; col++) {
      const EngineRect& in = t->RowAt(0)->CellAt(col)->frame->insets;
      EXPECT_EQ(in.left, c.want.left);
      EXPECT_EQ(in.top, c.want.top);
      EXPECT_EQ(in.right, c.want.right);
      EXPECT_EQ(in.bottom, c.want.bottom);
    }
    delete t;
  }
}

TEST_F(TableTest, DegenerateGridsAreMended) {
  struct Case {
    int rows, columns;
    EngineRect rect;
    int wantRows, wantColumns;
  } cases[] = {
      {0, 3, {0, 0, 1000, 1000}, 0, 0},      // no rows: empty, rectangle kept
      {3, 0, {0, 0, 1000, 1000}, 0, 0},      // no columns
      {-5, 2, {0, 0, 1000, 1000}, 0, 0},     // a negative count
      {1, 500, {0, 0, 9000, 1000}, 1, kMaxGridColumns},  // hundreds of columns
      {2, 40, {0, 0, 10, 1000}, 2, 10},      // more columns than twips: none zero-wide
  };
  for (const Case& k : cases) {
    EngineRect rect = k.rect;
    DocTable* t = DocTableCreateGrid(b.engine, page, &rect, k.rows, k.columns);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->RowCount(), k.wantRows) << k.rows << "x" << k.columns;
    if (k.wantRows == 0) {
      EXPECT_EQ(rect.bottom, k.rect.bottom);
      EXPECT_EQ(rect.right, k.rect.right);
    } else {
      EXPECT_EQ(t->RowAt(0)->cells.Size(), k.wantColumns);
      for (int c = 0; c < k.wantColumns; c++) EXPECT_GT(t->RowAt(0)->CellAt(c)->frame->Width(0, 0), 0);
    }
    delete t;
  }
}

TEST_F(TableTest, TableFrameIsNormalisedAndCarriesIdAndHeadings) {
  DocFrame* templ = DocFrameNew(kFrameTextBox);
  templ->vertical = 1;
  templ->padTop = 45;
  EngineRect rect = {-200, -100, 1000, 900};
  DocFrame* f = DocTableNewTableFrame(b.engine, page, templ, 7, &rect, 2, 2, 1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, kFrameTable);
  EXPECT_EQ(f->rect.left, 0);
  EXPECT_EQ(f->rect.top, 0);
  EXPECT_EQ(f->rect.right, 1000);
  EXPECT_EQ(f->rect.bottom, 900);  // 2 rows of 450
  EXPECT_EQ(f->vertical, 1);
  EXPECT_EQ(f->padTop, 45);
  EXPECT_EQ(f->TableId(), 7);
  EXPECT_EQ(f->Table()->headingRows, 1);
  EXPECT_EQ(f->Table()->frame, f);
  EXPECT_EQ(f->page, page);
  delete f;
  delete templ;
}

TEST_F(TableTest, CellsAtARowBoundary) {
  DocFrame* f = Grid({0, 0, 2000, 1000}, 3, 2);  // rows at 0, 333, 666; bottom 999
  DocTable* t = f->Table();
  PointerList cells;
  cells.Init();
  ASSERT_TRUE(DocTableCellsAt(t, 333, kCellsAtLower, &cells));
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.At<DocTableCell>(0), t->RowAt(1)->CellAt(0));
  EXPECT_EQ(cells.At<DocTableCell>(1), t->RowAt(1)->CellAt(1));
  cells.Clear();
  ASSERT_TRUE(DocTableCellsAt(t, 333, kCellsAtUpper, &cells));
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.At<DocTableCell>(0), t->RowAt(0)->CellAt(0));
  cells.Clear();
  EXPECT_FALSE(DocTableCellsAt(t, 1200, kCellsAtLower, &cells));  // below the table
  EXPECT_FALSE(DocTableCellsAt(t, 999, kCellsAtLower, &cells));   // the bottom edge itself
  EXPECT_TRUE(DocTableCellsAt(t, 999, kCellsAtUpper, &cells));
  cells.Destroy();
}

TEST_F(TableTest, PartitionAtALine) {
  DocFrame* f = Grid({0, 0, 1000, 900}, 3, 1);  // 0-300, 300-600, 600-900
  PointerList upper, lower;
  upper.Init();
  lower.Init();
  ASSERT_TRUE(DocTablePartitionCellFrames(f->Table(), &upper, &lower, 600));
  ASSERT_EQ(upper.Count(), 1);
  EXPECT_EQ(upper.At<DocFrame>(0), Cell(f, 1, 0));  // the first row lies wholly above
  ASSERT_EQ(lower.Count(), 1);
  EXPECT_EQ(lower.At<DocFrame>(0), Cell(f, 2, 0));
  EXPECT_FALSE(DocTablePartitionCellFrames(f->Table(), &upper, nullptr, 600));
  upper.Destroy();
  lower.Destroy();
}

TEST_F(TableTest, MeasuringTwiceAtOnceIsRefused) {
  DocFrame* f = Grid({0, 0, 3000, 400}, 1, 1);
  DocFrame* cell = Cell(f, 0, 0);
  const int32_t natural = DocTableCellMeasureFrame(b.engine, page, f, cell, 0);
  EXPECT_GT(natural, 0);
  EXPECT_EQ(cell->rect.bottom, 400);  // the frame is put back
  // A measurement under way leaves the frame this deep.
  cell->rect.bottom = cell->rect.top + kMeasureDepth;
  EXPECT_EQ(DocTableCellMeasureFrame(b.engine, page, f, cell, 0), -1);
  EXPECT_EQ(cell->rect.bottom, kMeasureDepth);
  cell->rect.bottom = 400;
  cell->cell->minHeight = 5000;
  EXPECT_EQ(DocTableCellMeasureFrame(b.engine, page, f, cell, 1), 5000);
  EXPECT_EQ(DocTableCellMeasureFrame(b.engine, page, f, cell, 0), natural);
  DocFrame* empty = DocFrameNew(kFrameCell);
  EXPECT_EQ(DocTableCellMeasureFrame(b.engine, page, f, empty, 0), 0);
  delete empty;
}

TEST_F(TableTest, HeadingAndFirstRowHeights) {
  DocFrame* one = Grid({0, 0, 1000, 500}, 1, 1, 2);
  EXPECT_EQ(DocTableHeadingHeight(b.engine, one->Table()), 0);  // 2 heading rows, 1 row
  DocFrame* three = Grid({0, 1000, 3000, 1900}, 3, 3, 2);
  EXPECT_EQ(DocTableHeadingHeight(b.engine, three->Table()), 600);
  DocTableRow* first = three->Table()->RowAt(0);
  first->CellAt(0)->minHeight = 0;
  first->CellAt(1)->minHeight = 500;
  first->CellAt(2)->minHeight = 300;
  EXPECT_EQ(DocTableFirstRowMinHeight(three->Table()), 300);
  EXPECT_EQ(DocTableFirstRowMinHeight(nullptr), 0);
}

TEST_F(TableTest, MovingRowsTakesAnchoredFrames) {
  DocFrame* f = Grid({0, 0, 2000, 600}, 2, 2);
  DocFrame* box = DocFrameNew(kFrameTextBox);
  RectSet(&box->rect, 10, 20, 110, 120);
  DocCell object = {0, 0};
  DocCellAnchor(&object, b.engine, box);
  DocCellSetKind(&object, kCellAnchor, 0);
  DocCellArrayInsert(Cell(f, 1, 1)->FirstNode()->cells, 0, &object);
  box->anchorNode = Cell(f, 1, 1)->FirstNode();
  DocPage* next = b.AddPage(1);
  DocTableMoveFrameRows(b.engine, next, f, 0, 5000);
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) {
      EXPECT_EQ(Cell(f, r, c)->rect.top, 5000 + 300 * r);
      EXPECT_EQ(Cell(f, r, c)->page, next);
    }
  EXPECT_EQ(box->rect.top, 5020);
  EXPECT_EQ(f->page, next);
  EXPECT_EQ(f->rect.top, 0);  // the frame's own rectangle is the caller's
  // The view's table move goes the same way and moves the frame too.
  EXPECT_EQ(b.engine->view.MoveTable(page, f, 0, -5000), 1);
  EXPECT_EQ(Cell(f, 0, 0)->rect.top, 0);
  EXPECT_EQ(box->rect.top, 20);
  EXPECT_EQ(f->rect.top, -5000);
}

TEST_F(TableTest, CellUnderUsesPositionsWithinEachTable) {
  DocFrame* upper = Grid({0, 0, 3000, 300}, 1, 3);       // columns at 0, 1000, 2000
  DocFrame* lower = Grid({500, 4000, 2500, 4300}, 1, 2);  // columns at 0, 1000 within it
  DocTableRow* row = upper->Table()->RowAt(0);
  EXPECT_EQ(DocTableRowCellUnder(row, lower->Table()->RowAt(0)->CellAt(1)), row->CellAt(1));
  EXPECT_EQ(DocTableRowCellUnder(row, lower->Table()->RowAt(0)->CellAt(0)), row->CellAt(0));
  EXPECT_EQ(DocTableRowCellUnder(row, nullptr), nullptr);
}

TEST_F(TableTest, OuterRectangleGrowsRoundTheFrame) {
  DocFrame* f = Grid({1000, 1000, 3000, 2000}, 1, 1);
  DocTableUpdateOuterRect(b.engine, f->Table(), f->Table()->RowAt(0)->CellAt(0));
  const EngineRect& o = f->Table()->outerRect;
  EXPECT_EQ(o.left, 1000 - kTableOuterMargin);
  EXPECT_EQ(o.bottom, 2000 + kTableOuterMargin);
}

// Merge states top to bottom in one column, and what the mending leaves.
TEST_F(TableTest, MergeChainsAreMended) {
  struct Case {
    std::vector<uint8_t> states, want;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}},           // sound
      {{2, 3}, {1, 3}},                 // no head: the first continuation starts it
      {{3}, {0}},                       // an end alone
      {{1}, {0}},                       // a start with nothing after it
      {{1, 2}, {1, 3}},                 // no end: the last continuation ends it
      {{3, 1}, {0, 0}},                 // pointing back: end above its start
      {{1, 1, 3}, {0, 1, 3}},           // two heads: the upper one stands alone
      {{9, 1, 3}, {0, 1, 3}},           // a state that does not exist
      {{1, 2, 2, 3}, {1, 2, 2, 3}},     // longer chains stay
  };
  for (const Case& k : cases) {
    DocFrame* f = Grid({0, 0, 1000, int32_t(300 * k.states.size())}, int(k.states.size()), 1);
    for (size_t r = 0; r < k.states.size(); r++) {
      DocTableCell* cell = f->Table()->RowAt(int32_t(r))->CellAt(0);
      cell->mergeId = 4;
      cell->mergeState = k.states[r];
    }
    DocTableMendMergeChains(f->Table());
    std::vector<uint8_t> got;
    for (size_t r = 0; r < k.states.size(); r++) got.push_back(f->Table()->RowAt(int32_t(r))->CellAt(0)->mergeState);
    EXPECT_EQ(got, k.want);
  }
  // Two cells of one chain in a row: only the first is linked.
  DocFrame* f = Grid({0, 0, 2000, 600}, 2, 2);
  DocTable* t = f->Table();
  const uint8_t states[2][2] = {{kMergeStart, kMergeNone}, {kMergeEnd, kMergeEnd}};
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 2; c++) {
      t->RowAt(r)->CellAt(c)->mergeId = 5;
      t->RowAt(r)->CellAt(c)->mergeState = states[r][c];
    }
  DocTableMendMergeChains(t);
  EXPECT_EQ(t->RowAt(0)->CellAt(0)->NextMerged(), t->RowAt(1)->CellAt(0));
  EXPECT_EQ(t->RowAt(1)->CellAt(0)->mergeState, kMergeEnd);
  EXPECT_EQ(t->RowAt(1)->CellAt(1)->mergeState, kMergeNone);
}

TEST_F(TableTest, RemovedRowLeavesTheOthersNumbered) {
  DocFrame* f = Grid({0, 0, 1000, 900}, 3, 1);
  DocTable* t = f->Table();
  DocTableRow* middle = t->RowAt(1);
  t->RowAt(0)->CellAt(0)->mergeId = 2;
  t->RowAt(0)->CellAt(0)->mergeState = kMergeStart;
  t->RowAt(2)->CellAt(0)->mergeId = 2;
  t->RowAt(2)->CellAt(0)->mergeState = kMergeEnd;
  ASSERT_TRUE(t->RemoveRow(middle));
  EXPECT_FALSE(t->RemoveRow(middle));
  delete middle;
  ASSERT_EQ(t->RowCount(), 2);
  EXPECT_EQ(t->RowAt(1)->index, 1);
  EXPECT_EQ(t->RowAt(0)->CellAt(0)->NextMerged(), t->RowAt(1)->CellAt(0));
  EXPECT_EQ(t->RowAt(1)->CellAt(0)->PrevMerged(), t->RowAt(0)->CellAt(0));
}

}  // namespace

namespace {

TEST_F(TableTest, CopiesKeepLeastHeightsAndTheCoveredArea) {
  DocFrame* f = Grid({0, 0, 2000, 600}, 2, 1);
  DocTable* t = f->Table();
  t->tableFlags = kTableNoRefit;
  t->headingRows = 1;
  t->outerRect = {-240, -240, 2240, 840};
  t->RowAt(1)->CellAt(0)->minHeight = 450;
  DocFrame* copy = DocFrameDeepCopy(f);
  ASSERT_NE(copy, nullptr);
  DocTable* c = copy->Table();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->id, t->id);
  EXPECT_EQ(c->outerRect.right, 2240);
  EXPECT_EQ(c->RowAt(1)->CellAt(0)->minHeight, 450);
  EXPECT_EQ(c->tableFlags, 0u);  // the new owner sets its own
  EXPECT_EQ(c->headingRows, 0);
  delete copy;
}

}  // namespace

namespace {
// The table holding the insertion point follows the cursor: into a cell it
// is that cell's table, out into body text there is none.
TEST_F(TableTest, TheCursorKeepsTheCurrentTableInStep) {
  DocFrame* f = Grid({100, 2000, 3100, 3000}, 2, 2);
  ASSERT_NE(f, nullptr);
  b.AddText(b.Column(page, 0), u"body");
  DocCursor& cursor = b.engine->cursor;
  TableTracker* tables = b.engine->Tables();
  ASSERT_NE(cursor.SetPosition(Cell(f, 1, 0)->FirstNode(), 0, kCursorPosition, 0, 1), nullptr);
  EXPECT_EQ(tables->currentTable, f->Table());
  EXPECT_EQ(tables->currentTableId, f->TableId());
  cursor.SetPosition(b.Column(page, 0)->FirstNode(), 0, kCursorPosition, 0, 1);
  EXPECT_EQ(tables->currentTableId, -1);
  EXPECT_EQ(tables->currentTable, nullptr);
}
}  // namespace
