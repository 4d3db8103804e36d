// Page search beside memmem over the same UTF-16 text in one buffer, and the
// text-layout reflow beside building the page it reflows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/flow/page_flow.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/search/page_search.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// Builds pages of many one-run text blocks and times page calls on them against simpler work on
// the same text. DensePage supplies both sides: a record page for search and reflow, and a flat
// copy for memmem. Each benchmark opens its engine heap scope before it builds a page; locals are
// destroyed in reverse, so the page goes while its heap still stands.
constexpr int kDenseBlocks = 2000;
constexpr int32_t kHeapBudget = 256 << 20;
const std::u16string kLine = u"the quick brown fox jumps over the lazy dog ";
const std::u16string kNeedle = u"lazy";
const std::u16string kRare = u"zebra";

void AddBlock(PageModelPage* page, const std::u16string& text) {
  auto* b = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
  TextRun* r = TextBlockAddRun(b);
  // Resize counts UTF-16 units but memcpy counts bytes, hence the doubling: the 44-unit line
  // copies 88 bytes.
  r->chars.Resize(uint32_t(text.size()));
  std::memcpy(r->chars.Data(), text.data(), text.size() * 2);
}

// doc must stay declared before page, whose initializer appends to it. flat takes the same strings
// in block order with nothing between them: 2000 plain blocks give 88,000 units, and 88,005 when
// the last one also carries the rare word.
struct DensePage {
  PageModelDocument doc;
  PageModelPage* page = DocAppendNewPage(&doc);
  std::u16string flat;
  explicit DensePage(int blocks, bool rareAtEnd) {
    for (int i = 0; i < blocks; i++) {
      std::u16string t = (rareAtEnd && i == blocks - 1) ? kLine + kRare : kLine;
      AddBlock(page, t);
      flat += t;
    }
  }
};

SearchQuery Query(const std::u16string& s) {
  return SearchQuery{reinterpret_cast<const uint16_t*>(s.data()), int32_t(s.size()), 0, 0};
}

size_t CountMemmem(const std::u16string& flat, const std::u16string& needle) {
  size_t n = 0;
  const char* hay = reinterpret_cast<const char*>(flat.data());
  size_t len = flat.size() * 2, nlen = needle.size() * 2;
  // Stepping one UTF-16 unit past the start of a hit, not past its end, lets overlapping matches
  // count.
  for (const char* at = hay; (at = static_cast<const char*>(memmem(at, len - (at - hay), needle.data(), nlen)));
       at += 2)
    ++n;
  return n;
}

void BM_MarkAllDensePage(benchmark::State& state) {
  EngineHeapScope heap{kHeapBudget};
  DensePage p(kDenseBlocks, false);
  SearchQuery q = Query(kNeedle);
  for (auto _ : state) {
    // The reset runs in the timed loop, so its cost is part of the result.
    SearchReset(&p.doc, p.page);
    SearchMarkAllInPage(&p.doc, q, 1, p.page, 0);
  }
}
BENCHMARK(BM_MarkAllDensePage);

void BM_MemmemDensePage(benchmark::State& state) {
  EngineHeapScope heap{kHeapBudget};
  DensePage p(kDenseBlocks, false);
  for (auto _ : state) benchmark::DoNotOptimize(CountMemmem(p.flat, kNeedle));
}
BENCHMARK(BM_MemmemDensePage);

void BM_FindOnlyHitAtPageEnd(benchmark::State& state) {
  EngineHeapScope heap{kHeapBudget};
  DensePage p(kDenseBlocks, true);
  SearchQuery q = Query(kRare);
  for (auto _ : state) {
    // The search state lives in the document, which outlasts the loop, so each find starts from a
    // fresh one.
    SearchStateMakeFresh(&p.doc.search);
    benchmark::DoNotOptimize(SearchFindInPage(&p.doc, q, 1, p.page, 0));
  }
}
BENCHMARK(BM_FindOnlyHitAtPageEnd);

void BM_MemmemOnlyHitAtPageEnd(benchmark::State& state) {
  EngineHeapScope heap{kHeapBudget};
  DensePage p(kDenseBlocks, true);
  for (auto _ : state) benchmark::DoNotOptimize(CountMemmem(p.flat, kRare));
}
BENCHMARK(BM_MemmemOnlyHitAtPageEnd);

constexpr int kReflowBlocks = 500;

void BM_BuildPage500(benchmark::State& state) {
  EngineHeapScope heap{kHeapBudget};
  for (auto _ : state) {
    DensePage p(kReflowBlocks, false);
    benchmark::DoNotOptimize(p.page);
  }
}
BENCHMARK(BM_BuildPage500);

void BM_BuildAndReflowPage500(benchmark::State& state) {
  EngineHeapScope heap{kHeapBudget};
  PageView view{96, 96, 100, nullptr};
  for (auto _ : state) {
    // The merge is given the page itself, so each pass needs a new one; subtract BM_BuildPage500
    // to get the reflow alone.
    DensePage p(kReflowBlocks, false);
    FlowView flow{&view, 480, 640, 0, 0, 0, 0, 0, 0};
    PageMergeTextBlocks(&p.doc, p.page, &flow);
    benchmark::DoNotOptimize(p.page->records.Count());
  }
}
BENCHMARK(BM_BuildAndReflowPage500);

}  // namespace
