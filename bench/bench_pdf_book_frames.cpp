// The corpus's book (117 pages of small embedded CFF text) turned to page by
// page through the engine at the handset's 480 x 640, as the front end does
// with "--pages all --out none": conversion, page records and each frame.
// Arg 0 is the way it goes now: small text rendered at twice its size, glyph
// images blended by the share of each pixel their ink covers at their exact
// place. Arg 1, the baseline in the same process, is the way it went before:
// every size at its own size, glyph images scaled as pictures to whole-pixel
// boxes. Run with --benchmark_repetitions and random interleaving to compare.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "graphics/text/glyph_image_draw.h"
#include "pdf/render/pdf_char_draw.h"
#include "pdf/render/pdf_kept_encodings.h"
#include "pdf/render/pdf_kept_fonts.h"
#include "pdf/render/pdf_kept_simple_fonts.h"
#include "shell/ui_font_file.h"
#include "tests/support/pdf_corpus.h"

namespace {

constexpr char kBook[] = "pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf";
constexpr int kBookPages = 117;
constexpr int kScreenW = 480, kScreenH = 640;

int g_Frames = 0;

void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}

void Pump() { PumpTicks(OnNotice, 1000000); }

void StartEngine() {
  static bool started = [] {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, kScreenW, kScreenH);
    return true;
  }();
  (void)started;
}

// Opens the book, turns to every page and closes it, once an iteration.
void PageThroughTheBook(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    const int framesBefore = g_Frames;
    PostOpenEvent(OnNotice, path.c_str());
    Pump();
    for (int p = 2; p <= kBookPages; ++p) {
      PostPlainEvent(OnNotice, kEvGoToPage, 0, p);
      Pump();
    }
    PostPlainEvent(OnNotice, kEvClose, 0, 0);
    Pump();
    if (g_Frames - framesBefore < kBookPages) state.SkipWithError("pages without a frame");
  }
}

void BM_BookFrames(benchmark::State& state) {
  const std::string path = CorpusPdfPath(kBook);
  if (!std::filesystem::exists(path)) return state.SkipWithError("corpus file missing");
  StartEngine();
  const bool before = state.range(0) != 0;
  g_PdfSmallTextAtItsOwnSize = before;
  g_GlyphImagesDrawnAsPictures = before;
  PageThroughTheBook(state, path);
  g_PdfSmallTextAtItsOwnSize = 0;
  g_GlyphImagesDrawnAsPictures = 0;
  state.counters["pages"] = kBookPages;
  state.SetLabel(before ? "baseline: own size, drawn as pictures" : "small text twice, blended by share");
}
BENCHMARK(BM_BookFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime();

// The book paged through with a keep-across-pages switch on (arg 0, the way
// it goes now) or off (arg 1, the baseline: the way it went before).
void PageThroughWithSwitch(benchmark::State& state, int32_t* keep, const char* on, const char* off) {
  const std::string path = CorpusPdfPath(kBook);
  if (!std::filesystem::exists(path)) return state.SkipWithError("corpus file missing");
  StartEngine();
  const bool before = state.range(0) != 0;
  *keep = before ? 0 : 1;
  PageThroughTheBook(state, path);
  *keep = 1;
  state.counters["pages"] = kBookPages;
  state.SetLabel(before ? off : on);
}

// Font programs kept from page to page, or read, converted and loaded again
// on every page.
void BM_BookFramesKeptFonts(benchmark::State& state) {
  PageThroughWithSwitch(state, &g_PdfFontsKeptAcrossPages, "programs kept from page to page",
                        "baseline: programs loaded on every page");
}
// Each simple font's program name and encoding kept with the document, or
// every page's fonts reading their programs again to learn them.
void BM_BookFramesKeptEncodings(benchmark::State& state) {
  PageThroughWithSwitch(state, &g_PdfEncodingsKeptAcrossPages, "encodings kept",
                        "baseline: programs read for their encodings on every page");
}
// The simple fonts a page shares with earlier pages copied from their first
// making, or every page making its fonts from their dictionaries.
void BM_BookFramesKeptSimpleFonts(benchmark::State& state) {
  PageThroughWithSwitch(state, &g_PdfSimpleFontsKeptAcrossPages, "fonts copied",
                        "baseline: fonts made from their dictionaries on every page");
}
BENCHMARK(BM_BookFramesKeptFonts)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BookFramesKeptEncodings)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_BookFramesKeptSimpleFonts)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

}  // namespace
