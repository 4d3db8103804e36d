// A plain-text document of 4 MB: the largest corpus text in code page 949
// repeated to 4 MB, decoded and inserted at the cursor (nodes of at most 100
// cells), beside the bare decode plus a loop that cuts the same UTF-16 into
// 100-unit chunks; then the width of every cell, beside the glyph engine
// measuring the same characters directly at the same size. Each run reports
// "units/s".
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "graphics/text/font_engine_holder.h"
#include "richtext/edit/doc_view.h"
#include "richtext/ops/char_width.h"
#include "runtime/state/runtime_hooks.h"
#include "tests/support/doc_tree_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// Measures decoding, inserting and cell widths on one shared text. Source loads the CP949 bytes
// once, Decode turns them into UTF-16 and InsertDocument puts the result into a one-column
// document. The benchmarks call Ready first, then open a heap and register the codec before they
// decode; the two that measure widths also keep a Fonts object alive. Units are summed over the
// iterations, because the counter divides the sum by the whole measured time.
constexpr size_t kTextBytes = 4u << 20;
constexpr int32_t kChunk = 100;
const char* kFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

const char* FontPath() { return kFont; }

// The largest file of the corpus's txt folder, repeated to 4 MB.
const std::vector<uint8_t>& Source() {
  static std::vector<uint8_t> bytes = [] {
    std::string dir = std::string(PL_CORPUS_DIR) + "/txt";
    std::string best;
    // Starting from 0 with a strict comparison passes over empty files; among files of equal size
    // the first one listed is kept.
    off_t size = 0;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        struct stat st;
        std::string path = dir + "/" + e->d_name;
        // The stat result is tested first, since st holds nothing usable after a failure. S_ISREG
        // drops subfolders, "." and ".." as well.
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > size) {
          size = st.st_size;
          best = path;
        }
      }
      closedir(d);
    }
    std::vector<uint8_t> file, out;
    if (FILE* f = best.empty() ? nullptr : std::fopen(best.c_str(), "rb")) {
      uint8_t chunk[65536];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) file.insert(file.end(), chunk, chunk + n);
      std::fclose(f);
    }
    while (!file.empty() && out.size() < kTextBytes) out.insert(out.end(), file.begin(), file.end());
    // Whole copies are appended until the target is reached, then the excess is cut: a file of 1.5
    // MB is copied three times to 4.5 MB and trimmed to 4 MB. With no file the result stays empty,
    // which Ready turns into a skip.
    out.resize(file.empty() ? 0 : kTextBytes);
    return out;
  }();
  return bytes;
}

// Sets the finder hook before asking for the engine, and undoes both on destruction. The engine
// pointer may be null, hence the test before freeing.
struct Fonts {
  Fonts() {
    g_RuntimeHooks.uiFontFinder = FontPath;
    g_FontEngineHolder = FontEngineGet();
  }
  ~Fonts() {
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
    g_RuntimeHooks.uiFontFinder = nullptr;
  }
};

// On false the caller must return without entering its loop. The call also loads the corpus on
// first use, which keeps the file reading out of the measured time.
bool Ready(benchmark::State& state) {
  if (Source().empty()) {
    state.SkipWithError("no corpus text");
    return false;
  }
  return true;
}

// Returns UTF-16 units, not bytes; a Hangul syllable takes two bytes in CP949 but one unit here.
int32_t Decode(EngineString* text) {
  Cp949ToUnicodeString(text, Source().data(), int32_t(Source().size()));
  return StrLength(text);
}

// A one-column document holding the decoded text.
DocFrame* InsertDocument(DocTreeBuilder* tree, const EngineString* text) {
  DocFrame* column = DocTreeBuilder::Column(tree->AddPage(1), 0);
  DocTreeBuilder::AddText(column, u"\n");
  tree->engine->view.InsertText(StrData(text), StrLength(text));
  return column;
}

void BM_DecodeInsert(benchmark::State& state) {
  if (!Ready(state)) return;
  // Declared ahead of the objects that work in it, so it is destroyed after them.
  EngineHeapScope heap{512 << 20};
  Cp949RegisterAcpCodec();
  int64_t units = 0;
  for (auto _ : state) {
    auto* tree = new DocTreeBuilder;
    EngineString text{};
    units += Decode(&text);
    benchmark::DoNotOptimize(InsertDocument(tree, &text));
    // Tearing the document down is not part of inserting it.
    state.PauseTiming();
    StrRelease(&text);
    delete tree;
    state.ResumeTiming();
  }
  state.counters["units/s"] = benchmark::Counter(double(units), benchmark::Counter::kIsRate);
}

void BM_DecodeChunkBaseline(benchmark::State& state) {
  if (!Ready(state)) return;
  EngineHeapScope heap{512 << 20};
  Cp949RegisterAcpCodec();
  int64_t units = 0;
  std::vector<uint16_t> chunk(kChunk);
  for (auto _ : state) {
    EngineString text{};
    int32_t n = Decode(&text);
    const uint16_t* data = StrData(&text);
    uint64_t sum = 0;
    for (int32_t i = 0; i < n; i += kChunk) {
      // The last chunk may be short: 250 units are taken as 100, 100 and 50. Since i < n, take is
      // at least 1 and the index take - 1 below stays valid.
      int32_t take = n - i < kChunk ? n - i : kChunk;
      std::copy(data + i, data + i + take, chunk.begin());
      // Reading one unit of each chunk into a sum that is handed to DoNotOptimize keeps the copies
      // from being optimized away.
      sum += chunk[size_t(take - 1)];
    }
    benchmark::DoNotOptimize(sum);
    units += n;
    StrRelease(&text);
  }
  state.counters["units/s"] = benchmark::Counter(double(units), benchmark::Counter::kIsRate);
}

void BM_MeasureCells(benchmark::State& state) {
  if (!Ready(state)) return;
  EngineHeapScope heap{512 << 20};
  Cp949RegisterAcpCodec();
  // Constructed before the tree and therefore destroyed after it, so the font engine outlives the
  // document.
  Fonts fonts;
  DocTreeBuilder tree;
  EngineString text{};
  Decode(&text);
  DocFrame* column = InsertDocument(&tree, &text);
  StrRelease(&text);
  int64_t units = 0;
  for (auto _ : state) {
    int64_t total = 0;
    for (DocNode* n = column->FirstNode(); n; n = n->owner->Next(n))
      for (int32_t i = 0; i < n->CellCount(); i++) total += DocEngineCellWidthAt(tree.engine, n, i);
    benchmark::DoNotOptimize(total);
    // A second walk does the counting, with one addition per node instead of one per cell.
    for (DocNode* n = column->FirstNode(); n; n = n->owner->Next(n)) units += n->CellCount();
  }
  state.counters["units/s"] = benchmark::Counter(double(units), benchmark::Counter::kIsRate);
}

void BM_GlyphDirectBaseline(benchmark::State& state) {
  if (!Ready(state)) return;
  EngineHeapScope heap{512 << 20};
  Cp949RegisterAcpCodec();
  Fonts fonts;
  EngineString text{};
  int32_t n = Decode(&text);
  const uint16_t* data = StrData(&text);
  int64_t units = 0;
  for (auto _ : state) {
    // The font is set once per pass, outside the character loop, so its cost is spread over the
    // whole text.
    FontEngineSetFont(g_FontEngineHolder, 10, 0, 0, 0, 0, 0, 1000);
    int64_t total = 0;
    for (int32_t i = 0; i < n; i++) total += FontEngineCodeWidth(g_FontEngineHolder, data[i]) * 20;
    benchmark::DoNotOptimize(total);
    units += n;
  }
  // data points into this string, so it can be released only after the loop.
  StrRelease(&text);
  state.counters["units/s"] = benchmark::Counter(double(units), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DecodeInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeChunkBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphDirectBaseline)->Unit(benchmark::kMillisecond);
