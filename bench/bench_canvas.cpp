// Canvas drawing into a 480 x 800 page bitmap, in megapixels per second,
// beside memset of the same bitmap (the physical limit for solid fills).
// Each benchmark reports "Mpix/s"; the pixels of a line or shape are those
// it paints, counted once on a white bitmap before timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int32_t kW = 480, kH = 800;

class Page {
 public:
  Page() {
    BitmapCreate(&holder_, kW, kH);
    canvas_.SelectDib(&holder_);
    Clear();
  }
  ~Page() {
    canvas_.Dispose(0);
    BitmapFree(&holder_);
  }
  void Clear() { DibFill(holder_.dib, 0xFFFFFF, 255); }
  int64_t Painted() const {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(DibBits(holder_.dib));
    int64_t n = 0;
    for (int64_t i = 0; i < int64_t(kW) * kH; ++i) n += p[i] != 0xFFFF;
    return n;
  }
  uint8_t* Bits() { return DibBits(holder_.dib); }
  Canvas& canvas() { return canvas_; }

 private:
  EngineHeapScope heap_;
  BitmapHolder holder_{nullptr};
  Canvas canvas_;
};

void Rate(benchmark::State& state, int64_t pixelsPerIteration) {
  state.counters["Mpix/s"] = benchmark::Counter(double(pixelsPerIteration) * 1e-6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memset(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    std::memset(page.Bits(), 0x5A, size_t(kW) * kH * 2);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(kW) * kH);
}

// Whole bitmap: one DibFill pass.
void BM_FillRectWholeBitmap(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    page.canvas().FillRectRgb(0, 0, kW, kH, 10, 20, 30);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(kW) * kH);
}

// One column short of the whole bitmap: the clipped row-by-row path.
void BM_FillRectSolid(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    page.canvas().FillRectRgb(1, 0, kW, kH, 10, 20, 30);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(kW - 1) * kH);
}

void BM_FillRectAlpha(benchmark::State& state) {
  Page page;
  page.canvas().alpha = 128;
  for (auto _ : state) {
    page.canvas().FillRectRgb(1, 0, kW, kH, 10, 20, 30);
    benchmark::ClobberMemory();
  }
  Rate(state, int64_t(kW - 1) * kH);
}

void BM_FillRectSmall(benchmark::State& state) {
  Page page;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int32_t> x(0, kW - 40), y(0, kH - 40);
  std::vector<EngineRect> rects(256);
  for (auto& r : rects) {
    r.left = x(rng), r.top = y(rng);
    r.right = r.left + 32, r.bottom = r.top + 24;
  }
  size_t i = 0;
  for (auto _ : state) {
    const EngineRect& r = rects[i++ % rects.size()];
    page.canvas().FillRectRgb(r.left, r.top, r.right, r.bottom, 10, 20, 30);
  }
  Rate(state, 32 * 24);
}

void Lines(benchmark::State& state, int32_t width) {
  Page page;
  PenRecord pen(kPenSolid, width, 0, 0, 0);
  page.canvas().SelectPen(&pen);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> x(0, kW - 1), y(0, kH - 1);
  std::vector<EnginePoint> ends(512);
  for (auto& p : ends) p = {x(rng), y(rng)};
  // Pixels painted per line, counted on a white page.
  int64_t pixels = 0;
  for (size_t i = 0; i + 1 < ends.size(); i += 2) {
    page.Clear();
    page.canvas().Line(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
    pixels += page.Painted();
  }
  const int64_t lines = int64_t(ends.size() / 2);
  for (auto _ : state) {
    for (size_t i = 0; i + 1 < ends.size(); i += 2)
      page.canvas().Line(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
    benchmark::ClobberMemory();
  }
  Rate(state, pixels);
  state.counters["lines/s"] =
      benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Lines1px(benchmark::State& state) { Lines(state, 1); }
void BM_LinesWide8(benchmark::State& state) { Lines(state, 8); }

// A star-like polygon of `edges` vertices around the page centre.
void BM_PolygonManyEdges(benchmark::State& state) {
  Page page;
  const int32_t n = int32_t(state.range(0));
  std::vector<EnginePoint> pts(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n, r = (i % 2 ? 0.45 : 0.3) * kW;
    pts[size_t(i)] = {int32_t(kW / 2 + r * std::cos(a)), int32_t(kH / 2 + r * std::sin(a) * 1.6)};
  }
  ColorValue brush(0, 0, 0);
  page.canvas().SelectBrush(&brush);
  page.canvas().PolygonFill(pts.data(), n);
  const int64_t pixels = page.Painted();
  for (auto _ : state) {
    page.canvas().PolygonFill(pts.data(), n);
    benchmark::ClobberMemory();
  }
  Rate(state, pixels);
}

// Filled ellipses with their outline.
void BM_Ellipse(benchmark::State& state) {
  Page page;
  ColorValue brush(0, 0, 0);
  page.canvas().SelectBrush(&brush);
  page.canvas().Ellipse(20, 40, kW - 20, kH - 40);
  const int64_t pixels = page.Painted();
  for (auto _ : state) {
    page.canvas().Ellipse(20, 40, kW - 20, kH - 40);
    benchmark::ClobberMemory();
  }
  Rate(state, pixels);
}

// A self-crossing path of 1000 edges (a star that winds many times round
// the centre): the even-odd (alternate) rule, which the canvas has always
// applied, beside the non-zero (winding) rule, which resolves each row's
// crossings by their directions. Same pixels counted on each.
std::vector<EnginePoint> WindingStar(int32_t n) {
  std::vector<EnginePoint> pts(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    double a = 2 * M_PI * double(i) * 7 / n, r = (i % 2 ? 0.47 : 0.2) * kW;
    pts[size_t(i)] = {int32_t(kW / 2 + r * std::cos(a)), int32_t(kH / 2 + r * std::sin(a) * 1.6)};
  }
  return pts;
}

void FillRule(benchmark::State& state, uint8_t mode) {
  Page page;
  std::vector<EnginePoint> pts = WindingStar(1000);
  ColorValue brush(0, 0, 0);
  page.canvas().SelectBrush(&brush);
  page.canvas().fillMode = mode;
  page.canvas().PolygonFill(pts.data(), int32_t(pts.size()));
  const int64_t pixels = page.Painted();
  for (auto _ : state) {
    page.canvas().PolygonFill(pts.data(), int32_t(pts.size()));
    benchmark::ClobberMemory();
  }
  Rate(state, pixels);
}

void BM_FillPath1000EvenOdd(benchmark::State& state) { FillRule(state, kFillAlternate); }
void BM_FillPath1000NonZero(benchmark::State& state) { FillRule(state, kFillWinding); }

// A 1000-point outline stroked with a 3-pixel pen: the canvas's band
// centred on the path (with full corners on axis-aligned sides) beside the
// rule the canvas had before: a run of w pixels to the right of or below
// each step, w - 1 rows or columns for sides along an axis. The earlier
// rule is drawn through the same canvas walk, each slanted side moved by
// half the band across its minor axis, so both do the same work.
std::vector<EnginePoint> Outline(int32_t n) {
  std::vector<EnginePoint> pts(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n, r = (0.3 + 0.1 * std::sin(a * 9)) * kW;
    pts[size_t(i)] = {int32_t(kW / 2 + r * std::cos(a)), int32_t(kH / 2 + r * std::sin(a) * 1.6)};
  }
  return pts;
}

void EarlierRuleLine(Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w) {
  if (x0 == x1) {
    c.FillRectColor(c.target, x0, y0, x0 + w - 1, y1, 0, 0, 0);
  } else if (y0 == y1) {
    c.FillRectColor(c.target, x0, y0, x1, y0 + w - 1, 0, 0, 0);
  } else if (std::abs(x1 - x0) < std::abs(y1 - y0)) {
    c.Line(x0 + w / 2, y0, x1 + w / 2, y1);
  } else {
    c.Line(x0, y0 + w / 2, x1, y1 + w / 2);
  }
}

void BM_StrokeOutline1000Centred(benchmark::State& state) {
  Page page;
  std::vector<EnginePoint> pts = Outline(1000);
  PenRecord pen(kPenSolid, 3, 0, 0, 0);
  page.canvas().SelectPen(&pen);
  page.canvas().PolygonOutline(pts.data(), int32_t(pts.size()));
  const int64_t pixels = page.Painted();
  for (auto _ : state) {
    page.canvas().PolygonOutline(pts.data(), int32_t(pts.size()));
    benchmark::ClobberMemory();
  }
  Rate(state, pixels);
}

void BM_StrokeOutline1000EarlierRule(benchmark::State& state) {
  Page page;
  std::vector<EnginePoint> pts = Outline(1000);
  PenRecord pen(kPenSolid, 3, 0, 0, 0);
  page.canvas().SelectPen(&pen);
  auto stroke = [&] {
    for (size_t i = 0; i < pts.size(); ++i) {
      const EnginePoint& a = pts[i];
      const EnginePoint& b = pts[(i + 1) % pts.size()];
      if (a.x != b.x || a.y != b.y) EarlierRuleLine(page.canvas(), a.x, a.y, b.x, b.y, 3);
    }
  };
  stroke();
  const int64_t pixels = page.Painted();
  for (auto _ : state) {
    stroke();
    benchmark::ClobberMemory();
  }
  Rate(state, pixels);
}

}  // namespace

BENCHMARK(BM_Memset);
BENCHMARK(BM_FillRectWholeBitmap);
BENCHMARK(BM_FillRectSolid);
BENCHMARK(BM_FillRectAlpha);
BENCHMARK(BM_FillRectSmall);
BENCHMARK(BM_Lines1px);
BENCHMARK(BM_LinesWide8);
BENCHMARK(BM_PolygonManyEdges)->Arg(16)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Ellipse);
BENCHMARK(BM_FillPath1000EvenOdd);
BENCHMARK(BM_FillPath1000NonZero);
BENCHMARK(BM_StrokeOutline1000Centred);
BENCHMARK(BM_StrokeOutline1000EarlierRule);
