// The charts of the corpus workbook with three charts: what the view makes
// of each (a line chart with markers and its legend, a pie with its title,
// an area chart), and the area chart's page as paperlantern-render shows
// it, against a fixture that was looked at.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "chart_view_support.h"
#include "charts/model/chart_shape.h"
#include "charts/view/part_views.h"
#include "charts/view/pie_renderers.h"
#include "charts/view/series_renderer.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/corpus_file.h"
#include "support/rendered_fixture.h"

namespace {

// The first three tests open the workbook through Workbook, which loads the sheets and gathers
// their chart shapes. Each then asks Drawn for the chart of one type and checks the view it gets
// back. Drawn paints into a recording context held by the same Workbook, so a test can look at
// both the renderers' geometry and what was painted. The last test goes from the file path
// straight to a rendered page.
const char kThreeCharts[] = "xls/poi__spreadsheet__WithThreeCharts.xls";

// Publishes its document in a global for as long as it lives, so two of these must not overlap.
// The chart pointers are borrowed from the sheets' drawings and are not deleted here.
struct Workbook {
  explicit Workbook(const std::string& path) {
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    int32_t status = 1;
    // A failed open leaves the chart list empty; Drawn then returns null and the test stops at its
    // own assertion.
    if (!XlsDocumentOpen(&doc, path.c_str(), &status)) return;
    for (int32_t s = 0; s < doc.sheets.Count(); s++) {
      if (!XlsDocLoadSheet(&doc, s, &status) || !doc.sheets.At(s)) continue;
      XlsSheet* sheet = doc.sheets.At(s);
      for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
        auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
        // The shape type is the only check before this static cast, so the two must stay together.
        if (o && o->ShapeType() == 201) charts.push_back(static_cast<ChartShape*>(o));
      }
    }
  }
  ~Workbook() {
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc);
    g_EngineStatus = 1;
  }
  // The chart of the type drawn into a recording context at 400 by 300.
  ChartView* Drawn(int16_t type) {
    for (ChartShape* c : charts) {
      if (!c->model || c->model->ChartType() != type) continue;
      // A second call replaces the view, which ends the life of the pointer returned before.
      view = std::make_unique<ChartView>(c->model, &dc);
      view->SetPainter(std::make_unique<FixedPainter>(&dc));
      view->SetSize(400, 300);
      view->Draw(&dc);
      return view.get();
    }
    return nullptr;
  }
  XlsDocument doc;
  std::vector<ChartShape*> charts;
  RecordingContext dc;
  std::unique_ptr<ChartView> view;
};

TEST(CorpusChartsTest, LineChartWithMarkersAndLegend) {
  PL_CORPUS_FILE_OR_SKIP(threeCharts, kThreeCharts);
  Workbook book(threeCharts);
  ChartView* v = book.Drawn(kChartLine);
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->renderer);
  ASSERT_EQ(v->renderer->SeriesRendererCount(), 2);
  for (int32_t s = 0; s < 2; s++) {
    auto* line = dynamic_cast<LineSeriesRenderer*>(v->renderer->SeriesRendererAt(s));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->EntryCount(), 6);
    EXPECT_NE(line->kinds[0], kMarkerNone);
    // Each point stands higher than the axis line at value 0.
    for (size_t i = 0; i < line->boxes.size(); i++) EXPECT_LT(line->boxes[i].CentreY(), v->plot.Bottom());
  }
  ASSERT_TRUE(v->legendView);
  ASSERT_EQ(v->legendView->entries.size(), 2u);
  EXPECT_EQ(v->legendView->entries[0]->Text(), u"1st Column");
  // The legend's left edge lies beyond the plot's right edge, so the two cannot overlap.
  EXPECT_GT(v->legendView->box.x, v->plot.Right());
}

TEST(CorpusChartsTest, PieWithTitle) {
  PL_CORPUS_FILE_OR_SKIP(threeCharts, kThreeCharts);
  Workbook book(threeCharts);
  ChartView* v = book.Drawn(kChartPie);
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->titleView);
  // y grows downwards. With the plot's top at 40, a title bottom of 40 passes and 41 fails.
  EXPECT_LT(v->titleView->box.Bottom(), v->plot.y + 1);
  auto* pie = dynamic_cast<PieSeriesInfo*>(v->renderer->SeriesRendererAt(0));
  ASSERT_TRUE(pie);
  EXPECT_EQ(pie->polygons.size(), 6u);
  // Ties geometry to painting: the recording must hold as many of these entries as there are
  // polygons.
  EXPECT_EQ(book.dc.Count('P'), 6);
}

TEST(CorpusChartsTest, AreaChartModel) {
  PL_CORPUS_FILE_OR_SKIP(threeCharts, kThreeCharts);
  Workbook book(threeCharts);
  ChartView* v = book.Drawn(kChartArea);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->renderer->SeriesRendererCount(), 2);
  auto* area = dynamic_cast<AreaSeriesRenderer*>(v->renderer->SeriesRendererAt(1));
  ASSERT_TRUE(area);
  // Only a lower bound: ten or more points pass.
  EXPECT_GE(area->polygon.size(), 2u * 5);
}

TEST(CorpusChartsTest, AreaChart) {
  PL_CORPUS_FILE_OR_SKIP(threeCharts, kThreeCharts);
  ExpectRenderedPage(threeCharts, 3, std::string(PL_TEST_DATA_DIR) + "/charts/three_charts_area-480x640.png", 1000);
}

}  // namespace
