// Charts built in the test drawn into a 400 by 300 bitmap with the UI font,
// against fixtures that were looked at: a clustered column chart with its
// legend, a line chart with markers, a pie with value labels and a title.
// PL_WRITE_SAMPLE=1 writes the fixtures anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "chart_view_support.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/canvas/canvas.h"
#include "workbook/model/xls_document.h"
#include "support/png_rgb.h"
#include "support/ui_font_scope.h"

namespace {

constexpr int32_t kWidth = 400, kHeight = 300;
constexpr uint32_t kWhite = 0xFFFFFF;

// Answers each font index with the same default XlsFont, so the text of the charts differs in
// content only. The tests fill the inherited vectors, where each inner list of values is one
// series.
class FontSource : public NumberSource {
 public:
  const XlsFont* Font(int32_t) override { return &font; }
  XlsFont font;
};

class ChartPixels : public ::testing::Test {
 protected:
  // The document becomes the current one before any chart part is built. The model gets its parts
  // first, then its owner, and Reset comes last, so that a test starts from a model that already
  // knows its source.
  void SetUp() override {
    if (!fonts_.ok()) GTEST_SKIP() << "no UI font at " << TestUiFontFile();
    XlsDocumentInit(&doc_, 0);
    g_CurrentXlsDocument = &doc_;
    BitmapHolderInit(&screen_);
    ASSERT_EQ(BitmapCreate(&screen_, kWidth, kHeight), 1);
    ASSERT_EQ(canvas_.SelectDib(&screen_), 1);
    DibFill(screen_.dib, kWhite, 255);
    model_.BuildParts();
    model_.SetOwner(&source_);
    model_.Reset();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after SetUp has skipped. Without a font nothing was
    // initialised, so nothing may be freed.
    if (!fonts_.ok()) return;
    // Taken down in reverse: the view that refers to the model goes first, then the canvas, and
    // only then the bitmap the canvas has selected.
    view_.reset();
    canvas_.Dispose(0);
    BitmapFree(&screen_);
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc_);
  }
  // Validates the model before the lookup, so a test calls this after it has set the source's
  // values and the chart type.
  ChartSeries* Series(int32_t i) {
    model_.Validate(nullptr);
    return model_.plotArea->Series(i);
  }
  void Title(const char* text) {
    EngineString s;
    StrFromCString(&s, text);
    model_.title->SetText(s);
    StrRelease(&s);
  }
  // Draws the chart and compares it with the fixture.
  void Expect(const std::string& name) {
    ChartDrawContext dc(&canvas_, &doc_);
    view_ = std::make_unique<ChartView>(&model_, &dc);
    view_->SetSize(kWidth, kHeight);
    view_->Draw(&dc);
    // The picture goes to the temporary directory before anything is compared, so a failed run
    // leaves it there to be looked at.
    const std::string shown = ::testing::TempDir() + "/chart_" + name;
    const std::string fixture = std::string(PL_TEST_DATA_DIR) + "/charts/" + name;
    ASSERT_EQ(DibWritePng(screen_.dib, shown.c_str()), 1);
    // Any value of the variable counts, even 0, since only its presence is tested. The comparison
    // still follows, now against the copy just made, so such a run says nothing about whether the
    // picture has changed.
    if (std::getenv("PL_WRITE_SAMPLE")) {
      ASSERT_EQ(std::system(("cp '" + shown + "' '" + fixture + "'").c_str()), 0);
    }
    uint32_t w = 0, h = 0, gw = 0, gh = 0;
    std::vector<uint8_t> got, expected;
    ASSERT_TRUE(ReadRgb(shown, &gw, &gh, &got));
    ASSERT_TRUE(ReadRgb(fixture, &w, &h, &expected)) << fixture;
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    size_t differing = 0;
    // Steps by whole RGB pixels: a pixel counts once, whether one channel differs or all three.
    // The sizes were asserted equal above, so an index means the same place in both pictures.
    for (size_t i = 0; i + 2 < expected.size() && i + 2 < got.size(); i += 3)
      differing += std::memcmp(&expected[i], &got[i], 3) != 0;
    EXPECT_EQ(differing, 0u) << name;
  }

  UiFontScope fonts_;
  XlsDocument doc_;
  BitmapHolder screen_;
  Canvas canvas_;
  FontSource source_;
  ChartModel model_;
  std::unique_ptr<ChartView> view_;
};

TEST_F(ChartPixels, ColumnChartWithLegend) {
  source_.values = {{4, 7, 5, 9}, {3, 5, 8, 6}, {6, 2, 4, 7}};
  source_.names = {"North", "South", "West"};
  source_.categories = {"Q1", "Q2", "Q3", "Q4"};
  model_.SetChartType(kChartColumn, 0);
  model_.legend->SetShown(true);
  model_.chartArea->format.line.Set(1, 0, 15, 0);
  Expect("column_legend-400x300.png");
}

TEST_F(ChartPixels, LineChartWithMarkers) {
  source_.values = {{1, 4, 2, 5, 3, 6}, {2, 3, 5, 4, 6, 5}};
  source_.names = {"Plan", "Actual"};
  model_.SetChartType(kChartLine, 0);
  model_.legend->SetShown(true);
  model_.legend->SetPosition(kLegendBottom);
  model_.plotArea->ValueAxisAt(0)->majorGridlines.SetVisible(true);
  Expect("line_markers-400x300.png");
}

// Deleting an axis (no labels, no ticks) leaves the gridlines its format
// names in the plot.
TEST_F(ChartPixels, AnAxisWithoutLabelsKeepsItsGridlines) {
  source_.values = {{1, 4, 2, 5}};
  model_.SetChartType(kChartLine, 0);
  ValueAxis* axis = model_.plotArea->ValueAxisAt(0);
  axis->majorTicks.labelPosition = kTickLabelsNone;
  axis->majorTicks.kind = kTickNone;
  // Both pictures use the one bitmap and the one file name. The bitmap is therefore painted white
  // before each drawing, and the pixels are read back before the next call overwrites the file.
  auto drawn = [&](bool gridlines) {
    DibFill(screen_.dib, kWhite, 255);
    axis->majorGridlines.SetVisible(gridlines);
    ChartDrawContext dc(&canvas_, &doc_);
    view_ = std::make_unique<ChartView>(&model_, &dc);
    view_->SetSize(kWidth, kHeight);
    view_->Draw(&dc);
    view_.reset();
    const std::string shown = ::testing::TempDir() + "/chart_gridlines.png";
    EXPECT_EQ(DibWritePng(screen_.dib, shown.c_str()), 1);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(ReadRgb(shown, &w, &h, &rgb));
    return rgb;
  };
  std::vector<uint8_t> without = drawn(false), with = drawn(true);
  ASSERT_EQ(without.size(), with.size());
  size_t differing = 0;
  // Two lines one pixel thick and 300 long would make 600 differing pixels, so the bound below
  // asks for more than two such lines.
  for (size_t i = 0; i + 2 < with.size(); i += 3) differing += std::memcmp(&with[i], &without[i], 3) != 0;
  // Several gridlines across a plot some 300 pixels wide.
  EXPECT_GT(differing, 600u);
}

TEST_F(ChartPixels, PieWithLabels) {
  source_.values = {{30, 20, 35, 15}};
  source_.categories = {"Rent", "Food", "Travel", "Other"};
  model_.SetChartType(kChartPie, 0);
  model_.plotArea->varyColors = 1;
  model_.legend->SetShown(true);
  Title("Spending");
  // Comes after the values and the type, because Series validates the model with them.
  Series(0)->label.kind = kLabelValue;
  Expect("pie_labels-400x300.png");
}

}  // namespace

namespace {

TEST_F(ChartPixels, HorizontalBars) {
  // The -2 makes the value scale reach below zero, so one bar runs the other way from the base
  // line.
  source_.values = {{4, -2, 5}, {3, 5, 1}};
  source_.names = {"East", "West"};
  source_.categories = {"A", "B", "C"};
  model_.SetChartType(kChartBar, 0);
  model_.legend->SetShown(true);
  model_.legend->SetPosition(kLegendTop);
  Expect("bars-400x300.png");
}

TEST_F(ChartPixels, ScatterChart) {
  source_.values = {{1, 4, 9, 16, 25}};
  source_.xValues = {1, 2, 3, 4, 5};
  source_.names = {"Squares"};
  model_.SetChartType(kChartScatter, 0);
  model_.legend->SetShown(true);
  Expect("scatter-400x300.png");
}

TEST_F(ChartPixels, DoughnutOfTwoRings) {
  // Both rings add up to 6 but in opposite order: Red is 3 of 6, half of one ring, and 1 of 6 in
  // the other. Swapped rings would therefore show.
  source_.values = {{3, 2, 1}, {1, 2, 3}};
  source_.categories = {"Red", "Green", "Blue"};
  model_.SetChartType(kChartDoughnut, 0);
  model_.plotArea->varyColors = 1;
  model_.legend->SetShown(true);
  Expect("doughnut-400x300.png");
}

TEST_F(ChartPixels, BubbleChart) {
  source_.values = {{2, 5, 3}, {4, 1, 6}};
  // The x values and the sizes are single lists, shared by both series.
  source_.xValues = {1, 3, 5};
  source_.sizes = {1, 4, 2};
  model_.SetChartType(kChartBubble, 0);
  Expect("bubble-400x300.png");
}

TEST_F(ChartPixels, StackedArea) {
  // The stacked tops are 5, 6, 5 and 6, so the scale has to follow the sums and not the largest
  // single value.
  source_.values = {{3, 4, 2, 5}, {2, 2, 3, 1}};
  source_.names = {"Base", "Extra"};
  model_.SetChartType(kChartArea, 0);
  model_.plotArea->SetStacked(true);
  model_.legend->SetShown(true);
  Expect("stacked_area-400x300.png");
}

}  // namespace
