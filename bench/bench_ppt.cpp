// The .ppt reader on the corpus presentations through the engine's event
// interface: the open timed to the first frame shown, and paging through
// every slide, each frame drawn; beside a raw pass in the same run that
// reads the same "PowerPoint Document" streams record by record through
// the same compound-file reader. The ratio of the two is the reader's and
// the drawing's cost over bare record reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/document_road.h"
#include "runtime/io/compound_file.h"
#include "slides/ppt/record_index.h"
#include "tests/support/engine_heap_scope.h"

namespace {

using namespace document_road;

// The corpus presentations that open (the older-format ones are left out).
const std::vector<std::string>& Shared() {
  static const std::vector<std::string>* decks =
      new std::vector<std::string>(CorpusPaths("ppt", ".ppt", {"PPT95", "pp40only", "ecdl_paris", "clusterfuzz"}));
  return *decks;
}

void BM_PptFirstPageAndPaging(benchmark::State& state) { OpenAndPageThrough(state, Shared()); }
BENCHMARK(BM_PptFirstPageAndPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: every record header of each document stream read, containers
// entered, atoms read whole.
void BM_PptStreamsReadRaw(benchmark::State& state) {
  const auto& decks = Shared();
  std::vector<std::vector<uint8_t>> files;
  for (const std::string& p : decks) {
    std::ifstream in(p, std::ios::binary);
    files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  EngineHeapScope heap;
  int64_t records = 0;
  std::vector<uint8_t> body;
  for (auto _ : state) {
    for (auto& f : files) {
      CompoundFile cf{};
      cf.Init();
      cf.OpenMemory(f.data(), int32_t(f.size()));
      PptStream s;
      s.Attach(cf.OpenStream("PowerPoint Document"));
      PptRecordHeader h;
      while (s.Valid() && !s.error && s.Tell() + 8 <= s.size && PptReadRecordHeader(&s, &h)) {
        records++;
        if (h.IsContainer()) continue;
        const uint32_t n = h.length < s.size - s.Tell() ? h.length : s.size - s.Tell();
        body.resize(n);
        s.Read(body.data(), int32_t(n));
      }
      cf.Destroy();
    }
  }
  benchmark::DoNotOptimize(records);
  state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PptStreamsReadRaw)->Unit(benchmark::kMillisecond);

}  // namespace
