// Builders of the circular arrow (type 99) and the cloud callout (106).
// Both are path-box types: the outline built at construction, with the
// defaults, gives each its constant path box.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/builders/builders.h"
#include "runtime/base/engine_math.h"
#include "runtime/base/numbers.h"

namespace {

constexpr double kInverse21600 = 1.0 / 21600;

double Cos(double degrees) { return MathCos(DegToRad(degrees)); }
double Sin(double degrees) { return MathSin(DegToRad(degrees)); }
double Trunc(double v) { return double(TruncDoubleToInt32(v)); }

// adj1 and adj2 are 16.16 angles taken in whole degrees with their sign;
// adj3 is the inner radius as a fraction of the box.
void CircularArrow(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const int32_t a1 = (s->adjustSet[0] ? s->adjust[0] : 180 << 16) >> 16;
  const int32_t a2 = (s->adjustSet[1] ? s->adjust[1] : 360 << 16) >> 16;
  const double inner = s->adjustSet[2] ? double(s->adjust[2]) * kInverse21600 : 0.25;
  const int32_t e = -a1, u = -a2;
  const int32_t sweep = e < u ? u - e - 360 : u - e;
  // The arrowhead at the end angle: inner and outer corners, the tip ahead.
  const double ix = Trunc((0.5 + (inner - 0.125) * Cos(u)) * 1000);
  const double iy = Trunc((0.5 - (inner - 0.125) * Sin(u)) * 1000);
  const double ox = Trunc((0.5 + 0.625 * Cos(u)) * 1000);
  const double oy = Trunc((0.5 - 0.625 * Sin(u)) * 1000);
  const int64_t mx = (int64_t(ox) + int64_t(ix)) / 2, my = (int64_t(oy) + int64_t(iy)) / 2;
  const double k = 0.375 - inner * 0.5;
  const double tx = Trunc(k * Cos(u - 90) * 1000 + double(mx)), ty = Trunc(double(my) - k * Sin(u - 90) * 1000);
  if (AutoShapePath* path = s->AddPath(9, 1, 0)) {
    path->Set(0, 0, 0, kSegArcCcw);
    path->Set(1, 1000, 1000, kSegLineTo);
    path->Set(2, double(e + sweep), double(e), kSegLineTo);
    path->Set(3, (0.5 - inner) * 1000, (0.5 - inner) * 1000, kSegArcCw);
    path->Set(4, inner * 2 * 1000, inner * 2 * 1000, kSegLineTo);
    path->Set(5, double(u - sweep), double(u), kSegLineTo);
    path->Set(6, ix, iy, kSegOpenLineTo);
    path->Set(7, tx, ty, kSegOpenLineTo);
    path->Set(8, ox, oy, kSegOpenLineTo);
  }
  SetTextRectOfEllipse(s, 0, 0, 1000, 1000);
}

struct Arc {
  double x, y, w, h, start, end;
};

constexpr Arc kCloud[11] = {
    {90, 90, 310, 420, 45, 205},    {0, 330, 200, 280, 95, 235},   {20, 540, 200, 280, 136, 295},
    {110, 400, 370, 540, 213, 297}, {360, 520, 320, 480, 215, 350}, {610, 520, 260, 360, 236, 0},
    {680, 260, 320, 440, 280, 38},  {740, 120, 240, 330, 334, 74},  {670, 0, 230, 320, 0, 155},
    {500, 0, 220, 360, 40, 155},    {310, 30, 250, 338, 45, 153},
};
// Folds inside the cloud, on the ellipses of arcs 8, 6, 5 and 2.
constexpr Arc kFolds[4] = {
    {740, 120, 240, 330, 314, 334},
    {610, 520, 260, 360, 0, 70},
    {360, 520, 320, 480, 200, 215},
    {0, 330, 200, 280, 235, 270},
};

void SetArc(AutoShapePath* path, int32_t at, const Arc& a) {
  path->Set(at, a.x, a.y, kSegArcCcw);
  path->Set(at + 1, a.w, a.h, kSegLineTo);
  path->Set(at + 2, a.start, a.end, kSegLineTo);
}

// Offsets from the centre 500 towards v, taken on v's side.
double Toward(double v, double ratio) {
  if (v > 500) return 500 + ratio * (v - 500);
  if (v < 500) return 500 - ratio * (500 - v);
  return 500;
}

void AddBubble(AutoShape* s, double cx, double cy, double radius) {
  if (AutoShapePath* bubble = s->AddPath(2, 1, 1)) {
    bubble->Set(0, cx - radius, cy - radius, kSegEllipse);
    bubble->Set(1, 2 * radius, 2 * radius, kSegLineTo);
  }
}

// The cloud and its folds, and three thought bubbles on the line from the
// centre to the point (a1, a2). The text keeps the rectangle it had.
void CloudCallout(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 72.17592592592592), a2 = s->Adjust(2, 1223.2407407407409);
  if (AutoShapePath* cloud = s->AddPath(33, 1, 0))
    for (int32_t i = 0; i < 11; ++i) SetArc(cloud, 3 * i, kCloud[i]);
  for (const Arc& fold : kFolds)
    if (AutoShapePath* path = s->AddPath(3, 1, 2)) SetArc(path, 0, fold);
  const double d = MathSqrt((a2 - 500) * (a2 - 500) + (a1 - 500) * (a1 - 500));
  // A point at the centre (d = 0) puts every bubble on it.
  const double r1 = d > 0 ? ((d - 810) * (1.0 / 3) + 585) / d : 0;
  const double r2 = d > 0 ? ((d - 810) * (2.0 / 3) + 725) / d : 0;
  AddBubble(s, Toward(a1, r1), Toward(a2, r1), 85);
  AddBubble(s, Toward(a1, r2), Toward(a2, r2), 55);
  AddBubble(s, a1, a2, 30);
}

}  // namespace

PathBuilder CircularCloudBuilderOf(int32_t type) {
  switch (type) {
    case 99: return CircularArrow;
    case 106: return CloudCallout;
    default: return nullptr;
  }
}
