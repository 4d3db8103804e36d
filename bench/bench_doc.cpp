// The .doc reader on the corpus files that open: opening each (FIB, table
// stream, every table), reading every story's text and building every run's
// paragraph and character properties, beside reading the same files'
// "WordDocument" and table streams raw through the compound file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "worddoc/file/doc_file.h"
#include "worddoc/props/run_walk.h"
#include "worddoc/text/piece_table.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// A container over bytes and the .doc opened from it.
struct OpenDoc {
  CompoundFile cfb;
  DocFile file;
  int ok;
  explicit OpenDoc(std::vector<uint8_t>& bytes) {
    cfb.Init();
    cfb.OpenMemory(bytes.data(), int32_t(bytes.size()));
    cfb.TakeError();
    DocFileInit(&file);
    file.SetStorage(&cfb);
    ok = file.Open();
  }
  ~OpenDoc() {
    DocFileDestroy(&file);
    cfb.Destroy();
  }
};

std::vector<std::vector<uint8_t>> OpenableFiles() {
  std::vector<std::vector<uint8_t>> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PL_CORPUS_DIR) + "/doc/", error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (OpenDoc(bytes).ok) files.push_back(std::move(bytes));
  }
  return files;
}

struct Fixture {
  EngineHeapScope heap{128 << 20};
  std::vector<std::vector<uint8_t>> files = OpenableFiles();
  int64_t bytes = 0;
  Fixture() {
    for (auto& f : files) bytes += int64_t(f.size());
  }
};

Fixture& Get() {
  static Fixture* f = new Fixture;
  return *f;
}

void BM_DocReadTextAndRuns(benchmark::State& state) {
  Fixture& fx = Get();
  if (fx.files.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  for (auto _ : state) {
    int64_t units = 0;
    for (auto& bytes : fx.files) {
      OpenDoc doc(bytes);
      if (!doc.ok) continue;
      for (int32_t s = 0; s < kStoryCount; s++) {
        int32_t got = 0;
        MemFree(DocReadCpRange(&doc.file, DocStoryStart(&doc.file, s), doc.file.storyLength[s], &got));
        units += got;
      }
      units += DocWalkRuns(&doc.file, nullptr, nullptr);
    }
    benchmark::DoNotOptimize(units);
  }
  state.SetBytesProcessed(state.iterations() * fx.bytes);
}
BENCHMARK(BM_DocReadTextAndRuns)->Unit(benchmark::kMillisecond);

// Baseline: the same containers opened and their two streams read whole.
void BM_DocRawStreams(benchmark::State& state) {
  Fixture& fx = Get();
  if (fx.files.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  std::vector<uint8_t> buffer(1 << 16);
  for (auto _ : state) {
    int64_t total = 0;
    for (auto& bytes : fx.files) {
      CompoundFile cfb;
      cfb.Init();
      cfb.OpenMemory(bytes.data(), int32_t(bytes.size()));
      cfb.TakeError();
      for (const char* name : {"WordDocument", "1Table", "0Table"}) {
        CompoundStream* s = cfb.OpenStream(name);
        if (!s) continue;
        int32_t n;
        while ((n = s->Read(buffer.data(), int32_t(buffer.size()))) > 0) total += n;
      }
      cfb.TakeError();
      cfb.Destroy();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * fx.bytes);
}
BENCHMARK(BM_DocRawStreams)->Unit(benchmark::kMillisecond);

}  // namespace
