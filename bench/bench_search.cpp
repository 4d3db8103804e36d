// A document-wide search through the event interface beside the bare work
// in the same run: a 300-page page file whose only hit is on the last page,
// searched from page 1 until the hit is shown, beside memmem over the same
// UTF-16 text held in one buffer; and the text layout's reflow of a page of
// 500 text blocks beside the plain draw of that page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "engine/view/search_cycle.h"
#include "shell/ui_font_file.h"
#include "tests/support/krx_text_pages.h"

namespace {

constexpr int kPages = 300, kLinesPerPage = 40;
const std::string kPath = "/tmp/paperlantern_bench_search_300.krx";
const char kNeedle[] = "lanternfish";

int32_t g_Result = -1;

void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind != kNoticeSearch) return;
  int32_t type = static_cast<NoticeSearchData*>(n->data)->type;
  if (type != kSearchNoticeStarted && type != kSearchNoticeProgress) g_Result = type;
}

void Pump() { PumpTicks(OnNotice, 1000000); }

std::u16string Line(int page, int line) {
  std::string s = "page " + std::to_string(page) + " line " + std::to_string(line) +
                  ": the quick brown fox jumps over the lazy dog";
  return std::u16string(s.begin(), s.end());
}

std::vector<KrxTextPage> Pages() {
  std::vector<KrxTextPage> pages(kPages);
  for (int p = 0; p < kPages; ++p) {
    pages[p].height = kLinesPerPage * kKrxLineHeight + 1440;
    for (int l = 0; l < kLinesPerPage; ++l) pages[p].lines.push_back(Line(p + 1, l));
  }
  pages.back().lines[kLinesPerPage / 2] = u"the one lanternfish of the document";
  return pages;
}

struct Engine {
  Engine() {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
    WriteKrxTextPages(kPath, Pages());
    PostOpenEvent(OnNotice, kPath.c_str());
    Pump();
  }
};
Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void BM_EngineFindOnLastOf300Pages(benchmark::State& state) {
  TheEngine();
  for (auto _ : state) {
    state.PauseTiming();
    PostPlainEvent(OnNotice, kEvGoToPage, 0, 1);  // a page change ends the cycle
    Pump();
    g_Result = -1;
    state.ResumeTiming();
    PostSearchEvent(OnNotice, kNeedle);
    Pump();
    if (g_Result != kFindShown) state.SkipWithError("the hit was not shown");
  }
}
BENCHMARK(BM_EngineFindOnLastOf300Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemmemSameText(benchmark::State& state) {
  std::vector<char16_t> text;
  for (const KrxTextPage& p : Pages())
    for (const std::u16string& l : p.lines) text.insert(text.end(), l.begin(), l.end());
  std::u16string needle(kNeedle, kNeedle + std::strlen(kNeedle));
  for (auto _ : state) {
    const void* hit = memmem(text.data(), text.size() * 2, needle.data(), needle.size() * 2);
    benchmark::DoNotOptimize(hit);
    if (!hit) state.SkipWithError("memmem found nothing");
  }
}
BENCHMARK(BM_MemmemSameText)->Unit(benchmark::kMillisecond);

// A page of 500 short text blocks shown at alternating zooms: in the text
// layout every zoom loads the page again, reflows it into one column and
// draws it; in the page layout the same zoom steps only draw it.
const std::string kDensePath = "/tmp/paperlantern_bench_reflow_500.krx";
constexpr int kDenseBlocks = 500;

void OpenDensePage() {
  static bool written = false;
  if (!written) {
    KrxTextPage page;
    page.height = kDenseBlocks * kKrxLineHeight + 1440;
    for (int i = 0; i < kDenseBlocks; ++i) page.lines.push_back(Line(1, i));
    WriteKrxTextPages(kDensePath, {page});
    written = true;
  }
  PostOpenEvent(OnNotice, kDensePath.c_str());
  Pump();
}

void ZoomSteps(benchmark::State& state) {
  int16_t zoom = 100;
  for (auto _ : state) {
    zoom = zoom == 100 ? 110 : 100;
    PostPlainEvent(OnNotice, kEvZoomPercent, uint16_t(zoom));
    Pump();
  }
}

void BM_TextLayoutReflowOf500Blocks(benchmark::State& state) {
  TheEngine();
  OpenDensePage();
  PostPlainEvent(OnNotice, kEvTextLayout);
  Pump();
  ZoomSteps(state);
  PostPlainEvent(OnNotice, kEvTextLayout);
  Pump();
}
BENCHMARK(BM_TextLayoutReflowOf500Blocks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageLayoutDrawOf500Blocks(benchmark::State& state) {
  TheEngine();
  OpenDensePage();
  ZoomSteps(state);
}
BENCHMARK(BM_PageLayoutDrawOf500Blocks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
