// Long .docx documents through the event interface, on the engine's own
// heap: a generated document part of 20 MB opened to its first frame beside
// one of 200 KB of the same markup (the baseline: the work before page 1
// should not grow with the part), and documents of 1, 2 and 4 MB paged
// through to their last page (the time per page should not grow with the
// part either).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/document_road.h"
#include "tests/support/docx_builder.h"
#include "tests/support/large_docx.h"

namespace {

using namespace document_road;

constexpr size_t kFirstFrameSizes[] = {200 << 10, 20 << 20};
constexpr size_t kPagedSizes[] = {1 << 20, 2 << 20, 4 << 20};

std::string PathFor(size_t bytes) { return "/tmp/paperlantern_bench_large_" + std::to_string(bytes) + ".docx"; }

const std::string& Written(size_t bytes) {
  static std::vector<std::pair<size_t, std::string>> written;
  for (const auto& w : written)
    if (w.first == bytes) return w.second;
  DocxBuilder b;
  b.Body(LargeDocumentBody(bytes));
  b.WriteTo(PathFor(bytes));
  written.emplace_back(bytes, PathFor(bytes));
  return written.back().second;
}

void BM_DocxLargePartToFirstFrame(benchmark::State& state) {
  const size_t bytes = kFirstFrameSizes[state.range(0)];
  Sample sample{std::to_string(bytes >> 10) + " KB part", Written(bytes), ""};
  state.SetLabel(sample.name);
  OpenToFirstFrame(state, sample);
}

void BM_DocxLargePartPagedThrough(benchmark::State& state) {
  const size_t bytes = kPagedSizes[state.range(0)];
  state.SetLabel(std::to_string(bytes >> 20) + " MB part");
  OpenAndPageThrough(state, {Written(bytes)});
}

}  // namespace

BENCHMARK(BM_DocxLargePartToFirstFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxLargePartPagedThrough)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
