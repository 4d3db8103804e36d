#include "sheet/view/sheet_axis_offsets.h"

#include <algorithm>

SheetAxisOffsets::SheetAxisOffsets(GridRecord* grid, uint8_t kind) : grid_(grid), kind_(kind) {
  const int32_t fallback = kind == kRowColRow ? grid->defaultRowHeight : grid->defaultColumnWidth;
  // The size of an index is that of the first record of the kind covering
  // it, and the look-up gives up at the first record starting past it: so
  // each record in list order settles the indexes after those already
  // settled, up to its last one (or up to just before its first, when it
  // starts further on), and a record whose reach is settled already is
  // never consulted.
  int64_t settled = -1;
  bool ok = true;
  for (const RowColInfo& info : grid->rowCols) {
    if (info.kind != kind) continue;
    const int64_t reach = std::max(int64_t(info.first) - 1, int64_t(info.last));
    if (reach <= settled) continue;
    const uint64_t from = uint64_t(settled + 1);
    const uint64_t covered = std::max(uint64_t(info.first), from);
    if (info.first > from) ok = ok && Add(from, fallback);
    if (info.last >= covered) ok = ok && Add(covered, int32_t(info.size));
    settled = reach;
  }
  ok = ok && Add(uint64_t(settled + 1), fallback);
  indexed_ = ok;
  if (!ok) stretches_.Clear();
}

bool SheetAxisOffsets::Add(uint64_t start, int32_t size) {
  Stretch next{start, 0, size};
  if (uint32_t n = stretches_.Count()) {
    const Stretch& last = stretches_[n - 1];
    if (last.size == size) return true;
    // At most 2^32 indexes of at most 2^31 twips: the sums fit 64 bits.
    next.before = last.before + int64_t(start - last.start) * last.size;
  }
  return stretches_.Append(next);
}

int64_t SheetAxisOffsets::Before(uint64_t index) const {
  // The last stretch starting at or before the index (the first starts at 0).
  uint32_t lo = 0, hi = stretches_.Count();
  while (hi - lo > 1) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (stretches_[mid].start <= index)
      lo = mid;
    else
      hi = mid;
  }
  const Stretch& s = stretches_[lo];
  return s.before + int64_t(index - s.start) * s.size;
}

int64_t SheetAxisOffsets::Walk(uint64_t from, uint64_t to) const {
  const int32_t fallback = kind_ == kRowColRow ? grid_->defaultRowHeight : grid_->defaultColumnWidth;
  int64_t sum = 0;
  for (uint64_t i = from; i < to; i++) {
    RowColInfo* info = GridFindRowCol(grid_, uint32_t(i), kind_);
    sum += info ? int32_t(info->size) : fallback;
  }
  return sum;
}

int64_t SheetAxisOffsets::Between(uint64_t from, uint64_t to) const {
  if (!indexed_) return to >= from ? Walk(from, to) : -Walk(to, from);
  // Each sum is exact; their difference is the walk's sum, whose range is
  // smaller, so the subtraction is done modulo 2^64 without overflow.
  return int64_t(uint64_t(Before(to)) - uint64_t(Before(from)));
}
