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
