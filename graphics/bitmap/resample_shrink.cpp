// Area averaging: every source pixel is visited once and spread over the
// (at most four) destination cells it covers; two accumulator rows suffice
// because a source row touches at most two destination rows.
#include <cstring>

#include "graphics/bitmap/resample.h"
#include "graphics/bitmap/resample_source.h"
#include "runtime/memory/heap.h"

using namespace resample_detail;

namespace {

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
template <int Bits, bool Keyed>
void ShrinkRows(const ResampleJob& j, const ResampleWeight* xw, const ResampleWeight* yw, Cell* cur,
                Cell* next, Cell* across, const SourceColours& colours) {
  const size_t rowBytes = sizeof(Cell) * (size_t(j.dstWidth) + 1);
  int32_t written = 0;
  for (int32_t sy = 0; sy < j.srcHeight && written < j.dstHeight; ++sy) {
    const uint8_t* row = SourceRow(j, sy);
    int32_t dcol = 0;
    for (int32_t sx = 0; sx < j.srcWidth; ++sx) {
      Cell ch;
      Fetch<Bits>(row, j.srcX + sx, colours, j.keyPixel, &ch);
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
    std::memset(static_cast<void*>(across), 0, rowBytes);
    if (wy1 != 0) {
      uint16_t* out = DestinationRow(j, written);
      for (int32_t x = 0; x < j.dstWidth; ++x) out[x] = CellPixel<Keyed>(cur[x], j.keyPixel);
      std::memset(static_cast<void*>(cur), 0, rowBytes);
      Cell* t = cur;
      cur = next;
      next = t;
      RowStep(++written);
    }
  }
}

template <int Bits>
void ShrinkDepth(const ResampleJob& j, const ResampleWeight* xw, const ResampleWeight* yw, Cell* cur,
                 Cell* next, Cell* across, const SourceColours& colours) {
  if (j.key != kNoColourKey)
    ShrinkRows<Bits, true>(j, xw, yw, cur, next, across, colours);
  else
    ShrinkRows<Bits, false>(j, xw, yw, cur, next, across, colours);
}

}  // namespace

int ResampleShrink(const ResampleJob* job) {
  if (!job || !JobValid(*job)) return 0;
  const ResampleJob& j = *job;
  if (j.srcWidth < j.dstWidth || j.srcHeight < j.dstHeight) return 0;
  ResampleWeight* xw = ResampleWeightsBuild(j.srcWidth, j.dstWidth, true);
  ResampleWeight* yw = xw ? ResampleWeightsBuild(j.srcHeight, j.dstHeight, true) : nullptr;
  // The two accumulator rows and the row summed across, each with one spare
  // cell: a straddling pixel writes one cell ahead.
  const size_t cells = size_t(j.dstWidth) + 1;
  Cell* rows = yw ? static_cast<Cell*>(MemCalloc(3 * cells, sizeof(Cell))) : nullptr;
  int result = 0;
  if (rows) {
    SourceColours colours;
    if (j.srcBits != 16) BuildSourceColours(j, j.key != kNoColourKey, &colours);
    Cell* cur = rows;
    Cell* next = rows + cells;
    Cell* across = rows + 2 * cells;
    switch (j.srcBits) {
      case 16: ShrinkDepth<16>(j, xw, yw, cur, next, across, colours); break;
      case 8: ShrinkDepth<8>(j, xw, yw, cur, next, across, colours); break;
      case 4: ShrinkDepth<4>(j, xw, yw, cur, next, across, colours); break;
      default: ShrinkDepth<1>(j, xw, yw, cur, next, across, colours); break;
    }
    result = 1;
  }
  MemFree(rows);
  MemFree(yw);
  MemFree(xw);
  return result;
}
