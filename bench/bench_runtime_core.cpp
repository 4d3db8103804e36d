// Engine heap against the system allocator (and its small requests served
// from the reserve pool first against its round-robin), the cost of a yield
// point that finds no other thread waiting, and what lending work in short
// slices costs against one long one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/scheduler.h"
#include "tests/support/engine_heap_scope.h"

namespace {

struct Allocator {
  void* (*alloc)(size_t);
  void (*free)(void*);
};
const Allocator kEngine = {MemAlloc, MemFree};
const Allocator kSystem = {std::malloc, std::free};

std::vector<size_t> Sizes(size_t count, size_t lo, size_t hi, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> d(lo, hi);
  std::vector<size_t> v(count);
  for (auto& s : v) s = d(rng);
  return v;
}

// A ring of live blocks: each step frees the oldest and allocates a new one,
// so the pools see a steady mix of sizes and holes.
void Cycle(benchmark::State& state, const Allocator& a, size_t live, size_t lo, size_t hi,
           uint8_t smallSource = kSmallSourceRoundRobin) {
  EngineHeapScope heap;
  MemSetSmallSource(smallSource);
  std::vector<size_t> sizes = Sizes(4096, lo, hi, 7);
  std::vector<void*> ring(live, nullptr);
  size_t i = 0;
  for (auto _ : state) {
    size_t slot = i % live;
    a.free(ring[slot]);
    ring[slot] = a.alloc(sizes[i % sizes.size()]);
    benchmark::DoNotOptimize(ring[slot]);
    ++i;
  }
  for (void* p : ring) a.free(p);
  MemSetSmallSource(kSmallSourceRoundRobin);
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_SmallMixed_EngineHeap(benchmark::State& s) { Cycle(s, kEngine, 512, 8, 2048); }
void BM_SmallMixed_Malloc(benchmark::State& s) { Cycle(s, kSystem, 512, 8, 2048); }
// As a document's open allocates: small requests from the reserve pool first
// (the ring outgrows it, so pool 0 takes the rest).
void BM_SmallMixed_EngineHeapReserveFirst(benchmark::State& s) {
  Cycle(s, kEngine, 512, 8, 2048, kSmallSourceReserve);
}
void BM_Large_EngineHeap(benchmark::State& s) { Cycle(s, kEngine, 16, 10240, 200000); }
void BM_Large_Malloc(benchmark::State& s) { Cycle(s, kSystem, 16, 10240, 200000); }
BENCHMARK(BM_SmallMixed_EngineHeap);
BENCHMARK(BM_SmallMixed_Malloc);
BENCHMARK(BM_SmallMixed_EngineHeapReserveFirst);
BENCHMARK(BM_Large_EngineHeap);
BENCHMARK(BM_Large_Malloc);

// Libraries used on their own: no scheduler at all.
void BM_Yield_NoScheduler(benchmark::State& state) {
  for (auto _ : state) SchedulerYield(&g_Scheduler);
}
BENCHMARK(BM_Yield_NoScheduler);

// A thread allowed to yield, alone in the run ring: nobody waits for the turn.
void BM_Yield_AloneInRunRing(benchmark::State& state) {
  EngineHeapScope heap;
  SchedulerScope scheduler;
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  self->yieldAllowed = 1;
  for (auto _ : state) SchedulerYield(&g_Scheduler);
  self->yieldAllowed = 0;
}
BENCHMARK(BM_Yield_AloneInRunRing);

// A worker that spends about 100 ms computing, passing a yield point every
// few microseconds, lent the turn in slices of the given length until it
// ends: the handset's 20 ms slices against one slice for the whole work (as
// the headless driver lends now). Wall time; the hand-overs are counted.
constexpr int kWorkSteps = 40000;
volatile uint64_t g_Sink = 0;

struct WorkThread : SchedThread {
  WorkThread() : SchedThread(&g_Scheduler, 1) {}
  void Body() override {
    uint64_t x = 1;
    for (int i = 0; i < kWorkSteps; ++i) {
      for (int k = 0; k < 1000; ++k) x = x * 6364136223846793005u + 1442695040888963407u;
      SchedulerYield(&g_Scheduler);
    }
    g_Sink = x;
  }
};

void LendWork(benchmark::State& state, uint32_t sliceMs) {
  EngineHeapScope heap;
  SchedulerScope scheduler;
  uint32_t handOvers = 0;
  for (auto _ : state) {
    void* mem = SysMemAlloc(int32_t(sizeof(WorkThread)));
    auto* job = static_cast<EngineJob*>(SysMemAlloc(int32_t(sizeof(EngineJob))));
    job->scheduler = &g_Scheduler;
    job->thread = new (mem) WorkThread;
    const uint32_t before = g_Scheduler.handOvers;
    SchedulerStartThread(&g_Scheduler, job);
    while (!ThreadIsFinished(job)) SchedulerRunFor(&g_Scheduler, sliceMs);
    handOvers += g_Scheduler.handOvers - before;
    JobDestroy(&g_Scheduler, job);
  }
  state.counters["hand-overs"] = benchmark::Counter(double(handOvers), benchmark::Counter::kAvgIterations);
}
void BM_LendWork_HandsetSlices(benchmark::State& s) { LendWork(s, 20); }
void BM_LendWork_OneSlice(benchmark::State& s) { LendWork(s, 1000000); }
BENCHMARK(BM_LendWork_HandsetSlices)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_LendWork_OneSlice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
