// Sheet pages: building the page of the three largest corpus sheets (cells
// formatted through their number formats) and one full drawing pass of each
// at the handset's 480x640, beside two baselines in the same run:
// snprintf("%g") of the same cell values, and a plain fill of the frame.
// The ratios are build / %g and drawing pass / fill.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/page_view.h"
#include "runtime/memory/heap.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"
#include "shell/ui_font_file.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/page/sheet_page.h"
#include "sheet/view/sheet_view.h"
#include "sheet/xls/xls_workbook.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// Names one sheet without holding it loaded: the bytes of its workbook, owned by the fixture's
// files, its index in that workbook, and the cell count used for ranking.
struct SheetRef {
  std::vector<uint8_t>* file;
  int32_t index;
  int32_t cells;
};

struct Fixture {
  EngineHeapScope heap;
  std::vector<std::vector<uint8_t>> files;
  std::vector<SheetRef> sheets;  // the three with the most cells
  std::vector<double> values;    // their cells' numbers
  Fixture() {
    // Text is measured and drawn in the UI font, as the engine does.
    g_RuntimeHooks.uiFontFinder = FindUiFontFile;
    g_FontEngineHolder = FontEngineGet();
    // With an error code a missing corpus folder yields an empty iteration instead of an
    // exception; sheets then stays empty and the build benchmark skips itself.
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PL_CORPUS_DIR) + "/xls/", error)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Starts only after every file has been read: the SheetRefs keep pointers to elements of
    // files, which a later emplace_back could move.
    for (auto& f : files) {
      XlsDocument doc;
      XlsDocumentInit(&doc, 0);
      g_CurrentXlsDocument = &doc;
      int32_t status = 1;
      if (XlsDocumentOpenMemory(&doc, f.data(), int32_t(f.size()), &status))
        for (int32_t n = 0; n < doc.entries.Count(); n++) {
          int32_t s = 1;
          if (XlsDocLoadSheet(&doc, n, &s) && doc.sheets.At(n)) sheets.push_back({&f, n, doc.sheets.At(n)->CellCount()});
          // One sheet is loaded at a time; its cell count was already copied out as a plain
          // number.
          XlsDocFreeSheets(&doc);
        }
      g_CurrentXlsDocument = nullptr;
      XlsDocumentDestroy(&doc);
    }
    // Largest first, so the cut below keeps the three biggest; with fewer than three sheets all of
    // them stay.
    std::sort(sheets.begin(), sheets.end(), [](const SheetRef& a, const SheetRef& b) { return a.cells > b.cells; });
    if (sheets.size() > 3) sheets.resize(3);
    for (SheetRef& r : sheets) Each(r, [&](XlsSheet* sheet, XlsDocument*) {
      // A cell that is not a number adds its position in the row instead, so a text cell at
      // position 3 gives 3.0 and still costs one formatting. Empty rows and cells are skipped.
      for (int32_t i = 0; i < sheet->rows.Count(); i++)
        if (XlsRowList* row = sheet->rows.At(i))
          for (int32_t j = 0; j < row->Count(); j++)
            if (Cell* c = row->At(j)) values.push_back(c->type == kCellNumber ? c->value : double(j));
    });
    g_EngineStatus = 1;
  }
  // Opens the workbook again from its bytes, loads the one sheet and runs f on it. The sheet and
  // the document live only until f returns, and f is not called at all when opening or loading
  // fails.
  template <typename F>
  void Each(SheetRef& r, F f) {
    XlsDocument doc;
    XlsDocumentInit(&doc, 0);
    g_CurrentXlsDocument = &doc;
    int32_t status = 1;
    if (XlsDocumentOpenMemory(&doc, r.file->data(), int32_t(r.file->size()), &status)) {
      int32_t s = 1;
      if (XlsDocLoadSheet(&doc, r.index, &s) && doc.sheets.At(r.index)) f(doc.sheets.At(r.index), &doc);
      XlsDocFreeSheets(&doc);
    }
    g_CurrentXlsDocument = nullptr;
    XlsDocumentDestroy(&doc);
  }
};

// Built by the first benchmark that asks and never deleted, so the heap scope and the file bytes
// behind the SheetRefs last for the whole run.
Fixture& Shared() {
  static Fixture* f = new Fixture;
  return *f;
}

struct Frame {
  DibImage* dib = DibCreate(480, 640, 16);
  BitmapHolder holder;
  Canvas canvas;
  PageView view{};
  Frame() {
    BitmapHolderInit(&holder);
    holder.dib = dib;
    canvas.SelectDib(&holder);
    view = PageView{96, 96, 100, &canvas};
  }
  // The holder only borrows the bitmap, so it is detached before the bitmap is freed here.
  ~Frame() {
    canvas.Dispose(0);
    holder.dib = nullptr;
    MemFree(dib);
  }
  // Each call clears the frame and starts from a new view state, so no scroll position carries
  // over between pages. The page header's height and width serve as the row and column counts.
  void Draw(PageModelDocument* doc, PageModelPage* page) {
    DibFill(dib, 0xFFFFFF, 255);
    SheetViewState s;
    s.view = &view;
    s.document = doc;
    s.page = page;
    s.width = 480;
    s.height = 640;
    s.rowCount = int32_t(page->header.height);
    s.columnCount = int32_t(page->header.width);
    SheetViewComputeScrollLimits(&s);
    SheetViewLayout(&s);
  }
};

// Loading is outside the timing: the page build and the drawing pass are timed.
void BM_SheetPageBuildAndDraw(benchmark::State& state) {
  Fixture& f = Shared();
  if (f.sheets.empty()) {
    state.SkipWithError("no corpus sheets");
    return;
  }
  Frame frame;
  for (auto _ : state) {
    // The clock stays stopped except inside the callback, which starts it for build and drawing
    // and stops it before the deletes. A sheet that fails to load never touches it, so the final
    // resume always meets a stopped clock.
    state.PauseTiming();
    for (SheetRef& r : f.sheets) {
      f.Each(r, [&](XlsSheet*, XlsDocument* doc) {
        ConvertRequest request{};
        state.ResumeTiming();
        XlsBuildSheetPage(doc, r.index, &request);
        if (request.page) frame.Draw(request.document, request.page);
        state.PauseTiming();
        delete request.page;
        delete request.document;
      });
    }
    state.ResumeTiming();
  }
  state.counters["cells"] = double(f.values.size());
}
BENCHMARK(BM_SheetPageBuildAndDraw)->Unit(benchmark::kMillisecond);

void BM_SnprintfSameValues(benchmark::State& state) {
  Fixture& f = Shared();
  char buffer[64];
  for (auto _ : state)
    for (double v : f.values) {
      // The longest %g results, such as -1.23457e-308 with 13 characters, fit the buffer easily.
      std::snprintf(buffer, sizeof buffer, "%g", v);
      benchmark::DoNotOptimize(buffer);
    }
  state.counters["cells"] = double(f.values.size());
}
BENCHMARK(BM_SnprintfSameValues)->Unit(benchmark::kMillisecond);

// A drawing pass alone over the built pages, and the plain fill of the frame.
void BM_SheetDrawingPass(benchmark::State& state) {
  Fixture& f = Shared();
  Frame frame;
  std::vector<ConvertRequest> built;
  for (SheetRef& r : f.sheets)
    f.Each(r, [&](XlsSheet*, XlsDocument* doc) {
      ConvertRequest request{};
      XlsBuildSheetPage(doc, r.index, &request);
      if (request.page) built.push_back(request);
    });
  // The workbooks are already destroyed here; drawing has just each request's page and document to
  // work from.
  for (auto _ : state)
    for (ConvertRequest& r : built) frame.Draw(r.document, r.page);
  for (ConvertRequest& r : built) {
    delete r.page;
    delete r.document;
  }
}
BENCHMARK(BM_SheetDrawingPass)->Unit(benchmark::kMillisecond);

void BM_PlainFrameFill(benchmark::State& state) {
  Frame frame;
  // Three fills an iteration match the one fill per sheet in the drawing pass when the fixture
  // found three sheets.
  for (auto _ : state)
    for (int i = 0; i < 3; i++) DibFill(frame.dib, 0xFFFFFF, 255);
}
BENCHMARK(BM_PlainFrameFill)->Unit(benchmark::kMillisecond);

}  // namespace
