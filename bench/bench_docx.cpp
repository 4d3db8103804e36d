// The .docx road in one run: every corpus .docx that opens and a generated
// 300-page .docx, opened through the event interface to the first frame
// shown (package, supporting parts, first pass, formatting steps up to page
// 6, layout, page drawer, renderer); beside unzipping the document part and
// parsing it bare (a handler that does nothing), and laying out the same
// text as a plain-text document (written beforehand; the open untimed, the
// layout of the whole text timed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/document_road.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/memory/heap.h"
#include "tests/support/docx_builder.h"
#include "tests/support/engine_heap_scope.h"

namespace {

using namespace document_road;

constexpr int kGeneratedPages = 300;
constexpr int kParagraphsPerPage = 12;  // four-line paragraphs at the default size
const std::string kGeneratedPath = "/tmp/paperlantern_bench_300.docx";

void WriteGeneratedDocx() {
  std::string body;
  unsigned seed = 11;
  const char* words[] = {"document", "page", "viewer", "text", "the", "of", "paragraph", "layout", "column", "a"};
  for (int p = 0; p < kGeneratedPages * kParagraphsPerPage; p++) {
    body += "<w:p><w:r><w:t xml:space=\"preserve\">";
    for (int k = 0; k < 48; k++) {
      seed = seed * 1103515245u + 12345u;
      body += words[(seed >> 16) % 10];
      body += ' ';
    }
    body += "</w:t></w:r></w:p>";
  }
  body += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  DocxBuilder b;
  b.Body(body).Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>");
  std::vector<uint8_t> bytes = b.Bytes();
  FILE* f = std::fopen(kGeneratedPath.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Collects the text of w:t elements, paragraph ends as CR LF (ASCII only:
// the plain-text baseline needs no code page).
class TextCollector : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override {
    c->handler = this;
    if (std::strcmp(c->element.name, "w:t") == 0 || std::strcmp(c->element.name, "w:p") == 0)
      c->flags |= XmlFlagWantEnd;
    return 1;
  }
  int EndElement(XmlHandlerContext* c) override {
    if (std::strcmp(c->element.name, "w:t") == 0 && c->element.text) {
      for (const char* p = c->element.text; *p; p++)
        if (uint8_t(*p) >= 32 && uint8_t(*p) < 128) text += *p;
    } else if (std::strcmp(c->element.name, "w:p") == 0) {
      text += "\r\n";
    }
    return 1;
  }
  std::string text;
};

// The main part's name, or empty.
std::string MainPartName(OoxmlPackage* p) {
  OoxmlPart* main = OoxmlMainPart(p);
  return main ? std::string(main->name->ToString().Data()) : std::string();
}

bool WriteTextOf(const std::string& path, const std::string& out) {
  EngineHeapScope heap(kHeapBudget);
  OoxmlPackage* p = new OoxmlPackage();
  bool ok = p->Open(path.c_str()) && !MainPartName(p).empty();
  TextCollector collector;
  if (ok) ok = p->ParsePart(MainPartName(p).c_str(), &collector, 0) != 0;
  delete p;
  if (!ok) return false;
  FILE* f = std::fopen(out.c_str(), "wb");
  if (!f) return false;
  std::fwrite(collector.text.data(), 1, collector.text.size(), f);
  std::fclose(f);
  return true;
}

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    WriteGeneratedDocx();
    return CollectSamples("docx", ".docx", WriteTextOf, "generated-300-pages.docx", kGeneratedPath);
  }();
  return samples;
}

const Sample* SampleOf(benchmark::State& state) { return document_road::SampleOf(state, Samples()); }

void BM_DocxOpenToFirstFrame(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  OpenToFirstFrame(state, *sample);
}

// Baseline: the package opened, the document part unzipped and parsed by a
// handler that does nothing.
void BM_DocxDocumentPartParsedBare(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  EngineHeapScope heap(kHeapBudget);
  for (auto _ : state) {
    OoxmlPackage* p = new OoxmlPackage();
    p->Open(sample->path.c_str());
    XmlElementHandler bare;
    benchmark::DoNotOptimize(p->ParsePart(MainPartName(p).c_str(), &bare, 0));
    delete p;
  }
}

// Baseline: the same text laid out whole as a plain-text document.
void BM_DocxTextLaidOutAsPlainText(benchmark::State& state) {
  const Sample* sample = SampleOf(state);
  if (!sample) return;
  TextLaidOutAsPlainText(state, *sample);
}

void EachSample(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < Samples().size(); i++) b->Arg(int64_t(i));
}

BENCHMARK(BM_DocxOpenToFirstFrame)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxDocumentPartParsedBare)->Apply(EachSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocxTextLaidOutAsPlainText)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
