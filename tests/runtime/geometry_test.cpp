/*
 * Pins down the edge rules of the engine's rectangles, points and affine transform with small
 * worked values. Width, height, intersection and overlap treat right and bottom as part of the
 * rectangle, while the point tests leave the right edge out. A right or bottom of -32767 means
 * unset, and the functions differ in whether they respect that mark, so the tests state it for
 * each.
 */
#include <gtest/gtest.h>

#include "runtime/base/geometry.h"

namespace {

EngineRect R(int32_t l, int32_t t, int32_t r, int32_t b) { return EngineRect{l, t, r, b}; }

void ExpectRect(const EngineRect& r, int32_t l, int32_t t, int32_t rr, int32_t b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

TEST(EngineRect, FreshIsUnsetWithZeroSize) {
  EngineRect r;
  ExpectRect(r, 0, 0, -32767, -32767);
  EXPECT_EQ(RectWidth(&r), 0);
  EXPECT_EQ(RectHeight(&r), 0);
  RectSet(&r, 1, 2, 3, 4);
  RectInit(&r);
  ExpectRect(r, 0, 0, -32767, -32767);
}

TEST(EngineRect, InclusiveWidthAndHeight) {
  // Reversed edges count both ends too, with a minus sign: 10 to 5 covers six columns and gives
  // -6. An unset edge gives 0, but -32768 is an ordinary coordinate.
  struct Case { EngineRect r; int32_t w, h; } cases[] = {
      {R(10, 20, 10, 20), 1, 1}, {R(0, 0, 9, 4), 10, 5}, {R(10, 0, 5, 0), -6, 1},
      {R(-5, -5, -32767, 3), 0, 9}, {R(0, 3, 0, -32767), 1, 0}, {R(-32768, 0, -32768, 0), 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectWidth(&c.r), c.w) << c.r.left << "," << c.r.right;
    EXPECT_EQ(RectHeight(&c.r), c.h) << c.r.top << "," << c.r.bottom;
  }
}

TEST(EngineRect, OffsetKeepsUnsetEdges) {
  EngineRect r;
  RectOffset(&r, 5, 5);
  ExpectRect(r, 5, 5, -32767, -32767);
  EngineRect s = R(1, 2, 3, 4);
  RectOffset(&s, -1, 10);
  ExpectRect(s, 0, 12, 2, 14);
  // Inflate does not protect them.
  EngineRect u;
  // The unset edges move to -32766 here, so they no longer carry the unset mark afterwards.
  RectInflate(&u, 1, 1);
  ExpectRect(u, -1, -1, -32766, -32766);
}

TEST(EngineRect, Intersection) {
  // The two rectangles share just the point 10,10, which is enough for a one-by-one intersection.
  EngineRect a = R(0, 0, 10, 10), b = R(10, 10, 20, 20), out;
  EXPECT_EQ(RectIntersect(&out, &a, &b), 1);
  ExpectRect(out, 10, 10, 10, 10);
  EngineRect c = R(11, 0, 20, 10);
  // Old values show that an empty result overwrites the output: left 11 lies past right 10, so out
  // is reset to unset.
  out = R(7, 7, 7, 7);
  EXPECT_EQ(RectIntersect(&out, &a, &c), 0);
  ExpectRect(out, 0, 0, -32767, -32767);
  // An unset rectangle intersects nothing; here the edge-wise result keeps
  // its unset edges and is returned as it is.
  EngineRect unset = R(-40000, -40000, -32767, 5);
  EngineRect big = R(-50000, -50000, 10, 10);
  EXPECT_EQ(RectIntersect(&out, &unset, &big), 0);
  ExpectRect(out, -40000, -40000, -32767, 5);
  EngineRect fresh;
  EXPECT_EQ(RectIntersect(&out, &fresh, &a), 0);
  // The output may be one of the inputs.
  EngineRect d = R(5, 5, 15, 15);
  EXPECT_EQ(RectIntersect(&d, &d, &a), 1);
  ExpectRect(d, 5, 5, 10, 10);
  EngineRect e = R(0, 0, 4, 4);
  RectIntersectInPlace(&e, &c);
  ExpectRect(e, 11, 0, 4, 4);  // no emptiness test
}

TEST(EngineRect, UnionExtendNormalize) {
  // The fresh rectangle's 0,0 corner still takes part: left is min(0, 2) = 0, while right is
  // max(-32767, 8) = 8.
  EngineRect fresh, b = R(2, 3, 8, 9), out;
  EXPECT_EQ(RectUnion(&out, &fresh, &b), 1);
  ExpectRect(out, 0, 0, 8, 9);
  // RectWidth would call this one column wide, but the union answers 0 when left equals right.
  EngineRect p = R(4, 4, 4, 8);
  EXPECT_EQ(RectUnion(&out, &p, &p), 0);
  EngineRect r = R(5, 5, 6, 6);
  RectExtendToPoint(&r, 2, 9);
  ExpectRect(r, 2, 5, 6, 9);
  EngineRect n = R(10, 20, 0, 5);
  RectNormalize(&n);
  ExpectRect(n, 0, 5, 10, 20);
  // Left and top are subtracted, right and bottom added: 10 - 1 = 9, 10 - 2 = 8, 20 + 3 = 23, 20 +
  // 4 = 24. The negative amounts below undo it.
  EngineRect g = R(10, 10, 20, 20), by = R(1, 2, 3, 4);
  RectInflateByRect(&g, &by);
  ExpectRect(g, 9, 8, 23, 24);
  RectInflateEdges(&g, -1, -2, -3, -4);
  ExpectRect(g, 10, 10, 20, 20);
}

TEST(EngineRect, ContainmentAndOverlap) {
  EngineRect a = R(0, 0, 10, 10);
  EXPECT_EQ(RectContainsPoint(&a, 0, 0), 1);
  EXPECT_EQ(RectContainsPoint(&a, 10, 5), 0);
  EXPECT_EQ(RectContainsPoint(&a, 9, 9), 1);
  EnginePoint origin{0, 0}, edge{10, 5}, inside{5, 5};
  // The strict form also leaves out the left and top edges, so 0,0 fails here though
  // RectContainsPoint accepts it.
  EXPECT_EQ(RectContainsPointStrict(&a, &origin), 0);
  EXPECT_EQ(RectContainsPointStrict(&a, &edge), 0);
  EXPECT_EQ(RectContainsPointStrict(&a, &inside), 1);
  EngineRect touching = R(10, 0, 20, 10), apart = R(11, 0, 20, 10);
  EXPECT_EQ(RectOverlaps(&a, &touching), 1);
  EXPECT_EQ(RectOverlaps(&a, &apart), 0);
  // Subtracting these edges would overflow int32_t, so the overlap test has to hold up at the full
  // range.
  EngineRect extreme = R(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(RectOverlaps(&extreme, &a), 1);
  EXPECT_EQ(RectEqual(&a, &a), 1);
  EXPECT_EQ(RectNotEqual(&a, &touching), 1);
}

TEST(EngineRect, Center) {
  // One unset edge makes both coordinates fall back to left and top: b gives 3,4, although its
  // vertical middle would be 12.
  EngineRect a = R(0, 0, 9, 9), b = R(3, 4, -32767, 20), c = R(10, 10, 0, 0);
  EnginePoint p;
  RectCenter(&a, &p);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 4);
  RectCenter(&b, &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  RectCenter(&c, &p);  // (0 - 10) / 2 truncates toward zero
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
}

TEST(EnginePoint, Operations) {
  EnginePoint p, q{3, 4}, out;
  // Conversion drops the fraction toward zero, so -1.7 becomes -1 and not -2.
  PointFromDoubles(&p, -1.7, 2.9);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, 2);
  PointFromDoubles(&p, 1e20, -1e20);  // saturates instead of undefined conversion
  EXPECT_EQ(p.x, INT32_MAX);
  EXPECT_EQ(p.y, INT32_MIN);
  PointSet(&p, 1, 1);
  PointOffset(&p, 2, 3);
  PointSubtract(&p, &q);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  PointAddOffset(&out, &q, &q);
  EXPECT_EQ(out.x, 6);
  EXPECT_EQ(out.y, 8);
  EngineRect r;
  EnginePoint tl{1, 2}, br{5, 6};
  RectFromPoints(&r, &tl, &br);
  ExpectRect(r, 1, 2, 5, 6);
}

TEST(AffineTransform, IdentityAndApply) {
  AffineTransform t;
  double x, y;
  AffineTransform::Apply(&t, 3.5, -2, &x, &y);
  EXPECT_EQ(x, 3.5);
  EXPECT_EQ(y, -2);
  // The coefficients all differ, so a swapped term would show: x is 2 - 2 + 10 = 10 and y is 1 + 6
  // + 20 = 27.
  t.a = 2; t.b = 1; t.c = -1; t.d = 3; t.tx = 10; t.ty = 20;
  AffineTransform::Apply(&t, 1, 2, &x, &y);
  EXPECT_EQ(x, 2 * 1 + -1 * 2 + 10.0);
  EXPECT_EQ(y, 1 * 1 + 3 * 2 + 20.0);
  AffineTransform::Init(&t);
  EXPECT_EQ(t.a, 1);
  EXPECT_EQ(t.d, 1);
  EXPECT_EQ(t.tx, 0);
}

}  // namespace
