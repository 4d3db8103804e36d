#pragma once
// Pixel fetch of the resamplers: a source pixel as 8-bit channels plus the
// transparency channel t (255 for a key pixel, else 0). One routine per
// depth; the depth is a template argument so the fetch compiles to shifts.
#include <cstdint>

#include "graphics/bitmap/resample.h"

namespace resample_detail {

struct Cell {
  uint32_t r, g, b, t;
};

// Channels of every palette index (up to 256) with the key already applied:
// the key index of a 4- or 8-bit source gets t = 255; for a 1-bit source the
// entry the key names becomes transparent white.
struct SourceColours {
  uint8_t r[256], g[256], b[256], t[256];
};

inline void BuildSourceColours(const ResampleJob& job, bool keyed, SourceColours* c) {
  for (int i = 0; i < 256; ++i) c->r[i] = c->g[i] = c->b[i] = c->t[i] = 0;
  const int32_t n = job.palette ? (job.paletteCount < 256 ? job.paletteCount : 256) : 0;
  for (int32_t i = 0; i < n; ++i) {
    c->b[i] = job.palette[4 * i];
    c->g[i] = job.palette[4 * i + 1];
    c->r[i] = job.palette[4 * i + 2];
  }
  if (!keyed) return;
  const uint32_t k = uint32_t(job.key) & 0xFF;
  if (job.srcBits == 1) {
    const uint32_t slot = k != 0 ? 1 : 0;
    c->r[slot] = c->g[slot] = c->b[slot] = 255;
    c->t[slot] = 255;
  } else {
    c->t[k] = 255;
  }
}

template <int Bits>
inline void Fetch(const uint8_t* row, int32_t x, const SourceColours& colours, uint16_t keyPixel,
                  Cell* out) {
  if constexpr (Bits == 16) {
    const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
    // Each field at the top of its byte with the free low bits set.
    out->r = ((p << 3) | 7) & 0xFF;
    out->g = ((p >> 3) & 0xFF) | 3;
    out->b = ((p >> 8) & 0xFF) | 7;
    out->t = p == keyPixel ? 255 : 0;
  } else {
    uint32_t i;
    if constexpr (Bits == 8) {
      i = row[x];
    } else if constexpr (Bits == 4) {
      i = (row[x >> 1] >> ((~x & 1) << 2)) & 0x0F;
    } else {
      i = (row[x >> 3] >> (~x & 7)) & 0x01;
    }
    out->r = colours.r[i];
    out->g = colours.g[i];
    out->b = colours.b[i];
    out->t = colours.t[i];
  }
}

// A cell of sums in units of 1/2^24 as a pixel: the key pixel when at least
// 224/255 of the area was key-coloured, else the top bytes of the sums.
template <bool Keyed>
inline uint16_t CellPixel(const Cell& c, uint16_t keyPixel) {
  if (Keyed && (c.t >> 24) >= 224) return keyPixel;
  return uint16_t((((c.b >> 24) & 0xF8) << 8) | (((c.g >> 24) & 0xFC) << 3) | ((c.r >> 24) >> 3));
}

// Row r of a region, counted from the region's top.
inline const uint8_t* SourceRow(const ResampleJob& j, int32_t r) {
  const int64_t top = int64_t(j.srcBitmapHeight) - j.srcHeight - j.srcBottomMargin;
  return j.srcPixels + (top + r) * j.srcStride;
}
inline uint16_t* DestinationRow(const ResampleJob& j, int32_t r) {
  const int64_t top = int64_t(j.dstBitmapHeight) - j.dstHeight - j.dstBottomMargin;
  return reinterpret_cast<uint16_t*>(j.dstPixels + (top + r) * j.dstStride) + j.dstX;
}

// Both regions lie inside their bitmaps, the depths are known and the
// sizes positive; the loops rely on it.
bool JobValid(const ResampleJob& j);

// One axis of a job as its loops walk it: the whole scaling of `source` to
// `destination` pixels, `entries` table entries from entry `firstEntry`
// (source pixels when shrinking, destination pixels when growing); the
// first source pixel used, counted in the job's region; and, when shrinking,
// the destination pixel the first used source pixel starts in, counted from
// the region's first (-1 when it begins in the pixel before).
struct AxisWalk {
  int64_t source, destination;
  int64_t firstEntry;
  int32_t entries;
  int32_t sourceStart;
  int32_t destinationStart;
};

// The walk of the job's x or y axis; false when the scaling does not shrink
// (grow) as asked or the regions do not hold what the window needs.
bool PlanAxis(const ResampleJob& j, bool horizontal, bool shrink, AxisWalk* walk);

// The axis with its defaults filled in: the regions are the whole scaling.
ResampleAxis AxisOf(const ResampleJob& j, bool horizontal);

// The weight table of a walk (engine heap; free with MemFree).
inline ResampleWeight* WalkWeights(const AxisWalk& w, bool shrink) {
  return shrink ? ResampleWeightsBuildSpan(w.source, w.destination, true, w.firstEntry, w.entries)
                : ResampleWeightsBuildSpan(w.destination, w.source, false, w.firstEntry, w.entries);
}

// The engine's progress step and cooperative yield, every fifth row.
void RowStep(int32_t rowsDone);

}  // namespace resample_detail
