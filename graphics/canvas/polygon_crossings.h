#pragma once
// Scan-line crossing lists of polygons for the span fills.
//
// For scan line y, every edge (x0, y0)-(x1, y1) with (y < y0) != (y < y1)
// crosses at trunc((y - y0) / (y1 - y0) * (x1 - x0) + x0) in single
// precision, so a vertex on the scan line counts only for the edge that
// continues below it. Each row's crossings are sorted ascending and pair
// into the row's inside runs: under the alternate (even-odd) rule they are
// the crossings themselves; under the winding (non-zero) rule they are the
// places where the winding number turns non-zero and back to zero.
//
// Rows: a DynArray of CrossingRow in increasing y; crossings: a DynArray of
// int32 x positions, each row's run after the previous one.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/base/geometry.h"

class Canvas;
class PtrArray;

struct CrossingRow {
  int32_t y;
  int32_t count;
};

// The closed polygons whose edges are scanned together.
class PolygonRings {
 public:
  // One polygon, plus the sub-paths (DynArrays of EnginePoint) whose kind in
  // the parallel list is 5 or 6. 0 when the ring table cannot be had.
  int InitPolygon(const EnginePoint* points, int32_t count, const PtrArray* subPaths,
                  const DynArray* kinds);
  // Several polygons, the points of each following the previous one's.
  int InitPolyPolygon(const EnginePoint* points, const uint16_t* counts, int32_t polygons);
  void Destroy();
  // The rule Scan resolves the crossings by (kFillAlternate by default).
  void SetFillMode(uint8_t mode) { winding_ = mode == 1; }

  // Appends the crossing rows of scan lines y .. last to rows and crossings
  // (left with their exact used sizes). Stops early, after a whole row, once
  // about `budget` crossings are listed; returns the next scan line to do.
  int64_t Scan(int64_t y, int64_t last, int32_t budget, DynArray* rows, DynArray* crossings) const;

 private:
  struct Ring {
    const EnginePoint* points;
    int32_t count;
    int32_t* blocks;  // y range {min, max} of each run of kBlock edges, or null
  };
  static constexpr int32_t kBlock = 64;

  int Reserve(int32_t rings);
  void Add(const EnginePoint* points, int32_t count);

  // Winding rule: replaces the crossings listed from rowStart (each 2x plus
  // 1 for an edge going down) with the run bounds the winding numbers give.
  static void ResolveWinding(DynArray* crossings, int32_t rowStart, int32_t* nXs);
  static constexpr int32_t kWindingReach = 1 << 29;

  Ring* rings_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  bool winding_ = false;
};

// The crossing lists of one polygon and its sub-paths over the bounds' scan
// lines that the canvas can draw (its target rows within the clip rectangle),
// resolved by the canvas's fill mode.
void PolygonCrossings(const Canvas* canvas, const EnginePoint* points, int32_t count,
                      const PtrArray* subPaths, const DynArray* kinds, const EngineRect* bounds,
                      DynArray* rows, DynArray* crossings);
// The same for several polygons scanned as one area.
void PolyPolygonCrossings(const Canvas* canvas, const EnginePoint* points, const uint16_t* counts,
                          int32_t polygons, const EngineRect* bounds, DynArray* rows,
                          DynArray* crossings);
