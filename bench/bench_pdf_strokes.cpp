// Dashed strokes and Type 3 text into page records, each beside the same
// drawing without what it adds in one run: dashed curves beside the same
// curves solid (the dashes laid along each subpath), and a page of Type 3
// text beside the same squares its glyph procedures draw, filled as paths.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "pagemodel/document/document.h"
#include "shell/ui_font_file.h"
#include "../tests/support/pdf_writer.h"
#include "tests/support/pdf_display_pages.h"

namespace {

constexpr int kPages = 20, kCurvesPerPage = 400, kGlyphsPerLine = 60, kLines = 60;

// One page of curves, each a flattened Bezier of several records.
std::string Curves(const char* dash) {
  std::string c = std::string(dash) + " 0 d 0.8 w ";
  char buf[160];
  for (int i = 0; i < kCurvesPerPage; ++i) {
    const int x = (i * 37) % 500, y = (i * 53) % 700;
    std::snprintf(buf, sizeof buf, "%d %d m %d %d %d %d %d %d c S ", x, y, x + 30, y + 60, x + 60, y - 20, x + 90, y + 40);
    c += buf;
  }
  return c;
}

std::string Type3Text() {
  std::string c = "0 0 1 rg BT /T3 8 Tf ";
  for (int l = 0; l < kLines; ++l) {
    c += "1 0 0 1 40 " + std::to_string(760 - l * 12) + " Tm (";
    c += std::string(kGlyphsPerLine, 'a');
    c += ") Tj ";
  }
  return c + "ET";
}

std::string SquaresAsPaths() {
  std::string c = "0 0 1 rg ";
  char buf[96];
  for (int l = 0; l < kLines; ++l)
    for (int g = 0; g < kGlyphsPerLine; ++g) {
      std::snprintf(buf, sizeof buf, "%d %d 6 6 re f ", 40 + g * 8, 760 - l * 12);
      c += buf;
    }
  return c;
}

// A PDF of kPages pages of the content, written once under /tmp.
std::string Write(const std::string& name, const std::string& content) {
  const std::string path = "/tmp/paperlantern_bench_" + name + ".pdf";
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int p = 0; p < kPages; ++p) kids += std::to_string(3 + 2 * p) + " 0 R ";
  f.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
  const int font = 3 + 2 * kPages, glyph = font + 1;
  for (int p = 0; p < kPages; ++p) {
    f.Add(3 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(4 + 2 * p) +
                         " 0 R /Resources << /Font << /T3 " + std::to_string(font) + " 0 R >> >> >>");
    f.AddStream(4 + 2 * p, content, "", true);
  }
  f.Add(font, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] "
              "/CharProcs << /sq " + std::to_string(glyph) + " 0 R >> /Encoding << /Differences [97 /sq] >> "
              "/FirstChar 97 /LastChar 97 /Widths [1000] >>");
  f.AddStream(glyph, "1000 0 0 0 750 750 d1 0 0 750 750 re f");
  f.Finish();
  const std::string bytes = f.Bytes();
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  return path;
}

void OnNotice(EngineNotice* n) { HeadlessNoteTicks(n); }

// The engine started once: heap, configuration and fonts for the display.
void StartEngine() {
  static const bool started = [] {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
    return true;
  }();
  (void)started;
}

void Display(benchmark::State& state, const std::string& path) {
  StartEngine();
  size_t records = 0;
  for (auto _ : state) {
    records = 0;
    DisplayPdfPages(path, {}, [&](int32_t, PageModelDocument*, PageModelPage* page) { records += page->records.Count(); });
  }
  state.counters["records"] = double(records);
}

void BM_SolidCurves(benchmark::State& state) {
  static const std::string path = Write("solid_curves", Curves("[]"));
  Display(state, path);
}
BENCHMARK(BM_SolidCurves)->Unit(benchmark::kMillisecond);

void BM_DashedCurves(benchmark::State& state) {
  static const std::string path = Write("dashed_curves", Curves("[3 2]"));
  Display(state, path);
}
BENCHMARK(BM_DashedCurves)->Unit(benchmark::kMillisecond);

void BM_SquaresAsPaths(benchmark::State& state) {
  static const std::string path = Write("squares", SquaresAsPaths());
  Display(state, path);
}
BENCHMARK(BM_SquaresAsPaths)->Unit(benchmark::kMillisecond);

void BM_Type3Squares(benchmark::State& state) {
  static const std::string path = Write("type3", Type3Text());
  Display(state, path);
}
BENCHMARK(BM_Type3Squares)->Unit(benchmark::kMillisecond);

}  // namespace
