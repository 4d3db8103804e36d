/*
 * Collects path segments into growable subpaths on the engine heap. A move only records a pending
 * start; the next line, curve or close turns it into a subpath, so of several moves in a row just
 * the last one counts. Lines, curves and closes get their subpath from OpenSubpath and append to
 * its three parallel arrays. When those arrays cannot grow, the segment is dropped and the caller
 * is not told.
 */
#include "pdf/render/pdf_path.h"

#include "runtime/memory/heap.h"

namespace {

// Grows the three arrays to capacity; false (nothing changed) when the heap
// refuses one of them.
bool GrowSubpath(PdfSubpath* s, int32_t capacity) {
  // Each pointer is stored as soon as its block is resized, because the old block may be gone by
  // then. The capacity rises only after all three succeed, so after a partial failure it still
  // describes the shortest array.
  auto* x = static_cast<double*>(MemRealloc(s->x, size_t(capacity) * sizeof(double)));
  if (!x) return false;
  s->x = x;
  auto* y = static_cast<double*>(MemRealloc(s->y, size_t(capacity) * sizeof(double)));
  if (!y) return false;
  s->y = y;
  auto* f = static_cast<int32_t*>(MemRealloc(s->flags, size_t(capacity) * sizeof(int32_t)));
  if (!f) return false;
  s->flags = f;
  s->capacity = capacity;
  return true;
}

// Capacity for at least need points: 16 more, or, for long subpaths, half
// again as many, so that millions of points do not copy quadratically.
int32_t NextCapacity(int32_t capacity, int32_t need) {
  // A capacity of 16 becomes 32, and 1024 becomes 1536.
  int32_t grown = capacity + kPdfPathGrowth;
  if (capacity >= 1024) grown = capacity + capacity / 2;
  return grown < need ? need : grown;
}

void Append(PdfSubpath* s, double x, double y, int32_t flag) {
  s->x[s->count] = x;
  s->y[s->count] = y;
  s->flags[s->count] = flag;
  ++s->count;
}

// A path of more subpaths than this, or one that finds the heap tight,
// takes no new subpath: a hostile page loses drawing, not the engine.
constexpr int32_t kMaxSubpaths = 1 << 16;
constexpr int32_t kTightCheckInterval = 256;

PdfSubpath* OpenSubpath(PdfPath* p) {
  if (p->pendingMove) {
    // A refusal leaves the move pending, so later segments try again instead of being joined to
    // the previous subpath. The heap is asked only at counts 255, 511 and so on.
    if (p->count >= kMaxSubpaths || (p->count % kTightCheckInterval == kTightCheckInterval - 1 && MemIsTight()))
      return nullptr;
    if (p->count >= p->capacity) {
      int32_t cap = NextCapacity(p->capacity, p->count + 1);
      auto* list = static_cast<PdfSubpath**>(MemRealloc(p->subpaths, size_t(cap) * sizeof(PdfSubpath*)));
      if (!list) return nullptr;
      p->subpaths = list;
      p->capacity = cap;
    }
    auto* s = static_cast<PdfSubpath*>(MemAlloc(sizeof(PdfSubpath)));
    PdfSubpathInit(s, p->pendingX, p->pendingY);
    p->subpaths[p->count++] = s;
    p->pendingMove = 0;
  }
  return p->count ? p->subpaths[p->count - 1] : nullptr;
}

}  // namespace

void PdfSubpathInit(PdfSubpath* s, double x, double y) {
  s->x = nullptr;
  s->y = nullptr;
  s->flags = nullptr;
  s->count = 0;
  s->capacity = 0;
  s->closed = 0;
  if (GrowSubpath(s, kPdfPathGrowth)) Append(s, x, y, 0);
}

void PdfSubpathLineTo(PdfSubpath* s, double x, double y) {
  if (s->count >= s->capacity && !GrowSubpath(s, NextCapacity(s->capacity, s->count + 1))) return;
  Append(s, x, y, 0);
}

void PdfSubpathCurveTo(PdfSubpath* s, double x1, double y1, double x2, double y2, double x3, double y3) {
  // Room for all three points is secured first, so a curve is stored whole or not at all. With 14
  // points in 16 slots, 17 are needed and the capacity becomes 32.
  if (s->capacity < s->count + 3 && !GrowSubpath(s, NextCapacity(s->capacity, s->count + 3))) return;
  Append(s, x1, y1, 1);
  Append(s, x2, y2, 1);
  Append(s, x3, y3, 0);
}

void PdfSubpathClose(PdfSubpath* s) {
  // The count is 0 when PdfSubpathInit got no arrays; testing it first keeps x[0] from being read
  // through null.
  if (s->count > 0 && (s->x[s->count - 1] != s->x[0] || s->y[s->count - 1] != s->y[0]))
    PdfSubpathLineTo(s, s->x[0], s->y[0]);
  s->closed = 1;
}

void PdfPathInit(PdfPath* p) {
  p->pendingMove = 0;
  p->pendingX = p->pendingY = 0;
  p->subpaths = nullptr;
  p->count = 0;
  p->capacity = 0;
}

PdfPath* PdfPathNew() {
  auto* p = static_cast<PdfPath*>(MemAlloc(sizeof(PdfPath)));
  if (p) PdfPathInit(p);
  return p;
}

void PdfPathMoveTo(PdfPath* p, double x, double y) {
  p->pendingMove = 1;
  p->pendingX = x;
  p->pendingY = y;
}

void PdfPathLineTo(PdfPath* p, double x, double y) {
  if (PdfSubpath* s = OpenSubpath(p)) PdfSubpathLineTo(s, x, y);
}

void PdfPathCurveTo(PdfPath* p, double x1, double y1, double x2, double y2, double x3, double y3) {
  if (PdfSubpath* s = OpenSubpath(p)) PdfSubpathCurveTo(s, x1, y1, x2, y2, x3, y3);
}

void PdfPathClose(PdfPath* p) {
  if (PdfSubpath* s = OpenSubpath(p)) PdfSubpathClose(s);
}

bool PdfPathHasCurrentPoint(const PdfPath* p) { return p->count > 0 || p->pendingMove; }

void PdfPathFree(PdfPath* p) {
  for (int32_t i = 0; i < p->count; ++i) {
    PdfSubpath* s = p->subpaths[i];
    MemFree(s->x);
    MemFree(s->y);
    MemFree(s->flags);
    MemFree(s);
  }
  MemFree(p->subpaths);
  // Resetting the record drops the freed pointers, so the path can be filled or freed again.
  PdfPathInit(p);
}
