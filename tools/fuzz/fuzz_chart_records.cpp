// The chart reader: the input is the chart substream (records between the
// chart's BOF and EOF) of an embedded chart in a one-sheet workbook with
// fixed cells; a first byte of 1 makes it a chart sheet instead. The sheet
// is loaded, every chart model validated and its scales computed, and the
// sheet's page built and drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "support/chart_records.h"
#include "support/fuzz_xls_workbook.h"

namespace {

int32_t LabelWidth(void*, const AxisScale* scale) { return 8 + scale->Count(); }

void CheckCharts(XlsSheet* sheet) {
  for (int32_t i = 0; sheet && i < sheet->drawings.Count(); i++) {
    auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
    if (!o || o->ShapeType() != kSheetShapeChart) continue;
    ChartModel* model = static_cast<ChartShape*>(o)->model;
    if (!model || !model->Validate(nullptr)) continue;
    ChartPlotArea* plot = model->plotArea;
    for (int32_t g = 0; g < plot->ValueAxisCount(); g++)
      if (ValueScale* s = plot->ValueAxisAt(g)->Values()) s->Fit(300, LabelWidth, nullptr);
    if (AxisScale* s = plot->categoryAxis->scale) s->Fit(200, LabelWidth, nullptr);
    EngineString text;
    StrEmpty(&text);
    for (int32_t s = 0; s < plot->SeriesCount(); s++)
      if (ChartSeries* series = plot->Series(s))
        for (int32_t p = 0; p < series->PointCount() && p < 64; p++) series->Point(p)->LabelText(&text);
    StrRelease(&text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  bool chartSheet = data[0] == 1;
  std::vector<uint8_t> image = ChartWorkbook(Bytes(data + 1, data + size), chartSheet);
  const int32_t n = chartSheet ? 2 : 0;
  FuzzXlsWorkbook(image, n, n, CheckCharts);
  return 0;
}
