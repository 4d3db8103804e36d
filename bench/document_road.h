// What the document-road benchmarks share: the corpus files of one format
// (each with its text written beside it as a plain-text baseline), the
// headless engine pumped to its frames, the open timed to the first frame
// shown, and the plain-text layout of the same text.
#pragma once

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/convert/doc_cache.h"
#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/heap.h"
#include "shell/ui_font_file.h"
#include "tests/support/engine_heap_scope.h"

namespace document_road {

constexpr int32_t kHeapBudget = 512 << 20;

struct Sample {
  std::string name, path, textPath;
};

// Writes the text of the document at `path` to `out`; false when the
// document does not open.
using TextWriter = bool (*)(const std::string& path, const std::string& out);

inline int g_Frames = 0;
inline void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}
inline void Pump() { PumpTicks(OnNotice, 1000000); }

// Every corpus file of `folder` ending in `extension`, sorted by name, then
// the generated document; only those whose text could be written.
inline std::vector<Sample> CollectSamples(const std::string& folder, const std::string& extension,
                                          TextWriter writeText, const std::string& generatedName,
                                          const std::string& generatedPath) {
  std::vector<std::string> names;
  std::string dir = std::string(PL_CORPUS_DIR) + "/" + folder + "/";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > extension.size() && n.compare(n.size() - extension.size(), extension.size(), extension) == 0)
        names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::vector<Sample> out;
  std::string textStem = "/tmp/paperlantern_bench_" + folder + "_";
  for (const std::string& n : names) {
    Sample s{n, dir + n, textStem + std::to_string(out.size()) + ".txt"};
    if (writeText(s.path, s.textPath)) out.push_back(s);
  }
  Sample g{generatedName, generatedPath, textStem + "generated.txt"};
  if (writeText(g.path, g.textPath)) out.push_back(g);
  return out;
}

// Every corpus file of `folder` ending in `extension` whose name holds none
// of `skipped`, as full paths sorted by name.
inline std::vector<std::string> CorpusPaths(const std::string& folder, const std::string& extension,
                                            std::initializer_list<const char*> skipped) {
  std::vector<std::string> out;
  const std::string dir = std::string(PL_CORPUS_DIR) + "/" + folder + "/";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() <= extension.size() || n.compare(n.size() - extension.size(), extension.size(), extension) != 0)
        continue;
      bool skip = false;
      for (const char* s : skipped) skip = skip || n.find(s) != std::string::npos;
      if (!skip) out.push_back(dir + n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The sample the benchmark's argument names, labelled; null (and the run
// skipped) when there is none.
inline const Sample* SampleOf(benchmark::State& state, const std::vector<Sample>& samples) {
  auto i = size_t(state.range(0));
  if (i >= samples.size()) {
    state.SkipWithError("no sample");
    return nullptr;
  }
  state.SetLabel(samples[i].name);
  return &samples[i];
}

// A new converted-document cache with its engine, as the viewer prepares it.
inline DocEngine* FreshCacheEngine() {
  auto* cache = static_cast<DocCache*>(MemAlloc(sizeof(DocCache)));
  DocCacheInit(cache);
  g_DocCache = cache;
  DocCachePrepare(cache);
  return cache->engine;
}

// The engine started once per process, at the handset's screen size.
inline void StartEngineOnce() {
  static const bool started = [] {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
    Pump();
    return true;
  }();
  (void)started;
}

// The file opened through the event interface until its first frame is
// shown; the pages the viewer then prepares ahead are not counted.
inline void OpenToFirstFrame(benchmark::State& state, const Sample& sample) {
  StartEngineOnce();
  for (auto _ : state) {
    int before = g_Frames;
    PostOpenEvent(OnNotice, sample.path.c_str());
    PumpTicks(OnNotice, 1000000, [before] { return g_Frames > before; });
    if (g_Frames == before) {
      // A skipped run may not pause its timer: the library stops the whole
      // program on it.
      state.SkipWithError("no frame");
      PostPlainEvent(OnNotice, kEvClose);
      Pump();
      break;
    }
    state.PauseTiming();
    Pump();
    state.counters["pages"] = g_DocCache && g_DocCache->engine ? g_DocCache->engine->pages->PageCount() : 0;
    PostPlainEvent(OnNotice, kEvClose);
    Pump();
    state.ResumeTiming();
  }
}

// Opens path through the event interface to its first frame and pages on to
// its last page, every frame drawn; the page count is read again after each
// page, since a document still loading grows. Leaves the document open and
// returns what the view says at the end.
inline ViewInfo OpenAndVisitEveryPage(const std::string& path) {
  const int before = g_Frames;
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
    EngineGetViewInfo(&info);
  }
  return info;
}

// Each file opened to its first frame and paged through to its last page,
// every frame drawn; the pages counted.
inline void OpenAndPageThrough(benchmark::State& state, const std::vector<std::string>& paths) {
  if (paths.empty()) {
    state.SkipWithError("no corpus documents");
    return;
  }
  StartEngineOnce();
  int64_t pages = 0;
  for (auto _ : state) {
    for (const std::string& path : paths) {
      pages += OpenAndVisitEveryPage(path).pageCount;
      PostPlainEvent(OnNotice, kEvClose);
      Pump();
    }
  }
  state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}

// Baseline: the sample's text laid out whole as a plain-text document (the
// open untimed).
inline void TextLaidOutAsPlainText(benchmark::State& state, const Sample& sample) {
  EngineHeapScope heap(kHeapBudget);
  for (auto _ : state) {
    state.PauseTiming();
    DocEngine* engine = FreshCacheEngine();
    engine->Open(sample.textPath.c_str(), 0);
    state.ResumeTiming();
    engine->LayoutAllFrames();
    DocEngineLayoutFrom(engine, engine->FirstNode(), nullptr, 0, 0);
    state.PauseTiming();
    state.counters["pages"] = engine->pages->PageCount();
    DocCacheRelease();
    state.ResumeTiming();
  }
}

}  // namespace document_road
