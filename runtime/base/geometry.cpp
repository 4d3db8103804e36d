/*
 * Does integer point and rectangle arithmetic through caller-owned structs: most functions write
 * to their first argument and return it, so calls can be chained. Results go through the wrapping
 * helpers or plain comparisons, and rectangle results mostly end in RectSet. A right or bottom
 * edge of kRectUnset is an ordinary number to the min/max functions; only Extent, RectCenter,
 * RectOffset and RectIntersect test for it. A small double-precision affine transform closes the
 * set.
 */
#include "runtime/base/geometry.h"

#include "runtime/base/numbers.h"

namespace {
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

// Counts both end coordinates, whichever way the edges run: 10 to 19 gives 9 + 1 = 10, and 19 to
// 10 gives -9 - 1 = -10. A set edge therefore never yields 0 for ordinary distances, which leaves
// 0 to mean unset.
int32_t Extent(int32_t low, int32_t high) {
  if (high == kRectUnset) return 0;
  return high >= low ? WrappingAdd(WrappingSub(high, low), 1) : WrappingSub(WrappingSub(high, low), 1);
}
}  // namespace

EnginePoint* PointSet(EnginePoint* p, int32_t x, int32_t y) {
  p->x = x;
  p->y = y;
  return p;
}

EnginePoint* PointCopy(EnginePoint* dst, const EnginePoint* src) {
  *dst = *src;
  return dst;
}

EnginePoint* PointOffset(EnginePoint* p, int32_t dx, int32_t dy) {
  p->x = WrappingAdd(p->x, dx);
  p->y = WrappingAdd(p->y, dy);
  return p;
}

EnginePoint* PointSubtract(EnginePoint* p, const EnginePoint* q) {
  p->x = WrappingSub(p->x, q->x);
  p->y = WrappingSub(p->y, q->y);
  return p;
}

EnginePoint* PointFromDoubles(EnginePoint* p, double x, double y) {
  p->x = TruncDoubleToInt32(x);
  p->y = TruncDoubleToInt32(y);
  return p;
}

EnginePoint* PointAddOffset(EnginePoint* out, const EnginePoint* p, const EnginePoint* q) {
  // Both sums are taken before out is written, so out may be p or q.
  int32_t x = WrappingAdd(p->x, q->x), y = WrappingAdd(p->y, q->y);
  out->x = x;
  out->y = y;
  return out;
}

EngineRect* RectInit(EngineRect* r) {
  *r = EngineRect{};
  return r;
}

EngineRect* RectSet(EngineRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
  return r;
}

EngineRect* RectCopy(EngineRect* dst, const EngineRect* src) {
  *dst = *src;
  return dst;
}
EngineRect* RectAssign(EngineRect* dst, const EngineRect* src) { return RectCopy(dst, src); }
EngineRect* RectClone(EngineRect* dst, const EngineRect* src) { return RectCopy(dst, src); }

EngineRect* RectFromPoints(EngineRect* r, const EnginePoint* topLeft, const EnginePoint* bottomRight) {
  return RectSet(r, topLeft->x, topLeft->y, bottomRight->x, bottomRight->y);
}

EnginePoint* RectCenter(const EngineRect* r, EnginePoint* out) {
  // One unset edge is enough to send both coordinates to the corner, even if the other axis has a
  // usable extent.
  if (r->right == kRectUnset || r->bottom == kRectUnset) return PointSet(out, r->left, r->top);
  // Half the distance is added to the low edge, and the division truncates toward zero: 10 to 15
  // gives 10 + 2 = 12.
  return PointSet(out, WrappingAdd(r->left, WrappingSub(r->right, r->left) / 2),
                  WrappingAdd(r->top, WrappingSub(r->bottom, r->top) / 2));
}

EngineRect* RectOffset(EngineRect* r, int32_t dx, int32_t dy) {
  r->left = WrappingAdd(r->left, dx);
  r->top = WrappingAdd(r->top, dy);
  // Adding to the marker would turn it into a plain coordinate, for example -32767 + 5 = -32762,
  // and the edge would no longer count as unset.
  if (r->right != kRectUnset) r->right = WrappingAdd(r->right, dx);
  if (r->bottom != kRectUnset) r->bottom = WrappingAdd(r->bottom, dy);
  return r;
}

int32_t RectWidth(const EngineRect* r) { return Extent(r->left, r->right); }
int32_t RectHeight(const EngineRect* r) { return Extent(r->top, r->bottom); }

// Disjoint inputs leave crossed edges: 0..10 with 20..30 gives left 20 and right 10. Callers who
// need emptiness detected use RectIntersect.
EngineRect* RectIntersectInPlace(EngineRect* r, const EngineRect* a) {
  return RectSet(r, Max(r->left, a->left), Max(r->top, a->top), Min(r->right, a->right),
                 Min(r->bottom, a->bottom));
}

int RectIntersect(EngineRect* out, const EngineRect* a, const EngineRect* b) {
  EngineRect t;
  RectSet(&t, Max(a->left, b->left), Max(a->top, b->top), Min(a->right, b->right), Min(a->bottom, b->bottom));
  *out = t;
  // Equal edges still count as an intersection, so 0..10 and 10..20 meet in 10..10. The marker in
  // right passes this test only when left is -32767 or less; otherwise the result is treated as
  // empty and reset below.
  if (t.right >= t.left && t.bottom >= t.top)
    return (t.right == kRectUnset || t.bottom == kRectUnset) ? 0 : 1;
  RectInit(out);
  return 0;
}

int RectUnion(EngineRect* out, const EngineRect* a, const EngineRect* b) {
  EngineRect t;
  // A fresh rectangle still contributes its left and top of 0, while its unset edges lose to
  // larger ones: joined with 5..10 it gives 0..10.
  RectSet(&t, Min(a->left, b->left), Min(a->top, b->top), Max(a->right, b->right), Max(a->bottom, b->bottom));
  *out = t;
  return t.left != t.right && t.top != t.bottom;
}

EngineRect* RectExtendToPoint(EngineRect* r, int32_t x, int32_t y) {
  return RectSet(r, Min(r->left, x), Min(r->top, y), Max(r->right, x), Max(r->bottom, y));
}

EngineRect* RectNormalize(EngineRect* r) {
  // Each axis is put in order separately, so left 10, right 2 becomes 2..10 without touching top
  // and bottom.
  if (r->right < r->left) SwapInts(&r->left, &r->right);
  if (r->bottom < r->top) SwapInts(&r->top, &r->bottom);
  return r;
}

EngineRect* RectInflate(EngineRect* r, int32_t dx, int32_t dy) { return RectInflateEdges(r, dx, dy, dx, dy); }

// Positive amounts move every edge outward and negative ones inward; edges that cross are left
// crossed.
EngineRect* RectInflateEdges(EngineRect* r, int32_t l, int32_t t, int32_t rr, int32_t bb) {
  return RectSet(r, WrappingSub(r->left, l), WrappingSub(r->top, t), WrappingAdd(r->right, rr),
                 WrappingAdd(r->bottom, bb));
}

EngineRect* RectInflateByRect(EngineRect* r, const EngineRect* a) {
  return RectInflateEdges(r, a->left, a->top, a->right, a->bottom);
}

int RectEqual(const EngineRect* a, const EngineRect* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
int RectNotEqual(const EngineRect* a, const EngineRect* b) { return !RectEqual(a, b); }

int RectOverlaps(const EngineRect* a, const EngineRect* b) {
  // The subtraction is done in 64 bits because two int32 edges can lie almost 2^32 apart, and a
  // wrapped difference could change sign.
  int64_t w = int64_t(Min(a->right, b->right)) - Max(a->left, b->left);
  int64_t h = int64_t(Min(a->bottom, b->bottom)) - Max(a->top, b->top);
  return w >= 0 && h >= 0;
}

// The right and bottom edges are outside here although RectWidth counts them: 0..9 has width 10
// but contains x from 0 to 8. A fresh rectangle contains no point.
int RectContainsPoint(const EngineRect* r, int32_t x, int32_t y) {
  return r->left <= x && x < r->right && r->top <= y && y < r->bottom;
}

int RectContainsPointStrict(const EngineRect* r, const EnginePoint* p) {
  return r->left < p->x && p->x < r->right && r->top < p->y && p->y < r->bottom;
}

AffineTransform* AffineTransform::Init(AffineTransform* t) {
  *t = AffineTransform{};
  return t;
}

void AffineTransform::Apply(const AffineTransform* t, double x, double y, double* outX, double* outY) {
  // Both results are formed before either is stored, so the outputs may even point into t.
  double ox = (t->a * x + t->c * y) + t->tx;
  double oy = (t->b * x + t->d * y) + t->ty;
  *outX = ox;
  *outY = oy;
}
