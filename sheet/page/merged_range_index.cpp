/*
 * Copies the non-null ranges into a sorted array once, at construction, and answers each cell
 * query from that copy. Later changes to the list do not reach the array. The list must still
 * outlive the index, because queries walk it directly when the array could not be allocated.
 */
#include "sheet/page/merged_range_index.h"

#include <algorithm>

MergedRangeIndex::MergedRangeIndex(TypedPtrList<CellRange>* ranges) : ranges_(ranges) {
  uint32_t n = 0;
  for (int32_t i = 0; i < ranges->Count(); i++)
    if (ranges->At(i)) n++;
  if (!entries_.Resize(n)) return;
  uint32_t k = 0;
  for (int32_t i = 0; i < ranges->Count(); i++) {
    const CellRange* m = ranges->At(i);
    if (m) entries_[k++] = Entry{m->firstRow, m->lastRow, m->firstColumn, m->lastColumn, 0};
  }
  Entry* data = entries_.Data();
  std::sort(data, data + n, [](const Entry& a, const Entry& b) { return a.firstRow < b.firstRow; });
  int32_t reach = INT32_MIN;
  // Last rows 2, 9, 4 in sorted order give reaches 2, 9, 9.
  for (uint32_t i = 0; i < n; i++) {
    reach = std::max(reach, data[i].lastRow);
    data[i].reach = reach;
  }
  indexed_ = true;
}

bool MergedRangeIndex::Holds(int32_t row, int32_t column) const {
  if (!indexed_) {
    for (int32_t i = 0; i < ranges_->Count(); i++) {
      const CellRange* m = ranges_->At(i);
      if (m && row >= m->firstRow && row <= m->lastRow && column >= m->firstColumn && column <= m->lastColumn)
        return true;
    }
    return false;
  }
  const Entry* data = entries_.Data();
  const Entry* end = data + entries_.Count();
  // Entries past the first that starts below the row cannot hold it; walking
  // back, the prefix reach says when no earlier entry gets down to the row.
  const Entry* e = std::upper_bound(data, end, row, [](int32_t r, const Entry& x) { return r < x.firstRow; });
  while (e != data) {
    --e;
    // Reach never decreases along the array, so once it is below the row, all earlier entries end
    // above the row too.
    if (e->reach < row) break;
    if (row <= e->lastRow && column >= e->firstColumn && column <= e->lastColumn) return true;
  }
  return false;
}
