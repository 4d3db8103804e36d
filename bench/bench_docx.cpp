// The .docx road in one run: every corpus .docx that opens and a generated
// 300-page .docx, opened through the event interface to the first frame
// shown (package, supporting parts, first pass, formatting steps up to page
// 6, layout, page drawer, renderer); beside unzipping the document part and
// parsing it bare (a handler that does nothing), and laying out the same
// text as a plain-text document (written beforehand; the open untimed, the
// layout of the whole text timed).
//
// Formats: the corpus file with the most tables and a generated 300-page
// .docx of varied runs and 200 tables read whole by the reader (properties,
// tables, interned formats; no layout); beside a bare memcmp search of every
// cell's character format among the distinct records, and the plain-text
// layout of the same text.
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
#include "richtext/engine/docx_loader.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"
#include "tests/support/doc_tree_builder.h"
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

constexpr int kTables = 200;
const std::string kTablesPath = "/tmp/paperlantern_bench_300_tables.docx";
const char kTableHeavyFile[] = "poi__document__drawing.docx";

// 300 pages of paragraphs whose runs vary in size, weight, slant, colour and
// underline, with a bordered, shaded table every 18 paragraphs.
void WriteGeneratedTablesDocx() {
  std::string body;
  unsigned seed = 29;
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  const char* words[] = {"format", "run", "table", "cell", "the", "of", "border", "shading", "row", "a"};
  const char* colours[] = {"auto", "FF0000", "1F497D", "00B050"};
  int tables = 0;
  for (int p = 0; p < kGeneratedPages * kParagraphsPerPage; p++) {
    body += "<w:p><w:pPr><w:spacing w:after=\"" + std::to_string(next() % 4 * 60) + "\"/>" +
            (next() % 3 == 0 ? "<w:jc w:val=\"center\"/>" : "") + "</w:pPr>";
    for (int r = 0; r < 4; r++) {
      body += "<w:r><w:rPr>" + std::string(next() % 2 ? "<w:b/>" : "") + (next() % 3 == 0 ? "<w:i/>" : "") +
              (next() % 5 == 0 ? "<w:u w:val=\"single\"/>" : "") + "<w:color w:val=\"" + colours[next() % 4] +
              "\"/><w:sz w:val=\"" + std::to_string(18 + next() % 4 * 2) + "\"/></w:rPr><w:t xml:space=\"preserve\">";
      for (int k = 0; k < 12; k++) {
        body += words[next() % 10];
        body += ' ';
      }
      body += "</w:t></w:r>";
    }
    body += "</w:p>";
    if (p % 18 == 17 && tables < kTables) {
      tables++;
      body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/>"
              "<w:insideH w:val=\"dotted\" w:sz=\"4\"/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
              "<w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
      for (int row = 0; row < 3; row++) {
        body += "<w:tr>";
        for (int c = 0; c < 3; c++)
          body += "<w:tc><w:tcPr><w:shd w:val=\"clear\" w:fill=\"" + std::string(c == row ? "D9D9D9" : "auto") +
                  "\"/></w:tcPr><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>cell " + std::to_string(row * 3 + c) +
                  "</w:t></w:r></w:p></w:tc>";
        body += "</w:tr>";
      }
      body += "</w:tbl>";
    }
  }
  body += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  DocxBuilder b;
  b.Body(body).Styles("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                      "<w:rPr><w:sz w:val=\"22\"/></w:rPr></w:style>");
  std::vector<uint8_t> bytes = b.Bytes();
  FILE* f = std::fopen(kTablesPath.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

const std::vector<Sample>& FormatSamples() {
  static const std::vector<Sample> samples = [] {
    WriteGeneratedTablesDocx();
    std::vector<Sample> out;
    Sample heavy{kTableHeavyFile, std::string(PL_CORPUS_DIR) + "/docx/" + kTableHeavyFile,
                 "/tmp/paperlantern_bench_docx_formats_0.txt"};
    if (WriteTextOf(heavy.path, heavy.textPath)) out.push_back(heavy);
    Sample generated{"generated-300-pages-200-tables.docx", kTablesPath, "/tmp/paperlantern_bench_docx_formats_1.txt"};
    if (WriteTextOf(generated.path, generated.textPath)) out.push_back(generated);
    return out;
  }();
  return samples;
}

// The whole document read by the reader into a fresh engine (no layout).
struct ReadWhole {
  explicit ReadWhole(const std::string& path) {
    DocxInstallReader();
    DocEngine* e = tree.engine;
    e->ResetPages(1);
    e->ResetState(0);
    e->documentKind = kDocKindDocx;
    package = new OoxmlPackage();
    if (package->Open(path.c_str())) {
      loader = new DocxLoader(e, package);
      ok = loader->Load(e, kAllPages) == 1;
    }
  }
  ~ReadWhole() {
    delete loader;
    delete package;
    DocxSetReader(nullptr);
  }
  DocTreeBuilder tree{kDocKindDocx};
  OoxmlPackage* package = nullptr;
  DocxLoader* loader = nullptr;
  bool ok = false;
};

void BM_DocxFormatsReadAndInterned(benchmark::State& state) {
  const Sample* sample = document_road::SampleOf(state, FormatSamples());
  if (!sample) return;
  EngineHeapScope heap(kHeapBudget);
  for (auto _ : state) {
    ReadWhole read(sample->path);
    if (!read.ok) state.SkipWithError("not read");
    state.counters["charFormats"] = read.tree.engine->charFormats.Size();
    state.counters["paraFormats"] = read.tree.engine->paraFormats.Size();
  }
}

// Baseline: every cell's character format searched bare (memcmp) among the
// distinct records, what interning costs without reading the file.
void BM_DocxFormatRecordsSearchedBare(benchmark::State& state) {
  const Sample* sample = document_road::SampleOf(state, FormatSamples());
  if (!sample) return;
  EngineHeapScope heap(kHeapBudget);
  ReadWhole read(sample->path);
  DocEngine* e = read.tree.engine;
  std::vector<CharFormat> distinct;
  for (int32_t i = 0; i < e->charFormats.Size(); i++) distinct.push_back(*FormatTableAt(&e->charFormats, i));
  std::vector<CharFormat> cells;
  for (DocNode* n = e->FirstNode(); n; n = n->NextInFlow())
    for (int32_t i = 0; i < n->CellCount(); i++) cells.push_back(*FormatTableAt(&e->charFormats, n->CellAt(i)->format));
  for (auto _ : state) {
    size_t found = 0;
    for (const CharFormat& c : cells)
      for (const CharFormat& d : distinct)
        if (std::memcmp(&c, &d, sizeof c) == 0) {
          found++;
          break;
        }
    benchmark::DoNotOptimize(found);
  }
  state.counters["cells"] = double(cells.size());
}

void BM_DocxFormatsTextLaidOutAsPlainText(benchmark::State& state) {
  const Sample* sample = document_road::SampleOf(state, FormatSamples());
  if (!sample) return;
  TextLaidOutAsPlainText(state, *sample);
}

void EachFormatSample(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < FormatSamples().size(); i++) b->Arg(int64_t(i));
}

BENCHMARK(BM_DocxFormatsReadAndInterned)->Apply(EachFormatSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxFormatRecordsSearchedBare)->Apply(EachFormatSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocxFormatsTextLaidOutAsPlainText)->Apply(EachFormatSample)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_DocxOpenToFirstFrame)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocxDocumentPartParsedBare)->Apply(EachSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocxTextLaidOutAsPlainText)->Apply(EachSample)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
