#pragma once
// Integer points and rectangles, and the 2-D affine transform.
//
// An EngineRect counts both edges in its width and height (right - left + 1).
// -32767 in right or bottom means "unset"; a fresh rectangle is unset.
// Edge arithmetic wraps in 32 bits, as on the handset.
#include <cstdint>

constexpr int32_t kRectUnset = -0x7fff;

struct EnginePoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct EngineRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = kRectUnset;
  int32_t bottom = kRectUnset;
};

EnginePoint* PointSet(EnginePoint* p, int32_t x, int32_t y);
EnginePoint* PointCopy(EnginePoint* dst, const EnginePoint* src);
EnginePoint* PointOffset(EnginePoint* p, int32_t dx, int32_t dy);
EnginePoint* PointSubtract(EnginePoint* p, const EnginePoint* q);
// Each coordinate truncated toward zero (saturating at the int32 range).
EnginePoint* PointFromDoubles(EnginePoint* p, double x, double y);
EnginePoint* PointAddOffset(EnginePoint* out, const EnginePoint* p, const EnginePoint* q);

EngineRect* RectInit(EngineRect* r);
EngineRect* RectSet(EngineRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
EngineRect* RectCopy(EngineRect* dst, const EngineRect* src);
EngineRect* RectAssign(EngineRect* dst, const EngineRect* src);
EngineRect* RectClone(EngineRect* dst, const EngineRect* src);
EngineRect* RectFromPoints(EngineRect* r, const EnginePoint* topLeft, const EnginePoint* bottomRight);
// The top-left corner when right or bottom is unset.
EnginePoint* RectCenter(const EngineRect* r, EnginePoint* out);
// Unset right and bottom edges stay unset.
EngineRect* RectOffset(EngineRect* r, int32_t dx, int32_t dy);
// 0 when unset; right - left + 1, or right - left - 1 when right < left.
int32_t RectWidth(const EngineRect* r);
int32_t RectHeight(const EngineRect* r);
// Edge-wise intersection without an emptiness test.
EngineRect* RectIntersectInPlace(EngineRect* r, const EngineRect* a);
// 1 for a non-empty intersection. An empty one resets out to the fresh
// rectangle; one with an unset edge is kept as it is. Either way 0.
int RectIntersect(EngineRect* out, const EngineRect* a, const EngineRect* b);
// Edge-wise union; 1 when out.left != out.right and out.top != out.bottom.
int RectUnion(EngineRect* out, const EngineRect* a, const EngineRect* b);
EngineRect* RectExtendToPoint(EngineRect* r, int32_t x, int32_t y);
EngineRect* RectNormalize(EngineRect* r);
// Unset edges are not protected here.
EngineRect* RectInflate(EngineRect* r, int32_t dx, int32_t dy);
EngineRect* RectInflateEdges(EngineRect* r, int32_t l, int32_t t, int32_t rr, int32_t bb);
EngineRect* RectInflateByRect(EngineRect* r, const EngineRect* a);
int RectEqual(const EngineRect* a, const EngineRect* b);
int RectNotEqual(const EngineRect* a, const EngineRect* b);
// Inclusive edges: rectangles that only touch overlap.
int RectOverlaps(const EngineRect* a, const EngineRect* b);
// left <= x < right and top <= y < bottom.
int RectContainsPoint(const EngineRect* r, int32_t x, int32_t y);
int RectContainsPointStrict(const EngineRect* r, const EnginePoint* p);

// (x, y) maps to (a x + c y + tx, b x + d y + ty). Fresh: the identity.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform* Init(AffineTransform* t);
  static void Apply(const AffineTransform* t, double x, double y, double* outX, double* outY);
};
