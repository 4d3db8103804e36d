/*
 * Turns polygons into sorted crossing lists, one scan line at a time. The two free functions find
 * the drawable rows, load the polygons into a PolygonRings, scan it and destroy it. Rings refer to
 * the caller's points without copying them, so the points must stay in place until the scan ends.
 * Scan collects a row's crossings from all rings before sorting them, and under the winding rule
 * ResolveWinding then reduces them to run bounds.
 */
#include "graphics/canvas/polygon_crossings.h"

#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/canvas_pixels.h"
#include "runtime/containers/ptr_array.h"
#include "runtime/memory/heap.h"

using namespace canvas_detail;

namespace {

// Appends one int32-sized element, growing the array geometrically (a plain
// Resize grows by 100 bytes, which would make long lists quadratic). The
// caller trims the used size when done.
template <class T>
void Append(DynArray* a, int32_t* n, const T& value) {
  // Sizes are computed in 64 bits so that doubling cannot overflow. A full array of 100 int32
  // values, 400 bytes, needs 404 and grows to 800.
  int64_t need = (int64_t(*n) + 1) * int64_t(sizeof(T));
  if (need > a->Size()) {
    int64_t grown = std::max<int64_t>(need, int64_t(a->Size()) * 2);
    grown = std::min<int64_t>(grown, INT32_MAX - 200);
    // When the array cannot grow, the value is dropped and n stays, so n still counts only stored
    // elements.
    if (need > grown || !a->Resize(int32_t(grown))) return;
  }
  a->Item<T>(*n) = value;
  ++*n;
}

}  // namespace

int PolygonRings::Reserve(int32_t rings) {
  if (rings <= 0) return 1;
  rings_ = static_cast<Ring*>(MemAlloc(sizeof(Ring) * size_t(rings)));
  if (rings_ == nullptr) return 0;
  capacity_ = rings;
  return 1;
}

void PolygonRings::Add(const EnginePoint* points, int32_t count) {
  // Empty rings take no slot, so count_ may end below the reserved capacity.
  if (points == nullptr || count <= 0 || count_ >= capacity_) return;
  Ring& r = rings_[count_++];
  r.points = points;
  r.count = count;
  r.blocks = nullptr;
  if (count < 4 * kBlock) return;
  // Long rings keep the y range of each run of edges, so that a scan line
  // skips the runs it cannot cross. Without memory for it, rings scan plainly.
  int32_t nBlocks = (count + kBlock - 1) / kBlock;
  // Two values per block, the lowest and highest y. A ring of 300 points has 5 blocks, the last
  // one covering edges 256 to 299.
  r.blocks = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * 2 * size_t(nBlocks)));
  if (r.blocks == nullptr) return;
  for (int32_t b = 0; b < nBlocks; ++b) {
    int32_t first = b * kBlock, last = std::min(count, first + kBlock) - 1;
    // Edge i runs from point i - 1 to point i, so a block's range must include the point before
    // it. For the first block that is the ring's last point, where the closing edge starts.
    int32_t lo = points[first == 0 ? count - 1 : first - 1].y, hi = lo;
    for (int32_t i = first; i <= last; ++i) {
      lo = std::min(lo, points[i].y);
      hi = std::max(hi, points[i].y);
    }
    r.blocks[2 * b] = lo;
    r.blocks[2 * b + 1] = hi;
  }
}

int PolygonRings::InitPolygon(const EnginePoint* points, int32_t count, const PtrArray* subPaths,
                              const DynArray* kinds) {
  int32_t rings = 1;
  int32_t subCount = 0;
  if (subPaths != nullptr && kinds != nullptr) {
    // The shorter list sets the limit, so no sub-path is read without its kind. The table gets a
    // slot for each candidate plus the main polygon, though some may be skipped below.
    subCount = std::min(subPaths->Size(), kinds->Count<int32_t>());
    rings += std::max<int32_t>(subCount, 0);
  }
  if (!Reserve(rings)) return 0;
  Add(points, count);
  for (int32_t i = 0; i < subCount; ++i) {
    int32_t kind = kinds->Item<int32_t>(i);
    const DynArray* path = static_cast<const DynArray*>(subPaths->Get(i));
    if ((kind == 5 || kind == 6) && path != nullptr && path->Count<EnginePoint>() > 0)
      Add(&path->Item<EnginePoint>(0), path->Count<EnginePoint>());
  }
  return 1;
}

// Nothing to load is a success with no rings, and a scan of it lists nothing.
int PolygonRings::InitPolyPolygon(const EnginePoint* points, const uint16_t* counts,
                                  int32_t polygons) {
  if (points == nullptr || counts == nullptr || polygons <= 0) return 1;
  if (!Reserve(polygons)) return 0;
  const EnginePoint* p = points;
  for (int32_t i = 0; i < polygons; ++i) {
    Add(p, counts[i]);
    p += counts[i];
  }
  return 1;
}

// The class has no destructor that frees the table, so whoever loads rings must call this, also
// after a failed load.
void PolygonRings::Destroy() {
  for (int32_t i = 0; i < count_; ++i)
    if (rings_[i].blocks != nullptr) MemFree(rings_[i].blocks);
  if (rings_ != nullptr) MemFree(rings_);
  rings_ = nullptr;
  count_ = capacity_ = 0;
}

void PolygonRings::ResolveWinding(DynArray* crossings, int32_t rowStart, int32_t* nXs) {
  // Each crossing was listed as 2x + 1 for an edge going down, 2x for one
  // going up, so one sort orders positions and keeps the directions.
  int32_t* xs = &crossings->Item<int32_t>(0);
  std::sort(xs + rowStart, xs + *nXs);
  int32_t out = rowStart;
  int32_t winding = 0;
  // Down edges at 3 and 5 and up edges at 8 and 12 are listed as 7, 11, 16, 24. The winding number
  // goes 1, 2, 1, 0, so only 3 and 12 remain as the run's bounds.
  for (int32_t i = rowStart; i < *nXs; ++i) {
    const int32_t before = winding;
    winding += (xs[i] & 1) ? 1 : -1;
    // Writing in place works because out never passes i. The shift drops the direction bit and
    // restores x, also for negative positions: -5 gives -3.
    if ((before == 0) != (winding == 0)) xs[out++] = xs[i] >> 1;
  }
  *nXs = out;
}

int64_t PolygonRings::Scan(int64_t y, int64_t last, int32_t budget, DynArray* rows,
                           DynArray* crossings) const {
  // Counting starts from what the arrays already hold, so new rows are added after earlier ones.
  int32_t nRows = rows->Count<CrossingRow>();
  int32_t nXs = crossings->Count<int32_t>();
  for (; y <= last; ++y) {
    const int32_t yi = int32_t(y);
    const float fy = float(yi);
    const int32_t rowStart = nXs;
    for (int32_t r = 0; r < count_; ++r) {
      const Ring& ring = rings_[r];
      const EnginePoint* p = ring.points;
      for (int32_t i = 0; i < ring.count; ++i) {
        if (ring.blocks != nullptr && i % kBlock == 0) {
          int32_t b = i / kBlock;
          // An edge crosses only when yi is at least its lower y and below its higher y, hence the
          // exclusive upper bound. The jump plus the loop's own increment lands on the next
          // block's first edge.
          if (yi < ring.blocks[2 * b] || yi >= ring.blocks[2 * b + 1]) {
            i += kBlock - 1;
            continue;
          }
        }
        const EnginePoint& a = p[i == 0 ? ring.count - 1 : i - 1];
        const EnginePoint& b = p[i];
        if ((yi < a.y) != (yi < b.y)) {
          float x = (fy - float(a.y)) / (float(b.y) - float(a.y)) * (float(b.x) - float(a.x)) +
                    float(a.x);
          if (!winding_) {
            Append(crossings, &nXs, TruncSat(x));
          } else {
            // Far positions are clamped first (they only ever cover the
            // drawable area up to its edge), so that 2x + 1 fits.
            const int32_t at = std::clamp(TruncSat(x), -kWindingReach, kWindingReach);
            Append(crossings, &nXs, at * 2 + (b.y > a.y ? 1 : 0));
          }
        }
      }
    }
    if (winding_ && nXs > rowStart) {
      ResolveWinding(crossings, rowStart, &nXs);
    } else if (nXs > rowStart) {
      std::sort(&crossings->Item<int32_t>(rowStart), &crossings->Item<int32_t>(0) + nXs);
    }
    // The count is taken after the winding rule has shortened the row. Lines without crossings get
    // no entry, so the y values may have gaps.
    if (nXs > rowStart) Append(rows, &nRows, CrossingRow{yi, nXs - rowStart});
    // The total includes crossings present on entry. Stepping y first makes the returned value the
    // next line still to be scanned.
    if (nXs >= budget) {
      ++y;
      break;
    }
  }
  // Append leaves spare room inside the arrays' sizes; without this trim, Count would include
  // unused elements.
  rows->Resize(nRows * int32_t(sizeof(CrossingRow)));
  crossings->Resize(nXs * int32_t(sizeof(int32_t)));
  return y;
}

namespace {

// The bounds' scan lines that the canvas can draw.
bool VisibleRows(const Canvas* canvas, const EngineRect* bounds, int64_t* first, int64_t* last) {
  PixelTarget t;
  if (canvas == nullptr || bounds == nullptr || !t.Open(canvas->target)) return false;
  // The bounds' bottom row is included, while the area's bottom is exclusive. Bounds 5 to 20 on an
  // area ending at 15 give rows 5 to 14.
  Area a = DrawableArea(*canvas, t);
  if (a.Empty()) return false;
  *first = std::max<int64_t>(bounds->top, a.top);
  *last = std::min<int64_t>(bounds->bottom, int64_t(a.bottom) - 1);
  return *first <= *last;
}

}  // namespace

void PolygonCrossings(const Canvas* canvas, const EnginePoint* points, int32_t count,
                      const PtrArray* subPaths, const DynArray* kinds, const EngineRect* bounds,
                      DynArray* rows, DynArray* crossings) {
  int64_t first, last;
  // With no drawable row, both output lists stay as the caller passed them.
  if (!VisibleRows(canvas, bounds, &first, &last)) return;
  PolygonRings rings;
  rings.SetFillMode(canvas->fillMode);
  if (rings.InitPolygon(points, count, subPaths, kinds))
    rings.Scan(first, last, INT32_MAX, rows, crossings);
  rings.Destroy();
}

void PolyPolygonCrossings(const Canvas* canvas, const EnginePoint* points, const uint16_t* counts,
                          int32_t polygons, const EngineRect* bounds, DynArray* rows,
                          DynArray* crossings) {
  int64_t first, last;
  if (!VisibleRows(canvas, bounds, &first, &last)) return;
  PolygonRings rings;
  rings.SetFillMode(canvas->fillMode);
  // All polygons share each row's list. Where two overlap, the alternate rule leaves a hole, while
  // the winding rule fills the overlap if both run in the same direction.
  if (rings.InitPolyPolygon(points, counts, polygons))
    rings.Scan(first, last, INT32_MAX, rows, crossings);
  rings.Destroy();
}
