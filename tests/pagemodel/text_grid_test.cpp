// Text block and line operations, grid look-ups and grid layout.
#include <gtest/gtest.h>

#include <memory>

#include "pm_fixtures.h"

using namespace pmtest;

namespace {
// Grids and text blocks are held by their own type or as PageRecord; both convert to the base
// pointer that is deleted here.
struct RecordDeleter {
  void operator()(PageRecord* r) const { delete r; }
};
}  // namespace

// The range is inclusive and its positions start anew in each run: 2 to 4 marks three characters
// in both runs, where positions counted over the whole text would touch only the first.
TEST(TextBlocks, MarkRangeCountsWithinEachRun) {
  TextBlockRecord b;
  SetUnits(&TextBlockAddRun(&b)->chars, u"abcdef");
  SetUnits(&TextBlockAddRun(&b)->chars, u"ghijkl");
  TextBlockMarkRange(&b, 2, 4, 1);
  for (TextRun* r : b.runs) {
    ASSERT_EQ(r->marks.Count(), 6u);
    EXPECT_EQ(Bytes(r->marks.begin(), r->marks.end()), (Bytes{0, 0, 1, 1, 1, 0}));
  }
  // The end of 100 is cut to the run's length, so the last character at index 5 is marked. The
  // final argument selects the mark: 1 stored the value 1 above, 0 stores kMarkCurrent.
  TextBlockMarkRange(&b, 5, 100, 0);
  EXPECT_EQ(b.runs[1]->marks[5], kMarkCurrent);
  EXPECT_EQ(TextBlockRunCount(&b), 2u);
  EXPECT_EQ(TextBlockCharCount(&b), 12u);
  EngineString all = TextBlockGetText(&b);
  EXPECT_EQ(TextOf(&all), u"abcdefghijkl");
  PmStrDrop(&all);
  EngineString run = TextRunGetText(b.runs[1]);
  EXPECT_EQ(TextOf(&run), u"ghijkl");
  PmStrDrop(&run);
}

TEST(TextBlocks, RightToLeftFlagGainsASpanOverTheWholeText) {
  TextBlockRecord b;
  SetUnits(&TextBlockAddRun(&b)->chars, u"abc");
  SetUnits(&TextBlockAddRun(&b)->chars, u"de");
  EXPECT_EQ(TextBlockIsRightToLeft(&b), 0);
  b.rightToLeft = 1;
  // The query changes the block: if the flag is set and there is no span, it appends one over all
  // runs. Its last index is inclusive, 3 + 2 - 1 = 4.
  EXPECT_EQ(TextBlockIsRightToLeft(&b), 1);
  ASSERT_EQ(b.spans.Count(), 1u);
  EXPECT_EQ(b.spans[0].langId, 1);
  EXPECT_EQ(b.spans[0].first, 0);
  EXPECT_EQ(b.spans[0].last, 4);
  // Without the flag the spans decide: a span of 0x0412 alone does not make the block right to
  // left, one added span with a right-to-left language does.
  TextBlockRecord c;
  TextBlockAddCharRange(&c, 0x0412, 0, 1);
  EXPECT_EQ(TextBlockIsRightToLeft(&c), 0);
  TextBlockAddCharRange(&c, kLangRtlRun, 2, 3);
  EXPECT_EQ(TextBlockIsRightToLeft(&c), 1);
  for (uint16_t id : {0x0401, 0x0801, 0x4001, 0x040D, 0x0429, 0x0001}) EXPECT_EQ(IsRtlSpanLanguage(id), 1) << id;
  // 0x4401 ends in the same byte as 0x0401 and is still refused, so the low byte alone does not
  // settle the answer.
  for (uint16_t id : {0x0409, 0x0412, 0x4401, 0x0400}) EXPECT_EQ(IsRtlSpanLanguage(id), 0) << id;
}

// The whole 16-bit unit is compared: 0x5B00 is no delimiter although its high byte is the code of
// '['.
TEST(TextBlocks, WordDelimiters) {
  for (uint16_t u : {0x20, 0x2C, 0x2014, 0x0D, 0x3A, 0x7E, 0xBB, 0x266B}) EXPECT_EQ(IsWordDelimiter(u), 1) << u;
  for (uint16_t u : {uint16_t('a'), uint16_t('7'), uint16_t(0xE9), uint16_t(0xAC00), uint16_t(0x5B00)})
    EXPECT_EQ(IsWordDelimiter(u), 0) << u;
}

TEST(TextBlocks, EmptyRunIsFourPayloadBytes) {
  TextBlockRecord b;
  TextBlockAddRun(&b);
  Bytes bytes = WriteRecord(&b);
  // Four bytes of record header, 33 bytes of fixed fields and four for the run without text. The
  // empty run is kept on reading and not dropped.
  EXPECT_EQ(bytes.size(), 4u + 33 + 4);
  std::unique_ptr<PageRecord, RecordDeleter> back(ReadRecord(bytes));
  auto* t = static_cast<TextBlockRecord*>(back.get());
  ASSERT_EQ(t->runs.Count(), 1u);
  EXPECT_EQ(t->runs[0]->chars.Count(), 0u);
}

TEST(Grids, EmptyGridIsInformationAndTwoEmptyRecords) {
  GridRecord g;
  Bytes b = WriteRecord(&g);
  // The information takes 4 + 19 bytes and the two empty records only their headers of four each:
  // 23 + 8 = 31.
  EXPECT_EQ(b.size() - 4, 31u);
  uint32_t total = 0;
  // AddSize adds to the total it is given, so that has to start at zero; the sum includes the
  // grid's own four-byte header.
  g.AddSize(&total);
  EXPECT_EQ(total, b.size());
  std::unique_ptr<PageRecord, RecordDeleter> back(ReadRecord(b));
  auto* r = static_cast<GridRecord*>(back.get());
  EXPECT_EQ(r->rowCols.Count(), 0u);
  EXPECT_EQ(r->rows.Count(), 0u);
  EXPECT_EQ(r->ranges.Count(), 0u);
  EXPECT_EQ(WriteRecord(r), b);
}

// One format value means "none given": 15 normally, 0 under zeroDefault. The row's format is used
// unless it has that value or there is no row record, then the column's, and if neither gives one
// the result is the value itself. So 15 and 7 give 7, 3 and 7 give 3, and under zeroDefault 0 and
// 5 give 5.
TEST(Grids, RowColumnFormatRules) {
  struct Case {
    uint8_t zeroDefault;
    int rowFormat, colFormat;  // -1: no record
    uint16_t want;
  } cases[] = {{0, 15, 7, 7}, {0, 3, 7, 3}, {0, 7, 7, 7}, {0, 3, 15, 3}, {0, -1, 7, 7}, {0, -1, -1, 15},
               {1, 0, 5, 5},  {1, 4, 5, 4}, {1, -1, -1, 0}, {1, 4, 0, 4}};
  for (const Case& c : cases) {
    GridRecord g;
    g.zeroDefault = c.zeroDefault;
    if (c.rowFormat >= 0) g.rowCols.Append(RowColInfo{kRowColRow, 0, 10, 0, uint16_t(c.rowFormat), 0, 0});
    if (c.colFormat >= 0) g.rowCols.Append(RowColInfo{kRowColColumn, 0, 10, 0, uint16_t(c.colFormat), 0, 0});
    EXPECT_EQ(GridRowColFormat(&g, 3, 4), c.want) << c.rowFormat << " " << c.colFormat;
  }
}

TEST(Grids, LookUpsByRowAndColumn) {
  std::unique_ptr<GridRecord, RecordDeleter> g(MakeGrid());
  EXPECT_EQ(GridCellFormat(g.get(), 0, 0), 5) << "format word 0x1005";
  EXPECT_EQ(GridCellFormat(g.get(), 0, 2), 3);
  // No cell: row record (rows 2-5, format 7) against the column record
  // (columns 0-3, format 9) under the zero default: the row's wins.
  EXPECT_EQ(GridCellFormat(g.get(), 3, 1), 7);
  EXPECT_EQ(GridCellFormat(g.get(), 0, 1), 9) << "empty cell slot, whole-sheet row record of format 0";
  RowColInfo* r = GridFindRowCol(g.get(), 4, kRowColRow);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->first, 2u);
  EXPECT_EQ(GridFindRowCol(g.get(), 1, kRowColRow), nullptr) << "stops at the first record starting above";
  EXPECT_EQ(GridFindRowCol(g.get(), 7, kRowColColumn), nullptr);

  GridMergedRange* m = GridRangeAt(g.get(), 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(CellRangeContains(m, 3, 4), 1);
  EXPECT_EQ(CellRangeContains(m, 4, 2), 0);
  EXPECT_EQ(GridRangeAt(g.get(), 1), nullptr);

  CellRecord* cell = GridCellAt(g.get(), 0, 2);
  // Both ends of a span count: 2 to 4 contains 4 but not 5. Hit spans and the current range are
  // stored separately in the cell, and GridClearHits resets both.
  cell->hitSpans.Append(HitSpan{2, 4});
  cell->currentFirst = 1;
  cell->currentLast = 1;
  EXPECT_EQ(RangeListContains(cell, 4), 1);
  EXPECT_EQ(RangeListContains(cell, 5), 0);
  EXPECT_EQ(SpanContains(cell, 1), 1);
  GridClearHits(g.get());
  EXPECT_EQ(cell->hitSpans.Count(), 0u);
  EXPECT_EQ(SpanContains(cell, 1), 0);

  PageModelPage page;
  PageAddRecord(&page, kTagBox);
  // The page takes over the grid here, so g is empty from now on. The box ahead of it in the list
  // shows that the page look-ups pass over records that are not grids.
  page.records.Append(g.release());
  EXPECT_EQ(PageCellFormatIndex(&page, 0, 0), 5);
  EXPECT_NE(PageFindRowCol(&page, 3, kRowColRow), nullptr);
  PageModelPage none;
  EXPECT_EQ(PageGetGrid(&none), nullptr);
  EXPECT_EQ(PageCellFormatIndex(&none, 0, 0), 0);
}

// The page's gridIndex counts only when the document's sourceKind is 14. With the default kind the
// first grid is returned although the index points to the last, and an index beyond the list also
// falls back to the first.
TEST(Grids, PageGridIndexCountsForFlowingTextOnly) {
  PageModelDocument doc;
  PageModelPage page;
  auto* first = static_cast<GridRecord*>(PageAddRecord(&page, kTagGrid));
  auto* second = static_cast<GridRecord*>(PageAddRecord(&page, kTagGrid));
  PageSetGridIndexToLast(&page);
  EXPECT_EQ(PageGetGrid(&page, &doc), first);
  doc.info.sourceKind = 14;
  EXPECT_EQ(PageGetGrid(&page, &doc), second);
  page.gridIndex = 7;  // beyond the list
  EXPECT_EQ(PageGetGrid(&page, &doc), first);
}

TEST(Grids, RowsBeyondTheCountAndBeforeTheInformationAreDropped) {
  GridRecord src;
  // On an empty grid this call enlarges the list: it gives two slots, which are filled with new
  // rows below.
  GridTruncateRows(&src, 2);
  src.rows[0] = new GridRow;
  src.rows[0]->cells.Append(MakeCell(u"x", 1, false));
  src.rows[1] = new GridRow;
  src.rows[1]->cells.Append(MakeCell(u"y", 2, false));
  Bytes b = WriteRecord(&src);
  // Declare one row only: the second '=' lies beyond the count.
  // ';' payload: width 2, height 2, lines 1, panes 8, row count at 13.
  b[4 + 4 + 13] = 1;
  std::unique_ptr<PageRecord, RecordDeleter> back(ReadRecord(b));
  auto* g = static_cast<GridRecord*>(back.get());
  EXPECT_EQ(g->rowCount, 1u);
  // Only the row "x" is kept. The second row record is still in the payload but finds no slot
  // under the declared count of one.
  ASSERT_EQ(g->rows.Count(), 1u);
  EXPECT_EQ(TextOf(&g->rows[0]->cells[0]->text), u"x");
  EXPECT_EQ(g->rowSlot, 0u);
}

TEST(Grids, TruncateRowsFreesTheTail) {
  std::unique_ptr<GridRecord, RecordDeleter> g(MakeGrid());
  // The declared rowCount and the list of rows shrink together, and a look-up in a removed row
  // gives null instead of reaching past the list.
  EXPECT_TRUE(GridTruncateRows(g.get(), 1));
  EXPECT_EQ(g->rowCount, 1u);
  EXPECT_EQ(GridRowCount(g.get()), 1u);
  EXPECT_EQ(GridCellAt(g.get(), 2, 0), nullptr);
  EXPECT_TRUE(GridRowColResize(g.get(), 1));
  EXPECT_EQ(GridRowColCount(g.get()), 1u);
}
