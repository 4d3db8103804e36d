// PDF vector pages: every page of a generated 200-page PDF (hundreds of
// filled, stroked, dashed and curved paths a page) turned to through the
// engine (conversion, page records, the page renderer's draw) beside the
// canvas filling and stroking the same flattened polygons, and beside the
// conversion alone into page records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/basic_records.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/heap.h"
#include "shell/ui_font_file.h"
#include "../tests/support/pdf_writer.h"
#include "tests/support/pdf_display_pages.h"

namespace {

constexpr int kPages = 200, kShapesPerPage = 400;
constexpr int kScreenW = 480, kScreenH = 640;
const std::string kPdfPath = "/tmp/paperlantern_bench_vectors.pdf";

int g_Frames = 0;

void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}

void PostPlain(uint16_t code, uint16_t v = 0, int32_t a = 0) { PostPlainEvent(OnNotice, code, v, a); }

// A PDF page's conversion may take many ticks.
void Pump() { PumpTicks(OnNotice, 1000000); }

void Open(const std::string& path) {
  PostOpenEvent(OnNotice, path.c_str());
  Pump();
}

// One page of drawings: rectangles, even-odd rings, curves, dashed and
// solid strokes in changing colours, inside saved states and clips.
std::string PageContent(int page) {
  std::string c;
  char buf[256];
  for (int i = 0; i < kShapesPerPage; ++i) {
    int x = (i * 37 + page * 11) % 560, y = (i * 53 + page * 7) % 740;
    std::snprintf(buf, sizeof buf, "q %.2f %.2f %.2f rg %.2f %.2f %.2f RG %d w ", (i % 7) / 7.0, (i % 5) / 5.0,
                  (i % 3) / 3.0, (i % 4) / 4.0, (i % 6) / 6.0, (i % 2) / 2.0, 1 + i % 3);
    c += buf;
    switch (i % 5) {
      case 0: std::snprintf(buf, sizeof buf, "%d %d 40 30 re f ", x, y); break;
      case 1: std::snprintf(buf, sizeof buf, "%d %d 50 50 re %d %d 20 20 re f* ", x, y, x + 15, y + 15); break;
      case 2:
        std::snprintf(buf, sizeof buf, "%d %d m %d %d %d %d %d %d c %d %d %d %d %d %d c B ", x, y, x + 10, y + 40,
                      x + 40, y + 40, x + 50, y, x + 40, y - 30, x + 10, y - 30, x, y);
        break;
      case 3: std::snprintf(buf, sizeof buf, "[6 3] 0 d %d %d m %d %d l %d %d l S ", x, y, x + 60, y + 20, x + 20, y + 50); break;
      default:
        std::snprintf(buf, sizeof buf, "%d %d 60 60 re W n %d %d m %d %d l %d %d l h f ", x, y, x - 10, y - 10,
                      x + 70, y + 30, x + 20, y + 70);
        break;
    }
    c += buf;
    c += "Q\n";
  }
  return c;
}

void WritePdf() {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int p = 0; p < kPages; ++p) kids += std::to_string(3 + 2 * p) + " 0 R ";
  f.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
  for (int p = 0; p < kPages; ++p) {
    f.Add(3 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(4 + 2 * p) +
                         " 0 R >>");
    f.AddStream(4 + 2 * p, PageContent(p), "", true);
  }
  f.Finish();
  std::string bytes = f.Bytes();
  FILE* out = std::fopen(kPdfPath.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

struct Engine {
  Engine() {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, kScreenW, kScreenH);
    WritePdf();
  }
};
Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// Every page converted into records by the page display, as the engine's
// conversion does; calls fn(document, page) for each.
template <class Fn>
void DisplayEveryPage(Fn fn) {
  DisplayPdfPages(kPdfPath, {}, [&](int32_t, PageModelDocument* doc, PageModelPage* page) { fn(doc, page); });
}

void BM_EnginePdfEveryPage(benchmark::State& state) {
  TheEngine();
  Open(kPdfPath);
  for (auto _ : state) {
    int before = g_Frames;
    for (int p = 1; p <= kPages; ++p) {
      PostPlain(kEvGoToPage, 0, p);
      Pump();
    }
    if (g_Frames == before) state.SkipWithError("no frame");
  }
  PostPlain(kEvClose);
  Pump();
  state.counters["pages"] = kPages;
}
BENCHMARK(BM_EnginePdfEveryPage)->Unit(benchmark::kMillisecond)->Iterations(2);

// Baseline: the same pages' fill and line records drawn on a bare canvas at
// the screen's scale, after a conversion done outside the timing.
void BM_BareCanvasSamePolygons(benchmark::State& state) {
  TheEngine();
  struct Shape {
    std::vector<EnginePoint> points;
    std::vector<uint16_t> counts;
    bool fill;
  };
  std::vector<std::vector<Shape>> pages;
  DisplayEveryPage([&](PageModelDocument*, PageModelPage* page) {
    std::vector<Shape> shapes;
    double k = double(kScreenW) / page->header.width;
    for (PageRecord* r : page->records) {
      if (r->Tag() == kTagGraphics && static_cast<GraphicsRecord*>(r)->kind == kPathFill) {
        auto* g = static_cast<GraphicsRecord*>(r);
        Shape s{{}, {}, true};
        for (const PathPoint& pt : g->points) s.points.push_back({int32_t(pt.x * k), int32_t(pt.y * k)});
        for (uint16_t c : g->pointCounts) s.counts.push_back(c);
        shapes.push_back(std::move(s));
      } else if (r->Tag() == kTagBox) {
        auto* b = static_cast<BoxRecord*>(r);
        shapes.push_back({{{int32_t(b->x * k), int32_t(b->y * k)}, {int32_t(b->extentX * k), int32_t(b->extentY * k)}},
                          {},
                          false});
      }
    }
    pages.push_back(std::move(shapes));
  });
  BitmapHolder screen;
  BitmapHolderInit(&screen);
  BitmapCreate(&screen, kScreenW, kScreenH);
  Canvas canvas;
  canvas.SelectDib(&screen);
  for (auto _ : state) {
    for (const auto& shapes : pages) {
      canvas.ClearRgb(255, 255, 255);
      for (const Shape& s : shapes) {
        if (s.fill)
          canvas.PolyPolygonFill(s.points.data(), s.counts.data(), int32_t(s.counts.size()));
        else
          canvas.Polyline(s.points.data(), int32_t(s.points.size()));
      }
    }
  }
  canvas.Dispose(0);
  BitmapFree(&screen);
  state.counters["pages"] = double(pages.size());
}
BENCHMARK(BM_BareCanvasSamePolygons)->Unit(benchmark::kMillisecond)->Iterations(2);

// The conversion alone: content interpreted and flattened into records.
void BM_PdfDisplayIntoRecords(benchmark::State& state) {
  TheEngine();
  size_t records = 0;
  for (auto _ : state) {
    records = 0;
    DisplayEveryPage([&](PageModelDocument*, PageModelPage* page) { records += page->records.Count(); });
  }
  state.counters["records"] = double(records);
}
BENCHMARK(BM_PdfDisplayIntoRecords)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
