// Picture scaling, turning and tiling on a 2000 x 1500 16-bit picture, each
// beside a baseline of the same size in the same run: a plain
// nearest-neighbour loop for the scaling and tiling, memcpy of the same
// bytes for the quarter turn.
#include <benchmark/benchmark.h>

#include <cstring>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_rotate.h"
#include "graphics/bitmap/dib_stretch.h"
#include "graphics/canvas/canvas.h"
#include "runtime/memory/heap.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int32_t kW = 2000, kH = 1500, kSmallW = 480, kSmallH = 800, kTile = 64;
constexpr int32_t kHeapBytes = 128 << 20;  // room for the picture, its copy and the tables

DibImage* Picture(int32_t w, int32_t h) {
  DibImage* dib = DibCreate(w, h, 16);
  for (int32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(DibBits(dib) + int64_t(y) * DibRowStride(dib));
    for (int32_t x = 0; x < w; ++x) row[x] = uint16_t(x * 7 + y * 13);
  }
  return dib;
}

// The baseline: each destination pixel copied from its nearest source pixel.
void NearestNeighbour(const DibImage* src, DibImage* dst) {
  const int32_t sw = src->biWidth, sh = src->biHeight, dw = dst->biWidth, dh = dst->biHeight;
  for (int32_t y = 0; y < dh; ++y) {
    const auto* in = reinterpret_cast<const uint16_t*>(DibBits(src) + int64_t(y) * sh / dh * sw * 2);
    auto* out = reinterpret_cast<uint16_t*>(DibBits(dst) + int64_t(y) * dw * 2);
    for (int32_t x = 0; x < dw; ++x) out[x] = in[int64_t(x) * sw / dw];
  }
}

// Arg 0: 2000 x 1500 shrunk to 480 x 800; arg 1: 480 x 800 grown back.
struct StretchSizes {
  int32_t fromW, fromH, toW, toH;
};
StretchSizes SizesOf(const benchmark::State& state) {
  return state.range(0) == 0 ? StretchSizes{kW, kH, kSmallW, kSmallH}
                             : StretchSizes{kSmallW, kSmallH, kW, kH};
}

void BM_Stretch(benchmark::State& state) {
  EngineHeapScope heap(kHeapBytes);
  const StretchSizes z = SizesOf(state);
  DibImage* src = Picture(z.fromW, z.fromH);
  for (auto _ : state) {
    DibImage* out = DibStretch(src, z.toW, z.toH, nullptr);
    benchmark::DoNotOptimize(out);
    MemFree(out);
  }
  MemFree(src);
}
BENCHMARK(BM_Stretch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StretchNearest(benchmark::State& state) {
  EngineHeapScope heap(kHeapBytes);
  const StretchSizes z = SizesOf(state);
  DibImage* src = Picture(z.fromW, z.fromH);
  for (auto _ : state) {
    DibImage* out = DibCreate(z.toW, z.toH, 16);
    NearestNeighbour(src, out);
    benchmark::DoNotOptimize(out);
    MemFree(out);
  }
  MemFree(src);
}
BENCHMARK(BM_StretchNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Rotate90(benchmark::State& state) {
  EngineHeapScope heap(kHeapBytes);
  DibImage* src = Picture(kW, kH);
  for (auto _ : state) {
    DibImage* out = DibRotate90(src);
    benchmark::DoNotOptimize(out);
    MemFree(out);
  }
  MemFree(src);
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);

void BM_Rotate90Memcpy(benchmark::State& state) {
  EngineHeapScope heap(kHeapBytes);
  DibImage* src = Picture(kW, kH);
  for (auto _ : state) {
    DibImage* out = DibCreate(kH, kW, 16);
    std::memcpy(DibBits(out), DibBits(src), size_t(kW) * kH * 2);
    benchmark::DoNotOptimize(out);
    MemFree(out);
  }
  MemFree(src);
}
BENCHMARK(BM_Rotate90Memcpy)->Unit(benchmark::kMillisecond);

void BM_Tile(benchmark::State& state) {
  EngineHeapScope heap(kHeapBytes);
  DibImage* tile = Picture(kTile, kTile);
  BitmapHolder target{nullptr};
  BitmapCreate(&target, kSmallW, kSmallH);
  Canvas canvas;
  canvas.SelectDib(&target);
  for (auto _ : state) {
    canvas.TileDib(tile, nullptr, 100);
    benchmark::ClobberMemory();
  }
  canvas.Dispose(0);
  BitmapFree(&target);
  MemFree(tile);
}
BENCHMARK(BM_Tile)->Unit(benchmark::kMicrosecond);

// The tiling baseline: every target pixel from the tile by position.
void BM_TileNearest(benchmark::State& state) {
  EngineHeapScope heap(kHeapBytes);
  DibImage* tile = Picture(kTile, kTile);
  DibImage* target = DibCreate(kSmallW, kSmallH, 16);
  for (auto _ : state) {
    for (int32_t y = 0; y < kSmallH; ++y) {
      const auto* in = reinterpret_cast<const uint16_t*>(DibBits(tile) + (y % kTile) * kTile * 2);
      auto* out = reinterpret_cast<uint16_t*>(DibBits(target) + int64_t(y) * kSmallW * 2);
      for (int32_t x = 0; x < kSmallW; ++x) out[x] = in[x % kTile];
    }
    benchmark::ClobberMemory();
  }
  MemFree(target);
  MemFree(tile);
}
BENCHMARK(BM_TileNearest)->Unit(benchmark::kMicrosecond);

}  // namespace
