// Autoshapes of the basic, flowchart, solid and line-callout types made,
// given an adjust value and rebuilt, beside making the generic shape the
// same number of times in the same run. The ratio of BM_PresetShapes to
// BM_GenericShapes is what the builders and the path box add to an object
// of the heap.
//
// The later builders (types 53-108 and 176-188 but the line callouts) are
// made with their defaults and rebuilt with an adjust value, beside the
// rectangle made and rebuilt as often: BM_LaterShapes / BM_RectangleShapes
// is what those builders cost (the curved arrows and ribbons walk ellipse
// rings).
#include <benchmark/benchmark.h>

#include <vector>

#include "autoshapes/auto_shape.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int kIterations = 100000;

std::vector<int32_t> Types() {
  std::vector<int32_t> t;
  for (int32_t v = 1; v <= 13; ++v) t.push_back(v);
  for (int32_t v : {15, 16, 19, 21, 22, 23}) t.push_back(v);
  for (int32_t v = 41; v <= 52; ++v) t.push_back(v);
  for (int32_t v = 109; v <= 135; ++v)
    if (v != 129) t.push_back(v);
  for (int32_t v = 178; v <= 181; ++v) t.push_back(v);
  return t;
}

void BM_PresetShapes(benchmark::State& state) {
  EngineHeapScope heap;
  const std::vector<int32_t> types = Types();
  for (auto _ : state) {
    for (int32_t type : types) {
      AutoShape* s = AutoShapeFactory(type, 0, 0, 2880, 1440, 0, 0);
      s->adjust[1] = 5400;
      s->adjustSet[1] = 1;
      s->RebuildIfAdjusted(0, 0, 1440, 2880);
      benchmark::DoNotOptimize(s->textRect.left);
      delete s;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(types.size()));
}
BENCHMARK(BM_PresetShapes)->Iterations(kIterations);

void BM_GenericShapes(benchmark::State& state) {
  EngineHeapScope heap;
  const size_t n = Types().size();
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      AutoShape* s = AutoShapeFactory(kAutoShapeGeneric, 0, 0, 2880, 1440, 0, 0);
      benchmark::DoNotOptimize(s->textRect.left);
      delete s;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_GenericShapes)->Iterations(kIterations);

std::vector<int32_t> LaterTypes() {
  std::vector<int32_t> t;
  for (int32_t v = 53; v <= 108; ++v)
    if (v != 75 && v != 100) t.push_back(v);
  for (int32_t v = 176; v <= 188; ++v)
    if (v < 178 || v > 181) t.push_back(v);
  return t;
}

void MakeAndRebuild(int32_t type) {
  AutoShape* s = AutoShapeFactory(type, 0, 0, 2880, 1440, 0, 0);
  benchmark::DoNotOptimize(s->textRect.left);
  s->adjust[0] = 7000;
  s->adjustSet[0] = 1;
  s->RebuildIfAdjusted(0, 0, 1440, 2880);
  benchmark::DoNotOptimize(s->textRect.left);
  delete s;
}

void BM_LaterShapes(benchmark::State& state) {
  EngineHeapScope heap;
  const std::vector<int32_t> types = LaterTypes();
  for (auto _ : state)
    for (int32_t type : types) MakeAndRebuild(type);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(types.size()));
}
BENCHMARK(BM_LaterShapes)->Iterations(kIterations);

void BM_RectangleShapes(benchmark::State& state) {
  EngineHeapScope heap;
  const size_t n = LaterTypes().size();
  for (auto _ : state)
    for (size_t i = 0; i < n; ++i) MakeAndRebuild(kAutoShapeRectangle);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(BM_RectangleShapes)->Iterations(kIterations);

}  // namespace
