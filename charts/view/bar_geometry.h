#pragma once
// Where a bar of one series sits within its category band: n bar series
// share the band, k of them come before this one; the gap (percent of a
// bar) leaves room between clusters and the overlap field (percent of a
// bar, negative when bars overlap) spaces the bars of a cluster.
#include <cstdint>

struct BarSlot {
  int32_t offset = 0;     // from the band's start
  int32_t thickness = 0;  // bar width across the band
};

// A gap below 0 counts as 0 and an overlap field below -100 as -100, so the
// band always holds at least one bar unit.
BarSlot BarSlotFor(int32_t n, int32_t k, int32_t gapPercent, int32_t overlapField, double bandWidth);
