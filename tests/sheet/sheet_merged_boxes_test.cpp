// Merged ranges placed at the scroll position: the offsets index answers as
// the row and column records do one index at a time (records out of order,
// overlapping, hidden, past the 32-bit signed range), and every range's box
// is the one a walk over the rows and columns before it gives, wherever the
// view stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sheet/view/sheet_axis_offsets.h"
#include "sheet/view/sheet_view_cells.h"
#include "sheet_book.h"

namespace {

using namespace sheet_test;

RowColInfo Record(uint8_t kind, uint32_t first, uint32_t last, uint32_t size, uint8_t hidden = 0) {
  RowColInfo info{};
  info.kind = kind;
  info.first = first;
  info.last = last;
  info.size = size;
  info.hidden = hidden;
  return info;
}

// The recorded size of one index, as the grid answers it.
int64_t SizeAt(GridRecord* g, uint64_t index, uint8_t kind) {
  RowColInfo* info = GridFindRowCol(g, uint32_t(index), kind);
  return info ? int32_t(info->size) : (kind == kRowColRow ? g->defaultRowHeight : g->defaultColumnWidth);
}

int64_t Walk(GridRecord* g, uint64_t from, uint64_t to, uint8_t kind) {
  int64_t sum = 0;
  for (uint64_t i = std::min(from, to); i < std::max(from, to); i++) sum += SizeAt(g, i, kind);
  return to >= from ? sum : -sum;
}

constexpr uint64_t kFar = 0xFFFFFFF0u;
constexpr int64_t kDefaultBeyond = int64_t(kFar - 1000) * 255;

struct Records {
  const char* what;
  std::vector<RowColInfo> list;
  int64_t far;  // twips of rows 1000 to kFar
};

TEST(SheetMergedBoxesTest, OffsetsIndexAnswersAsTheRecordsDo) {
  const Records cases[] = {
      {"none", {}, kDefaultBeyond},
      {"as the page builder writes them: runs, then the whole sheet",
       {Record(kRowColRow, 2, 4, 600), Record(kRowColRow, 7, 7, 0, 1), Record(kRowColRow, 9, 12, 90),
        Record(kRowColRow, 0, 0x3FFFFFFF, 300)},
       int64_t(0x40000000 - 1000) * 300 + int64_t(kFar - 0x40000000) * 255},
      {"a record starting before the one above it is never reached",
       {Record(kRowColRow, 5, 9, 400), Record(kRowColRow, 3, 6, 700), Record(kRowColRow, 8, 20, 50)},
       kDefaultBeyond},
      {"a record whose last lies before its first",
       {Record(kRowColRow, 10, 4, 999), Record(kRowColRow, 12, 14, 30)},
       kDefaultBeyond},
      {"sizes past the signed range and the last index",
       {Record(kRowColRow, 1, 1, 0xFFFFFFF0u), Record(kRowColRow, 3, 0xFFFFFFFFu, 0x7FFFFFFF)},
       int64_t(kFar - 1000) * 0x7FFFFFFF},
      {"equal neighbours", {Record(kRowColRow, 0, 3, 255), Record(kRowColRow, 4, 8, 255)}, kDefaultBeyond},
  };
  Book b;
  b.Number(0, 0, 1);
  ASSERT_EQ(b.Build(), 1);
  GridRecord* g = b.Grid();
  ASSERT_NE(g, nullptr);
  g->defaultRowHeight = 255;
  const uint64_t probes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 40, 1000};
  for (const Records& c : cases) {
    SCOPED_TRACE(c.what);
    g->rowCols.Clear();
    for (const RowColInfo& info : c.list) ASSERT_TRUE(g->rowCols.Append(info));
    const SheetAxisOffsets offsets(g, kRowColRow);
    for (uint64_t from : probes)
      for (uint64_t to : probes)
        EXPECT_EQ(offsets.Between(from, to), Walk(g, from, to, kRowColRow)) << from << ".." << to;
    // Too far to walk: the stretches beyond the records.
    EXPECT_EQ(offsets.Between(1000, kFar), c.far);
    EXPECT_EQ(offsets.Between(kFar, 0), -(offsets.Between(0, 1000) + c.far));
  }
}

// The box of a merged range as the walk gives it: relative to the first
// visible row and column, whole rows from column 0, whole columns from row
// 0, a range's rows counted to a million past its first. A range that is
// not placed keeps its vertical box.
void ExpectBoxOfAWalk(SheetViewState* s, GridRecord* g, const GridMergedRange* m, bool placed, int32_t kept) {
  const uint64_t row0 = uint64_t(s->firstRow), column0 = uint64_t(s->firstColumn);
  auto px = [&](int64_t twips) {
    twips = std::clamp<int64_t>(twips, -0x7FFFFFF, 0x7FFFFFF);
    return twips < 0 ? -SheetViewPx(s, int32_t(-twips)) : SheetViewPx(s, int32_t(twips));
  };
  if (m->lastColumn == 255 || m->lastColumn == 0x3FFF) {
    EXPECT_EQ(m->box[0], px(Walk(g, column0, 0, kRowColColumn)));
  } else {
    const uint64_t last = std::min<uint64_t>(m->lastColumn, 0x7FFF);
    const int64_t left = Walk(g, column0, std::min<uint64_t>(m->firstColumn, 0x7FFF), kRowColColumn);
    EXPECT_EQ(m->box[0], px(left));
    EXPECT_EQ(m->box[2], px(left + (m->firstColumn <= last ? Walk(g, m->firstColumn, last + 1, kRowColColumn) : 0)));
  }
  if (!placed) {
    EXPECT_EQ(m->box[1], kept);
    EXPECT_EQ(m->box[3], kept);
  } else if (m->lastRow == 0xFFFF || m->lastRow == 0xFFFFF) {
    EXPECT_EQ(m->box[1], px(Walk(g, row0, 0, kRowColRow)));
  } else {
    const int64_t top = Walk(g, row0, std::min<uint64_t>(m->firstRow, 0x3FFFFFFF), kRowColRow);
    const uint64_t end = std::min<uint64_t>(m->lastRow, uint64_t(m->firstRow) + 0xFFFFF) + 1;
    EXPECT_EQ(m->box[1], px(top));
    EXPECT_EQ(m->box[3], px(top + (m->firstRow <= m->lastRow ? Walk(g, m->firstRow, end, kRowColRow) : 0)));
  }
}

TEST(SheetMergedBoxesTest, BoxesAreThoseOfAWalkWhereverTheViewStands) {
  Book b;
  for (int32_t r = 0; r < 60; r++) b.Number(r, 0, r);
  b.sheet->rowRuns.SetRange(5, 9, 0, 0, 600, 15, 0, 0, 0);
  b.sheet->rowRuns.SetRange(20, 22, 0, 0, 450, 15, 0, 0, 1);  // hidden
  b.sheet->columnRuns.SetRange(2, 3, 0, 0, 2000, 15, 0, 0, 0);
  const int32_t ranges[][4] = {
      {0, 0, 1, 1},       {6, 1, 8, 3}, {21, 0, 25, 4}, {40, 2, 41, 0x3FFF},  // whole rows
      {3, 5, 0xFFFFF, 6},  // whole columns
      {50, 4, 52, 2},      // columns the wrong way round
  };
  for (const auto& r : ranges) {
    auto* range = new CellRange;
    CellRangeSet(range, r[0], r[1], r[2], r[3]);
    XlsSheetAddMerged(b.sheet, range);
  }
  ASSERT_EQ(b.Build(), 1);
  GridRecord* g = b.Grid();
  ASSERT_EQ(g->ranges.Count(), 6u);
  ASSERT_EQ(g->rows.Count(), 60u);
  // Past the rows of the sheet, with more rows than are counted: placed
  // only once the view's window reaches it.
  auto* far = new GridMergedRange;
  far->firstRow = 57;
  far->lastRow = 2000000;
  far->lastColumn = 1;
  ASSERT_TRUE(g->ranges.Append(far));
  const struct {
    int32_t row, column;
    bool farPlaced;
  } views[] = {{0, 0, false}, {7, 2, false}, {23, 1, false}, {58, 3, true}};
  constexpr int32_t kKept = 0x12345;
  for (const auto& at : views) {
    SCOPED_TRACE(testing::Message() << "view at " << at.row << "," << at.column);
    for (GridMergedRange* m : g->ranges) m->box[0] = m->box[1] = m->box[2] = m->box[3] = kKept;
    View v(&b, 240, 320);
    v.s.firstRow = at.row;
    v.s.firstColumn = at.column;
    SheetViewComputeScrollLimits(&v.s);
    SheetViewPlaceMergedRanges(&v.s);
    for (GridMergedRange* m : g->ranges) {
      SCOPED_TRACE(testing::Message() << "rows " << m->firstRow << "-" << m->lastRow << " columns " << m->firstColumn
                                      << "-" << m->lastColumn);
      ExpectBoxOfAWalk(&v.s, g, m, m != far || at.farPlaced, kKept);
    }
  }
}

}  // namespace
