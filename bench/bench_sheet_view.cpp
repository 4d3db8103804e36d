// The sheet view's layout over a sheet of 50,000 rows with one merged range
// a row (A:B), beside the same sheet without merged ranges in the same run:
// the placement of the ranges' boxes alone and the whole drawing pass, from
// the sheet's top and from its last rows (where every box lies far above
// the view), at the handset's 480x640.
#include <benchmark/benchmark.h>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/memory/heap.h"
#include "runtime/state/runtime_hooks.h"
#include "shell/ui_font_file.h"
#include "sheet/page/sheet_page.h"
#include "sheet/view/sheet_view.h"
#include "tests/support/engine_heap_scope.h"
#include "workbook/model/cell.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"

namespace {

constexpr int32_t kRows = 50000;
constexpr int32_t kHeapBytes = 64 << 20;

// One sheet page of kRows numbers in column A; the merged ranges A:B of
// every row are kept apart and put into the grid, or taken out, per run.
struct Fixture {
  EngineHeapScope heap{kHeapBytes};
  XlsDocument doc;
  ConvertRequest request{};
  PmArray<GridMergedRange*> ranges;
  Fixture() {
    g_RuntimeHooks.uiFontFinder = FindUiFontFile;
    g_FontEngineHolder = FontEngineGet();
    XlsDocumentInit(&doc, 0);
    XlsDocFillDefaults(&doc);
    doc.AddSheetEntry();
    auto* sheet = new XlsSheet;
    XlsSheetInit(sheet, &doc, 0);
    doc.sheets.Set(0, sheet);
    for (int32_t r = 0; r < kRows; r++) {
      Cell* c = XlsRowCell(sheet->Row(r), 0);
      c->type = kCellNumber;
      c->value = r;
    }
    XlsBuildSheetPage(&doc, 0, &request);
    for (int32_t r = 0; r < kRows; r++) {
      auto* m = new GridMergedRange;
      m->firstRow = m->lastRow = uint32_t(r);
      m->firstColumn = 0;
      m->lastColumn = 1;
      ranges.Append(m);
    }
  }
  GridRecord* Grid() { return request.page ? PageGetGrid(request.page, request.document) : nullptr; }
};

Fixture& Shared() {
  static Fixture* f = new Fixture;
  return *f;
}

// The grid holds the merged ranges while it lives, then gives them back.
struct WithRanges {
  GridRecord* grid;
  bool on;
  WithRanges(Fixture& f, bool merged) : grid(f.Grid()), on(merged) {
    if (on) grid->ranges.Swap(Shared().ranges);
  }
  ~WithRanges() {
    if (on) grid->ranges.Swap(Shared().ranges);
  }
};

struct Frame {
  DibImage* dib = DibCreate(480, 640, 16);
  BitmapHolder holder;
  Canvas canvas;
  PageView view{};
  SheetViewState s;
  Frame(Fixture& f, bool atEnd) {
    BitmapHolderInit(&holder);
    holder.dib = dib;
    canvas.SelectDib(&holder);
    view = PageView{96, 96, 100, &canvas};
    s.view = &view;
    s.document = f.request.document;
    s.page = f.request.page;
    s.width = 480;
    s.height = 640;
    s.rowCount = int32_t(s.page->header.height);
    s.columnCount = int32_t(s.page->header.width);
    SheetViewComputeScrollLimits(&s);
    if (atEnd) s.firstRow = s.rowCount - 2;
  }
  ~Frame() {
    canvas.Dispose(0);
    holder.dib = nullptr;
    MemFree(dib);
  }
};

// Arguments: merged ranges (0 none, 1 one a row), view at the top (0) or at
// the last rows (1).
void BM_PlaceMergedRanges(benchmark::State& state) {
  Fixture& f = Shared();
  WithRanges merged(f, state.range(0) != 0);
  Frame frame(f, state.range(1) != 0);
  for (auto _ : state) SheetViewPlaceMergedRanges(&frame.s);
  state.counters["ranges"] = double(f.Grid()->ranges.Count());
}
BENCHMARK(BM_PlaceMergedRanges)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_SheetLayout(benchmark::State& state) {
  Fixture& f = Shared();
  WithRanges merged(f, state.range(0) != 0);
  Frame frame(f, state.range(1) != 0);
  const int32_t first = frame.s.firstRow;
  for (auto _ : state) {
    frame.s.firstRow = first;
    SheetViewLayout(&frame.s);
  }
  state.counters["ranges"] = double(f.Grid()->ranges.Count());
}
BENCHMARK(BM_SheetLayout)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
