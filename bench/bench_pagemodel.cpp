// A page-model document of 300 pages of mixed records (every third one with
// a record list large enough to be compressed) written and read back through
// memory and through a ".krx" file, beside a plain memcpy and fread of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/pagemodel/pm_fixtures.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// Times saving and loading one shared document, as a whole and page by page, against raw copies of
// its bytes. The fixture builds the document once and keeps it in three forms: the live object for
// the writers, its saved bytes for the memory readers and a file on disk for the file readers.
// Every benchmark reports its rate over the size of the saved bytes, so the figures compare
// directly.
constexpr int kPages = 300;

struct Fixture {
  // Declared first so that the engine heap exists before the document is made and still stands
  // when the destructor deletes it.
  EngineHeapScope heap{256 << 20};
  PageModelDocument* doc = nullptr;
  pmtest::Bytes file;
  std::string path;

  Fixture() {
    doc = new PageModelDocument;
    pmtest::FillTables(doc);
    doc->info.pageCount = kPages;
    for (int i = 0; i < kPages; i++) pmtest::FillPage(DocAppendNewPage(doc), i, i % 3 == 0);
    uint32_t size = 0;
    doc->AddFileSize(&size);
    // The stream is sized from the document's own size count plus 1024 bytes of room.
    MemStream ms(nullptr, size + 1024);
    SaveDocument(doc, &ms);
    file = pmtest::Contents(ms);
    path = pmtest::TempPath("bench.krx");
    DocSaveToFile(doc, path.c_str());
  }
  ~Fixture() {
    delete doc;
    std::remove(path.c_str());
  }
};

// The fixture is built on the first call, which each benchmark makes ahead of its timed loop, and
// is destroyed at process exit, when the file is removed.
Fixture& Get() {
  static Fixture f;
  return f;
}

void BM_WriteMemory(benchmark::State& state) {
  Fixture& f = Get();
  uint32_t size = 0;
  f.doc->AddFileSize(&size);
  for (auto _ : state) {
    MemStream ms(nullptr, size + 1024);  // sized from the size operations
    benchmark::DoNotOptimize(SaveDocument(f.doc, &ms));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

void BM_ReadMemory(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    auto* in = new MemStream(f.file.data(), uint32_t(f.file.size()));
    PageFile* pf = PageFileOpenStream(in);
    // doc is destroyed at the end of the pass, after pf is deleted, so a loaded document must not
    // need its page file any more.
    PageModelDocument doc;
    PageFileLoadDocument(pf, &doc);
    benchmark::DoNotOptimize(doc.pages.Count());
    delete pf;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

void BM_MemcpyBaseline(benchmark::State& state) {
  Fixture& f = Get();
  // Allocated once outside the loop, so only the copy is timed, while BM_WriteMemory makes a new
  // stream on each pass.
  std::vector<uint8_t> copy(f.file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), f.file.data(), f.file.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

void BM_WriteFile(benchmark::State& state) {
  Fixture& f = Get();
  // A separate name keeps the fixture's file intact for the read benchmarks.
  std::string path = pmtest::TempPath("bench-write.krx");
  for (auto _ : state) benchmark::DoNotOptimize(DocSaveToFile(f.doc, path.c_str()));
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

void BM_ReadFile(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    PageFile* pf = PageFileOpen(f.path.c_str(), 0);
    PageModelDocument doc;
    PageFileLoadDocument(pf, &doc);
    benchmark::DoNotOptimize(doc.pages.Count());
    delete pf;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

// The viewer's road: open, read the document entry, then each page by number.
void BM_ReadFilePageByPage(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    PageFile* pf = PageFileOpen(f.path.c_str(), 0);
    PageModelDocument doc;
    uint32_t len = 0;
    uint8_t* content = PageFileReadDocument(pf, &len);
    MemStream dm(content, len);
    // The header has to be read before content is freed, because dm reads from that buffer. len is
    // reused for each page below, so it is passed on before the next read overwrites it.
    ReadDocumentHeader(&doc, &dm, len);
    MemFree(content);
    for (uint32_t n = 1; n <= kPages; n++) {
      uint8_t* body = PageFileReadPage(pf, n, &len);
      MemStream pm(body, len);
      DocReadPage(&doc, &pm, len);
      // Deleting the page and emptying the list keeps one page alive at a time and puts the next
      // one at index 0 again. Without the resize the list would still hold the deleted pointer.
      delete doc.pages[0];
      DocPageListResize(&doc, 0);
      MemFree(body);
    }
    delete pf;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

void BM_FreadBaseline(benchmark::State& state) {
  Fixture& f = Get();
  std::vector<uint8_t> buf(f.file.size());
  for (auto _ : state) {
    // Opening and closing are timed here as they are in BM_ReadFile.
    FILE* fp = std::fopen(f.path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), fp));
    std::fclose(fp);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.size()));
}

}  // namespace

BENCHMARK(BM_WriteMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFilePageByPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreadBaseline)->Unit(benchmark::kMicrosecond);
