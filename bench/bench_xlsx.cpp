// The .xlsx reader on the two largest corpus workbooks: opening the
// package, reading the workbook, theme, styles and shared strings, loading
// every sheet and building its page, beside a bare expat pass (no handlers)
// over the same parts unzipped through the same package. The ratio of the
// two is the reader's and the page builder's cost over parsing alone.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/workbook_bytes.h"
#include "ooxml/package/package.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "sheet/page/sheet_page.h"
#include "sheet/xlsx/xlsx_workbook.h"
#include "sheet/xlsx/xlsx_workbook.h"

namespace {

constexpr size_t kWorkbooks = 2;

std::vector<std::filesystem::path> LargestWorkbooks() {
  std::vector<std::filesystem::path> paths = CorpusFilesOf("xlsx", ".xlsx");
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
    return std::filesystem::file_size(a) > std::filesystem::file_size(b);
  });
  if (paths.size() > kWorkbooks) paths.resize(kWorkbooks);
  return paths;
}

// The parts the reader parses.
bool ReadersPart(const char* name) {
  return std::strncmp(name, "xl/worksheets/sheet", 19) == 0 || std::strcmp(name, "xl/workbook.xml") == 0 ||
         std::strcmp(name, "xl/styles.xml") == 0 || std::strcmp(name, "xl/sharedStrings.xml") == 0 ||
         std::strncmp(name, "xl/theme/", 9) == 0;
}

WorkbookBytes& Shared() {
  static WorkbookBytes* f = new WorkbookBytes(LargestWorkbooks());
  return *f;
}

void BM_XlsxOpenLoadAndBuildPages(benchmark::State& state) {
  WorkbookBytes& f = Shared();
  if (f.files.empty()) {
    state.SkipWithError("no corpus workbooks");
    return;
  }
  int64_t pages = 0;
  for (auto _ : state) {
    for (auto& bytes : f.files) {
      auto* doc = new XlsxDocument;
      XlsxDocumentInit(doc, 1);
      g_CurrentXlsDocument = doc;
      ConvertRequest request{};
      request.status = 1;
      if (doc->package.OpenMemory(bytes.data(), uint32_t(bytes.size())) && XlsxReadWorkbook(doc)) {
        for (int32_t n = 0; n < doc->entries.Count(); n++) {
          int32_t status = 1;
          if (XlsxLoadSheet(doc, n, &status) && XlsBuildSheetPage(doc, n, &request)) ++pages;
          delete request.page;
          request.page = nullptr;
          XlsDocFreeSheets(doc);
        }
      }
      delete request.document;
      g_CurrentXlsDocument = nullptr;
      XlsxDocumentDestroy(doc);
      delete doc;
    }
  }
  g_EngineStatus = 1;
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.counters["pages"] = benchmark::Counter(double(pages), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_XlsxOpenLoadAndBuildPages)->Unit(benchmark::kMillisecond);

// Baseline: the same parts unzipped and parsed by expat without handlers.
void BM_XlsxBareExpatPass(benchmark::State& state) {
  WorkbookBytes& f = Shared();
  if (f.files.empty()) {
    state.SkipWithError("no corpus workbooks");
    return;
  }
  int64_t parts = 0;
  for (auto _ : state) {
    for (auto& bytes : f.files) {
      auto* package = new OoxmlPackage;
      if (package->OpenMemory(bytes.data(), uint32_t(bytes.size()))) {
        for (int32_t n = 0; n < package->itemCount; n++) {
          const char* name = package->names[uint32_t(n)];
          if (!name || !ReadersPart(name)) continue;
          uint32_t size = ZipItemSize(package->zip, n);
          auto* buffer = static_cast<uint8_t*>(MemAlloc(size ? size : 1));
          if (!buffer) continue;  // a part the heap cannot hold, as for the reader
          uint32_t got = 0;
          if (ZipLoadItem("", package->zip, n, buffer, &got)) {
            XML_Parser parser = XML_ParserCreate(nullptr);
            XML_Parse(parser, reinterpret_cast<const char*>(buffer), int(got), 1);
            XML_ParserFree(parser);
            ++parts;
          }
          MemFree(buffer);
        }
      }
      delete package;
    }
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.counters["parts"] = benchmark::Counter(double(parts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_XlsxBareExpatPass)->Unit(benchmark::kMillisecond);

}  // namespace
