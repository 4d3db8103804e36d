// Sheet drawings: the corpus picture and drawing samples opened and their
// first sheet loaded (the Office Art reader, the shapes' reads) with every
// drawing's text rectangle computed, beside a pass in the same run that only
// walks the record headers of the same workbook streams and the Office Art
// record headers of their drawing records. The ratio is load / header pass.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/xls_samples.h"
#include "charts/drawings/sheet_shape.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "tests/support/engine_heap_scope.h"

namespace {

const char* const kSamples[] = {"poi__spreadsheet__SimpleWithImages.xls", "poi__spreadsheet__DrawingAndComments.xls",
                                "tika__test-documents__testEXCEL_textbox.xls"};

std::vector<XlsSample>* Samples() {
  static std::vector<XlsSample>* samples = new std::vector<XlsSample>(XlsSamples(kSamples));
  return samples;
}

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// BIFF record headers; inside drawing records the Office Art headers.
int64_t WalkHeaders(const std::vector<uint8_t>& s) {
  int64_t seen = 0;
  for (size_t at = 0; at + 4 <= s.size();) {
    uint32_t type = Le16(&s[at]), length = Le16(&s[at + 2]);
    size_t body = at + 4, end = body + length;
    if (end > s.size()) break;
    if (type == 0x00EC || type == 0x00EB)
      for (size_t r = body; r + 8 <= end;) {
        uint32_t verInst = Le16(&s[r]), artLength = Le32(&s[r + 4]);
        ++seen;
        r += 8 + ((verInst & 0xF) == 0xF ? 0 : artLength);
      }
    seen += type;
    at = end;
  }
  return seen;
}

void BM_DrawingsLoadAndTextRects(benchmark::State& state) {
  std::vector<XlsSample>* samples = Samples();
  if (samples->empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  EngineHeapScope heap;
  for (auto _ : state) {
    for (XlsSample& s : *samples) {
      XlsDocument doc;
      XlsDocumentInit(&doc, 0);
      g_CurrentXlsDocument = &doc;
      int32_t status = 1;
      if (XlsDocumentOpenMemory(&doc, s.file.data(), int32_t(s.file.size()), &status) &&
          XlsDocLoadSheet(&doc, 0, &status)) {
        XlsSheet* sheet = doc.sheets.At(0);
        for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
          auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
          o->SetRect(0, 0, 400, 300);
          benchmark::DoNotOptimize(o->textFractions[0]);
        }
      }
      g_CurrentXlsDocument = nullptr;
      XlsDocumentDestroy(&doc);
      g_EngineStatus = 1;
    }
  }
}
BENCHMARK(BM_DrawingsLoadAndTextRects)->Unit(benchmark::kMicrosecond);

void BM_RecordHeadersOnly(benchmark::State& state) {
  std::vector<XlsSample>* samples = Samples();
  for (auto _ : state)
    for (XlsSample& s : *samples) benchmark::DoNotOptimize(WalkHeaders(s.stream));
}
BENCHMARK(BM_RecordHeadersOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
