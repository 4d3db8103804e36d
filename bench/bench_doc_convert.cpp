// The .doc road in one run: every corpus .doc that opens and a generated
// 300-page .doc, opened through the event interface to the first frame
// shown (container, file reader, converter steps up to page 6, layout, page
// drawer, renderer), with runs measured in their faces and, as the baseline,
// in the glyph engine's widths of the UI font, and with every character
// kept in its run's face (no fallback faces); beside reading all the file's
// streams raw, and laying
// out the same text as a plain-text document (written beforehand; the open
// untimed, the layout of the whole text timed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/document_road.h"
#include "fonts/engine/face_finder.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/loader/doc_loader.h"
#include "worddoc/text/piece_table.h"
#include "richtext/ops/run_faces.h"
#include "graphics/text/cp949.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "tests/support/doc_writer.h"
#include "tests/support/engine_heap_scope.h"

namespace {

using namespace document_road;

constexpr int kGeneratedPages = 300;
constexpr int kParagraphsPerPage = 12;  // four-line paragraphs at the default size
const std::string kGeneratedPath = "/tmp/paperlantern_bench_300.doc";

// Paragraphs of words, each with its paragraph run, about 300 pages.
void WriteGeneratedDoc() {
  DocWriter w;
  std::string text;
  unsigned seed = 11;
  const char* words[] = {"document", "page", "viewer", "text", "the", "of", "paragraph", "layout", "column", "a"};
  for (int p = 0; p < kGeneratedPages * kParagraphsPerPage; p++) {
    size_t from = text.size();
    for (int k = 0; k < 48; k++) {
      seed = seed * 1103515245u + 12345u;
      text += words[(seed >> 16) % 10];
      text += ' ';
    }
    text += '\r';
    w.AddParaRun(DocWriter::kTextStart + uint32_t(from), DocWriter::kTextStart + uint32_t(text.size()), 0, {});
  }
  w.AddText(text);
  std::vector<uint8_t> bytes = w.Build();
  FILE* f = std::fopen(kGeneratedPath.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The main story of a .doc as CP949 text with CR LF line ends; false when
// the file does not open.
bool WriteTextOf(const std::string& path, const std::string& out) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  std::vector<uint8_t> bytes;
  for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back(uint8_t(c));
  std::fclose(in);
  EngineHeapScope heap(kHeapBudget);
  CompoundFile cfb{};
  cfb.Init();
  cfb.OpenMemory(bytes.data(), int32_t(bytes.size()));
  cfb.TakeError();
  DocFile file{};
  DocFileInit(&file);
  file.SetStorage(&cfb);
  bool ok = file.Open() != 0;
  std::string text;
  if (ok) {
    int32_t got = 0;
    uint16_t* units = DocReadCpRange(&file, 0, file.storyLength[kStoryMain], &got);
    for (int32_t i = 0; units && i < got; i++) {
      uint16_t u = units[i];
      if (u == 13 || u == 7 || u == 12) {
        text += "\r\n";
      } else if (u >= 32 && u < 128) {
        text += char(u);
      } else if (u >= 0xAC00) {
        uint16_t code = Cp949TableFromUnicode(u);
        text += char(code >> 8);
        text += char(code & 0xFF);
      }
    }
    MemFree(units);
  }
  DocFileDestroy(&file);
  cfb.Destroy();
  if (!ok) return false;
  FILE* f = std::fopen(out.c_str(), "wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return true;
}

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    Cp949RegisterAcpCodec();
    WriteGeneratedDoc();
    return CollectSamples("doc", ".doc", WriteTextOf, "generated-300-pages.doc", kGeneratedPath);
  }();
  return samples;
}

const Sample* SampleOf(benchmark::State& state) { return document_road::SampleOf(state, Samples()); }

void BM_DocOpenToFirstFrame(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  OpenToFirstFrame(state, *sample);
}

// Baseline: the same road with every run measured in the glyph engine's
// pixel widths of the UI font, as before runs had faces of their own.
void BM_DocOpenToFirstFrameGlyphWidths(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  DocEngineMeasureInFaces(false);
  OpenToFirstFrame(state, *sample);
  DocEngineMeasureInFaces(true);
}

// Baseline: the same road with every character kept in its run's face,
// as before characters the face lacks took the fallback faces.
void BM_DocOpenToFirstFrameNoFallback(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  FaceFallbackSwitch(false);
  OpenToFirstFrame(state, *sample);
  FaceFallbackSwitch(true);
}

// Baseline: the container opened from the file and every stream read raw.
void BM_DocStreamsReadRaw(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  EngineHeapScope heap(kHeapBudget);
  std::vector<uint8_t> buffer(1 << 16);
  for (auto _ : state) {
    CompoundFile cfb{};
    cfb.Init();
    EngineString path;
    StrFromCString(&path, sample->path.c_str());
    cfb.OpenFile(path);
    int64_t total = 0;
    for (int32_t s = 0; s < cfb.StreamCount(); s++) {
      CompoundStream* stream = cfb.Stream(s);
      if (!stream) continue;
      for (int32_t got; (got = stream->Read(buffer.data(), int32_t(buffer.size()))) > 0;) total += got;
    }
    benchmark::DoNotOptimize(total);
    cfb.Destroy();
  }
}

// Baseline: the same text laid out whole as a plain-text document.
void BM_DocTextLaidOutAsPlainText(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  TextLaidOutAsPlainText(state, *sample);
}

// The rich-text engine's open alone (container, file, the converter's first
// step, the paragraph marks), without the event road, layout or drawing.
void BM_DocEngineOpenAlone(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  EngineHeapScope heap(kHeapBudget);
  DocInstallLoader();
  for (auto _ : state) {
    state.PauseTiming();
    DocEngine* engine = FreshCacheEngine();
    state.ResumeTiming();
    engine->Open(sample->path.c_str(), 0);
    state.PauseTiming();
    state.counters["pages"] = engine->pages->PageCount();
    DocCacheRelease();
    state.ResumeTiming();
  }
}

void EachSample(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < Samples().size(); i++) b->Arg(int64_t(i));
}

BENCHMARK(BM_DocOpenToFirstFrame)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocOpenToFirstFrameNoFallback)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocOpenToFirstFrameGlyphWidths)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocEngineOpenAlone)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocStreamsReadRaw)->Apply(EachSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocTextLaidOutAsPlainText)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
