#include "graphics/bitmap/ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/bitmap/point_array.h"
#include "runtime/memory/heap.h"
#include "runtime/base/numbers.h"

namespace {

constexpr int64_t kHalfPi16 = 102944;  // pi / 2 in 16.16
constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kMaxPoints = INT32_MAX / int64_t(sizeof(EnginePoint));

// Sizes the array for n points; false (array emptied) when it cannot hold them.
bool SizeFor(DynArray* array, int64_t n) {
  if (n > kMaxPoints || !array->Resize(int32_t(n * int64_t(sizeof(EnginePoint))))) {
    array->Resize(0);
    return false;
  }
  return PointArrayCount(array) >= n;
}

void Put(DynArray* array, int64_t index, int64_t x, int64_t y) {
  if (index >= 0 && index < PointArrayCount(array)) PointSet(&PointArrayItems(array)[index], int32_t(x), int32_t(y));
}

// The fold of NormalizeAngle16 for values beyond int32.
int64_t Normalize64(int64_t a) {
  if (a > 5760) return a % 5760;
  if (a < -5760) return -((-a) % 5760);
  return a;
}

// Double to integer by truncation, saturating far beyond any 16.16 value of
// an int32 coordinate (so the fixed-point sums below cannot overflow).
int64_t TruncClamped(double v) {
  if (std::isnan(v)) return 0;
  return int64_t(std::clamp(v, -4.0e15, 4.0e15));
}

int64_t QuarterSteps(int32_t m) { return kHalfPi16 >> (16 - m); }

DoublePoint Apply(const AffineTransform* t, double x, double y) {
  DoublePoint p;
  AffineTransform::Apply(t, x, y, &p.x, &p.y);
  return p;
}

}  // namespace

void EllipsePolygon(DynArray* array, int32_t x, int32_t y, int32_t w, int32_t h) {
  int64_t left = x, top = y, width = w, height = h;
  if (width == 0 || height == 0) {
    array->Resize(0);
    return;
  }
  if (width < 0) { left += width; width = -width; }
  if (height < 0) { top += height; height = -height; }
  const int64_t a = width / 2, b = height / 2;
  const int64_t cx = left + a, cy = top + b;
  const int64_t entries = (width + height + 2) / 2;
  // The polygon has at most 4 * entries points: refuse boxes whose point
  // array could not exist instead of sizing tables from them.
  if (4 * entries > kMaxPoints) {
    array->Resize(0);
    return;
  }
  auto* xs = static_cast<int32_t*>(MemAlloc(size_t(entries) * sizeof(int32_t)));
  auto* ys = static_cast<int32_t*>(MemAlloc(size_t(entries) * sizeof(int32_t)));
  if (!xs || !ys) {
    MemFree(xs);
    MemFree(ys);
    array->Resize(0);
    return;
  }
  const double A = double(a) * double(a), B = double(b) * double(b);
  int64_t k = 0;
  auto record = [&](int64_t px, int64_t py) {
    if (k >= entries) return false;
    xs[k] = int32_t(px);
    ys[k] = int32_t(py);
    ++k;
    return true;
  };
  int64_t X = 0, Y = b;
  record(X, Y);
  if (A * (double(b) - 0.5) > B * 0.5) {
    double d = B - A * double(b) + A / 4;
    do {
      if (d < 0) {
        d += B * double(2 * X + 3);
      } else {
        d += B * double(2 * X + 3) + A * double(2 - 2 * Y);
        --Y;
      }
      ++X;
      if (!record(X, Y)) break;
    } while (A * (double(Y) - 0.5) > B * (double(X) + 0.5));
  }
  if (Y >= 1) {
    double d = A * double(Y - 1) * double(Y - 1) + B * (double(X) + 0.5) * (double(X) + 0.5) - A * B;
    for (;;) {
      if (d < 0) {
        d += A * double(3 - 2 * Y) + B * double(2 * X + 2);
        ++X;
      } else {
        d += A * double(3 - 2 * Y);
      }
      if (!record(X, Y - 1) || Y - 1 == 0) break;
      --Y;
    }
  }
  if (SizeFor(array, 4 * k)) {
    for (int64_t i = 0; i < k; ++i) {
      Put(array, k - 1 - i, cx + xs[i], cy - ys[i]);
      Put(array, k + i, cx - xs[i], cy - ys[i]);
      Put(array, 3 * k - 1 - i, cx - xs[i], cy + ys[i]);
      Put(array, 3 * k + i, cx + xs[i], cy + ys[i]);
    }
  }
  MemFree(xs);
  MemFree(ys);
}

void EllipseArcPoints(DynArray* array, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                      int32_t sweep) {
  int64_t s = NormalizeAngle16(start);
  const int64_t g = NormalizeAngle16(sweep);
  if (s < 0) s += 5760;
  DynArray polygon;
  polygon.Init();
  EllipsePolygon(&polygon, x, y, w, h);
  const int64_t c = PointArrayCount(&polygon);
  const int64_t n = (g < 0 ? -g : g) * c / 5760;
  if (SizeFor(array, n)) {
    const EnginePoint* from = PointArrayItems(&polygon);
    EnginePoint* out = PointArrayItems(array);
    int64_t index = s * c / 5760;
    for (int64_t i = 0; i < n; ++i) {
      if (g > 0) {
        if (index >= c) index = 0;
        out[i] = from[index++];
      } else {
        if (index < 0 || index >= c) index = c - 1;  // below 0 wraps; index c (start 5760) is skipped
        out[i] = from[index--];
      }
    }
  }
  polygon.Destroy();
}

namespace {

// The orbit of one quarter: N + 1 points from a towards b around the box
// corner c, each handed to emit(k, x, y) with k counted from 0.
template <class Emit>
void QuarterOrbit(const DoublePoint& a, const DoublePoint& b, const DoublePoint& c, int32_t m, Emit emit) {
  m = std::clamp(m, 0, 16);
  const int64_t ax = TruncClamped(a.x * 65536), ay = TruncClamped(a.y * 65536);
  const int64_t bx = TruncClamped(b.x * 65536), by = TruncClamped(b.y * 65536);
  const int64_t cx = TruncClamped(c.x * 65536), cy = TruncClamped(c.y * 65536);
  const int64_t ux = cx - bx, uy = cy - by;
  const int64_t vx = cx - ax, vy = cy - ay;
  const int64_t ox = ax - ux + 0x8000, oy = ay - uy + 0x8000;
  const int s1 = m + 1, s2 = 2 * m + 3, s4 = 2 * m + 4;
  auto velocity = [&](int64_t v, int64_t u) {
    const int64_t t1 = v >> s2, t2 = t1 >> s4;
    return v - t1 + (u >> s1) - (t2 >> s2) - t2;
  };
  int64_t mx = velocity(vx, ux), my = velocity(vy, uy);
  int64_t px = ux, py = uy;
  const int64_t steps = QuarterSteps(m);
  for (int64_t k = 0; k <= steps; ++k) {
    emit(k, (ox + px) >> 16, (oy + py) >> 16);
    mx -= px >> m;
    my -= py >> m;
    px += mx >> m;
    py += my >> m;
  }
}

// An arc of ArcPolygon worked out before any point is made: the order, the
// ring of four quarters and the run of it that the arc keeps.
struct ArcPlan {
  bool empty;
  bool partial;
  bool backwards;
  int32_t m;
  int64_t total;  // points of the four quarters
  int64_t first;  // ring index of the first kept point
  int64_t count;  // points kept
  DoublePoint keys[4][3];
};

ArcPlan PlanArc(int64_t x, int64_t y, int64_t w, int64_t h, int64_t start, int64_t sweep,
                const AffineTransform* t) {
  ArcPlan plan{};
  if (w - 1 < 0 || h - 1 < 0 || sweep == 0) {
    plan.empty = true;
    return plan;
  }
  plan.backwards = sweep < 0;
  int64_t s = Normalize64(plan.backwards ? start + sweep : start);
  if (s < 0) s += 5760;
  const int64_t g = Normalize64(plan.backwards ? -sweep : sweep);
  plan.partial = !(s == 0 && !plan.backwards && g == 5760);

  const double left = double(x), top = double(y);
  const double right = double(x) + double(w) - 1, bottom = double(y) + double(h) - 1;
  const double cx = double(x) + (double(w) - 1) / 2, cy = double(y) + (double(h) - 1) / 2;
  const DoublePoint a1 = Apply(t, right, cy), b1 = Apply(t, cx, top);
  const int64_t reach = std::max(std::abs(TruncClamped(a1.x - b1.x)), std::abs(TruncClamped(a1.y - b1.y)));
  const int64_t target = plan.partial ? 32 * reach : reach;
  plan.m = 3;
  while (plan.m < 16 && 4 * (QuarterSteps(plan.m) + 1) < target) ++plan.m;
  const int64_t quarter = QuarterSteps(plan.m) + 1;
  plan.total = 4 * quarter;
  const DoublePoint keys[4][3] = {
      {Apply(t, right, cy), Apply(t, cx, top), Apply(t, right, top)},
      {Apply(t, cx, top), Apply(t, left, cy), Apply(t, left, top)},
      {Apply(t, left, cy), Apply(t, cx, bottom), Apply(t, left, bottom)},
      {Apply(t, cx, bottom), Apply(t, right, cy), Apply(t, right, bottom)},
  };
  std::memcpy(plan.keys, keys, sizeof keys);
  if (!plan.partial) {
    plan.first = 0;
    plan.count = plan.total;
    return plan;
  }
  double S = double(s) * kPi / 2880, W = double(g) * kPi / 2880;
  int64_t j = 0;
  // Rounding can leave a whole turn a hair above three quarters.
  while (S > kPi / 2 && j < 3) {
    S -= kPi / 2;
    ++j;
  }
  const double scale = double(int64_t(1) << plan.m);
  plan.first = TruncClamped(scale * S + 0.5) + j * quarter;
  // At most the whole ring (W is at most a full turn).
  plan.count = std::min(TruncClamped(scale * W + 0.5), plan.total);
  return plan;
}

// Writes the plan's points to out[0 .. count): ring point r goes where the
// kept run (read backwards for a negative sweep) puts it, so the ring itself
// is never stored.
void EmitArc(const ArcPlan& plan, EnginePoint* out) {
  int64_t base = 0;
  for (const auto& key : plan.keys) {
    QuarterOrbit(key[0], key[1], key[2], plan.m, [&](int64_t k, int64_t x, int64_t y) {
      const int64_t offset = (((base + k - plan.first) % plan.total) + plan.total) % plan.total;
      if (offset >= plan.count) return;
      const int64_t i = plan.backwards ? plan.count - 1 - offset : offset;
      PointSet(&out[i], int32_t(x), int32_t(y));
    });
    base += QuarterSteps(plan.m) + 1;
  }
}

}  // namespace

void QuarterArc(DynArray* array, int32_t* count, const DoublePoint* a, const DoublePoint* b,
                const DoublePoint* c, int32_t m) {
  const int64_t from = *count;
  int64_t written = 0;
  QuarterOrbit(*a, *b, *c, m, [&](int64_t k, int64_t x, int64_t y) {
    Put(array, from + k, x, y);
    written = k + 1;
  });
  *count = int32_t(std::min<int64_t>(from + written, INT32_MAX));
}

void ArcPolygon(DynArray* array, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep,
                const AffineTransform* t) {
  const ArcPlan plan = PlanArc(x, y, w, h, start, sweep, t);
  if (plan.empty) {
    array->Resize(0);
    return;
  }
  if (SizeFor(array, plan.count)) EmitArc(plan, PointArrayItems(array));
}

void RoundRectPoints(DynArray* array, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cw,
                     int32_t ch) {
  const int64_t gw = std::abs(int64_t(right) - left) - 1;
  const int64_t gh = std::abs(int64_t(bottom) - top) - ch - 1;
  const int64_t lx = left, rx = int64_t(left) + gw - cw, ty = top, by = int64_t(top) + gh;
  const struct { int64_t x, y, start; } corners[4] = {{lx, ty, 1440}, {lx, by, 2880}, {rx, by, 4320}, {rx, ty, 0}};
  AffineTransform identity;
  ArcPlan plans[4];
  int64_t total = 0;
  for (int i = 0; i < 4; ++i) {
    plans[i] = PlanArc(corners[i].x, corners[i].y, cw, ch, corners[i].start, 1440, &identity);
    if (!plans[i].empty) total += plans[i].count;
  }
  // One array for the whole outline, the corners written straight into it.
  if (!SizeFor(array, total)) return;
  EnginePoint* out = PointArrayItems(array);
  for (const ArcPlan& plan : plans) {
    if (plan.empty) continue;
    EmitArc(plan, out);
    out += plan.count;
  }
}
