// Long .docx documents through the event interface, on the engine's own
// heap: a generated document part of 20 MB opened to its first frame beside
// one of 200 KB of the same markup (the baseline: the work before page 1
// should not grow with the part), and documents of 1, 2, 4 and 20 MB paged
// through to their last page (the time per page should not grow with the
// part either, and every page of the 20 MB part shows on the 10 MB heap);
// and long generated .doc files paged through the same way: plain
// paragraphs (the baseline), the same with a header and a numbered footer
// on every page, and with a drawn shape after every 20th paragraph (each
// should show all its pages in about the baseline's time per page).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/document_road.h"
#include "docx/handlers/docx_section_scan.h"
#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "ooxml/zip/zip_item_stream.h"
#include "tests/support/docx_builder.h"
#include "tests/support/large_docx.h"
#include "tests/support/long_doc.h"
#include "runtime/state/engine_state.h"

namespace {

using namespace document_road;

constexpr size_t kFirstFrameSizes[] = {200 << 10, 20 << 20};
constexpr size_t kPagedSizes[] = {1 << 20, 2 << 20, 4 << 20, 20 << 20};

std::string PathFor(size_t bytes) { return "/tmp/paperlantern_bench_large_" + std::to_string(bytes) + ".docx"; }

const std::string& Written(size_t bytes) {
  static std::vector<std::pair<size_t, std::string>> written;
  for (const auto& w : written)
    if (w.first == bytes) return w.second;
  DocxBuilder b;
  b.Body(LargeDocumentBody(bytes));
  b.WriteTo(PathFor(bytes));
  written.emplace_back(bytes, PathFor(bytes));
  return written.back().second;
}

void BM_DocxLargePartToFirstFrame(benchmark::State& state) {
  const size_t bytes = kFirstFrameSizes[state.range(0)];
  Sample sample{std::to_string(bytes >> 10) + " KB part", Written(bytes), ""};
  state.SetLabel(sample.name);
  OpenToFirstFrame(state, sample);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The same open to the first frame, timed by the CPU the process spent
// (the worker's and the posting thread's): wall time moves in the ticks'
// 20 ms slices and with the machine's load, CPU time only with the work.
void BM_DocxLargePartToFirstFrameCpu(benchmark::State& state) {
  const size_t bytes = kFirstFrameSizes[state.range(0)];
  const std::string& path = Written(bytes);
  state.SetLabel(std::to_string(bytes >> 10) + " KB part");
  StartEngineOnce();
  for (auto _ : state) {
    const int before = g_Frames;
    const double start = ProcessCpuSeconds();
    PostOpenEvent(OnNotice, path.c_str());
    PumpTicks(OnNotice, 1000000, [before] { return g_Frames > before; });
    state.SetIterationTime(ProcessCpuSeconds() - start);
    Pump();
    PostPlainEvent(OnNotice, kEvClose);
    Pump();
    if (g_Frames == before) {
      state.SkipWithError("no frame");
      break;
    }
  }
}

void BM_DocxLargePartPagedThrough(benchmark::State& state) {
  const size_t bytes = kPagedSizes[state.range(0)];
  state.SetLabel(std::to_string(bytes >> 20) + " MB part");
  OpenAndPageThrough(state, {Written(bytes)});
}

// The long .doc kinds: 4,500 numbered paragraphs (about 134 pages).
constexpr uint32_t kLongDocParagraphs = 4500;
constexpr uint32_t kLongDocShapeEvery = 20;
struct LongDocKind {
  const char* label;
  bool headers;
  uint32_t shapeEvery;
};
constexpr LongDocKind kLongDocKinds[] = {
    {"plain paragraphs", false, 0},
    {"header and footer", true, 0},
    {"a shape every 20th", false, kLongDocShapeEvery},
};

// Each long .doc opened to its first frame and paged through to its last
// page on the engine's heap; counters: the pages the viewer reported, the
// frames shown, the engine's status at the end, the pages still holding
// text in the tree and the kilobytes of the pages kept drawn.
void BM_LongDocPagedThrough(benchmark::State& state) {
  const LongDocKind& kind = kLongDocKinds[state.range(0)];
  state.SetLabel(kind.label);
  const std::string path = "/tmp/paperlantern_bench_long_" + std::to_string(state.range(0)) + ".doc";
  if (!WriteLongDoc(path, NumberedParagraphsText(kLongDocParagraphs),
                    LongDocWith(kind.headers ? kLongDocRunningHead : "", kind.shapeEvery))) {
    state.SkipWithError("not written");
    return;
  }
  StartEngineOnce();
  int32_t pages = 0, shownFrames = 0, status = 0, inTree = 0, keptKb = 0;
  for (auto _ : state) {
    const int before = g_Frames;
    const ViewInfo info = OpenAndVisitEveryPage(path);
    state.PauseTiming();
    pages = info.pageCount;
    shownFrames = g_Frames - before;
    status = g_EngineStatus;
    inTree = 0;
    if (g_DocCache && g_DocCache->engine)
      for (int32_t p = 1; p <= g_DocCache->engine->pages->PageCount(); p++)
        inTree += g_DocCache->engine->pages->PageAt(p)->FirstNode() ? 1 : 0;
    keptKb = g_DocCache ? int32_t(g_DocCache->keptPages.keptBytes >> 10) : 0;
    PostPlainEvent(OnNotice, kEvClose);
    Pump();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["shown"] = shownFrames;
  state.counters["status"] = status;
  state.counters["in_tree"] = inTree;
  state.counters["kept_kb"] = keptKb;
  std::remove(path.c_str());
}

// Runs body on the 20 MB part's package, opened once.
template <typename Body>
void OnLargePackage(benchmark::State& state, Body body) {
  EngineHeapScope heap(kHeapBudget);
  OoxmlPackage package;
  if (!package.Open(Written(20 << 20).c_str())) {
    state.SkipWithError("no package");
    return;
  }
  body(&package);
}

// The section scan of the 20 MB part (what the first frame waits for beyond
// the 200 KB part's work) beside the bare inflation of the same part through
// the same stream, in pieces of the scan's window.
void BM_DocxSectionScanOfPart(benchmark::State& state) {
  OnLargePackage(state, [&state](OoxmlPackage* package) {
    for (auto _ : state) {
      DocxSectionScan scan;
      DocxScanSections(package, &scan);
      MemFree(scan.excerpt);
      benchmark::DoNotOptimize(scan.decided);
    }
  });
}

void BM_DocxPartInflatedBare(benchmark::State& state) {
  OnLargePackage(state, [&state](OoxmlPackage* package) {
    std::vector<uint8_t> buffer(320 << 10);
    const OoxText name = OoxmlMainPartName(package);
    for (auto _ : state) {
      ZipItemStream* stream = package->OpenPartStream(name.Data());
      uint64_t total = 0;
      while (uint32_t n = stream ? stream->Read(buffer.data(), uint32_t(buffer.size())) : 0) total += n;
      delete stream;
      benchmark::DoNotOptimize(total);
    }
  });
}

}  // namespace

BENCHMARK(BM_DocxSectionScanOfPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocxPartInflatedBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocxLargePartToFirstFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxLargePartToFirstFrameCpu)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DocxLargePartPagedThrough)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongDocPagedThrough)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
