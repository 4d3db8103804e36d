// Every chart of the corpus workbooks drawn into a bitmap of its frame's
// size, beside plain rectangles and a polyline of the same point counts
// drawn into the same bitmaps in the same run. BM_CorpusCharts /
// BM_PlainFigures is what the chart view adds to drawing its points:
// validation, layout, axes, labels and legends.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/color_value.h"
#include "graphics/canvas/pen_record.h"
#include "runtime/state/engine_state.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// The bitmap, the frame passed to Draw and the plain figures all take their size from these two
// constants, so both benchmarks cover the same area.
constexpr int32_t kWidth = 400, kHeight = 300;
constexpr int32_t kChartShapeType = 201;
const char* const kWorkbooks[] = {"poi__spreadsheet__WithThreeCharts.xls"};

// Opens one file, loads its sheets and gathers their chart objects. The pointers in charts are
// borrowed from the sheets' drawing lists and are good only while doc lives. The global holds the
// address of the doc member, so a Workbook must stay where it was built, which is why the
// benchmarks keep it behind a unique_ptr. A failed open leaves charts empty.
struct Workbook {
  explicit Workbook(const std::string& path) {
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    int32_t status = 1;
    if (!XlsDocumentOpen(&doc, path.c_str(), &status)) return;
    for (int32_t s = 0; s < doc.sheets.Count(); s++) {
      if (!XlsDocLoadSheet(&doc, s, &status) || !doc.sheets.At(s)) continue;
      XlsSheet* sheet = doc.sheets.At(s);
      for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
        auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
        // The list also holds other drawing kinds and may hold null entries, so the shape type is
        // checked before the downcast.
        if (o && o->ShapeType() == kChartShapeType) charts.push_back(static_cast<ChartShape*>(o));
      }
    }
  }
  ~Workbook() {
    // Cleared first, so the global does not name a document that is being destroyed.
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc);
  }
  XlsDocument doc;
  std::vector<ChartShape*> charts;
};

// Pairs a bitmap with the canvas that draws into it. The bitmap must exist before SelectDib, and
// the destructor goes the other way: the canvas is disposed before its bitmap is freed.
struct Screen {
  Screen() {
    BitmapHolderInit(&holder);
    BitmapCreate(&holder, kWidth, kHeight);
    canvas.SelectDib(&holder);
  }
  ~Screen() {
    canvas.Dispose(0);
    BitmapFree(&holder);
  }
  BitmapHolder holder;
  Canvas canvas;
};

// Adds up the points of all series; two series of 3 and 4 points give 7. A chart with no model or
// plot area counts as 0, and null series are passed over.
int32_t PointCount(ChartShape* c) {
  int32_t n = 0;
  ChartPlotArea* plot = c->model ? c->model->plotArea : nullptr;
  for (int32_t s = 0; plot && s < plot->SeriesCount(); s++)
    if (ChartSeries* series = plot->Series(s)) n += series->PointCount();
  return n;
}

void BM_CorpusCharts(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the screen and the workbooks made under it.
  EngineHeapScope heap;
  std::vector<std::unique_ptr<Workbook>> books;
  size_t charts = 0;
  for (const char* name : kWorkbooks) {
    std::string path = std::string(PL_CORPUS_DIR) + "/xls/" + name;
    if (!std::ifstream(path)) continue;
    books.push_back(std::make_unique<Workbook>(path));
    charts += books.back()->charts.size();
  }
  if (!charts) {
    state.SkipWithError("no corpus charts");
    return;
  }
  Screen screen;
  for (auto _ : state)
    for (auto& b : books)
      for (ChartShape* c : b->charts) benchmark::DoNotOptimize(c->Draw(&screen.canvas, 0, 0, kWidth, kHeight));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(charts));
}
BENCHMARK(BM_CorpusCharts);

void BM_PlainFigures(benchmark::State& state) {
  EngineHeapScope heap;
  std::vector<std::unique_ptr<Workbook>> books;
  std::vector<int32_t> counts;
  for (const char* name : kWorkbooks) {
    std::string path = std::string(PL_CORPUS_DIR) + "/xls/" + name;
    if (!std::ifstream(path)) continue;
    books.push_back(std::make_unique<Workbook>(path));
    for (ChartShape* c : books.back()->charts) {
      // Done before the timed loop, so the counts are read from validated charts and none of this
      // work is charged to the figures.
      c->Draw(nullptr, 0, 0, kWidth, kHeight);
      c->model->Validate(nullptr);
      counts.push_back(PointCount(c));
    }
  }
  if (counts.empty()) {
    state.SkipWithError("no corpus charts");
    return;
  }
  Screen screen;
  ColorValue brush;
  brush.SetPacked(0x3366CC);
  PenRecord pen;
  pen.Set(1, 1, 0);
  screen.canvas.SelectBrush(&brush);
  screen.canvas.SelectPen(&pen);
  for (auto _ : state) {
    for (int32_t n : counts) {
      screen.canvas.FillRect(0, 0, kWidth, kHeight);
      // One element is kept even for a count of 0, so data() points at real storage while Polyline
      // still receives 0.
      std::vector<EnginePoint> points(size_t(n > 0 ? n : 1));
      for (int32_t i = 0; i < n; i++) {
        // Spreads the points over the width and scatters the heights by a fixed rule. With n = 5,
        // point 1 lands at x = 10 + 380 / 5 = 86 and y = 280 - 37 = 243. The remainder by 260
        // keeps y between 21 and 280, inside the bitmap.
        int32_t x = 10 + i * (kWidth - 20) / (n > 1 ? n : 1), y = kHeight - 20 - (i * 37) % (kHeight - 40);
        screen.canvas.FillRect(x, y, x + 10, kHeight - 20);
        screen.canvas.FrameRect(x, y, x + 10, kHeight - 20);
        points[size_t(i)] = EnginePoint{x, y};
      }
      benchmark::DoNotOptimize(screen.canvas.Polyline(points.data(), n));
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(counts.size()));
}
BENCHMARK(BM_PlainFigures);

}  // namespace
