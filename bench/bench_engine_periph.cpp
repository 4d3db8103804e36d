// Neighbouring pages and print, through the event interface: paging a
// 300-page ".krx" and a 300-page PDF with and without the prefetch (the page
// turn alone is timed; the idle work after it runs untimed), and printing 20
// pages beside a bare libjpeg encoding of the same bitmaps, in one run.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "shell/ui_font_file.h"
#include "tests/support/jpeg_rgb.h"
#include "tests/support/krx_writer.h"
#include "tests/support/pdf_writer.h"

namespace {

constexpr int kPages = 300;
constexpr int kPrintPages = 20;
constexpr int kJpegQuality = 80;
// The process id keeps runs side by side apart. The two paths below are built from this string, so
// it must stay above them: globals of one source file are initialised in order.
const std::string kFolder = "/tmp/paperlantern_bench_periph_" + std::to_string(getpid());
const std::string kKrxPath = kFolder + "/pages.krx";
const std::string kPdfPath = kFolder + "/pages.pdf";

int g_Frames = 0;
std::string g_PrintedPath;

void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
  if (n->kind == kNoticePrint && n->data) {
    auto* d = static_cast<NoticePrintData*>(n->data);
    // The path is copied into a string of its own so that it can be compared after the notice has
    // been handled; a notice without a path leaves it empty.
    g_PrintedPath = d->path ? d->path : "";
  }
}

void Pump() { PumpTicks(OnNotice, 200000); }

void WritePdf() {
  PdfFixture f;
  std::string kids;
  // Page p is object 3 + 2p and its content stream object 4 + 2p, after the catalog and the page
  // tree. With 300 pages the last pair is 601 and 602; the kids list, the page objects and the
  // streams must all use this same numbering.
  for (int p = 0; p < kPages; ++p) kids += std::to_string(3 + 2 * p) + " 0 R ";
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
  for (int p = 0; p < kPages; ++p) {
    std::string content;
    for (int i = 0; i < 60; ++i) {
      // Sixty filled rectangles in 6 columns and 10 rows, each with a stroked diagonal. The last
      // one ends at 570, 750, within the 600 by 800 media box.
      int x = 40 + (i % 6) * 90, y = 60 + (i / 6) * 70;
      content += "0." + std::to_string(i % 9 + 1) + " 0.3 0.6 rg " + std::to_string(x) + " " + std::to_string(y) +
                 " 80 60 re f " + std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 80) +
                 " " + std::to_string(y + 60) + " l S\n";
    }
    f.Add(3 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents " + std::to_string(4 + 2 * p) +
                         " 0 R >>");
    f.AddStream(4 + 2 * p, content, "", true);
  }
  f.Finish();
  std::string bytes = f.Bytes();
  FILE* out = std::fopen(kPdfPath.c_str(), "wb");
  if (!out) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

struct Engine {
  Engine() {
    std::string cmd = "mkdir -p '" + kFolder + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    // The folder is made and TMPDIR set before the init event is posted, because the benchmarks
    // look for the printed images below this folder, as ImageName spells out.
    setenv("TMPDIR", kFolder.c_str(), 1);
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
    std::vector<KrxPageContent> pages(kPages);
    for (KrxPageContent& p : pages)
      for (int i = 0; i < 20; ++i) p.lines.push_back("The quick brown fox jumps over the lazy dog, line " + std::to_string(i));
    WriteKrx(kKrxPath, pages);
    WritePdf();
  }
};
Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void Open(const std::string& path) {
  PostOpenEvent(OnNotice, path.c_str());
  Pump();
}

// One page turn per iteration; with prefetch the engine's idle work (the
// neighbours' conversion) runs after the timed turn, without it it is
// switched off before it can start.
void PageTurns(benchmark::State& state, const std::string& path, bool prefetch) {
  TheEngine();
  Open(path);
  int page = 1;
  for (auto _ : state) {
    // A local copy of the page the viewer should be on. It starts at 1, reaches 300 after 299
    // turns and is then set back together with the viewer.
    page = page % kPages + 1;
    int before = g_Frames;
    PostPlainEvent(OnNotice, kEvNextPage);
    // The condition stops the pump at the first new frame, so the timed part is the turn alone and
    // not the idle work that follows.
    PumpTicks(OnNotice, 200000, [&] { return g_Frames > before; });
    state.PauseTiming();
    // This has to happen between the frame and the full pump below, since that pump is what would
    // carry out the neighbours' conversion.
    if (!prefetch)
      if (EngineObject* obj = GetEngineObject()) obj->prefetchState = 0;
    // Everything left is drained while the clock is paused; otherwise it would run into the next
    // timed turn.
    Pump();
    state.ResumeTiming();
    // There is no next page after the last, so the viewer goes back to page 1 untimed and the next
    // iteration again turns to page 2.
    if (page == kPages) {
      state.PauseTiming();
      PostPlainEvent(OnNotice, kEvFirstPage);
      Pump();
      page = 1;
      state.ResumeTiming();
    }
  }
  PostPlainEvent(OnNotice, kEvClose);
}

void BM_KrxPageTurnWithoutPrefetch(benchmark::State& s) { PageTurns(s, kKrxPath, false); }
void BM_KrxPageTurnWithPrefetch(benchmark::State& s) { PageTurns(s, kKrxPath, true); }
void BM_PdfPageTurnWithoutPrefetch(benchmark::State& s) { PageTurns(s, kPdfPath, false); }
void BM_PdfPageTurnWithPrefetch(benchmark::State& s) { PageTurns(s, kPdfPath, true); }
// Real time decides the iteration count and the result here, because the library's default CPU
// time covers only the calling thread and not work done on another.
BENCHMARK(BM_KrxPageTurnWithoutPrefetch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KrxPageTurnWithPrefetch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfPageTurnWithoutPrefetch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfPageTurnWithPrefetch)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string ImageName(int p) {
  char name[64];
  // The number is padded to three digits: page 20 gives printimg_020.jpg, in a subfolder named by
  // the user id.
  std::snprintf(name, sizeof name, "/printimg_%03d.jpg", p);
  return kFolder + "/paperlantern-" + std::to_string(getuid()) + name;
}

void BM_Print20Pages(benchmark::State& state) {
  TheEngine();
  for (auto _ : state) {
    EnginePrintEvent e{};
    e.code = kEvPrint;
    e.firstPage = 1;
    e.lastPage = kPrintPages;
    // The event is zeroed when declared and the copy leaves out the last byte, so the path stays
    // terminated even when it is cut short.
    std::strncpy(e.path, kKrxPath.c_str(), sizeof e.path - 1);
    PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), OnNotice);
    Pump();
    // The path kept by OnNotice comes from the latest print notice, so after a full run it names
    // the image of page 20.
    if (g_PrintedPath != ImageName(kPrintPages)) state.SkipWithError("print failed");
  }
}
BENCHMARK(BM_Print20Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareJpegEncode20Pages(benchmark::State& state) {
  TheEngine();
  // The printed pages decoded back: the bitmaps the bare encoder gets.
  std::vector<JpegRgb> pages;
  // Reads the images BM_Print20Pages left in this process's folder, so that benchmark must run
  // earlier in the same process. A filter that selects only this one ends in the error below.
  // Decoding stays outside the timed loop.
  for (int p = 1; p <= kPrintPages; ++p) pages.push_back(ReadJpegRgb(ImageName(p)));
  if (pages.empty() || !pages[0].ok) {
    state.SkipWithError("run BM_Print20Pages first");
    return;
  }
  const std::string out = kFolder + "/bare.jpg";
  for (auto _ : state) {
    for (const JpegRgb& r : pages) {
      FILE* f = std::fopen(out.c_str(), "wb");
      jpeg_compress_struct c{};
      jpeg_error_mgr err{};
      c.err = jpeg_std_error(&err);
      jpeg_create_compress(&c);
      jpeg_stdio_dest(&c, f);
      c.image_width = JDIMENSION(r.width);
      c.image_height = JDIMENSION(r.height);
      c.input_components = 3;
      c.in_color_space = JCS_RGB;
      jpeg_set_defaults(&c);
      // Comes after jpeg_set_defaults, which would otherwise put the quality back to the library's
      // own default.
      jpeg_set_quality(&c, kJpegQuality, TRUE);
      jpeg_start_compress(&c, TRUE);
      while (c.next_scanline < c.image_height) {
        // Points straight into the decoded pixels, three bytes each without padding, so no row is
        // copied. The cast only satisfies libjpeg's non-const row type; compressing does not write
        // to the input. The offset is computed in size_t to keep the product from overflowing an
        // int.
        JSAMPROW row = const_cast<uint8_t*>(r.rgb.data()) + size_t(c.next_scanline) * size_t(r.width) * 3;
        jpeg_write_scanlines(&c, &row, 1);
      }
      jpeg_finish_compress(&c);
      jpeg_destroy_compress(&c);
      std::fclose(f);
    }
  }
}
BENCHMARK(BM_BareJpegEncode20Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
