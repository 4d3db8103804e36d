// Bitmap copies and polygon geometry on page-sized inputs. Copies report
// "Mpix/s" beside memcpy of the same 16-bit rows (the physical limit).
#include <benchmark/benchmark.h>

#include <cstring>

#include "graphics/bitmap/bezier.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/ellipse.h"
#include "graphics/bitmap/point_array.h"
#include "runtime/memory/heap.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int32_t kW = 480, kH = 640;

// A 16-bit target and a source of the given depth, both freed with the struct. The benchmarks
// declare it after EngineHeapScope, so that it is destroyed while the heap scope still exists.
struct Images {
  Images(int32_t srcBits) {
    dst = DibCreate(kW, kH, 16);
    src = DibCreate(kW, kH, srcBits);
    std::memset(DibBits(dst), 0xFF, size_t(DibRowStride(dst)) * kH);
    // The step of 7 runs through all 256 byte values before repeating, so the source is not one
    // flat colour.
    for (int32_t i = 0; i < DibRowStride(src) * kH; ++i) DibBits(src)[i] = uint8_t(i * 7);
    if (uint8_t* pal = DibPalette(src))
      for (int32_t i = 0; i < 4 * DibPaletteCount(src); ++i) pal[i] = uint8_t(i);
  }
  ~Images() {
    MemFree(dst);
    MemFree(src);
  }
  DibImage* dst;
  DibImage* src;
};

// One pass counts as 480 * 640 = 307200 pixels, so 1000 passes a second report 307.2.
void Pixels(benchmark::State& state) {
  state.counters["Mpix"] =
      benchmark::Counter(double(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}

void BM_Memcpy16(benchmark::State& state) {
  EngineHeapScope heap;
  Images im(16);
  for (auto _ : state) {
    // Copies the whole bitmap as one block of 614400 bytes, which counts on 960-byte rows without
    // padding.
    std::memcpy(DibBits(im.dst), DibBits(im.src), size_t(kW) * kH * 2);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
BENCHMARK(BM_Memcpy16);

void BM_Blit(benchmark::State& state) {
  EngineHeapScope heap;
  Images im(int32_t(state.range(0)));
  // Mirroring is asked for by a negative width, with the source X starting at the right edge, 480.
  const int32_t w = state.range(1) ? -kW : kW;
  const int32_t sx = state.range(1) ? kW : 0;
  const ColourKey key = state.range(2) ? (state.range(0) == 16 ? 0x0000FF : ColourKey(0x80000003u)) : kNoColourKey;
  for (auto _ : state) {
    DibBlit(im.dst, 0, 0, im.src, sx, 0, w, kH, key);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
// bits, mirrored, keyed
BENCHMARK(BM_Blit)->Args({16, 0, 0})->Args({16, 1, 0})->Args({16, 0, 1})->Args({8, 0, 0})->Args({4, 0, 1})->Args({1, 0, 0});

void BM_BlitMasked(benchmark::State& state) {
  EngineHeapScope heap;
  Images im(16);
  // The mask has the target's size and the same byte pattern as the source.
  Images mask(16);
  for (auto _ : state) {
    DibBlitMasked(im.dst, 0, 0, im.src, 0, 0, kW, kH, mask.src, 0, 0);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
BENCHMARK(BM_BlitMasked);

void BM_FillBlend(benchmark::State& state) {
  EngineHeapScope heap;
  Images im(16);
  for (auto _ : state) {
    // The bitmap is not reset, so each pass after the first blends over the result of the one
    // before.
    DibFill(im.dst, 0x336699, 128);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
BENCHMARK(BM_FillBlend);

void BM_EllipsePolygon(benchmark::State& state) {
  EngineHeapScope heap;
  DynArray a;
  a.Init();
  for (auto _ : state) {
    EllipsePolygon(&a, 0, 0, int32_t(state.range(0)), int32_t(state.range(0)) * 3 / 4);
    benchmark::DoNotOptimize(a.Data());
  }
  // Read after the loop, so that counting is not timed.
  state.counters["points"] = PointArrayCount(&a);
  a.Destroy();
}
BENCHMARK(BM_EllipsePolygon)->Arg(64)->Arg(640);

void BM_RoundRect(benchmark::State& state) {
  EngineHeapScope heap;
  DynArray a;
  a.Init();
  for (auto _ : state) {
    RoundRectPoints(&a, 0, 0, 400, 300, int32_t(state.range(0)), int32_t(state.range(0)));
    benchmark::DoNotOptimize(a.Data());
  }
  state.counters["points"] = PointArrayCount(&a);
  a.Destroy();
}
BENCHMARK(BM_RoundRect)->Arg(20)->Arg(200);

void BM_BezierToPolyline(benchmark::State& state) {
  EngineHeapScope heap;
  DynArray curve;
  curve.Init();
  const int32_t s = int32_t(state.range(0));
  const EnginePoint pts[4] = {{0, 0}, {0, s}, {s, s}, {s, 0}};
  // Four points of two 32-bit values take 32 bytes, and the array must have that size before
  // memcpy writes to it.
  curve.Resize(32);
  std::memcpy(curve.Data(), pts, 32);
  int32_t n = 0;
  for (auto _ : state) {
    // The output is made and destroyed in each pass, so its allocation is timed too, and the count
    // is saved before it goes.
    CountedArray out;
    BezierToPolyline(&curve, &out);
    n = PointArrayCount(&out);
    out.Destroy();
  }
  state.counters["points"] = n;
  curve.Destroy();
}
BENCHMARK(BM_BezierToPolyline)->Arg(100)->Arg(2000);

}  // namespace
