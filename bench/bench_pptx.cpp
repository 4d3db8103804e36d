// The .pptx reader on the corpus presentations through the engine's event
// interface: the open timed to the first frame shown, and paging through
// every slide, each frame drawn; beside a raw pass in the same run that
// unzips the same XML parts of the same packages (presentation, masters,
// layouts, slides, themes, table styles) and parses them with expat and no
// handler. The ratio of the two is the reader's and the drawing's cost over
// bare unzipping and parsing.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/document_road.h"
#include "ooxml/zip/zip_items.h"
#include "tests/support/engine_heap_scope.h"

namespace {

using namespace document_road;

// The corpus packages that open (the compound file and the damaged case
// are left out).
const std::vector<std::string>& Shared() {
  static const std::vector<std::string>* decks =
      new std::vector<std::string>(CorpusPaths("pptx", ".pptx", {"clusterfuzz", "protected"}));
  return *decks;
}

void BM_PptxFirstPageAndPaging(benchmark::State& state) { OpenAndPageThrough(state, Shared()); }
BENCHMARK(BM_PptxFirstPageAndPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every deck opened to its first frame and closed again: the page a reader
// shows first, with its colours resolved and its gradients drawn.
void BM_PptxFirstPages(benchmark::State& state) {
  const auto& decks = Shared();
  StartEngineOnce();
  for (auto _ : state) {
    for (const std::string& path : decks) {
      const int before = g_Frames;
      PostOpenEvent(OnNotice, path.c_str());
      PumpTicks(OnNotice, 1000000, [before] { return g_Frames > before; });
      state.PauseTiming();
      Pump();
      PostPlainEvent(OnNotice, kEvClose);
      Pump();
      state.ResumeTiming();
    }
  }
  state.counters["decks"] = double(decks.size());
}
BENCHMARK(BM_PptxFirstPages)->Unit(benchmark::kMillisecond)->UseRealTime();

bool ReaderPart(const std::string& n) {
  static const char* const kParts[] = {"ppt/presentation.xml", "ppt/slides/slide", "ppt/slideLayouts/slideLayout",
                                       "ppt/slideMasters/slideMaster", "ppt/theme/theme", "ppt/tableStyles.xml"};
  if (n.size() < 4 || n.compare(n.size() - 4, 4, ".xml") != 0) return false;
  for (const char* p : kParts)
    if (n.compare(0, std::char_traits<char>::length(p), p) == 0) return true;
  return false;
}

// Baseline: the same parts unzipped and parsed by expat without handlers.
void BM_PptxPartsUnzippedAndParsedBare(benchmark::State& state) {
  const auto& decks = Shared();
  EngineHeapScope heap;
  int64_t bytes = 0;
  std::vector<char> buffer;
  for (auto _ : state) {
    for (const std::string& path : decks) {
      ZipHandle* zip = ZipOpenPackageFile(path.c_str());
      if (!zip) continue;
      const int32_t count = ZipItemCount(zip);
      for (int32_t i = 0; i < count; i++) {
        ZipItemInfo info{};
        if (ZipReadItemInfo(zip, i, &info) != 0 || !ReaderPart(info.name)) continue;
        buffer.resize(info.uncompressedSize + 1);
        if (ZipExtractToMemory(zip, i, buffer.data(), uint32_t(buffer.size())) != 0) continue;
        const uint32_t got = ZipLastExtracted(zip);
        XML_Parser p = XML_ParserCreate(nullptr);
        XML_Parse(p, buffer.data(), int(got), 1);
        XML_ParserFree(p);
        bytes += got;
      }
      ZipHandleRelease(zip);
    }
  }
  state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PptxPartsUnzippedAndParsedBare)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
