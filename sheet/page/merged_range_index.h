#pragma once
// Which merged range, if any, holds a cell: the page builder asks this for
// every cell whose text may spill into its neighbours. Ranges are sorted by
// their first row once per page, with the largest last row of every prefix,
// so a question costs a binary search and a walk over the ranges that
// reach its row instead of a pass over all of them (a sheet of 50,000
// one-row ranges asked per row was quadratic).
#include <cstdint>

#include "pagemodel/core/pm_array.h"
#include "runtime/containers/typed_ptr_list.h"
#include "workbook/model/range_run.h"

class MergedRangeIndex {
 public:
  explicit MergedRangeIndex(TypedPtrList<CellRange>* ranges);
  MergedRangeIndex(const MergedRangeIndex&) = delete;
  MergedRangeIndex& operator=(const MergedRangeIndex&) = delete;

  // True when a range covers row `row`, column `column`.
  bool Holds(int32_t row, int32_t column) const;

 private:
  struct Entry {
    int32_t firstRow;
    int32_t lastRow;
    int32_t firstColumn;
    int32_t lastColumn;
    int32_t reach;  // the largest last row of this entry and every one before it
  };

  TypedPtrList<CellRange>* ranges_;
  bool indexed_ = false;  // false: the heap refused the entries; the ranges are walked
  PmArray<Entry> entries_;
};
