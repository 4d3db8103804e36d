/*
 * Mirrors, drags, clones and outlines the drawing elements of frames, and initialises and copies
 * the four border lines of a cell. Lines swap coordinates, quarter arcs look up a mapped quadrant,
 * and arcs work on a pair of angles in degrees. An arc stores no points: GetPoints derives them
 * from the angles and a box, and MovePoint turns a dragged point back into an angle.
 * DocFrameMovePoint passes a drag to the frame's element and applies the rectangle it reports.
 */
#include "richtext/draw/frame_elements.h"

#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_frame.h"
#include "runtime/memory/heap.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kFullTurn = 360;
constexpr double kRadiansToDegrees = 57.29582790879778;  // 180 / 3.14159
constexpr float kTwoPi = 6.283184051513672f;

// The remainder keeps the sign of its operand, so 450 gives 90 but -90 stays -90.
int32_t ModTurn(int32_t degrees) {
  int32_t m = degrees % kFullTurn;
  return m;
}

}  // namespace

// Clones copy the base properties from a const source: the copy may drop a
// source record without arrowheads, which changes nothing visible.
#define PL_CLONE_ELEMENT(Type, ...)                                   \
  DrawElement* Type::Clone() const {                                  \
    Type* copy = new Type;                                            \
    __VA_ARGS__;                                                      \
    DrawElementCopyProperties(copy, const_cast<Type*>(this));         \
    return copy;                                                      \
  }

void DrawLine::SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PointSet(&start, x1, y1);
  PointSet(&end, x2, y2);
}

// Exchanging the y values mirrors the line within its own extent, so the height is not needed:
// (0,0)-(10,5) becomes (0,5)-(10,0).
void DrawLine::FlipVertical(int32_t) {
  int32_t y = start.y;
  start.y = end.y;
  end.y = y;
}

void DrawLine::FlipHorizontal(int32_t) {
  int32_t x = start.x;
  start.x = end.x;
  end.x = x;
}

PL_CLONE_ELEMENT(DrawLine, copy->start = start; copy->end = end)
PL_CLONE_ELEMENT(DrawRect, copy->rectValue = rectValue)
PL_CLONE_ELEMENT(DrawEllipse, (void)0)
PL_CLONE_ELEMENT(DrawQuarterArc, copy->quadrant = quadrant)
PL_CLONE_ELEMENT(DrawArc, copy->startAngle = startAngle; copy->endAngle = endAngle)

void DrawQuarterArc::FlipVertical(int32_t) {
  static const int32_t kMap[4] = {3, 2, 1, 0};
  // A quadrant outside 0..3 stays as it is, which also keeps the table index in range.
  if (quadrant >= 0 && quadrant < 4) quadrant = kMap[quadrant];
}

void DrawQuarterArc::FlipHorizontal(int32_t) {
  static const int32_t kMap[4] = {1, 0, 3, 2};
  if (quadrant >= 0 && quadrant < 4) quadrant = kMap[quadrant];
}

void DrawArc::FlipVertical(int32_t) {
  // Mirroring reverses the sweep, so each new angle comes from the opposite old one; s saves the
  // start before it is overwritten. 30..90 becomes 270..330.
  double s = startAngle;
  startAngle = kFullTurn - endAngle;
  endAngle = kFullTurn - s;
}

void DrawArc::FlipHorizontal(int32_t) {
  double s = startAngle;
  // 540 is 180 plus a full turn, which keeps the value positive for angles up to 540. 30..90
  // becomes 90..150, with fractions cut off.
  startAngle = ModTurn(TruncDoubleToInt32(540 - endAngle));
  endAngle = ModTurn(TruncDoubleToInt32(540 - s));
}

int DrawArc::MovePoint(const EngineRect& r, int32_t x, int32_t y, int32_t which, EngineRect*) {
  // Points 0 and 2 are the arc's ends; point 1, the centre, cannot be dragged.
  if (which != 0 && which != 2) return 0;
  int32_t cx = WrapAdd(r.left, WrapSub(r.right, r.left) / 2);
  int32_t cy = WrapAdd(r.top, WrapSub(r.bottom, r.top) / 2);
  // The angle is taken from straight up, and 450 minus it counts counter-clockwise from the right:
  // a point straight above the centre gives 0, then 450, then 90.
  double degrees = MathAtan2(double(x) - cx, double(cy) - y) * kRadiansToDegrees;
  int32_t angle = ModTurn(TruncDoubleToInt32(450 - degrees));
  if (which == 0)
    startAngle = angle;
  else
    endAngle = angle;
  return 0;
}

namespace {

EnginePoint ArcPoint(double angle, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  float r = float(angle * (1.0 / 360)) * kTwoPi;
  float w = float(WrapSub(right, left)), h = float(WrapSub(bottom, top));
  // The factor is negative because the part is subtracted below, so x grows with the cosine while
  // y, which runs downward, shrinks with the sine. In a 200 by 100 box at the origin, 90 degrees
  // gives (100, 0).
  float cosPart = w * float(MathCos(r)) * -0.5f;
  float sinPart = h * float(MathSin(r)) * 0.5f;
  EnginePoint p;
  p.x = WrapSub(WrapAdd(left, WrapSub(right, left) / 2), TruncFloatToInt32(cosPart));
  p.y = WrapSub(WrapAdd(top, WrapSub(bottom, top) / 2), TruncFloatToInt32(sinPart));
  return p;
}

}  // namespace

// Returns start, centre and end, in the numbering MovePoint uses; the new block passes to the
// caller.
EnginePoint* DrawArc::GetPoints(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* countOut) {
  EnginePoint* points = static_cast<EnginePoint*>(MemAlloc(3 * sizeof(EnginePoint)));
  // Relative to (left, top): the box is taken from the origin.
  int32_t w = WrapSub(right, left), h = WrapSub(bottom, top);
  points[0] = ArcPoint(startAngle, 0, 0, w, h);
  PointSet(&points[1], w / 2, h / 2);
  points[2] = ArcPoint(endAngle, 0, 0, w, h);
  *countOut = 3;
  return points;
}

void BorderSetInit(BorderSet* set) {
  for (DocBorderLine& l : set->lines) {
    l.color = 0;
    l.style = 1;
    l.secondStyle = 1;
    l.width = kDefaultLineWidth;
  }
}

void BorderSetDestroy(BorderSet*) {}

void BorderSetCopy(BorderSet* dst, const BorderSet* src) {
  for (int i = 0; i < 4; i++) dst->lines[i] = src->lines[i];
}

void DocFrameMovePoint(DocFrame* frame, int32_t x, int32_t y, int32_t which) {
  DrawElement* e = frame->Element();
  EngineRect box;
  // The box is read only after a nonzero return; an arc returns 0, so its frame keeps its
  // rectangle even though the angle changed.
  if (e && e->MovePoint(frame->rect, x, y, which, &box)) frame->SetRect(box.left, box.top, box.right, box.bottom, 0);
}
