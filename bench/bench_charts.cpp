// Charts: the chart sheet of a generated workbook (255 series of 1000
// points over a data sheet that stays loaded) read by the chart reader and
// validated, which evaluates every reference and pulls every point; and the
// corpus chart samples' sheets loaded with their charts and validated.
// Beside each, a pass in the same run walks the same records' headers and
// sums the same cells directly (of sheets loaded before the timing). The
// ratios are chart pass / direct pass; the corpus pass includes loading
// the sheets' cells.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/xls_samples.h"
#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "tests/support/chart_records.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int32_t kSeries = 255;
constexpr int32_t kPoints = 1000;
// Room for the data sheet's cells and the chart's points.
constexpr int32_t kHeapBudget = 256 << 20;

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }

int64_t WalkHeaders(const std::vector<uint8_t>& s, size_t from, size_t to) {
  int64_t seen = 0;
  for (size_t at = from; at + 4 <= to;) {
    uint32_t type = Le16(&s[at]), length = Le16(&s[at + 2]);
    seen += type + length;
    at += 4 + length;
  }
  return seen;
}

// The workbook stream of a file held in memory.
std::vector<uint8_t> GeneratedWorkbook() {
  using namespace ChartRecords;
  XlsBuilder b;
  int data = b.AddSheet("Data");
  Bytes cells;  // appended in place: the builder's record-by-record appends copy the whole body
  for (uint32_t r = 0; r < uint32_t(kPoints); r++)
    for (uint32_t c = 0; c < uint32_t(kSeries); c++) {
      Bytes record = B::Record(0x0203, B::Cell(r, c, 15) + B::F64(double((r * 7 + c * 3) % 101) - 20));
      cells.insert(cells.end(), record.begin(), record.end());
    }
  b.SheetRaw(data, cells);
  Bytes chart = Chart(500, 300);
  for (uint16_t s = 0; s < kSeries; s++)
    chart = chart + Series(1, 1) + Begin() + Brai(1, Area3d(0, 0, kPoints - 1, s, s)) + DataFormat(0xFFFF, s, s) +
            SerToCrt(0) + End();
  chart = chart + ShtProps() + AxisParent(0) + Begin() + Group(0, Line()) + End();
  int c = b.AddSheet("Chart", 0, 0x20);
  b.SheetRaw(c, chart);
  return b.File();
}

struct Generated {
  std::vector<uint8_t> file, stream;
  size_t chartFrom = 0, chartTo = 0;
};

Generated* TheGenerated() {
  static Generated* g = [] {
    auto* out = new Generated;
    EngineHeapScope heap(kHeapBudget);
    out->file = GeneratedWorkbook();
    out->stream = XlsWorkbookStream(out->file);
    // The chart sheet is the last substream: from its BOF to the end.
    const std::vector<uint8_t>& s = out->stream;
    for (size_t at = 0; at + 4 <= s.size();) {
      uint32_t type = Le16(&s[at]), length = Le16(&s[at + 2]);
      if (type == 0x0809 && at + 8 <= s.size() && Le16(&s[at + 6]) == 0x20) out->chartFrom = at;
      at += 4 + length;
    }
    out->chartTo = s.size();
    return out;
  }();
  return g;
}

double SumCells(XlsSheet* sheet) {
  double sum = 0;
  for (int32_t c = 0; c < kSeries; c++)
    for (int32_t r = 0; r < kPoints; r++)
      if (Cell* cell = SheetCellAt(sheet, r, c)) sum += cell->value;
  return sum;
}

void BM_GeneratedChartReadAndValidate(benchmark::State& state) {
  Generated* g = TheGenerated();
  EngineHeapScope heap(kHeapBudget);
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  g_CurrentXlsDocument = &doc;
  int32_t status = 1;
  if (!XlsDocumentOpenMemory(&doc, g->file.data(), int32_t(g->file.size()), &status) ||
      !XlsDocLoadSheet(&doc, 0, &status)) {
    state.SkipWithError("generated workbook not read");
    XlsDocumentDestroy(&doc);
    return;
  }
  int64_t points = 0;
  for (auto _ : state) {
    XlsSheetDelete(doc.sheets.At(1));
    doc.sheets.Set(1, nullptr);
    XlsDocLoadSheet(&doc, 1, &status);
    XlsSheet* sheet = doc.sheets.At(1);
    auto* chart = sheet && sheet->drawings.Count() ? static_cast<ChartShape*>(sheet->drawings.At(0)) : nullptr;
    if (!chart || !chart->model->Validate(nullptr)) {
      state.SkipWithError("generated chart not valid");
      break;
    }
    points += chart->model->plotArea->Series(kSeries - 1)->PointCount();
  }
  benchmark::DoNotOptimize(points);
  g_CurrentXlsDocument = nullptr;
  XlsDocumentDestroy(&doc);
  g_EngineStatus = 1;
}
BENCHMARK(BM_GeneratedChartReadAndValidate)->Unit(benchmark::kMillisecond);

void BM_GeneratedRecordsAndCellsDirect(benchmark::State& state) {
  Generated* g = TheGenerated();
  EngineHeapScope heap(kHeapBudget);
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  int32_t status = 1;
  if (!XlsDocumentOpenMemory(&doc, g->file.data(), int32_t(g->file.size()), &status) ||
      !XlsDocLoadSheet(&doc, 0, &status)) {
    state.SkipWithError("generated workbook not read");
    XlsDocumentDestroy(&doc);
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(WalkHeaders(g->stream, g->chartFrom, g->chartTo));
    benchmark::DoNotOptimize(SumCells(doc.sheets.At(0)));
  }
  XlsDocumentDestroy(&doc);
  g_EngineStatus = 1;
}
BENCHMARK(BM_GeneratedRecordsAndCellsDirect)->Unit(benchmark::kMillisecond);

// The corpus samples: every sheet loaded with its charts, every chart validated.
const char* const kSamples[] = {"poi__spreadsheet__WithThreeCharts.xls", "calamine__tests__OOM_alloc.xls"};

std::vector<XlsSample>* Samples() {
  static std::vector<XlsSample>* samples = new std::vector<XlsSample>(XlsSamples(kSamples));
  return samples;
}

template <class Each>
void ForEachSheet(XlsSample& s, Each each) {
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  g_CurrentXlsDocument = &doc;
  int32_t status = 1;
  if (XlsDocumentOpenMemory(&doc, s.file.data(), int32_t(s.file.size()), &status))
    for (int32_t n = 0; n < doc.entries.Count(); n++)
      if (XlsDocLoadSheet(&doc, n, &status)) each(doc.sheets.At(n));
  g_CurrentXlsDocument = nullptr;
  XlsDocumentDestroy(&doc);
  g_EngineStatus = 1;
}

void BM_CorpusChartsLoadAndValidate(benchmark::State& state) {
  std::vector<XlsSample>* samples = Samples();
  if (samples->empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  EngineHeapScope heap;
  for (auto _ : state)
    for (XlsSample& s : *samples)
      ForEachSheet(s, [](XlsSheet* sheet) {
        for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
          auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
          if (o->ShapeType() == kSheetShapeChart)
            benchmark::DoNotOptimize(static_cast<ChartShape*>(o)->model->Validate(nullptr));
        }
      });
}
BENCHMARK(BM_CorpusChartsLoadAndValidate)->Unit(benchmark::kMicrosecond);

void BM_CorpusRecordsAndCellsDirect(benchmark::State& state) {
  std::vector<XlsSample>* samples = Samples();
  EngineHeapScope heap;
  // The sheets are loaded once, outside the timing.
  std::vector<XlsDocument*> docs;
  for (XlsSample& s : *samples) {
    auto* doc = new XlsDocument;
    XlsDocumentInit(doc, 0);
    int32_t status = 1;
    if (XlsDocumentOpenMemory(doc, s.file.data(), int32_t(s.file.size()), &status))
      for (int32_t n = 0; n < doc->entries.Count(); n++) XlsDocLoadSheet(doc, n, &status);
    docs.push_back(doc);
  }
  for (auto _ : state) {
    for (size_t k = 0; k < samples->size(); k++) {
      const std::vector<uint8_t>& stream = (*samples)[k].stream;
      benchmark::DoNotOptimize(WalkHeaders(stream, 0, stream.size()));
      double sum = 0;
      for (int32_t n = 0; n < docs[k]->sheets.Count(); n++) {
        XlsSheet* sheet = docs[k]->sheets.At(n);
        for (int32_t r = 0; sheet && r < sheet->RowCount(); r++)
          if (XlsRowList* row = sheet->rows.At(r))
            for (int32_t c = 0; c < row->Count(); c++)
              if (Cell* cell = row->At(c)) sum += cell->value;
      }
      benchmark::DoNotOptimize(sum);
    }
  }
  for (XlsDocument* doc : docs) {
    XlsDocumentDestroy(doc);
    delete doc;
  }
  g_EngineStatus = 1;
}
BENCHMARK(BM_CorpusRecordsAndCellsDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
