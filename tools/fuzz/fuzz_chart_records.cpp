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
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "sheet/model/xls_document.h"
#include "sheet/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/chart_records.h"
#include "support/fuzz_sheet_page.h"

namespace {

XlsDocument g_doc;  // globals: a raise leaves no destructor to skip
ConvertRequest g_request;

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
  KelTryFrame frame;
  XlsDocumentInit(&g_doc, 0);
  g_CurrentXlsDocument = &g_doc;
  kel_try(frame) {
    int32_t status = 1;
    if (XlsDocumentOpenMemory(&g_doc, image.data(), int32_t(image.size()), &status)) {
      int32_t n = chartSheet ? 2 : 0, sheetStatus = 1;
      if (XlsDocLoadSheet(&g_doc, n, &sheetStatus)) {
        CheckCharts(g_doc.sheets.At(n));
        if (XlsBuildSheetPage(&g_doc, n, &g_request) && g_request.page)
          FuzzDrawSheetPage(g_request.document, g_request.page);
      }
      delete g_request.page;
      g_request.page = nullptr;
      XlsDocFreeSheets(&g_doc);
    }
  }
  KelTryFailed(&frame);
  delete g_request.page;
  g_request.page = nullptr;
  delete g_request.document;
  g_request.document = nullptr;
  g_CurrentXlsDocument = nullptr;
  XlsDocumentDestroy(&g_doc);
  g_EngineStatus = 1;
  return 0;
}
