// The sheet view's geometry on built pages: extents, scroll limits, drags,
// scroll steps inside and past oversize cells, centring on a hit, the
// pinned first column and the hit frame's edges.
#include <gtest/gtest.h>

#include "pagemodel/records/text_block.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet_book.h"

namespace {

using namespace sheet_test;

// A sheet of rows x columns numbers.
void Fill(Book* b, int32_t rows, int32_t columns) {
  for (int32_t r = 0; r < rows; r++)
    for (int32_t c = 0; c < columns; c++) b->Number(r, c, r * columns + c);
}

TEST(SheetViewGeometryTest, SmallSheetsHaveAMinimumExtent) {
  Book b;
  b.Number(0, 0, 1);
  ASSERT_EQ(b.Build(), 1);
  View v(&b);
  SheetViewComputePageSize(&v.s);
  EXPECT_EQ(v.s.extentWidth, 5953);
  EXPECT_EQ(v.s.extentHeight, 8419);
  SheetViewComputeScrollLimits(&v.s);
  EXPECT_EQ(v.s.rowLimit, 0);  // shorter than the view
  EXPECT_EQ(v.s.columnLimit, 0);
}

TEST(SheetViewGeometryTest, DragsDropTheSmallerComponentAndAdvanceWholeCells) {
  Book b;
  Fill(&b, 200, 30);
  ASSERT_EQ(b.Build(), 1);
  struct Case {
    int32_t dx, dy;
    bool columnMoves, rowMoves;
  } cases[] = {
      {10, 60, false, true},  // 10 < 60 / 5: sideways part dropped
      {12, 60, true, true},
      {3, 0, true, false},    // a short drag still moves one column
      {0, 2, false, true},
  };
  for (const Case& c : cases) {
    View v(&b);
    SheetViewPan(&v.s, c.dx, c.dy);
    EXPECT_EQ(v.s.firstColumn != 0, c.columnMoves) << c.dx << "," << c.dy;
    EXPECT_EQ(v.s.firstRow != 0, c.rowMoves) << c.dx << "," << c.dy;
    if (c.dx == 3) {
      EXPECT_EQ(v.s.firstColumn, 1);
    }
  }
  View pinned(&b);
  pinned.s.firstColumnPinned = 1;
  SheetViewPan(&pinned.s, 200, 0);
  EXPECT_EQ(pinned.s.firstColumn, 0);
  EXPECT_EQ(SheetViewScrollStep(&pinned.s, 309), 1);
  EXPECT_EQ(pinned.s.firstColumn, 0);
}

TEST(SheetViewGeometryTest, StepsMoveInsideAColumnWiderThanTheView) {
  Book b;
  Fill(&b, 5, 4);
  b.sheet->columnRuns.SetRange(1, 1, 0, 0, 15000, 15, 0, 0, 0);  // 1000 px at 96 dpi
  ASSERT_EQ(b.Build(), 1);
  View v(&b, 480, 640);
  v.s.firstColumn = 1;
  EXPECT_EQ(SheetViewOversizeFlags(&v.s, 1), 1);
  int32_t w = 0, h = 0;
  SheetViewCellSizePx(&v.s, 1, &w, &h);
  EXPECT_GT(w, v.s.width);
  // A drag to the right moves inside the column first.
  SheetViewPan(&v.s, 100, 0);
  EXPECT_EQ(v.s.firstColumn, 1);
  EXPECT_EQ(v.s.offsetX, 100);
  // Past its end the next column comes.
  SheetViewPan(&v.s, w, 0);
  EXPECT_EQ(v.s.firstColumn, 2);
  EXPECT_EQ(v.s.offsetX, 0);
  // Moving left onto it by a page shows its right end.
  v.s.scrollMode = 1;
  EXPECT_EQ(SheetViewScrollStep(&v.s, 308), 1);
  EXPECT_EQ(v.s.firstColumn, 1);
  EXPECT_EQ(v.s.offsetX, w - v.s.width);
}

TEST(SheetViewGeometryTest, CentringOnAHitStopsAtRowOne) {
  Book b;
  Fill(&b, 60, 3);
  ASSERT_EQ(b.Build(), 1);
  View v(&b, 480, 640);
  SheetViewCenterOnCell(&v.s, 3, 2);
  EXPECT_EQ(v.s.firstRow, 1);  // rows 1-3 are shorter than half the view
  EXPECT_EQ(v.s.firstColumn, 2);
  SheetViewCenterOnCell(&v.s, 0, 0);
  EXPECT_EQ(v.s.firstRow, 0);
  SheetViewCenterOnCell(&v.s, 50, 0);
  int32_t above = 0;
  for (int32_t r = v.s.firstRow; r <= 50; r++) above += SheetViewRowHeightPx(&v.s, r);
  EXPECT_GT(above, v.s.height / 2);
  EXPECT_LE(above - SheetViewRowHeightPx(&v.s, v.s.firstRow), v.s.height / 2);
}

TEST(SheetViewGeometryTest, HitFrameEdgesWithASubCellOffset) {
  Book b;
  Fill(&b, 5, 5);
  ASSERT_EQ(b.Build(), 1);
  b.request.document->search.row = 1;
  b.request.document->search.col = 0;
  b.sheet = nullptr;
  View v(&b);
  v.s.offsetX = 10;
  SheetViewLayout(&v.s);
  int32_t w = SheetViewColumnWidthPx(&v.s, 0);
  // The left edge is taken without the offset, the right edge with it.
  EXPECT_EQ(v.s.frame[0], 0);
  EXPECT_EQ(v.s.frame[2], w - 10);
  EXPECT_EQ(v.s.frame[1], SheetViewRowHeightPx(&v.s, 0));
  // Without grid lines the edges and the end column are still recorded.
  GridRecord* g = b.Grid();
  g->gridLines = 0;
  View plain(&b);
  SheetViewLayout(&plain.s);
  EXPECT_EQ(plain.s.frame[0], 0);
  EXPECT_GT(plain.s.endColumn, 1);
  EXPECT_GT(plain.s.endRow, 1);
}

}  // namespace

namespace {

TEST(SheetViewGeometryTest, TextRecordsHitByTheirLineBand) {
  Book b;
  b.Number(0, 0, 1);
  ASSERT_EQ(b.Build(), 1);
  View v(&b);
  TextBlockRecord* block = TextBlockInit();
  block->y = 1500;  // 100 px
  block->height = 300;
  EXPECT_EQ(SheetViewRecordHit(&v.s, block, kTagTextBlock, 0, 90, 10, 95), 0);  // no runs: never
  TextBlockAddRun(block)->styleIndex = 0;
  int32_t size = SheetViewPx(&v.s, b.request.document->textStyles[0].size);
  // A block's band is its first run's size above its baseline.
  EXPECT_EQ(SheetViewRecordHit(&v.s, block, kTagTextBlock, 0, 100 - size + 1, 10, 99), 1);
  EXPECT_EQ(SheetViewRecordHit(&v.s, block, kTagTextBlock, 0, 101, 10, 120), 0);
  // A band one pixel high still hits.
  EXPECT_EQ(SheetViewRecordHit(&v.s, block, kTagTextBlock, 5, 98, 5, 98), 1);
  // A text line's band runs down from its top by its height.
  EXPECT_EQ(SheetViewRecordHit(&v.s, block, kTagTextLine, 0, 110, 10, 115), 1);
  v.s.textLineOffset = 30;
  EXPECT_EQ(SheetViewRecordHit(&v.s, block, kTagTextLine, 0, 110, 10, 115), 0);
  TextBlockFree(block);
  delete block;
}

}  // namespace

namespace {

// Rows of no height (a zero default, hidden runs to the last row) move no
// grid line: the lines below them are found without walking every row, and
// a row after a hidden run still gets its line.
TEST(SheetViewGeometryTest, GridLinesPassRowsOfNoHeight) {
  sheet_test::Book b;
  for (int32_t r = 0; r < 4; r++) b.Number(r, 0, r);
  ASSERT_EQ(b.Build(), 1);
  GridRecord* g = b.Grid();
  ASSERT_NE(g, nullptr);
  g->gridLines = 1;
  g->defaultRowHeight = 0;
  RowColInfo visible{};
  visible.kind = kRowColRow;
  visible.first = visible.last = 1000000;
  visible.size = 300;
  RowColInfo hidden{};
  hidden.kind = kRowColRow;
  hidden.first = 1000001;
  hidden.last = 0xFFFFFFFF;
  hidden.hidden = 1;
  g->rowCols.Clear();
  ASSERT_TRUE(g->rowCols.Append(visible));
  ASSERT_TRUE(g->rowCols.Append(hidden));
  sheet_test::View v(&b);
  SheetViewDrawGridLines(&v.s);
  EXPECT_EQ(v.s.endRow, 0x3FFFFFFF);
  // The one row of height: its line 300 twips (20 px) down.
  EXPECT_NE(v.Pixel(10, 20), v.Pixel(10, 40));
}

}  // namespace
