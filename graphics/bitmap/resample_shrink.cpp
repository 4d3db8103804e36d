// Area averaging: every source pixel is visited once and spread over the
// (at most four) destination cells it covers; two accumulator rows suffice
// because a source row touches at most two destination rows.
#include <cstring>

#include "graphics/bitmap/resample.h"
#include "graphics/bitmap/resample_source.h"
#include "runtime/memory/heap.h"

using namespace resample_detail;

namespace {

struct Walks {
  AxisWalk x, y;
};

// Without a key the transparency channel is neither summed nor read.
template <bool Keyed>
inline void Add(Cell* cell, const Cell& ch, uint32_t weight) {
  cell->r += ch.r * weight;
  cell->g += ch.g * weight;
  cell->b += ch.b * weight;
  if (Keyed) cell->t += ch.t * weight;
}

// Each source row is first summed across (x weights only) into one row of
// cells, which is then added into the current and next destination rows by
// the row's y weights: the same sums of ch * wx * wy, with fewer products.
// The cell rows reach one cell before the window (the destination pixel a
// window's first source pixel may begin in; its sums are dropped) and one
// after it (where the last one straddles to).
template <int Bits, bool Keyed>
void ShrinkRows(const ResampleJob& j, const Walks& w, const ResampleWeight* xw, const ResampleWeight* yw,
                Cell* cur, Cell* next, Cell* across, const SourceColours& colours) {
  const size_t rowBytes = sizeof(Cell) * (size_t(j.dstWidth) + 2);
  int32_t written = w.y.destinationStart;
  for (int32_t sy = 0; sy < w.y.entries && written < j.dstHeight; ++sy) {
    const uint8_t* row = SourceRow(j, w.y.sourceStart + sy);
    int32_t dcol = w.x.destinationStart;
    for (int32_t sx = 0; sx < w.x.entries; ++sx) {
      Cell ch;
      Fetch<Bits>(row, j.srcX + w.x.sourceStart + sx, colours, j.keyPixel, &ch);
      const int32_t wx1 = xw[sx].w1;
      Add<Keyed>(&across[dcol], ch, uint32_t(xw[sx].w0));
      if (wx1 > 0) Add<Keyed>(&across[dcol + 1], ch, uint32_t(wx1));
      if (wx1 != 0) ++dcol;
    }
    const uint32_t wy0 = uint32_t(yw[sy].w0);
    const int32_t wy1 = yw[sy].w1;
    for (int32_t x = 0; x < j.dstWidth; ++x) {
      Add<Keyed>(&cur[x], across[x], wy0);
      if (wy1 > 0) Add<Keyed>(&next[x], across[x], uint32_t(wy1));
    }
    std::memset(static_cast<void*>(across - 1), 0, rowBytes);
    if (wy1 != 0) {
      if (written >= 0) {
        uint16_t* out = DestinationRow(j, written);
        for (int32_t x = 0; x < j.dstWidth; ++x) out[x] = CellPixel<Keyed>(cur[x], j.keyPixel);
      }
      std::memset(static_cast<void*>(cur - 1), 0, rowBytes);
      Cell* t = cur;
      cur = next;
      next = t;
      if (++written > 0) RowStep(written);
    }
  }
}

// The common case, a 16-bit source without a key, summed a destination
// column at a time: the pixels wholly inside a column all carry the same
// weight, so their 5-6-5 fields are added first (three fields packed in one
// 64-bit word) and weighted once. The sums are those of ShrinkRows: integer
// sums do not depend on their order.
struct ColumnRun {
  int32_t start, end;    // source pixels of full weight
  int32_t tail;          // the straddling pixel at the column's end, or -1
  uint32_t tailWeight;   // its share of this column
  uint32_t headWeight;   // share of the straddler before `start` (0 when none)
};

// The x table's weight of a pixel wholly inside one destination column.
uint32_t FullWeight(const AxisWalk& x) {
  return uint32_t((x.destination * kResampleUnit) / x.source);
}

inline uint64_t PackedFields(uint32_t p) {
  return uint64_t(p & 0x1F) | (uint64_t(p & 0x7E0) << 16) | (uint64_t(p & 0xF800) << 31);
}

inline Cell Wide16(uint32_t p) {
  return Cell{((p << 3) | 7) & 0xFF, ((p >> 3) & 0xFF) | 3, ((p >> 8) & 0xFF) | 7, 0};
}

// True when every column is two whole pixels (a halving): the sums then
// take a loop without branches.
bool Halving(const ColumnRun* runs, int32_t dstWidth) {
  for (int32_t d = 0; d < dstWidth; ++d)
    if (runs[d].start != 2 * d || runs[d].end != 2 * d + 2 || runs[d].tail >= 0 || runs[d].headWeight) return false;
  return true;
}

void ShrinkRows16Plain(const ResampleJob& j, const Walks& w, const ResampleWeight* yw, Cell* cur, Cell* next,
                       Cell* across, const ColumnRun* runs, uint32_t full) {
  const size_t rowBytes = sizeof(Cell) * (size_t(j.dstWidth) + 2);
  const bool halving = Halving(runs, j.dstWidth);
  int32_t written = w.y.destinationStart;
  for (int32_t sy = 0; sy < w.y.entries && written < j.dstHeight; ++sy) {
    const uint16_t* row =
        reinterpret_cast<const uint16_t*>(SourceRow(j, w.y.sourceStart + sy)) + j.srcX + w.x.sourceStart;
    for (int32_t d = 0; halving && d < j.dstWidth; ++d) {
      // The fields of the pair summed, widened as below (n = 2).
      const uint32_t p = row[2 * d], q = row[2 * d + 1];
      across[d] = Cell{(((p & 0x1F) + (q & 0x1F)) * 8 + 14) * full, ((((p >> 5) & 0x3F) + ((q >> 5) & 0x3F)) * 4 + 6) * full,
                       (((p >> 11) + (q >> 11)) * 8 + 14) * full, 0};
    }
    for (int32_t d = 0; !halving && d < j.dstWidth; ++d) {
      const ColumnRun& run = runs[d];
      uint64_t packed = 0;
      for (int32_t x = run.start; x < run.end; ++x) packed += PackedFields(row[x]);
      const uint32_t n = uint32_t(run.end - run.start);
      // The widened channels are 8 r + 7, 4 g + 3 and 8 b + 7.
      Cell c{(uint32_t(packed & 0x1FFFFF) * 8 + 7 * n) * full,
             (uint32_t((packed >> 21) & 0x1FFFFF) * 4 + 3 * n) * full,
             (uint32_t(packed >> 42) * 8 + 7 * n) * full, 0};
      if (run.headWeight) Add<false>(&c, Wide16(row[run.start - 1]), run.headWeight);
      if (run.tail >= 0) Add<false>(&c, Wide16(row[run.tail]), run.tailWeight);
      across[d] = c;
    }
    const uint32_t wy0 = uint32_t(yw[sy].w0);
    const int32_t wy1 = yw[sy].w1;
    for (int32_t x = 0; x < j.dstWidth; ++x) {
      Add<false>(&cur[x], across[x], wy0);
      if (wy1 > 0) Add<false>(&next[x], across[x], uint32_t(wy1));
    }
    if (wy1 != 0) {
      if (written >= 0) {
        uint16_t* out = DestinationRow(j, written);
        for (int32_t x = 0; x < j.dstWidth; ++x) out[x] = CellPixel<false>(cur[x], j.keyPixel);
      }
      std::memset(static_cast<void*>(cur - 1), 0, rowBytes);
      Cell* t = cur;
      cur = next;
      next = t;
      if (++written > 0) RowStep(written);
    }
  }
}

// The x weights as column runs, or false when a column would hold more
// pixels than the packed sums allow or a weight has a form the runs do not
// describe (the general loop serves those).
bool BuildColumnRuns(const ResampleWeight* xw, const AxisWalk& walk, int32_t dstWidth, uint32_t full,
                     ColumnRun* runs) {
  constexpr int32_t kMaxRun = 32767;  // 63 * run fits a 21-bit field
  const int32_t srcWidth = walk.entries;
  int32_t x = 0;
  uint32_t head = 0;
  if (walk.destinationStart < 0) {
    // The window's first source pixel begins in the column before it and
    // straddles into the first one.
    if (xw[0].w1 <= 0) return false;
    head = uint32_t(xw[0].w1);
    x = 1;
  }
  for (int32_t d = 0; d < dstWidth; ++d) {
    ColumnRun& run = runs[d];
    run.headWeight = head;
    head = 0;
    run.start = x;
    run.tail = -1;
    run.tailWeight = 0;
    while (x < srcWidth && xw[x].w1 == 0) {
      if (uint32_t(xw[x].w0) != full) return false;
      ++x;
    }
    run.end = x;
    if (x < srcWidth) {
      if (xw[x].w1 < 0) {
        if (uint32_t(xw[x].w0) != full) return false;
        run.end = ++x;  // the column ends exactly after this pixel
      } else {
        run.tail = x;  // straddles into the next column
        run.tailWeight = uint32_t(xw[x].w0);
        head = uint32_t(xw[x].w1);
        ++x;
      }
    }
    if (run.end - run.start > kMaxRun) return false;
  }
  return true;
}

template <int Bits>
void ShrinkDepth(const ResampleJob& j, const Walks& w, const ResampleWeight* xw, const ResampleWeight* yw,
                 Cell* cur, Cell* next, Cell* across, const SourceColours& colours) {
  if (j.key != kNoColourKey)
    ShrinkRows<Bits, true>(j, w, xw, yw, cur, next, across, colours);
  else
    ShrinkRows<Bits, false>(j, w, xw, yw, cur, next, across, colours);
}

}  // namespace

int ResampleShrink(const ResampleJob* job) {
  if (!job || !JobValid(*job)) return 0;
  const ResampleJob& j = *job;
  Walks w;
  if (!PlanAxis(j, true, true, &w.x) || !PlanAxis(j, false, true, &w.y)) return 0;
  ResampleWeight* xw = WalkWeights(w.x, true);
  ResampleWeight* yw = xw ? WalkWeights(w.y, true) : nullptr;
  // The two accumulator rows and the row summed across, each with a spare
  // cell on both sides: a straddling pixel writes one cell ahead, and a
  // window's first pixel may begin one cell before.
  const size_t cells = size_t(j.dstWidth) + 2;
  Cell* rows = yw ? static_cast<Cell*>(MemCalloc(3 * cells, sizeof(Cell))) : nullptr;
  int result = 0;
  if (rows) {
    SourceColours colours;
    if (j.srcBits != 16) BuildSourceColours(j, j.key != kNoColourKey, &colours);
    Cell* cur = rows + 1;
    Cell* next = rows + cells + 1;
    Cell* across = rows + 2 * cells + 1;
    ColumnRun* runs = nullptr;
    if (j.srcBits == 16 && j.key == kNoColourKey) {
      runs = static_cast<ColumnRun*>(MemCalloc(size_t(j.dstWidth), sizeof(ColumnRun)));
      if (runs && !BuildColumnRuns(xw, w.x, j.dstWidth, FullWeight(w.x), runs)) {
        MemFree(runs);
        runs = nullptr;
      }
    }
    switch (runs ? 0 : j.srcBits) {
      case 0:
        ShrinkRows16Plain(j, w, yw, cur, next, across, runs, FullWeight(w.x));
        MemFree(runs);
        break;
      case 16: ShrinkDepth<16>(j, w, xw, yw, cur, next, across, colours); break;
      case 8: ShrinkDepth<8>(j, w, xw, yw, cur, next, across, colours); break;
      case 4: ShrinkDepth<4>(j, w, xw, yw, cur, next, across, colours); break;
      default: ShrinkDepth<1>(j, w, xw, yw, cur, next, across, colours); break;
    }
    result = 1;
  }
  MemFree(rows);
  MemFree(yw);
  MemFree(xw);
  return result;
}
