// A 300-page CP949 plain text through the converted-document cache, in one
// run: opened to its first page (read, decode, layout of the whole text, the
// first page drawn into the page model), and pages 1, 100 and 300 drawn
// into the page model; beside the layout alone of the same text (read and
// decoded untimed) and the page renderer drawing the same page-model pages
// (a page file of the drawn pages opened in the engine, each page loaded
// untimed and drawn).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/convert/doc_cache.h"
#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/file/page_file.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/tree/doc_page.h"
#include "shell/ui_font_file.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int kPages = 300;
constexpr int kLinesPerPage = 49;  // one-line paragraphs at the default size
constexpr int32_t kHeapBudget = 512 << 20;
const std::string kTextPath = "/tmp/paperlantern_bench_cache_300.txt";
const std::string kKrxPath = "/tmp/paperlantern_bench_cache_drawn.krx";
const int kDrawnPages[] = {1, 100, 300};

// Lines of Hangul syllables and Latin words in CP949, one paragraph each,
// short enough for one line of the default column.
void WriteText() {
  std::string bytes;
  unsigned seed = 7;
  for (int line = 0; line < kPages * kLinesPerPage; line++) {
    for (int w = 0; w < 6; w++) {
      seed = seed * 1103515245u + 12345u;
      for (int s = 0; s < 3; s++) {
        uint16_t code = UnicodeToCp949Code(uint16_t(0xAC00 + (seed >> (8 + s)) % 2350));
        bytes += char(code >> 8);
        bytes += char(code & 0xFF);
      }
      bytes += w % 2 ? " text " : " ";
    }
    bytes += "\r\n";
  }
  FILE* f = std::fopen(kTextPath.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

bool g_Written = [] {
  Cp949RegisterAcpCodec();
  WriteText();
  return true;
}();

// Page n drawn through the cache; the page is the caller's.
PageModelPage* Draw(int32_t n, PageModelDocument** document) {
  ConvertRequest request{};
  request.document = *document;
  request.status = 1;
  if (!ConvertTextDocumentPage(kTextPath.c_str(), n, &request)) return nullptr;
  *document = request.document;
  return request.page;
}

int32_t LaidOutPages() { return g_DocCache && g_DocCache->engine ? g_DocCache->engine->pages->PageCount() : 0; }

void BM_CacheOpenToFirstPage(benchmark::State& state) {
  EngineHeapScope heap(kHeapBudget);
  for (auto _ : state) {
    PageModelDocument* document = nullptr;
    PageModelPage* page = Draw(1, &document);
    state.PauseTiming();
    if (!page) state.SkipWithError("no first page");
    state.counters["pages"] = LaidOutPages();
    delete page;
    DocCacheRelease();
    delete document;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CacheOpenToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the layout of the same text, read and decoded beforehand.
void BM_LayoutAloneOfTheSameText(benchmark::State& state) {
  EngineHeapScope heap(kHeapBudget);
  for (auto _ : state) {
    state.PauseTiming();
    auto* cache = static_cast<DocCache*>(MemAlloc(sizeof(DocCache)));
    DocCacheInit(cache);
    g_DocCache = cache;
    DocCachePrepare(cache);
    DocEngine* engine = cache->engine;
    engine->Open(kTextPath.c_str(), 0);
    state.ResumeTiming();
    engine->LayoutAllFrames();
    DocEngineLayoutFrom(engine, engine->FirstNode(), nullptr, 0, 0);
    state.PauseTiming();
    state.counters["pages"] = engine->pages->PageCount();
    DocCacheRelease();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LayoutAloneOfTheSameText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CacheDrawPage(benchmark::State& state) {
  EngineHeapScope heap(kHeapBudget);
  PageModelDocument* document = nullptr;
  delete Draw(1, &document);
  auto n = int32_t(state.range(0));
  for (auto _ : state) {
    PageModelPage* page = Draw(n, &document);
    if (!page) {
      state.SkipWithError("page not drawn");
      break;
    }
    state.PauseTiming();
    delete page;
    state.ResumeTiming();
  }
  state.counters["records"] = 0;
  if (PageModelPage* page = Draw(n, &document)) {
    state.counters["records"] = double(PageRecordCount(page));
    delete page;
  }
  DocCacheRelease();
  delete document;
}
BENCHMARK(BM_CacheDrawPage)->Arg(1)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// The drawn pages 1, 100 and 300 as pages 1, 2 and 3 of a page file.
bool WriteDrawnPages() {
  EngineHeapScope heap(kHeapBudget);
  PageModelDocument* document = nullptr;
  bool ok = true;
  PageModelPage* pages[3] = {};
  for (int i = 0; i < 3; i++) {
    pages[i] = Draw(kDrawnPages[i], &document);
    ok = ok && pages[i];
  }
  if (ok) {
    DocPageListResize(document, 0);
    for (PageModelPage* p : pages) document->pages.Append(p);
    document->info.pageCount = 3;
    ok = DocSaveToFile(document, kKrxPath.c_str()) != 0;
    DocPageListResize(document, 0);
  }
  for (PageModelPage* p : pages) delete p;
  DocCacheRelease();
  delete document;
  return ok;
}

void OnNotice(EngineNotice* n) { HeadlessNoteTicks(n); }

// Baseline: the page renderer drawing the same page-model pages into the
// page bitmap at the fit zoom of a 480 x 640 screen.
void BM_RendererDrawsTheSamePage(benchmark::State& state) {
  static bool written = WriteDrawnPages();
  if (!written) {
    state.SkipWithError("page file not written");
    return;
  }
  InstallUiFontFinder();
  PostInitEvent(OnNotice, 480, 640);
  PostOpenEvent(OnNotice, kKrxPath.c_str());
  PumpTicks(OnNotice, 100000);
  int index = int(state.range(1));
  PostPlainEvent(OnNotice, kEvGoToPage, 0, index);
  PumpTicks(OnNotice, 100000);
  EngineObject* obj = GetEngineObject();
  if (!obj || !obj->page || obj->currentPage != uint32_t(index)) {
    state.SkipWithError("page file not shown");
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(DrawCurrentPage(obj, 0));
    state.counters["records"] = double(PageRecordCount(obj->page));
  }
  PostPlainEvent(OnNotice, kEvEnd, 1);
}
BENCHMARK(BM_RendererDrawsTheSamePage)
    ->Args({1, 1})
    ->Args({100, 2})
    ->Args({300, 3})
    ->ArgNames({"page", "index"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
