// The page drawer on a 300-page CP949 text, in one run: drawing laid-out
// pages into page-model pages, beside laying the same text out (per page),
// and beside the page renderer drawing the drawn pages (page turns of the
// page file they were written to). Ratios are per page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/convert/doc_cache.h"
#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "richtext/edit/doc_view.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_page.h"
#include "shell/ui_font_file.h"
#include "tests/support/doc_tree_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int kPages = 300;
constexpr size_t kTextBytes = 300 * 5100;  // about 300 A4 pages of mixed Korean and Latin text
const std::string kTextPath = "/tmp/paperlantern_bench_drawer.txt";
const std::string kKrxPath = "/tmp/paperlantern_bench_drawer.krx";

int g_Frames = 0;
void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}
void Pump() { PumpTicks(OnNotice, 100000); }

// Words of two to four Hangul syllables (lead 0xB0-0xC8, trail 0xA1-0xFE)
// and Latin words, lines of paragraphs.
std::string Cp949Text() {
  std::string s;
  unsigned seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  while (s.size() < kTextBytes) {
    const int words = 10 + int(next() % 60);
    for (int w = 0; w < words; w++) {
      if (next() % 4 == 0) {
        const int n = 3 + int(next() % 6);
        for (int k = 0; k < n; k++) s += char('a' + next() % 26);
      } else {
        const int n = 2 + int(next() % 3);
        for (int k = 0; k < n; k++) {
          s += char(0xB0 + next() % 0x19);
          s += char(0xA1 + next() % 0x5E);
        }
      }
      s += ' ';
    }
    s += "\r\n";
  }
  return s;
}

// A 300-page tree is far beyond the handset's engine heap: drawing and
// layout run in a large one, which goes before the engine starts for the
// renderer.
constexpr int32_t kBenchHeap = 512 << 20;

struct Setup {
  EngineHeapScope* heap = new EngineHeapScope(kBenchHeap);
  DocPageDrawer* drawer = nullptr;
  int32_t pages = 0;
  std::u16string units;  // the decoded text, for layout alone
  Setup() {
    const std::string text = Cp949Text();
    if (FILE* f = std::fopen(kTextPath.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    ConvertRequest r{};
    r.password = "";
    r.status = 1;
    if (!ConvertTextDocumentPage(kTextPath.c_str(), 1, &r)) return;
    DocFinishLoading(1);
    PageModelDocument* doc = r.document;
    delete r.page;
    drawer = g_DocCache->drawer;
    pages = g_DocCache->engine->pages->PageCount();
    for (DocNode* n = g_DocCache->engine->FirstNode(); n; n = n->NextInFlow())
      for (int32_t i = 0; i < n->CellCount(); i++) units += char16_t(n->CellAt(i)->code);
    // The drawn pages written once, for the renderer.
    PageModelDocument* file = DocumentObjectInit(nullptr);
    for (int32_t p = 1; p <= pages; p++) {
      ConvertRequest q{};
      q.status = 1;
      if (drawer->DrawPage(4, p, &q)) file->pages.Append(q.page);
    }
    // Styles and line styles live in the drawer's document.
    for (uint32_t i = 0; i < DocTextStyleCount(doc); i++) file->textStyles.Append(*DocTextStyleAt(doc, i));
    for (uint32_t i = 0; i < DocLineStyleCount(doc); i++) file->lineStyles.Append(*DocLineStyleAt(doc, i));
    file->info.pageCount = uint16_t(file->pages.Count());
    file->info.dpi = 96;
    file->info.sourceKind = 4;
    DocSaveToFile(file, kKrxPath.c_str());
    delete file;
  }
  // The drawing machinery and its heap go; the engine starts.
  void StartEngine() {
    if (!heap) return;
    DocCacheRelease();
    drawer = nullptr;
    delete heap;
    heap = nullptr;
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
  }
};

Setup& Get() {
  static Setup s;
  return s;
}

void BM_DrawPage(benchmark::State& state) {
  Setup& s = Get();
  if (!s.drawer) {
    state.SkipWithError("the text did not open");
    return;
  }
  int32_t n = 0;
  for (auto _ : state) {
    n = n % s.pages + 1;
    ConvertRequest r{};
    r.status = 1;
    s.drawer->DrawPage(4, n, &r);
    state.PauseTiming();
    delete r.page;
    state.ResumeTiming();
  }
  state.counters["pages"] = s.pages;
}

// Layout alone: the whole text laid out on a fresh tree, per page.
void BM_LayoutPerPage(benchmark::State& state) {
  Setup& s = Get();
  int32_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* b = new DocTreeBuilder;
    DocPage* page = b->engine->pages->AppendPage();
    DocFrame* column = page->CreateColumnFrames();
    DocTreeBuilder::AddText(column, u"\n");
    b->engine->view.InsertText(reinterpret_cast<const uint16_t*>(s.units.data()), int32_t(s.units.size()));
    state.ResumeTiming();
    DocEngineLayoutFrom(b->engine, page->FirstNode(), nullptr, 0, 0);
    state.PauseTiming();
    pages = b->engine->pages->PageCount();
    delete b;
    g_DocEngine = g_DocCache ? g_DocCache->engine : nullptr;
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.SetItemsProcessed(int64_t(state.iterations()) * pages);
}

// The page renderer: page turns through the drawn pages of the page file.
void BM_RenderDrawnPage(benchmark::State& state) {
  Setup& s = Get();
  s.StartEngine();
  PostOpenEvent(OnNotice, kKrxPath.c_str());
  Pump();
  int page = 1;
  for (auto _ : state) {
    page = page % (s.pages > 0 ? s.pages : kPages) + 1;
    PostPlainEvent(OnNotice, kEvGoToPage, 0, page);
    Pump();
  }
  state.counters["frames"] = g_Frames;
}

BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutPerPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderDrawnPage)->Unit(benchmark::kMillisecond);

}  // namespace
