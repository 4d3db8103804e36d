#pragma once
// Offsets along one axis of a grid (rows or columns) at the recorded sizes:
// the twips of every index before a given one, hidden ones at their
// recorded size and the grid's default where no record covers an index.
// Built once for a pass that asks for many offsets (the merged ranges'
// boxes), it answers each in logarithmic time from the row/column records
// instead of walking the indexes between, so a pass over n ranges costs
// O((n + records) log records) wherever the view stands.
#include <cstdint>

#include "pagemodel/core/pm_array.h"
#include "pagemodel/records/grid_record.h"

class SheetAxisOffsets {
 public:
  // kind: kRowColRow or kRowColColumn.
  SheetAxisOffsets(GridRecord* grid, uint8_t kind);
  SheetAxisOffsets(const SheetAxisOffsets&) = delete;
  SheetAxisOffsets& operator=(const SheetAxisOffsets&) = delete;

  // Sum of the recorded sizes of the indexes [from, to); negative when to
  // lies before from.
  int64_t Between(uint64_t from, uint64_t to) const;

 private:
  // Indexes from `start` up to the next stretch's start all have `size`;
  // `before` is the sum of the sizes of every index before `start`.
  struct Stretch {
    uint64_t start;
    int64_t before;
    int32_t size;
  };
  bool Add(uint64_t start, int32_t size);
  int64_t Before(uint64_t index) const;
  int64_t Walk(uint64_t from, uint64_t to) const;

  GridRecord* grid_;
  uint8_t kind_;
  bool indexed_ = false;  // false: the heap refused the stretches; offsets are walked
  PmArray<Stretch> stretches_;
};
