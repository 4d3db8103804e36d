// The .ppt reader on the corpus presentations through the engine's event
// interface: the open timed to the first frame shown, and paging through
// every slide, each frame drawn; beside a raw pass in the same run that
// reads the same "PowerPoint Document" streams record by record through
// the same compound-file reader. The ratio of the two is the reader's and
// the drawing's cost over bare record reading.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "runtime/io/compound_file.h"
#include "shell/ui_font_file.h"
#include "slides/ppt/record_index.h"
#include "tests/support/engine_heap_scope.h"

namespace {

int g_Frames = 0;
void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}
void Pump() { PumpTicks(OnNotice, 1000000); }

// The corpus presentations that open (the older-format ones are left out).
std::vector<std::string> Decks() {
  std::vector<std::string> names;
  const std::string dir = std::string(PL_CORPUS_DIR) + "/ppt/";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".ppt") == 0 && n.find("PPT95") == std::string::npos &&
          n.find("pp40only") == std::string::npos && n.find("ecdl_paris") == std::string::npos &&
          n.find("clusterfuzz") == std::string::npos)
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

void BM_PptFirstPageAndPaging(benchmark::State& state) {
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
