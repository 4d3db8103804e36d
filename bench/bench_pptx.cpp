// The .pptx reader on the corpus presentations through the engine's event
// interface: the open timed to the first frame shown, and paging through
// every slide, each frame drawn; beside a raw pass in the same run that
// unzips the same XML parts of the same packages (presentation, masters,
// layouts, slides, themes, table styles) and parses them with expat and no
// handler. The ratio of the two is the reader's and the drawing's cost over
// bare unzipping and parsing.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <expat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "ooxml/zip/zip_items.h"
#include "shell/ui_font_file.h"
#include "tests/support/engine_heap_scope.h"

namespace {

int g_Frames = 0;
void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}
void Pump() { PumpTicks(OnNotice, 1000000); }

// The corpus packages that open (the compound file and the damaged case
// are left out).
std::vector<std::string> Decks() {
  std::vector<std::string> names;
  const std::string dir = std::string(PL_CORPUS_DIR) + "/pptx/";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 5 && n.compare(n.size() - 5, 5, ".pptx") == 0 && n.find("clusterfuzz") == std::string::npos &&
          n.find("protected") == std::string::npos)
        names.push_back(dir + n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string>& Shared() {
  static const std::vector<std::string>* decks = new std::vector<std::string>(Decks());
  return *decks;
}

void StartEngineOnce() {
  static const bool started = [] {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
    Pump();
    return true;
  }();
  (void)started;
}

void BM_PptxFirstPageAndPaging(benchmark::State& state) {
  const auto& decks = Shared();
  if (decks.empty()) {
    state.SkipWithError("no corpus presentations");
    return;
  }
  StartEngineOnce();
  int64_t pages = 0;
  for (auto _ : state) {
    for (const std::string& path : decks) {
      int before = g_Frames;
      PostOpenEvent(OnNotice, path.c_str());
      PumpTicks(OnNotice, 1000000, [before] { return g_Frames > before; });
      Pump();
      ViewInfo info{};
      EngineGetViewInfo(&info);
      for (int32_t page = 2; page <= info.pageCount; page++) {
        const int shown = g_Frames;
        PostPlainEvent(OnNotice, kEvGoToPage, 0, page);
        PumpTicks(OnNotice, 1000000, [shown] { return g_Frames > shown; });
        Pump();
      }
      pages += info.pageCount;
      PostPlainEvent(OnNotice, kEvClose);
      Pump();
    }
  }
  state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PptxFirstPageAndPaging)->Unit(benchmark::kMillisecond)->UseRealTime();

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
