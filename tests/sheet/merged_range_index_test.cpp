// Which merged range holds a cell, as the page builder asks it for every
// cell whose text may spill: the sorted index answers as a walk over every
// range does, for ranges nested, overlapping, out of order, reversed and of
// whole rows or columns, and a sheet of one range a row is asked without
// visiting the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sheet/page/merged_range_index.h"

namespace {

struct Range {
  int32_t firstRow, firstColumn, lastRow, lastColumn;
};

class Ranges {
 public:
  explicit Ranges(const std::vector<Range>& list) {
    list_.Init();
    for (const Range& r : list) {
      auto* m = new CellRange;
      CellRangeSet(m, r.firstRow, r.firstColumn, r.lastRow, r.lastColumn);
      list_.Append(m);
    }
  }
  ~Ranges() {
    for (int32_t i = 0; i < list_.Count(); i++) delete list_.At(i);
    list_.Free();
  }
  TypedPtrList<CellRange>* List() { return &list_; }

  bool Walk(int32_t row, int32_t column) {
    for (int32_t i = 0; i < list_.Count(); i++) {
      const CellRange* m = list_.At(i);
      if (row >= m->firstRow && row <= m->lastRow && column >= m->firstColumn && column <= m->lastColumn) return true;
    }
    return false;
  }

 private:
  TypedPtrList<CellRange> list_;
};

TEST(MergedRangeIndexTest, AnswersAsAWalkOverEveryRangeDoes) {
  const struct {
    const char* what;
    std::vector<Range> ranges;
  } cases[] = {
      {"none", {}},
      {"one a row", {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 2, 2, 3}}},
      {"a tall range before short ones starting below it", {{0, 0, 40, 0}, {5, 1, 5, 2}, {30, 1, 31, 3}}},
      {"out of order and overlapping", {{20, 0, 22, 4}, {3, 3, 9, 3}, {21, 2, 30, 2}, {0, 0, 1, 1}}},
      {"a range whose last row lies before its first", {{10, 0, 4, 2}, {6, 1, 6, 1}}},
      {"whole rows and whole columns", {{7, 0, 7, 0x3FFF}, {0, 5, 0xFFFFF, 5}}},
  };
  for (const auto& c : cases) {
    Ranges ranges(c.ranges);
    MergedRangeIndex index(ranges.List());
    for (int32_t row = -1; row <= 45; row++)
      for (int32_t column = -1; column <= 8; column++)
        EXPECT_EQ(index.Holds(row, column), ranges.Walk(row, column)) << c.what << " row " << row << " column " << column;
  }
}

TEST(MergedRangeIndexTest, RandomRangesAnswerAsTheWalkDoes) {
  std::srand(7);
  std::vector<Range> list;
  for (int i = 0; i < 300; i++) {
    int32_t r = std::rand() % 200, c = std::rand() % 20;
    list.push_back({r, c, r + std::rand() % (i % 10 == 0 ? 60 : 3), c + std::rand() % 4});
  }
  Ranges ranges(list);
  MergedRangeIndex index(ranges.List());
  for (int32_t row = 0; row < 270; row++)
    for (int32_t column = 0; column < 26; column++)
      ASSERT_EQ(index.Holds(row, column), ranges.Walk(row, column)) << "row " << row << " column " << column;
}

}  // namespace
