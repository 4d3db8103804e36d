// Builders of the wedge callouts (types 61-63): a rectangle, rounded
// rectangle or ellipse with a wedge pointing at a tip given by adj1 and
// adj2 in the shape's 21600 space. Their outlines give the path box; the
// tip stored by default lies below the body.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/builders/builders.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"

namespace {

constexpr int32_t kHalf = 10800, kFull = 21600;
constexpr double kInverse21600 = 1.0 / 21600;

// Division points of every straight edge; a wedge's base spans p1 to p2 or
// p3 to p4 of one edge.
constexpr double kP1 = 21000.0 / 127, kP2 = 52000.0 / 127, kP3 = 75000.0 / 127, kP4 = 106000.0 / 127;
// The corner ellipses of the rounded body: their size, and the far corner
// of the boxes on the right and bottom.
constexpr double kCorner = 42000.0 / 127, kCornerFar = 85000.0 / 127;

// Where the wedge's base sits: an edge part between two division points,
// or in front of the outline's first segment.
enum class WedgeBase { kTop12, kTop34, kRight12, kRight34, kBottom12, kBottom34, kLeft12, kLeft34, kFirst };

// The tip goes to the edge it lies farther beyond, ties to the top or
// bottom edge; below the left corner -x is compared with y itself.
WedgeBase BaseOfTip(int64_t x, int64_t y) {
  if (y < 0) {
    if (x < 0) return -x <= -y ? WedgeBase::kTop12 : WedgeBase::kLeft12;
    if (x <= kHalf) return WedgeBase::kTop12;
    if (x <= kFull) return WedgeBase::kTop34;
    return x - kFull <= -y ? WedgeBase::kTop34 : WedgeBase::kRight12;
  }
  if (y <= kFull) {
    if (x < 0) return y <= kHalf ? WedgeBase::kLeft12 : WedgeBase::kLeft34;
    if (x <= kFull) return WedgeBase::kFirst;
    return y <= kHalf ? WedgeBase::kRight12 : WedgeBase::kRight34;
  }
  if (x < 0) return -x <= y ? WedgeBase::kBottom12 : WedgeBase::kLeft34;
  if (x <= kHalf) return WedgeBase::kBottom12;
  if (x <= kFull) return WedgeBase::kBottom34;
  return x <= y ? WedgeBase::kBottom34 : WedgeBase::kRight34;
}

// The index of the second division point of the edge part in each outline.
int32_t RectIndex(WedgeBase b) {
  constexpr int32_t kIndex[] = {2, 4, 7, 9, 14, 12, 19, 17, 0};
  return kIndex[int(b)];
}

int32_t RoundRectIndex(WedgeBase b) {
  constexpr int32_t kIndex[] = {27, 25, 20, 18, 11, 13, 4, 6, 0};
  return kIndex[int(b)];
}

int32_t TipCoordinate(int32_t v) { return TruncDoubleToInt32(double(v) * kInverse21600 * 1000); }

// Inserts the tip when it lies outside the body.
void AddTip(AutoShapePath* path, int32_t adj1, int32_t adj2, int32_t index, int32_t command) {
  const int32_t tx = TipCoordinate(adj1), ty = TipCoordinate(adj2);
  if (tx >= 0 && tx < 1000 && ty >= 0 && ty < 1000) return;
  path->InsertSegment(index, {double(tx), double(ty), command});
}

void SetPoints(AutoShapePath* path, int32_t at, const double (*xy)[2], int32_t n, int32_t command) {
  for (int32_t i = 0; i < n; ++i) path->Set(at + i, xy[i][0], xy[i][1], command);
}

void WedgeRect(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  AutoShapePath* path = s->AddPath(20, 1, 0);
  if (!path) return;
  const double body[20][2] = {
      {0, 0},      {kP1, 0},     {kP2, 0},     {kP3, 0},     {kP4, 0},     {1000, 0},    {1000, kP1},
      {1000, kP2}, {1000, kP3},  {1000, kP4},  {1000, 1000}, {kP4, 1000},  {kP3, 1000},  {kP2, 1000},
      {kP1, 1000}, {0, 1000},    {0, kP4},     {0, kP3},     {0, kP2},     {0, kP1},
  };
  SetPoints(path, 0, body, 20, kSegLineTo);
  path->segments[0].command = kSegClosedStart;
  const int32_t x = StoredAdjust(s, 1, 1536), y = StoredAdjust(s, 2, 25931);
  AddTip(path, x, y, RectIndex(BaseOfTip(x, y)), kSegLineTo);
}

void SetArc(AutoShapePath* path, int32_t at, double x, double y, double start, double end) {
  path->Set(at, x, y, kSegArcCcw);
  path->Set(at + 1, kCorner, kCorner, kSegLineTo);
  path->Set(at + 2, start, end, kSegLineTo);
}

void WedgeRoundRect(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  AutoShapePath* path = s->AddPath(28, 1, 0);
  if (!path) return;
  const double left[4][2] = {{0, kP1}, {0, kP2}, {0, kP3}, {0, kP4}};
  const double bottom[4][2] = {{kP1, 1000}, {kP2, 1000}, {kP3, 1000}, {kP4, 1000}};
  const double right[4][2] = {{1000, kP4}, {1000, kP3}, {1000, kP2}, {1000, kP1}};
  const double top[4][2] = {{kP4, 0}, {kP3, 0}, {kP2, 0}, {kP1, 0}};
  SetArc(path, 0, 0, 0, 90, 180);
  SetPoints(path, 3, left, 4, kSegOpenLineTo);
  SetArc(path, 7, 0, kCornerFar, 180, 270);
  SetPoints(path, 10, bottom, 4, kSegOpenLineTo);
  SetArc(path, 14, kCornerFar, kCornerFar, 270, 0);
  SetPoints(path, 17, right, 4, kSegOpenLineTo);
  SetArc(path, 21, kCornerFar, 0, 0, 90);
  SetPoints(path, 24, top, 4, kSegOpenLineTo);
  const int32_t x = StoredAdjust(s, 1, 1536), y = StoredAdjust(s, 2, 25931);
  AddTip(path, x, y, RoundRectIndex(BaseOfTip(x, y)), kSegOpenLineTo);
  s->SetTextRect(10500.0 / 127, 10500.0 / 127, 116500.0 / 127, 116500.0 / 127);
}

// The ellipse is an arc leaving a 20-degree gap towards the tip; the tip
// gets a point when it lies at or beyond an edge of the box.
void WedgeEllipse(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kDegreesPerRadian = 57.29582790879778;  // 180 / 3.14159
  constexpr double kDefaultGap = 250;
  const bool bothSet = s->adjustSet[0] && s->adjustSet[1];
  const int32_t x = StoredAdjust(s, 1, 1388), y = StoredAdjust(s, 2, 25931);
  const double dx = double(x) - kHalf, dy = double(y) - kHalf;
  double w = kDefaultGap;
  if (bothSet) {
    w = MathAtan2(dy, dx) * kDegreesPerRadian;
    if (dy > 0.0)
      w = 360 - w;
    else if (w < 0.0)
      w = -w;
  }
  AutoShapePath* path = s->AddPath(3, 1, 0);
  if (path) {
    path->Set(0, 0, 0, kSegArcCcw);
    path->Set(1, 1000, 1000, kSegLineTo);
    path->Set(2, w + 10, w + 350, kSegLineTo);
    const int64_t ox = int64_t(x) - kHalf, oy = int64_t(y) - kHalf;
    if (ox > kHalf - 1 || -ox > kHalf - 1 || oy > kHalf - 1 || -oy > kHalf - 1) {
      const int32_t tx = TruncDoubleToInt32(((double(x) * kInverse21600) * 10000) * 0.1);
      const int32_t ty = TruncDoubleToInt32(((double(y) * kInverse21600) * 10000) * 0.1);
      path->InsertSegment(3, {double(tx), double(ty), kSegOpenLineTo});
    }
  }
  SetTextRectOfEllipse(s, 0, 0, 1000, 1000);
}

}  // namespace

PathBuilder WedgeBuilderOf(int32_t type) {
  switch (type) {
    case 61: return WedgeRect;
    case 62: return WedgeRoundRect;
    case 63: return WedgeEllipse;
    default: return nullptr;
  }
}
