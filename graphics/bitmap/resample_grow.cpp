// Box interpolation: each destination pixel is the weighted sum of the
// current source pixel and, where it straddles, its right, lower and
// lower-right neighbours. The source region holds every pixel the window
// takes part of (the job's plan checks it), so no neighbour outside the
// region is ever read.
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

template <int Bits, bool Keyed>
void GrowRows(const ResampleJob& j, const AxisWalk& wx, const AxisWalk& wy, const ResampleWeight* xw,
              const ResampleWeight* yw, const SourceColours& colours) {
  int32_t srow = wy.sourceStart;
  for (int32_t dy = 0; dy < j.dstHeight && srow < j.srcHeight; ++dy) {
    const uint32_t wy0 = uint32_t(yw[dy].w0);
    const int32_t wy1 = yw[dy].w1;
    const uint8_t* row0 = SourceRow(j, srow);
    const uint8_t* row1 = wy1 >= 1 ? SourceRow(j, srow + 1) : row0;
    uint16_t* out = DestinationRow(j, dy);
    int32_t scol = j.srcX + wx.sourceStart;
    for (int32_t dx = 0; dx < j.dstWidth; ++dx) {
      const uint32_t wx0 = uint32_t(xw[dx].w0);
      const int32_t wx1 = xw[dx].w1;
      Cell cell{0, 0, 0, 0}, ch;
      Fetch<Bits>(row0, scol, colours, j.keyPixel, &ch);
      Add<Keyed>(&cell, ch, wx0 * wy0);
      if (wx1 >= 1) {
        Fetch<Bits>(row0, scol + 1, colours, j.keyPixel, &ch);
        Add<Keyed>(&cell, ch, uint32_t(wx1) * wy0);
      }
      if (wy1 >= 1) {
        Fetch<Bits>(row1, scol, colours, j.keyPixel, &ch);
        Add<Keyed>(&cell, ch, wx0 * uint32_t(wy1));
        if (wx1 >= 1) {
          Fetch<Bits>(row1, scol + 1, colours, j.keyPixel, &ch);
          Add<Keyed>(&cell, ch, uint32_t(wx1) * uint32_t(wy1));
        }
      }
      out[dx] = CellPixel<Keyed>(cell, j.keyPixel);
      if (wx1 != 0) ++scol;
    }
    if (wy1 != 0) RowStep(++srow);
  }
}

template <int Bits>
void GrowDepth(const ResampleJob& j, const AxisWalk& wx, const AxisWalk& wy, const ResampleWeight* xw,
               const ResampleWeight* yw, const SourceColours& colours) {
  if (j.key != kNoColourKey)
    GrowRows<Bits, true>(j, wx, wy, xw, yw, colours);
  else
    GrowRows<Bits, false>(j, wx, wy, xw, yw, colours);
}

}  // namespace

int ResampleGrow(const ResampleJob* job) {
  if (!job || !JobValid(*job)) return 0;
  const ResampleJob& j = *job;
  AxisWalk wx, wy;
  if (!PlanAxis(j, true, false, &wx) || !PlanAxis(j, false, false, &wy)) return 0;
  ResampleWeight* xw = WalkWeights(wx, false);
  ResampleWeight* yw = xw ? WalkWeights(wy, false) : nullptr;
  int result = 0;
  if (yw) {
    SourceColours colours;
    if (j.srcBits != 16) BuildSourceColours(j, j.key != kNoColourKey, &colours);
    switch (j.srcBits) {
      case 16: GrowDepth<16>(j, wx, wy, xw, yw, colours); break;
      case 8: GrowDepth<8>(j, wx, wy, xw, yw, colours); break;
      case 4: GrowDepth<4>(j, wx, wy, xw, yw, colours); break;
      default: GrowDepth<1>(j, wx, wy, xw, yw, colours); break;
    }
    result = 1;
  }
  MemFree(yw);
  MemFree(xw);
  return result;
}
