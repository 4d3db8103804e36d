// Every chart of the corpus workbooks read into its model: chart type,
// series and point counts and first values, checked against the cells the
// series refer to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "support/corpus_file.h"

namespace {


// Keeps one document open for a scope. The global current document points into this object, so two
// of these must not be alive at once: the second would replace the first, and either destructor
// would clear the pointer for both.
struct Workbook {
  explicit Workbook(const std::string& path) {
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    int32_t status = 1;
    ok = XlsDocumentOpen(&doc, path.c_str(), &status);
  }
  ~Workbook() {
    // The global is cleared before the document it points to is destroyed. The engine status goes
    // back to 1 so that an error from one workbook is not carried into the next.
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc);
    g_EngineStatus = 1;
  }
  // Loads sheet n and picks the charts out of its drawings. The pointers belong to the document
  // and are good only while this Workbook lives. A sheet that fails to load, or a null one, gives
  // an empty list.
  std::vector<ChartShape*> Charts(int32_t n) {
    std::vector<ChartShape*> out;
    int32_t status = 1;
    if (!XlsDocLoadSheet(&doc, n, &status)) return out;
    XlsSheet* sheet = doc.sheets.At(n);
    for (int32_t i = 0; sheet && i < sheet->drawings.Count(); i++) {
      auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
      // The cast is unchecked, so the shape type has to be tested first; empty drawing slots are
      // passed over.
      if (o && o->ShapeType() == kSheetShapeChart) out.push_back(static_cast<ChartShape*>(o));
    }
    return out;
  }
  XlsDocument doc;
  bool ok = false;
};

std::string Name(ChartSeries* s) {
  EngineString n;
  StrEmpty(&n);
  s->NameText(&n);
  // The narrow text is copied into the std::string before the engine string it came from is
  // released.
  std::string out = StrNarrow(&n);
  StrRelease(&n);
  return out;
}

// Every point of every series whose values are an area of one sheet holds
// the number of the cell it refers to.
void ExpectValuesFromCells(ChartShape* c) {
  ChartPlotArea* plot = c->model->plotArea;
  for (int32_t s = 0; s < c->SeriesCount(); s++) {
    ChartSeriesData* data = c->SeriesData(s);
    ChartSeries* series = plot->Series(s);
    // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the null
    // pointers from being used below.
    ASSERT_NE(data, nullptr);
    ASSERT_NE(series, nullptr);
    ChartDataRef* values = data->Result(kRoleValues);
    if (values->type != kRefArea) continue;
    ASSERT_EQ(series->PointCount(), values->Count());
    // An area at least as tall as it is wide is walked down its first column, otherwise along its
    // first row. Rows 1 to 6 of one column give 5 >= 0, so point i is row 1 + i; one row of four
    // columns gives 0 >= 3, which is false, so point i is column first + i.
    bool down = values->lastRow - values->firstRow >= values->lastColumn - values->firstColumn;
    for (int32_t i = 0; i < series->PointCount(); i++) {
      Cell* cell = SheetCellAt(values->sheet, values->firstRow + (down ? i : 0), values->firstColumn + (down ? 0 : i));
      // A missing cell, or one that is not a number, counts as 0, and the point must hold 0 too.
      double want = cell && cell->type == kCellNumber ? cell->value : 0;
      EXPECT_DOUBLE_EQ(series->Point(i)->Value(), want) << "series " << s << " point " << i;
    }
  }
}

struct SeriesWant {
  const char* name;
  std::vector<double> values;
};
// The sheet is an index into the document's sheets, and the series stand in plot order.
struct ChartWant {
  int32_t sheet;
  int16_t type;
  std::vector<SeriesWant> series;
};

TEST(ChartCorpusTest, ThreeChartSample) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/poi__spreadsheet__WithThreeCharts.xls");
  Workbook w(path);
  ASSERT_TRUE(w.ok);
  const ChartWant wants[] = {
      {1, kChartLine, {{"1st Column", {1, 2, 3, 4, 5, 6}}, {"2nd Column", {10, 12, 14, 9, 15, 17}}}},
      {1, kChartPie, {{"Series1", {10, 12, 14, 9, 15, 17}}}},
      {2, kChartArea, {{"Base Numbers", {5, 6, 7, 8, 9, 10}}, {"Squares", {25, 36, 49, 64, 81, 100}}}},
  };
  std::vector<ChartShape*> charts;
  // Sheets are loaded in entry order and the charts keep that order, so the wanted list must
  // follow it: chart k is compared with entry k.
  for (int32_t n = 0; n < w.doc.entries.Count(); n++)
    for (ChartShape* c : w.Charts(n)) charts.push_back(c);
  ASSERT_EQ(charts.size(), 3u);
  for (size_t k = 0; k < charts.size(); k++) {
    ChartShape* c = charts[k];
    const ChartWant& want = wants[k];
    EXPECT_EQ(c->source, w.doc.sheets.At(want.sheet)) << k;
    // Validate comes before the series are looked at, because it fills the plot area from the
    // chart's data.
    ASSERT_EQ(c->model->Validate(nullptr), 1) << k;
    EXPECT_EQ(c->model->chartType, want.type) << k;
    ChartPlotArea* plot = c->model->plotArea;
    ASSERT_EQ(plot->SeriesCount(), int32_t(want.series.size())) << k;
    for (size_t s = 0; s < want.series.size(); s++) {
      ChartSeries* series = plot->Series(int32_t(s));
      EXPECT_EQ(Name(series), want.series[s].name);
      ASSERT_EQ(series->PointCount(), int32_t(want.series[s].values.size()));
      for (size_t i = 0; i < want.series[s].values.size(); i++)
        EXPECT_DOUBLE_EQ(series->Point(int32_t(i))->Value(), want.series[s].values[i]) << k << " " << s << " " << i;
    }
    // The numbers were compared with the fixed list above; this compares them again with the cells
    // the chart refers to.
    ExpectValuesFromCells(c);
  }
  // The pie's slices take the colours their fill records name in RGB.
  ChartSeries* pie = charts[1]->model->plotArea->Series(0);
  const uint32_t slices[] = {0x4572A7, 0xAA4643, 0x89A54E, 0x71588F, 0x4198AF, 0xDB843D};
  for (int32_t i = 0; i < 6; i++) {
    ChartPoint* p = pie->Point(i);
    ASSERT_TRUE(p->HasOwnFormat()) << i;
    // The format holds a palette index and not RGB, so each colour is first turned into its
    // nearest palette entry.
    EXPECT_EQ(p->Format().fill.foreColour, w.doc.palette.FindNearest(slices[i], 8)) << i;
    // Zero on both sides would satisfy the comparison above, so a zero index is ruled out
    // separately.
    EXPECT_NE(p->Format().fill.foreColour, 0) << i;
  }
  EXPECT_EQ(pie->explosion, 25);
}

// The workbook's charts take their values from its hidden sheets, which
// show no page: every chart is read and drawn from the cells it names, and
// its stacked series share one place per category.
TEST(ChartCorpusTest, ChartsOverHiddenSheets) {
  PL_CORPUS_FILE_OR_SKIP(path, "xls/calamine__tests__OOM_alloc.xls");
  Workbook w(path);
  ASSERT_TRUE(w.ok);
  // Hidden sheets are kept in a list of their own and are not counted among the entries.
  ASSERT_EQ(w.doc.entries.Count(), 1);
  EXPECT_GT(w.doc.hiddenEntries.Count(), 0);
  std::vector<ChartShape*> charts = w.Charts(0);
  ASSERT_EQ(charts.size(), 6u);
  const int32_t seriesCounts[] = {5, 2, 4, 2, 3, 1};
  for (size_t k = 0; k < charts.size(); k++) {
    ChartShape* c = charts[k];
    EXPECT_EQ(c->model->chartType, kChartColumn);
    EXPECT_EQ(c->SeriesCount(), seriesCounts[k]);
    ASSERT_EQ(c->model->Validate(nullptr), 1) << k;
    ChartSeriesData* data = c->SeriesData(0);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->HasReference(kRoleValues));
    EXPECT_EQ(data->Result(kRoleValues)->type, kRefArea) << k;
    // The values are followed through the sheet pointer of each reference, which need not be sheet
    // 0, the only one asked for by number here.
    ExpectValuesFromCells(c);
    EXPECT_EQ(c->model->plotArea->stacked, 1);
    EXPECT_EQ(c->model->plotArea->overlap, -100);
  }
  EXPECT_EQ(Name(charts[0]->model->plotArea->Series(1)), "Liquids");
}

// Every chart of every corpus workbook: read, validated, and when valid
// its points hold the cells they refer to.
TEST(ChartCorpusTest, EveryCorpusChart) {
  PL_CORPUS_FILE_OR_SKIP(folder, "xls");
  int32_t charts = 0, valid = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".xls") continue;
    // The workbook is made inside the loop so that each is closed before the next takes over the
    // global document.
    Workbook w(entry.path().string());
    if (!w.ok) continue;
    for (int32_t n = 0; n < w.doc.entries.Count(); n++)
      for (ChartShape* c : w.Charts(n)) {
        ++charts;
        ASSERT_NE(c->model, nullptr);
        if (!c->model->Validate(nullptr)) continue;
        ++valid;
        ExpectValuesFromCells(c);
      }
  }
  // These lower bounds stop the test from passing on a folder where nothing was read. The two
  // workbooks named above already hold 3 + 6 = 9 charts.
  EXPECT_GE(charts, 9);
  EXPECT_GE(valid, 3);
}

}  // namespace
