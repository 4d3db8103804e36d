// Page 1 of every corpus .xlsx workbook as the reader now reads its parts
// (OoxmlParseZipItem: parts over 256 KB by pieces through ZipItemStream,
// smaller ones whole), and beside it the parts page 1 parses fed to the
// handler stack both ways: as the reader reads them and each inflated whole
// into one block first, the road before parts were streamed. Page 1 as it
// was is then page 1 - parts as read + parts from blocks. A part the heap
// cannot hold as a block is left out of both part passes, as the block road
// had shown nothing of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/workbook_bytes.h"
#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "ooxml/xml/xml_handler.h"
#include "ooxml/zip/zip_items.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "sheet/page/sheet_page.h"
#include "sheet/xlsx/xlsx_workbook.h"

namespace {

// One benchmark per workbook of the corpus, in name order.
constexpr int kMaxWorkbooks = 64;

std::vector<std::filesystem::path> CorpusWorkbooks() {
  std::vector<std::filesystem::path> paths = CorpusFilesOf("xlsx", ".xlsx");
  if (paths.size() > size_t(kMaxWorkbooks)) paths.resize(size_t(kMaxWorkbooks));
  return paths;
}

WorkbookBytes& Shared() {
  static WorkbookBytes* f = new WorkbookBytes(CorpusWorkbooks());
  return *f;
}

// The workbook of the benchmark's argument, labelled with its name; null
// (and the benchmark skipped) past the corpus.
const std::vector<uint8_t>* Workbook(benchmark::State& state) {
  static const std::vector<std::filesystem::path> names = CorpusWorkbooks();
  size_t w = size_t(state.range(0));
  if (w >= Shared().files.size()) {
    state.SkipWithError("no such corpus workbook");
    return nullptr;
  }
  state.SetLabel(names[w].filename().string());
  return &Shared().files[w];
}

// Takes every element and its text, as a reader's handler would, and keeps
// nothing.
class TakingHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override {
    c->handler = this;
    c->flags |= XmlFlagWantEnd;
    return 1;
  }
  int EndElement(XmlHandlerContext*) override { return 1; }
};

bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// The items page 1 parses: the workbook part, theme, styles and shared
// strings, the first sheet's part, and the drawing and chart parts.
std::vector<int32_t> FirstPageItems(const std::vector<uint8_t>& bytes) {
  std::vector<int32_t> items;
  auto* doc = new XlsxDocument;
  XlsxDocumentInit(doc, 1);
  g_CurrentXlsDocument = doc;
  if (doc->package.OpenMemory(bytes.data(), uint32_t(bytes.size())) && XlsxReadWorkbook(doc) &&
      doc->sheetIds.Count() > 0) {
    OoxmlPackage* p = &doc->package;
    std::string first;
    OoxmlPart* main = OoxmlMainPart(p);
    OoxmlRelationship* r =
        main ? OoxmlRelationships::FindByTypeAndId(main->relationships, kRelWorksheet, doc->sheetIds.At(0)->Data())
             : nullptr;
    if (r && r->NamesPart()) first = r->target->NormalisedPath().Data();
    for (int32_t n = 0; n < p->itemCount; n++) {
      const char* name = p->names[uint32_t(n)];
      if (!name) continue;
      bool wanted = std::strcmp(name, "xl/workbook.xml") == 0 || std::strcmp(name, "xl/styles.xml") == 0 ||
                    std::strcmp(name, "xl/sharedStrings.xml") == 0 || StartsWith(name, "xl/theme/") ||
                    name == first || (StartsWith(name, "xl/drawings/drawing") && !StartsWith(name, "xl/drawings/_")) ||
                    StartsWith(name, "xl/charts/chart");
      uint32_t size = ZipItemSize(p->zip, n);
      void* probe = wanted ? MemAlloc(size ? size : 1) : nullptr;
      if (probe) items.push_back(n);
      MemFree(probe);
    }
  }
  XlsxDocumentDestroy(doc);
  delete doc;
  g_CurrentXlsDocument = nullptr;
  return items;
}

struct FirstPageParts {
  std::vector<std::vector<int32_t>> items;  // per workbook
};

FirstPageParts& Parts() {
  static FirstPageParts* parts = [] {
    auto* p = new FirstPageParts;
    for (const auto& bytes : Shared().files) p->items.push_back(FirstPageItems(bytes));
    return p;
  }();
  return *parts;
}

void BM_XlsxFirstPage(benchmark::State& state) {
  const std::vector<uint8_t>* workbook = Workbook(state);
  if (!workbook) return;
  const std::vector<uint8_t>& bytes = *workbook;
  int64_t pages = 0;
  for (auto _ : state) {
    {
      auto* doc = new XlsxDocument;
      XlsxDocumentInit(doc, 1);
      g_CurrentXlsDocument = doc;
      ConvertRequest request{};
      request.status = 1;
      int32_t status = 1;
      if (doc->package.OpenMemory(bytes.data(), uint32_t(bytes.size())) && XlsxReadWorkbook(doc) &&
          doc->entries.Count() > 0 && XlsxLoadSheet(doc, 0, &status) && XlsBuildSheetPage(doc, 0, &request))
        ++pages;
      delete request.page;
      XlsDocFreeSheets(doc);
      delete request.document;
      g_CurrentXlsDocument = nullptr;
      XlsxDocumentDestroy(doc);
      delete doc;
    }
  }
  g_EngineStatus = 1;
  state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_XlsxFirstPage)->DenseRange(0, std::max(0, int(CorpusWorkbooks().size()) - 1))->Unit(benchmark::kMillisecond);

// A part of page 1 parsed one way: 1 when it was.
using PartParse = int (*)(OoxmlPackage* package, int32_t item, XmlElementHandler* handler);

// Opens the workbook's package each time and parses the parts of page 1
// the given way.
void ParseFirstPageParts(benchmark::State& state, PartParse parse) {
  const std::vector<uint8_t>* workbook = Workbook(state);
  if (!workbook) return;
  const std::vector<int32_t>& items = Parts().items[size_t(state.range(0))];
  int64_t parsed = 0;
  for (auto _ : state) {
    auto* package = new OoxmlPackage;
    if (package->OpenMemory(workbook->data(), uint32_t(workbook->size()))) {
      TakingHandler handler;
      for (int32_t n : items) parsed += parse(package, n, &handler);
    }
    delete package;
  }
  state.counters["parts"] = benchmark::Counter(double(parsed), benchmark::Counter::kAvgIterations);
}

// As OoxmlParseZipItem reads a part now.
int ParseAsRead(OoxmlPackage* package, int32_t n, XmlElementHandler* handler) {
  return OoxmlParseZipItem(package->zip, package->names[uint32_t(n)], n, XmlParseRoot{handler, 0, 0}, 0, nullptr,
                           nullptr);
}

// Inflated whole into a block, then parsed from it: the road before parts
// were read by pieces.
int ParseFromBlock(OoxmlPackage* package, int32_t n, XmlElementHandler* handler) {
  uint32_t size = ZipItemSize(package->zip, n);
  auto* block = static_cast<uint8_t*>(MemAlloc(size ? size : 1));
  if (!block) return 0;
  uint32_t got = 0;
  if (!ZipLoadItem("", package->zip, n, block, &got)) {
    MemFree(block);
    return 0;
  }
  // The parse owns the block from here.
  return XmlParseBlock(block, got, package->names[uint32_t(n)], XmlParseRoot{handler, 0, 0}, 0, nullptr);
}

void BM_XlsxFirstPagePartsAsRead(benchmark::State& state) { ParseFirstPageParts(state, ParseAsRead); }
BENCHMARK(BM_XlsxFirstPagePartsAsRead)->DenseRange(0, std::max(0, int(CorpusWorkbooks().size()) - 1))->Unit(benchmark::kMillisecond);

void BM_XlsxFirstPagePartsFromBlocks(benchmark::State& state) { ParseFirstPageParts(state, ParseFromBlock); }
BENCHMARK(BM_XlsxFirstPagePartsFromBlocks)->DenseRange(0, std::max(0, int(CorpusWorkbooks().size()) - 1))->Unit(benchmark::kMillisecond);

}  // namespace
