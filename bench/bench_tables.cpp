// Layout of a 1,000-row table of 3 columns cut across pages, and of a
// document with a footnote on every line, each beside the same texts laid
// out as plain paragraphs in one column.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "richtext/engine/layout_metrics.h"
#include "richtext/layout/footnote_areas.h"
#include "richtext/layout/layout_driver.h"
#include "richtext/table/table_build.h"
#include "richtext/tree/doc_cell.h"
#include "tests/support/doc_tree_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// Times the layout of four generated documents through one template, RunLayout, which takes a
// function that builds a document and returns its first column. The builders of a pair use the
// same texts: CellText feeds both the table and its paragraphs, and NoteDocument serves both note
// benchmarks through a flag. The heap and metrics they work in come from Get, which RunLayout
// calls before it creates a DocTreeBuilder.
constexpr int kRows = 1000;
constexpr int kColumns = 3;
constexpr int32_t kRowHeight = 300;
constexpr int kNoteLines = 2000;
constexpr uint32_t kInLine = 0x100;

struct Scope {
  EngineHeapScope heap{512 << 20};
  LayoutMetrics* metrics;
  Scope() {
    metrics = new LayoutMetrics;
    LayoutMetricsInit(metrics);
    g_LayoutMetrics = metrics;
  }
};

// The scope is built on the first call and then shared by the four benchmarks until the process
// ends.
Scope& Get() {
  static Scope s;
  return s;
}

// Numbers the cells in row order: row 2, column 1 gives 2 * 3 + 1, so "cell 7". The line end
// closes the text, which lets ParagraphDocument join the strings and still get one line per cell.
std::u16string CellText(int r, int c) {
  std::u16string s = u"cell ";
  for (char ch : std::to_string(r * kColumns + c)) s += char16_t(ch);
  return s + u'\n';
}

void AddLine(DocFrame* frame, const std::u16string& text) { DocTreeBuilder::AddText(frame, text); }

// The table anchored on its own line in the first column, its cells' text laid out.
DocFrame* TableDocument(DocTreeBuilder& b) {
  DocPage* page = b.AddPage(1);
  DocFrame* column = DocTreeBuilder::Column(page, 0);
  // As wide as the column and as high as the rows together: 1,000 * 300 = 300,000.
  EngineRect rect = {column->rect.left, 0, column->rect.right, kRows * kRowHeight};
  DocFrame* f = DocTableNewTableFrame(b.engine, page, nullptr, b.engine->NextTableId(), &rect, kRows, kColumns, 2);
  f->flags |= kInLine;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c < kColumns; c++) AddLine(DocTreeBuilder::CellFrame(f, r, c), CellText(r, c));
  DocTreeBuilder::AddObjectLine(b.engine, column, f);
  // Runs once the cell texts and the anchor line are in place. It belongs to the building, so its
  // time is not counted.
  b.engine->Tables()->RunPass();
  return column;
}

DocFrame* NoteDocument(DocTreeBuilder& b, bool asNotes);

// Builds a document (untimed), lays it out from its first column (timed)
// and frees it (untimed).
template <class Build>
void RunLayout(benchmark::State& state, Build build) {
  Get();
  int32_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<DocTreeBuilder>();
    DocFrame* column = build(*b);
    state.ResumeTiming();
    DocEngineLayoutFrom(b->engine, column->FirstNode(), nullptr, 0, 0);
    state.PauseTiming();
    pages = b->engine->pages->PageCount();
    // Freed by hand while the clock is stopped; left to the end of the loop body, the teardown
    // would run after ResumeTiming and be counted. The page count has to be read before this.
    b.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}

DocFrame* ParagraphDocument(DocTreeBuilder& b) {
  DocFrame* column = DocTreeBuilder::Column(b.AddPage(1), 0);
  std::u16string text;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c < kColumns; c++) text += CellText(r, c);
  AddLine(column, text);
  return column;
}

void BM_TableAcrossPages(benchmark::State& state) { RunLayout(state, TableDocument); }
void BM_TableCellsAsParagraphs(benchmark::State& state) { RunLayout(state, ParagraphDocument); }
void BM_FootnoteOnEveryLine(benchmark::State& state) {
  RunLayout(state, [](DocTreeBuilder& b) { return NoteDocument(b, true); });
}
void BM_NoteTextsAsParagraphs(benchmark::State& state) {
  RunLayout(state, [](DocTreeBuilder& b) { return NoteDocument(b, false); });
}

// Lines each referring to its own note, the note texts in the first area.
DocFrame* NoteDocument(DocTreeBuilder& b, bool asNotes) {
  DocPage* page = b.AddPage(1);
  DocFrame* column = DocTreeBuilder::Column(page, 0);
  DocFrame* area = nullptr;
  if (asNotes) {
    DocEngineSetFootnoteCount(b.engine, kNoteLines);
    EngineRect r;
    DocEngineNoteAreaRect(b.engine, column, &r);
    area = DocEngineNewFootnoteArea(b.engine, column, &r);
  }
  for (int i = 1; i <= kNoteLines; i++) {
    DocNode* n = DocTreeBuilder::AddText(column, u"a line with a note")[0];
    // The cell's code carries the note number, counted from 1, and matches the noteNumber given to
    // the note's text below.
    DocCell ref = {0, uint16_t(i)};
    if (asNotes) {
      DocCellSetKind(&ref, kCellNote, kNoteFootnoteRef);
    } else {
      // An ordinary character takes the place of the reference, so the line has the same number of
      // cells in both variants.
      ref.code = u'*';
    }
    DocCellArrayAppend(n->cells, &ref);
    DocCell end = {0, u'\n'};
    DocCellArrayAppend(n->cells, &end);
    if (area) {
      DocNode* text = DocTreeBuilder::AddText(area, u"the note's text\n")[0];
      text->noteNumber = i;
    } else {
      AddLine(column, u"the note's text\n");
    }
  }
  return column;
}

}  // namespace

BENCHMARK(BM_TableAcrossPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableCellsAsParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FootnoteOnEveryLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NoteTextsAsParagraphs)->Unit(benchmark::kMillisecond)->Iterations(3);
