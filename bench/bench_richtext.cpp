// The document tree of a generated 300-page document: interning the
// character format of every run (a few hundred distinct formats, runs that
// repeat) beside a bare memcmp search over the same records, and a walk of
// 100,000 nodes in reading order across pages beside a plain array walk.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "tests/support/doc_tree_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int kPages = 300;
constexpr int kNodes = 100000;
constexpr int kDistinctFormats = 300;
constexpr int kRunLength = 6;  // runs of one format come in a row

CharFormat FormatNumber(int i) {
  CharFormat cf;
  CharFormatInit(&cf);
  cf.eastAsianSize = uint16_t(160 + (i % 12) * 20);
  cf.attributes = uint16_t((i / 12) % 4 << 14);
  cf.color = (i * 2654435761u) & 0xFFFFFF;
  return cf;
}

struct Fixture {
  EngineHeapScope heap{256 << 20};
  DocTreeBuilder* tree;
  std::vector<CharFormat> runs;      // one per run, in document order
  std::vector<CharFormat> distinct;  // the bare baseline's table
  std::vector<DocNode*> nodes;       // the plain walk's array

  Fixture() {
    tree = new DocTreeBuilder;
    uint32_t x = 12345;
    for (int i = 0; i < kDistinctFormats; i++) distinct.push_back(FormatNumber(i));
    for (int r = 0; r < kNodes / 2; r++) {
      x = x * 1103515245u + 12345u;
      int f = int((x >> 16) % kDistinctFormats);
      for (int k = 0; k < kRunLength && int(runs.size()) < kNodes; k++) runs.push_back(distinct[f]);
    }
    int perPage = kNodes / kPages + 1;
    int made = 0;
    for (int p = 0; p < kPages; p++) {
      DocPage* page = tree->AddPage(2);
      for (int c = 0; c < 2; c++) {
        DocNodeList* list = DocTreeBuilder::Column(page, c)->NodeList();
        for (int i = 0; i < perPage / 2 && made < kNodes; i++, made++) {
          DocNode* n = new DocNode;
          list->Append(n);
          nodes.push_back(n);
        }
      }
    }
  }
  ~Fixture() { delete tree; }
};

Fixture& Get() {
  static Fixture f;
  return f;
}

void BM_InternRuns(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    f.tree->engine->charFormats.Reset();
    uint32_t sum = 0;
    for (const CharFormat& cf : f.runs) sum += f.tree->engine->charFormats.Intern(&cf);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.runs.size()));
}

// Baseline: the same search as a bare memcmp over a flat array, without the
// last-index shortcut.
void BM_MemcmpSearch(benchmark::State& state) {
  Fixture& f = Get();
  std::vector<CharFormat> table;
  table.reserve(kDistinctFormats + 1);
  for (auto _ : state) {
    table.clear();
    uint32_t sum = 0;
    for (const CharFormat& cf : f.runs) {
      size_t i = 0;
      while (i < table.size() && std::memcmp(&table[i], &cf, sizeof cf) != 0) i++;
      if (i == table.size()) table.push_back(cf);
      sum += uint32_t(i);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.runs.size()));
}

void BM_ReadingOrderWalk(benchmark::State& state) {
  Fixture& f = Get();
  DocNode* first = DocTreeBuilder::Column(f.tree->engine->pages->PageAt(1), 0)->FirstNode();
  for (auto _ : state) {
    int64_t count = 0;
    for (DocNode* n = first; n; n = n->NextInFlow()) count += n->flags & 1 ? 2 : 1;
    if (count != kNodes) state.SkipWithError("walk lost nodes");
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kNodes);
}

// Baseline: the same nodes through a plain array.
void BM_ArrayWalk(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    int64_t count = 0;
    for (DocNode* n : f.nodes) count += n->flags & 1 ? 2 : 1;
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kNodes);
}

BENCHMARK(BM_InternRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcmpSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingOrderWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrayWalk)->Unit(benchmark::kMillisecond);

}  // namespace
