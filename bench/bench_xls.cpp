// The .xls reader on the corpus workbooks over 1 MB: opening each (compound
// file, globals, shared strings) and loading every sheet under the row
// budget, beside a raw pass that reads the same workbook streams record by
// record through the same compound-file reader and record stream. The
// ratio of the two is the reader's cost over bare record reading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/workbook_bytes.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/input/xls_input.h"
#include "workbook/input/xls_reader.h"
#include "sheet/xls/xls_workbook.h"

namespace {

std::vector<std::filesystem::path> LargeWorkbooks() {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PL_CORPUS_DIR) + "/xls/", error))
    if (entry.is_regular_file() && entry.file_size() > (1u << 20)) paths.push_back(entry.path());
  return paths;
}

WorkbookBytes& Shared() {
  static WorkbookBytes* f = new WorkbookBytes(LargeWorkbooks());
  return *f;
}

void BM_XlsOpenAndLoadAllSheets(benchmark::State& state) {
  WorkbookBytes& f = Shared();
  if (f.files.empty()) {
    state.SkipWithError("no corpus workbooks over 1 MB");
    return;
  }
  int64_t sheets = 0;
  for (auto _ : state) {
    for (auto& bytes : f.files) {
      XlsDocument doc;
      XlsDocumentInit(&doc, 0);
      g_CurrentXlsDocument = &doc;
      int32_t status = 1;
      if (XlsDocumentOpenMemory(&doc, bytes.data(), int32_t(bytes.size()), &status)) {
        for (int32_t n = 0; n < doc.entries.Count(); n++) {
          int32_t sheetStatus = 1;
          XlsDocLoadSheet(&doc, n, &sheetStatus);
          ++sheets;
          XlsDocFreeSheets(&doc);
        }
      }
      g_CurrentXlsDocument = nullptr;
      XlsDocumentDestroy(&doc);
    }
  }
  g_EngineStatus = 1;
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.counters["sheets"] = benchmark::Counter(double(sheets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_XlsOpenAndLoadAllSheets)->Unit(benchmark::kMillisecond);

// Baseline: the same streams, every record read and nothing kept.
void BM_XlsRawRecordPass(benchmark::State& state) {
  WorkbookBytes& f = Shared();
  if (f.files.empty()) {
    state.SkipWithError("no corpus workbooks over 1 MB");
    return;
  }
  int64_t records = 0;
  for (auto _ : state) {
    for (auto& bytes : f.files) {
      XlsInput input;
      input.InitMemory(bytes.data(), int32_t(bytes.size()));
      CfbReader cfb;
      cfb.Init(&input);
      CfbStream* stream = cfb.OpenStream("Workbook");
      if (!stream) continue;
      XlsDocument doc;
      XlsDocumentInit(&doc, 0);
      XlsReader reader;
      reader.Init(&doc, stream, 1);
      while (reader.ReadRecord()) ++records;
      XlsDocumentDestroy(&doc);
    }
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_XlsRawRecordPass)->Unit(benchmark::kMillisecond);

}  // namespace
