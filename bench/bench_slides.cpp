// A generated slide of 200 text shapes (tabs, bullets, mixed styles, wrapped
// text) laid out and drawn into a page, beside the bare canvas measurement
// of the same characters with the same font changes in the same run. Both
// report "chars/s"; their ratio is the cost of the slide text layout and
// drawing over measuring alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "graphics/text/font_engine_holder.h"
#include "runtime/state/runtime_hooks.h"
#include "shell/ui_font_file.h"
#include "slides/text/text_layout.h"
#include "tests/support/engine_heap_scope.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr int kShapes = 200;

const char* const kWords[] = {"Quarterly", "figures", "show", "growth", "in", "every", "region", "and", "the",
                              "new", "product", "line", "leads", "sales", "2026", "up", "12%"};

struct Fixture {
  EngineHeapScope heap;
  SlideBuilder* builder = nullptr;
  std::vector<std::pair<int32_t, uint16_t>> chars;  // format and character of every entry

  Fixture() {
    g_RuntimeHooks.uiFontFinder = FindUiFontFile;
    g_FontEngineHolder = FontEngineGet();
    builder = new SlideBuilder();
    SlideBuilder& b = *builder;
    const int32_t formats[3] = {b.Style("Arial", 18), b.Style("Arial", 24, {0, 0, 160}, true),
                                b.Style("Times New Roman", 14, {90, 0, 0}, false, true)};
    for (int i = 0; i < kShapes; i++) {
      QbShape* s = b.TextBox(720 + (i % 4) * 3300, 360 + (i / 4) * 200, 3200, 1800);
      QbTextFrameCreate(s, true);
      s->textFrame->wrap = 1;
      for (int p = 0; p < 3; p++) {
        QbParagraph* para = QbParagraph::New();
        para->alignment = (i + p) % 4;
        if (p > 0) SlideBuilder::Bullet(para, p == 1 ? 0x2022 : 'n');
        for (int w = 0; w < 9; w++) {
          const int32_t f = formats[(i + p + w / 3) % 3];
          SlideBuilder::AppendText(para, kWords[(i * 7 + p * 3 + w) % 17], f);
          para->Append(f, w == 3 ? kQbTab : kQbSpace);
        }
        QbTextFrameAppendParagraph(s, para);
        for (int32_t k = 0; k < para->Length(); k++) chars.emplace_back(para->At(k).formatIndex, uint16_t(para->At(k).code));
      }
    }
  }
  ~Fixture() {
    delete builder;
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
  }
};

Fixture& Shared() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_SlideLayoutAndDraw(benchmark::State& state) {
  Fixture& f = Shared();
  if (!g_FontEngineHolder) {
    state.SkipWithError("no UI font beside the benchmark");
    return;
  }
  size_t records = 0;
  for (auto _ : state) {
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    PageModelPage* page = DocAppendNewPage(doc);
    f.builder->Render(doc, page);
    records = PageRecordCount(page);
    delete doc;
  }
  state.counters["records"] = double(records);
  state.counters["chars/s"] = benchmark::Counter(double(f.chars.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SlideLayoutAndDraw)->Unit(benchmark::kMillisecond);

// The same characters measured once each through the canvas, the font
// selected again at every change of format.
void BM_CanvasMeasureSameChars(benchmark::State& state) {
  Fixture& f = Shared();
  if (!g_FontEngineHolder) {
    state.SkipWithError("no UI font beside the benchmark");
    return;
  }
  int64_t total = 0;
  for (auto _ : state) {
    Canvas canvas;
    int32_t selected = -1;
    for (const auto& [format, c] : f.chars) {
      if (format != selected) {
        const QbTextStyle* s = QbFormat(format);
        canvas.SelectFont(s->size, s->bold, s->underline, s->strike, s->italic, 0);
        selected = format;
      }
      uint16_t unit = c;
      total += canvas.GetCharWidthExact(&unit);
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["chars/s"] = benchmark::Counter(double(f.chars.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CanvasMeasureSameChars)->Unit(benchmark::kMillisecond);

}  // namespace
