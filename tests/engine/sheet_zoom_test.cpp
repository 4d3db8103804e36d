// Zoom on sheet pages, through the event interface on a corpus workbook: a
// sheet opens at its fit, each page's extent is its own, and zooming out
// and in shows more or fewer columns and rows at the sizes of the zoom, at
// the handset's two screen sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/view/sheet_bridge.h"
#include "engine_test_support.h"
#include "pagemodel/document/page.h"
#include "support/chart_records.h"
#include "support/corpus_file.h"
#include "support/package_files.h"

namespace {

std::vector<std::vector<uint16_t>> g_Frames;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind != kNoticeFrame || n->code == kEvTick) return;
  auto* f = static_cast<EngineFrame*>(n->data);
  if (f->pixels) g_Frames.emplace_back(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
}

void Pump() { PumpTicks(Callback, 20000); }

const char kWorkbook[] = "xls/poi__spreadsheet__WithThreeCharts.xls";

class SheetZoom : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {
 protected:
  void SetUp() override {
    PL_CORPUS_FILE_OR_SKIP(workbook, kWorkbook);
    g_Frames.clear();
    ASSERT_EQ(PostInitEvent(Callback, GetParam().first, GetParam().second), kEventAccepted);
    PostOpenEvent(Callback, workbook.c_str());
    Pump();
    ASSERT_NE(GetEngineObject(), nullptr);
    ASSERT_FALSE(g_Frames.empty());
  }
  void TearDown() override {
    if (CorpusPathExists(CorpusPath(kWorkbook))) PostPlainEvent(Callback, kEvEnd, 1);
  }
  void Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
    PostPlainEvent(Callback, code, v, a);
    Pump();
  }
};

// The page extent as the sheet view gives it for the page now shown.
void ExpectOwnExtent(EngineObject* obj) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  s.rowCount = int32_t(obj->page->header.height);
  s.columnCount = int32_t(obj->page->header.width);
  SheetViewComputePageSize(&s);
  EXPECT_EQ(obj->gridRows, s.rowCount);
  EXPECT_EQ(obj->gridCols, s.columnCount);
  EXPECT_EQ(obj->gridPageWidth, s.extentWidth);
  EXPECT_EQ(obj->gridPageHeight, s.extentHeight);
}

TEST_P(SheetZoom, EachPageHasItsOwnExtentAndTheSheetOpensAtItsFit) {
  EngineObject* obj = GetEngineObject();
  // Sheet 1: five columns of 1200 twips and six rows, within the least
  // extent of 5953 x 8419 twips: 400 x 561 pixels at 100.
  EXPECT_EQ(obj->gridPageWidth, 6000);
  EXPECT_EQ(obj->gridPageHeight, 8419);
  ExpectOwnExtent(obj);
  // The largest of the fits, here across.
  const int32_t width = GetParam().first, height = GetParam().second;
  EXPECT_GT(width * 100 / 400, height * 100 / 561);
  EXPECT_EQ(obj->zoom, width * 100 / 400);
  for (int32_t page : {2, 3, 1}) {
    Step(kEvGoToPage, 0, page);
    ASSERT_EQ(obj->currentPage, uint32_t(page));
    ExpectOwnExtent(obj);
  }
}

TEST_P(SheetZoom, ZoomingShowsMoreOrFewerColumnsAndRows) {
  EngineObject* obj = GetEngineObject();
  const int32_t width = GetParam().first, height = GetParam().second;
  // Columns of 1200 twips and rows of 255 below the cells: 80 and 17 pixels
  // at 100 percent. The pass ends at the first column and row past the view.
  struct Case {
    int32_t zoom, columnPx, rowPx;
  } cases[] = {{50, 40, 9}, {100, 80, 17}, {200, 160, 34}};
  std::vector<std::vector<uint16_t>> frames;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    const size_t before = g_Frames.size();
    Step(kEvZoomPercent, uint16_t(c.zoom));
    ASSERT_GT(g_Frames.size(), before);
    EXPECT_EQ(obj->zoom, c.zoom);
    EXPECT_EQ(obj->gridCol, 0);
    EXPECT_EQ(obj->gridRow, 0);
    EXPECT_EQ(obj->gridWordsKept[1], (width + c.columnPx - 1) / c.columnPx) << "columns drawn";
    EXPECT_GT(obj->gridWordsKept[0], height / (c.rowPx + 4)) << "rows drawn";
    EXPECT_LE(obj->gridWordsKept[0], height / c.rowPx + 1) << "rows drawn";
    frames.push_back(g_Frames.back());
  }
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
  EXPECT_NE(frames[0], frames[2]);
  // Zoomed in on a later row, the first row goes back to the top once the
  // whole sheet fits again.
  Step(kEvZoomPercent, 200);
  obj->gridRow = 3;
  Step(kEvZoomPercent, 50);
  EXPECT_EQ(obj->gridRow, 0);
  // The next sheet is shown at the same zoom, below its own fit.
  Step(kEvGoToPage, 0, 2);
  EXPECT_EQ(obj->zoom, 50);
}

INSTANTIATE_TEST_SUITE_P(Screens, SheetZoom, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

// The zoom-area drag on a sheet: the sheet view scrolls so that the cell
// under the rectangle's corner nearest the page origin becomes the first
// one shown, then the zoom follows the rectangle (to the most, 200, when
// it is that small or the zoom is there already).
TEST(SheetZoomArea, TheRectanglesCornerCellComesToTheTopLeft) {
  PL_CORPUS_FILE_OR_SKIP(workbook, kWorkbook);
  g_Frames.clear();
  ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  PostOpenEvent(Callback, workbook.c_str());
  Pump();
  EngineObject* obj = GetEngineObject();
  ASSERT_NE(obj, nullptr);
  auto step = [](uint16_t code, uint16_t v, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    const size_t before = g_Frames.size();
    PostPlainEvent(Callback, code, v, a, b, c, d);
    Pump();
    return g_Frames.size() > before;
  };
  // Columns of 80 pixels at 100 percent, 160 at 200; rows of 17 and 34.
  // The page is the sheet's least extent, taller than the view at both.
  struct Case {
    int32_t zoomBefore, rotation, x1, y1, x2, y2;
    int32_t zoom, column, row;
  } cases[] = {
      // From cell A1 at 100: (90, 20) lies in column 1, row 1; 240 x 80
      // pixels fill the view at twice the zoom.
      {100, 0, 330, 100, 90, 20, 200, 1, 1},
      // At the most already: the scroll alone, to the cell of (170, 10).
      {200, 0, 170, 10, 250, 60, 200, 1, 0},
      // Turned a quarter: the page's x runs down the screen from its top,
      // its y leftwards from the right edge (481 - 400 = 81: row 2).
      {200, 90, 300, 170, 400, 250, 200, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoomBefore << " " << c.rotation << " " << c.x1);
    step(kEvRotateTo, 0, c.rotation);
    step(kEvZoomPercent, uint16_t(c.zoomBefore));
    ASSERT_EQ(obj->zoom, c.zoomBefore);
    ASSERT_EQ(obj->rotation, c.rotation);
    ASSERT_EQ(obj->gridCol, 0);
    ASSERT_EQ(obj->gridRow, 0);
    EXPECT_TRUE(step(kEvZoomRect, 0, c.x1, c.y1, c.x2, c.y2)) << "a frame follows";
    EXPECT_EQ(obj->zoom, c.zoom);
    EXPECT_EQ(obj->gridCol, c.column);
    EXPECT_EQ(obj->gridRow, c.row);
    // Back to A1 for the next case: at 50 the whole page fits.
    step(kEvZoomPercent, 50);
    ASSERT_EQ(obj->gridCol, 0);
    ASSERT_EQ(obj->gridRow, 0);
  }
  PostPlainEvent(Callback, kEvEnd, 1);
}

// A chart sheet's page is one cell of the view's size. Paged to from a
// sheet that opened at a larger zoom, it takes the zoom a sheet opens at,
// so the chart is whole rather than cut at the view's right and bottom
// edges; the next grid keeps that zoom.
class ChartSheetZoom : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {
 protected:
  void SetUp() override {
    using namespace ChartRecords;
    Bytes chart = Chart(500, 300) + ColumnSeries(0, 1, "First") + AxisParent(0) + Begin() + Group(0, Bar(0)) + End();
    std::vector<uint8_t> file = ChartWorkbook(chart, true);  // Data, Other, then the chart sheet
    path_ = TestPackagePath("pl_sheet_zoom_", "chart_sheet.xls");
    FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());
    std::fclose(f);
    g_Frames.clear();
    ASSERT_EQ(PostInitEvent(Callback, GetParam().first, GetParam().second), kEventAccepted);
    PostOpenEvent(Callback, path_.c_str());
    Pump();
    ASSERT_NE(GetEngineObject(), nullptr);
  }
  void TearDown() override {
    PostPlainEvent(Callback, kEvEnd, 1);
    std::remove(path_.c_str());
  }
  void Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
    PostPlainEvent(Callback, code, v, a);
    Pump();
  }
  std::string path_;
};

TEST_P(ChartSheetZoom, AChartSheetPagedToIsShownWhole) {
  constexpr int32_t kTwipsPerPixel = 15;  // 96 dpi
  EngineObject* obj = GetEngineObject();
  const int32_t width = GetParam().first, height = GetParam().second;
  const int32_t opened = obj->zoom;
  Step(kEvGoToPage, 0, 3);
  ASSERT_EQ(obj->currentPage, 3u);
  auto shown = [&](int32_t twips, int32_t zoom) { return twips * zoom / 100 / kTwipsPerPixel; };
  // At the zoom the small data sheet opened at, the chart would pass the view.
  EXPECT_GT(shown(obj->gridPageWidth, opened), width);
  const int32_t shownWidth = shown(obj->gridPageWidth, obj->zoom);
  const int32_t shownHeight = shown(obj->gridPageHeight, obj->zoom);
  EXPECT_LE(shownWidth, width);
  EXPECT_LE(shownHeight, height);
  // And it fills the view one way, as a sheet does when it opens.
  EXPECT_GE(std::max(shownWidth * 100 / width, shownHeight * 100 / height), 98);
  const int16_t chartZoom = obj->zoom;
  Step(kEvGoToPage, 0, 1);
  EXPECT_EQ(obj->zoom, chartZoom);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChartSheetZoom,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
