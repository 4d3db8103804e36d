// A cell's text measured by the sheet view (its Arabic in the joined forms
// it is drawn in) beside the canvas's plain width of the same text in the
// same run: a Latin cell, where the view only looks for Arabic letters, and
// an Arabic one, joined before it is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/records/grid_record.h"
#include "runtime/memory/heap.h"
#include "runtime/state/runtime_hooks.h"
#include "shell/ui_font_file.h"
#include "sheet/view/sheet_view.h"
#include "tests/support/engine_heap_scope.h"

namespace {

constexpr int32_t kHeapBytes = 16 << 20;
constexpr int32_t kFontSize = 15;

struct Fixture {
  EngineHeapScope heap{kHeapBytes};
  DibImage* dib = nullptr;
  BitmapHolder holder;
  Canvas canvas;
  Fixture() {
    g_RuntimeHooks.uiFontFinder = FindUiFontFile;
    g_FontEngineHolder = FontEngineGet();
    dib = DibCreate(480, 640, 16);
    BitmapHolderInit(&holder);
    holder.dib = dib;
    canvas.SelectDib(&holder);
    canvas.SelectFont(kFontSize, 0, 0, 0, 0, 0);
  }
};

Fixture& Shared() {
  static Fixture* f = new Fixture;
  return *f;
}

// Arguments: text (0 Latin, 1 Arabic), measured (0 the canvas's plain
// width, the baseline; 1 the sheet view).
void BM_MeasureCellText(benchmark::State& state) {
  Fixture& f = Shared();
  const std::u16string latin = u"Quarterly revenue by region and product line, 2026";
  const std::u16string arabic = u"\u0627\u0644\u0625\u064A\u0631\u0627\u062F\u0627\u062A \u0627\u0644\u0641\u0635\u0644\u064A\u0629 \u062D\u0633\u0628 \u0627\u0644\u0645\u0646\u0637\u0642\u0629 \u0648\u062E\u0637 \u0627\u0644\u0625\u0646\u062A\u0627\u062C";
  const std::u16string& text = state.range(0) ? arabic : latin;
  auto* cell = new CellRecord;
  StrAssignUnits(&cell->text, reinterpret_cast<const uint16_t*>(text.data()), uint32_t(text.size()));
  cell->length = uint16_t(text.size());
  const bool view = state.range(1) != 0;
  for (auto _ : state) {
    int32_t w = view ? SheetViewMeasureCellText(nullptr, cell, 100, 96, &f.canvas) : f.canvas.GetTextWidth(&cell->text);
    benchmark::DoNotOptimize(w);
  }
  StrRelease(&cell->text);
  delete cell;
}
BENCHMARK(BM_MeasureCellText)->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace
