// Layout of a 300-page plain text on the default page: the whole text at
// once, and again after one paragraph was inserted on page 1 (only what
// moved is measured again), beside a bare greedy line-breaking loop over
// the same glyph widths.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "richtext/edit/doc_view.h"
#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/ops/char_width.h"
#include "tests/support/doc_tree_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int kPages = 300;
constexpr int kLinesPerPage = 49;  // lines of 300 twips in the A4 column
constexpr int32_t kLineWidth = 9637;  // the default column's width in twips

// Paragraphs of 20 to 140 words, about 300 pages of lines at 10 points.
std::u16string Text() {
  const char16_t* words[] = {u"layout", u"of", u"text", u"into", u"lines", u"and", u"pages", u"with", u"words"};
  std::u16string text;
  unsigned seed = 11;
  int lines = 0;
  while (lines < kPages * kLinesPerPage) {
    seed = seed * 1103515245u + 12345u;
    int n = 20 + int((seed >> 16) % 120);
    size_t start = text.size();
    for (int w = 0; w < n; w++) {
      seed = seed * 1103515245u + 12345u;
      text += words[(seed >> 16) % 9];
      text += u' ';
    }
    text += u'\n';
    lines += 1 + int(text.size() - start) * 100 / kLineWidth;
  }
  return text;
}

struct Document {
  DocTreeBuilder b;
  DocFrame* column;
  explicit Document(const std::u16string& text) {
    DocPage* page = b.engine->pages->AppendPage();
    column = page->CreateColumnFrames();
    DocTreeBuilder::AddText(column, u"\n");
    b.engine->view.InsertText(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()));
  }
  DocNode* First() const { return b.engine->pages->PageAt(1)->FirstNode(); }
};

struct Fixture {
  EngineHeapScope heap{512 << 20};
  LayoutMetrics* metrics;
  std::u16string text = Text();
  std::vector<int32_t> widths;  // the bare loop's glyph widths
  Fixture() {
    metrics = new LayoutMetrics;
    LayoutMetricsInit(metrics);
    g_LayoutMetrics = metrics;
    DocTreeBuilder b;
    CharFormat cf;
    CharFormatInit(&cf);
    for (char16_t c : text) widths.push_back(DocEngineCharWidthTwips(b.engine, &cf, c, nullptr, nullptr, 0));
  }
};

Fixture& Get() {
  static Fixture f;
  return f;
}

void BM_LayoutWholeText(benchmark::State& state) {
  Fixture& f = Get();
  int32_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Document* doc = new Document(f.text);
    state.ResumeTiming();
    DocEngineLayoutFrom(doc->b.engine, doc->First(), nullptr, 0, 0);
    state.PauseTiming();
    pages = doc->b.engine->pages->PageCount();
    delete doc;
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}

void BM_RelayoutAfterInsertOnPageOne(benchmark::State& state) {
  Fixture& f = Get();
  Document doc(f.text);
  DocEngineLayoutFrom(doc.b.engine, doc.First(), nullptr, 0, 0);
  const std::u16string paragraph = u"one more paragraph of some words, inserted at the start of page one\n";
  for (auto _ : state) {
    state.PauseTiming();
    doc.b.engine->cursor.SetPosition(doc.First(), 0, kCursorPosition, 0, 1);
    doc.b.engine->view.InsertText(reinterpret_cast<const uint16_t*>(paragraph.data()), int32_t(paragraph.size()));
    DocNode* from = doc.First();
    state.ResumeTiming();
    DocEngineLayoutFrom(doc.b.engine, from, from, 0, 0);
  }
  state.counters["pages"] = doc.b.engine->pages->PageCount();
}

// Baseline: greedy breaking after the last space that fits, over the same
// widths, with one line counted per break.
void BM_BareGreedyBreaking(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    int64_t lines = 0, used = 0, sinceSpace = 0;
    for (size_t i = 0; i < f.text.size(); i++) {
      char16_t c = f.text[i];
      if (c == u'\n') {
        lines++;
        used = sinceSpace = 0;
        continue;
      }
      used += f.widths[i];
      sinceSpace += f.widths[i];
      if (c == u' ') sinceSpace = 0;
      if (used > kLineWidth) {
        lines++;
        used = sinceSpace;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
}

BENCHMARK(BM_LayoutWholeText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelayoutAfterInsertOnPageOne)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareGreedyBreaking)->Unit(benchmark::kMillisecond);

}  // namespace
