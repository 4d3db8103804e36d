// Gradients of any number of stops (property 23): the colour runs through
// the stops in order, holding the first stop's colour before it and the
// last one's after it, in bands of one colour each (as many as the colours
// between two stops differ, at most one per pixel). Three geometries:
// straight bands across an angle, rings round the focus's centre, and
// rectangles growing from the focus out to the box. Every pixel of the box
// is painted once, so a fill under a canvas opacity blends once.
#include "shapes/core/shape_gradient_stops.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas/canvas.h"
#include "runtime/base/numbers.h"
#include "shapes/core/page_shape.h"

namespace {

constexpr int32_t kWholeLength = 100000;  // the gradient's length in stop units
constexpr double kUnitsPerDegree = 60000;
constexpr double kPi = 3.14159265358979323846;
// Bands of one fill, whatever the stops and the size: a gradient spanning a
// shape far larger than any screen still draws in bounded time.
constexpr int32_t kMostBands = 2048;

int32_t ClampUnit(int64_t v) { return int32_t(v < 0 ? 0 : v > kWholeLength ? kWholeLength : v); }

struct Band {
  double from, to;  // along the gradient, 0-1
  uint32_t colour;  // 0x00BBGGRR
};

struct BandList : EngineHeapObject {
  int32_t count = 0;
  Band bands[kMostBands];
};

int32_t Channel(uint32_t c, int i) { return int32_t((c >> (8 * i)) & 0xFF); }

uint32_t Mix(uint32_t a, uint32_t b, double f) {
  uint32_t out = 0;
  for (int i = 0; i < 3; i++) {
    const double v = Channel(a, i) + (Channel(b, i) - Channel(a, i)) * f;
    out |= uint32_t(std::clamp(int32_t(std::lround(v)), 0, 255)) << (8 * i);
  }
  return out;
}

int32_t LargestDifference(uint32_t a, uint32_t b) {
  int32_t m = 0;
  for (int i = 0; i < 3; i++) m = std::max(m, std::abs(Channel(a, i) - Channel(b, i)));
  return m;
}

// The bands of the plan over a gradient `pixels` long: the flat ends, then
// each span between stops cut into as many bands as its colours differ (at
// most one per pixel of its length), their colours taken at their middles.
// The band edges are computed once, so neighbours share theirs exactly.
void MakeBands(const ShapeGradientPlan& plan, double pixels, BandList* out) {
  struct Span {
    int32_t from, to;
    uint32_t a, b;
    int64_t bands;
  };
  Span spans[kShapeMostGradientStops + 1];
  int32_t n = 0;
  int64_t total = 0;
  auto add = [&](int32_t from, int32_t to, uint32_t a, uint32_t b) {
    if (to <= from) return;
    const double length = pixels * (to - from) / kWholeLength;
    int64_t bands = std::min<int64_t>(LargestDifference(a, b), int64_t(length));
    if (bands < 1) bands = 1;
    spans[n++] = Span{from, to, a, b, bands};
    total += bands;
  };
  const GradientStopEntry* s = plan.stops;
  add(0, s[0].position, s[0].colour, s[0].colour);
  for (int32_t i = 0; i + 1 < plan.count; i++) add(s[i].position, s[i + 1].position, s[i].colour, s[i + 1].colour);
  add(s[plan.count - 1].position, kWholeLength, s[plan.count - 1].colour, s[plan.count - 1].colour);
  // Over the bound every span gives up bands in proportion, keeping one.
  const int64_t room = kMostBands - n;
  out->count = 0;
  for (int32_t i = 0; i < n; i++) {
    const Span& sp = spans[i];
    int64_t bands = sp.bands;
    if (total > kMostBands) bands = 1 + (bands - 1) * room / (total - n > 0 ? total - n : 1);
    const double from = double(sp.from) / kWholeLength, length = double(sp.to - sp.from) / kWholeLength;
    for (int64_t k = 0; k < bands && out->count < kMostBands; k++) {
      Band& b = out->bands[out->count++];
      b.from = from + length * double(k) / double(bands);
      b.to = k + 1 == bands ? double(sp.to) / kWholeLength : from + length * double(k + 1) / double(bands);
      b.colour = Mix(sp.a, sp.b, (double(k) + 0.5) / double(bands));
    }
  }
}

// Paints the spans of the bands in their colours, each span once.
class SpanPainter {
 public:
  SpanPainter(Canvas* c, const BandList* bands) : canvas_(c), bands_(bands), previous_(c->SelectBrush(&brush_)) {}
  ~SpanPainter() { canvas_->SelectBrush(previous_); }
  SpanPainter(const SpanPainter&) = delete;
  SpanPainter& operator=(const SpanPainter&) = delete;
  // The pixels [x0, x1) x [y0, y1) in band k; nothing when empty (the
  // canvas paints one pixel for an empty rectangle).
  void Fill(int32_t k, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t c = bands_->bands[k].colour;
    if (c != current_) {
      brush_.SetRgb(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
      current_ = c;
    }
    canvas_->FillRect(x0, y0, x1, y1);
  }

 private:
  Canvas* canvas_;
  const BandList* bands_;
  ColorValue brush_;
  ColorValue* previous_;
  uint32_t current_ = 0xFFFFFFFF;
};

// The part of the box the canvas can show: its target within its clip.
bool VisibleArea(const Canvas* canvas, const EngineRect& r, EngineRect* out) {
  *out = r;
  out->left = std::max(out->left, 0);
  out->top = std::max(out->top, 0);
  out->right = std::min(out->right, canvas->width);
  out->bottom = std::min(out->bottom, canvas->height);
  if (canvas->HasClipRect()) {
    out->left = std::max(out->left, canvas->clipLeft);
    out->top = std::max(out->top, canvas->clipTop);
    out->right = std::min(out->right, canvas->clipRight);
    out->bottom = std::min(out->bottom, canvas->clipBottom);
  }
  return out->left < out->right && out->top < out->bottom;
}

// The band holding t: bands are in order along the gradient, the first
// reaching down and the last up without end.
int32_t BandOf(const BandList& bands, double t) {
  int32_t lo = 0, hi = bands.count - 1;
  while (lo < hi) {
    const int32_t mid = (lo + hi + 1) / 2;
    if (t >= bands.bands[mid].from) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

int32_t PixelCoord(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return int32_t(v);
}

// The pixels [lo, hi) of one axis, along which t = slope * (i + 0.5) + base,
// cut where t crosses the bands' bounds; each bound is placed once, so the
// pieces of neighbouring bands meet without a gap or an overlap.
template <class Piece>
void CutAxis(const BandList& bands, double slope, double base, int32_t lo, int32_t hi, Piece piece) {
  if (hi <= lo) return;
  if (slope == 0) {
    piece(BandOf(bands, base), lo, hi);
    return;
  }
  // First pixel whose centre has t at or past v (or, with t falling, the
  // first one before it).
  auto bound = [&](double v) {
    const double x = (v - base) / slope - 0.5;
    return slope > 0 ? PixelCoord(std::ceil(x)) : PixelCoord(std::floor(x)) + 1;
  };
  const int32_t k0 = BandOf(bands, slope * (lo + 0.5) + base), k1 = BandOf(bands, slope * (hi - 0.5) + base);
  const int32_t first = std::min(k0, k1), last = std::max(k0, k1);
  for (int32_t k = first; k <= last; k++) {
    int32_t a = k == 0 ? (slope > 0 ? lo : hi) : bound(bands.bands[k].from);
    int32_t b = k + 1 == bands.count ? (slope > 0 ? hi : lo) : bound(bands.bands[k + 1].from);
    if (slope < 0) std::swap(a, b);
    piece(k, std::max(a, lo), std::min(b, hi));
  }
}

// Straight bands: t = a x + b y + c (at pixel centres) runs from 0 to 1
// across the box along the angle (in the box's own proportions when
// scaled). A gradient straight across or down is cut once for the whole
// box, any other one row by row.
void PaintLinear(Canvas* canvas, const ShapeGradientPlan& plan, const EngineRect& r, BandList* bands) {
  const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
  const double angle = double(plan.angle) / kUnitsPerDegree * kPi / 180;
  double dx = std::cos(angle), dy = std::sin(angle);
  if (plan.scaled) dx /= w, dy /= h;  // the unit square's direction, in pixels
  // The projections of the corners give the gradient's ends.
  const double corners[4] = {0, dx * w, dy * h, dx * w + dy * h};
  const double lo = *std::min_element(corners, corners + 4), hi = *std::max_element(corners, corners + 4);
  if (!(hi - lo > 0)) return;
  double a = dx / (hi - lo), b = dy / (hi - lo);
  // One unit of t spans this many pixels across the bands.
  MakeBands(plan, 1 / std::hypot(a, b), bands);
  if (bands->count == 0) return;
  const double c = -(a * r.left + b * r.top) - lo / (hi - lo);
  EngineRect v;
  if (!VisibleArea(canvas, r, &v)) return;
  // A change of t below a millionth over the box is none.
  if (std::fabs(a) * w < 1e-6) a = 0;
  if (std::fabs(b) * h < 1e-6) b = 0;
  SpanPainter paint(canvas, bands);
  if (b == 0) {
    CutAxis(*bands, a, c, v.left, v.right, [&](int32_t k, int32_t x0, int32_t x1) { paint.Fill(k, x0, v.top, x1, v.bottom); });
  } else if (a == 0) {
    CutAxis(*bands, b, c, v.top, v.bottom, [&](int32_t k, int32_t y0, int32_t y1) { paint.Fill(k, v.left, y0, v.right, y1); });
  } else {
    for (int32_t y = v.top; y < v.bottom; y++)
      CutAxis(*bands, a, b * (y + 0.5) + c, v.left, v.right,
              [&](int32_t k, int32_t x0, int32_t x1) { paint.Fill(k, x0, y, x1, y + 1); });
  }
}

// A row's pixels [left, right) inside a ring; empty when right <= left.
struct RowSpan {
  int32_t left, right;
};

// Rings round the focus, each band the pixels between its outer and inner
// bound (the outermost band out to the box, the innermost closed at the
// focus): circles round the focus's centre reaching the box's farthest
// corner, or the focus rectangle grown out to the box.
void PaintRings(Canvas* canvas, const ShapeGradientPlan& plan, const EngineRect& r, BandList* bands) {
  const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
  const double f[4] = {r.left + w * plan.focus[0] / kWholeLength, r.top + h * plan.focus[1] / kWholeLength,
                       r.right - w * plan.focus[2] / kWholeLength, r.bottom - h * plan.focus[3] / kWholeLength};
  const double cx = (f[0] + f[2]) / 2, cy = (f[1] + f[3]) / 2;
  const bool circle = plan.geometry == kGradientCircle;
  double reach = 0;
  if (circle) {
    for (double x : {double(r.left), double(r.right)})
      for (double y : {double(r.top), double(r.bottom)}) reach = std::max(reach, std::hypot(x - cx, y - cy));
  } else {
    reach = std::max({f[0] - r.left, f[1] - r.top, r.right - f[2], r.bottom - f[3]});
  }
  MakeBands(plan, reach, bands);
  if (bands->count == 0) return;
  EngineRect v;
  if (!VisibleArea(canvas, r, &v)) return;
  SpanPainter paint(canvas, bands);
  const int32_t n = bands->count;
  if (!circle) {
    // The ring at t as whole pixels (those whose centres it holds).
    auto ring = [&](int32_t k) {
      EngineRect q = r;
      if (k < n) {
        const double t = bands->bands[k].from;
        auto at = [](double e) { return PixelCoord(std::ceil(e - 0.5)); };
        q = EngineRect{at(f[0] + (r.left - f[0]) * t), at(f[1] + (r.top - f[1]) * t),
                       at(f[2] + (r.right - f[2]) * t), at(f[3] + (r.bottom - f[3]) * t)};
      }
      q.left = std::max(q.left, v.left), q.top = std::max(q.top, v.top);
      q.right = std::min(q.right, v.right), q.bottom = std::min(q.bottom, v.bottom);
      return q;
    };
    EngineRect inner{0, 0, 0, 0};
    for (int32_t k = 0; k < n; k++) {
      const EngineRect outer = ring(k + 1);
      if (k == 0 || inner.right <= inner.left || inner.bottom <= inner.top) {
        paint.Fill(k, outer.left, outer.top, outer.right, outer.bottom);
      } else {
        paint.Fill(k, outer.left, outer.top, outer.right, inner.top);
        paint.Fill(k, outer.left, inner.bottom, outer.right, outer.bottom);
        paint.Fill(k, outer.left, inner.top, inner.left, inner.bottom);
        paint.Fill(k, inner.right, inner.top, outer.right, inner.bottom);
      }
      if (outer.right > outer.left && outer.bottom > outer.top) inner = outer;
    }
    return;
  }
  for (int32_t y = v.top; y < v.bottom; y++) {
    const double dy = y + 0.5 - cy;
    // The row's pixels within the circle of bound k (k = n: the whole row).
    auto within = [&](int32_t k) {
      if (k >= n) return RowSpan{v.left, v.right};
      const double radius = reach * bands->bands[k].from;
      const double q = radius * radius - dy * dy;
      if (!(q > 0)) return RowSpan{0, 0};
      const double half = std::sqrt(q);
      return RowSpan{std::max(PixelCoord(std::floor(cx - half - 0.5)) + 1, v.left),
                     std::min(PixelCoord(std::ceil(cx + half - 0.5)), v.right)};
    };
    RowSpan inner{0, 0};
    for (int32_t k = 0; k < n; k++) {
      const RowSpan outer = within(k + 1);
      if (outer.right <= outer.left) continue;
      if (k == 0 || inner.right <= inner.left) {
        paint.Fill(k, outer.left, y, outer.right, y + 1);
      } else {
        paint.Fill(k, outer.left, y, inner.left, y + 1);
        paint.Fill(k, inner.right, y, outer.right, y + 1);
      }
      inner = outer;
    }
  }
}

}  // namespace

ShapeGradientPlan* ShapeGradientPlanFrom(const PropertyGradientStops* record) {
  if (!record || record->stops.Count() == 0) return nullptr;
  auto* plan = new ShapeGradientPlan;
  if (!plan) return nullptr;
  plan->geometry = record->geometry;
  plan->scaled = record->scaled;
  plan->angle = record->angle;
  for (int i = 0; i < 4; i++) plan->focus[i] = ClampUnit(record->focus[i]);
  // Insets that cross (left and right past each other) meet at their middle.
  for (int i = 0; i < 2; i++)
    if (plan->focus[i] + plan->focus[i + 2] > kWholeLength) {
      const int32_t near = (plan->focus[i] + (kWholeLength - plan->focus[i + 2])) / 2;
      plan->focus[i] = near;
      plan->focus[i + 2] = kWholeLength - near;
    }
  const uint32_t n = std::min<uint32_t>(record->stops.Count(), kShapeMostGradientStops);
  for (uint32_t i = 0; i < n; i++)
    plan->stops[i] = GradientStopEntry{ClampUnit(record->stops[i].position), record->stops[i].colour & 0xFFFFFF};
  plan->count = int32_t(n);
  std::stable_sort(plan->stops, plan->stops + n,
                   [](const GradientStopEntry& a, const GradientStopEntry& b) { return a.position < b.position; });
  return plan;
}

void PageShape::PaintStopGradient(Canvas* canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!gradientPlan || gradientPlan->count <= 0 || right <= left || bottom <= top) return;
  EngineRect r;
  RectSet(&r, left, top, right, bottom);
  auto* bands = new BandList;
  if (!bands) {
    const uint32_t c = gradientPlan->stops[0].colour;
    canvas->FillRectRgb(left, top, right, bottom, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
    return;
  }
  if (gradientPlan->geometry == kGradientLinear)
    PaintLinear(canvas, *gradientPlan, r, bands);
  else
    PaintRings(canvas, *gradientPlan, r, bands);
  delete bands;
}
