// Autoshapes of the basic, flowchart, solid and line-callout types made,
// given an adjust value and rebuilt, beside making the generic shape the
// same number of times in the same run. The ratio of BM_PresetShapes to
// BM_GenericShapes is what the builders and the path box add to an object
// of the heap.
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

}  // namespace
