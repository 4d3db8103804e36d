// The main road through the event interface beside the bare work it wraps,
// in the same run: a 1600 x 1200 JPEG opened to its first frame beside its
// bare decode and canvas draw; page turns and zoom steps of a 300-page page
// file beside reading and parsing the same page and filling its boxes on a
// bare canvas.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/canvas/canvas.h"
#include "graphics/codecs/image_front_end.h"
#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"
#include "runtime/memory/heap.h"
#include "shell/ui_font_file.h"

namespace {

constexpr int kJpegW = 1600, kJpegH = 1200, kPages = 300, kBoxesPerPage = 24, kBlocksPerPage = 12;
const std::string kJpegPath = "/tmp/paperlantern_bench_large.jpg";
const std::string kKrxPath = "/tmp/paperlantern_bench_300.krx";

int g_Frames = 0;

// A frame counts only when it carries pixels and was not caused by a tick.
// BM_EngineOpenJpegToFirstFrame compares this count before and after an open to learn whether a
// picture was really shown.
void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick && static_cast<EngineFrame*>(n->data)->pixels) ++g_Frames;
}

void PostPlain(uint16_t code, uint16_t v = 0, int32_t a = 0) { PostPlainEvent(OnNotice, code, v, a); }

void Pump() { PumpTicks(OnNotice, 100000); }

void WriteJpeg() {
  FILE* f = std::fopen(kJpegPath.c_str(), "wb");
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The standard libjpeg error manager ends the process on a fatal error, so no return code is
  // checked in the calls below.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = kJpegW;
  c.image_height = kJpegH;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(kJpegW * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < kJpegW; ++x) {
      // Red rises from left to right and green from top to bottom, both reaching 254 at the far
      // edge (1599 * 255 / 1600). The exclusive or in blue adds fine detail, so the decoder does
      // not get a picture of smooth areas alone.
      row[x * 3] = uint8_t(x * 255 / kJpegW);
      row[x * 3 + 1] = uint8_t(c.next_scanline * 255 / kJpegH);
      row[x * 3 + 2] = uint8_t((x ^ c.next_scanline) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  // Finishing writes out what the compressor still buffers, so it has to come before the file is
  // closed.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void WriteKrx() {
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  doc->info.pageCount = kPages;
  doc->info.dpi = 96;
  int32_t line = 0, style = 0;
  // The line and text styles are entered once, before the page loop; every box and run then refers
  // to them by index.
  DocFindOrAddLineStyle(doc, &line, 15, 1, 1, 0x203040, 0xC0E0F0, 0x0FFF);
  uint16_t font[32] = {'A', 0};
  DocFindOrAddTextStyle(doc, &style, 220, 0, 0, 0, 0, 0, font, 0x000000, 0xFFFFFFFF, 100);
  for (int p = 0; p < kPages; ++p) {
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = 11906;
    page->header.height = 16838;
    for (int b = 0; b < kBoxesPerPage; ++b) {
      auto* box = static_cast<BoxRecord*>(PageAddRecord(page, kTagBox));
      // Boxes stand in 4 columns and 6 rows on the lower part of the page. The last one, b = 23,
      // starts at 8700, 15000 and ends at 11100, 16100, still within the 11906 by 16838 page.
      box->x = 600 + (b % 4) * 2700;
      box->y = 8000 + (b / 4) * 1400;
      box->extentX = 2400;
      box->extentY = 1100;
      box->kind = kBoxRectangle;
      box->lineStyleIndex = uint16_t(line);
    }
    for (int t = 0; t < kBlocksPerPage; ++t) {
      auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
      block->x = 900;
      // Twelve blocks, 520 units apart, end at 1200 + 11 * 520 + 300 = 7220, above the first row
      // of boxes at 8000.
      block->y = 1200 + t * 520;
      block->width = 9000;
      block->height = 300;
      TextRun* run = TextBlockAddRun(block);
      run->styleIndex = uint16_t(style);
      const char* text = "The quick brown fox jumps over the lazy dog, page after page.";
      for (const char* c = text; *c; ++c) run->chars.Append(uint16_t(*c));
      // The run stores its length beside the characters, so it is set only after all of them are
      // appended.
      run->length = uint16_t(run->chars.Count());
    }
  }
  DocSaveToFile(doc, kKrxPath.c_str());
  delete doc;
}

// Prepares what the benchmarks share. The font finder is installed before the init event is
// posted, and both input files are written here so that no timed loop includes it.
struct Engine {
  Engine() {
    InstallUiFontFinder();
    PostInitEvent(OnNotice, 480, 640);
    WriteJpeg();
    WriteKrx();
  }
};
Engine& TheEngine() {
  // Built on the first call and kept for the whole process, so every benchmark can ask for it and
  // the engine is set up only once.
  static Engine engine;
  return engine;
}

void Open(const std::string& path) {
  PostOpenEvent(OnNotice, path.c_str());
  Pump();
}

void BM_EngineOpenJpegToFirstFrame(benchmark::State& state) {
  TheEngine();
  for (auto _ : state) {
    int before = g_Frames;
    Open(kJpegPath);
    if (g_Frames == before) state.SkipWithError("no frame");
  }
}
BENCHMARK(BM_EngineOpenJpegToFirstFrame)->Unit(benchmark::kMillisecond);

// Baseline: the same picture decoded and drawn scaled into a screen bitmap.
void BM_BareJpegDecodeAndDraw(benchmark::State& state) {
  TheEngine();
  PostPlain(kEvClose);  // the open picture would hold the memory
  // The decode gets a reduced target size: both sides are multiplied by the same limit, which
  // keeps the 4:3 shape apart from rounding down.
  double limit = ImageDecodeScaleLimit(kJpegW, kJpegH, 16, kImageJpeg);
  int32_t w = int32_t(kJpegW * limit), h = int32_t(kJpegH * limit);
  BitmapHolder screen;
  BitmapHolderInit(&screen);
  BitmapCreate(&screen, 480, 640);
  Canvas canvas;
  canvas.SelectDib(&screen);
  for (auto _ : state) {
    // The key is passed by address, so each decode starts again from no colour key rather than
    // from the result of the one before.
    ColourKey key = kNoColourKey;
    DibImage* dib = ImageDecodeFile(kJpegPath.c_str(), w, h, 0, &key, nullptr, 100);
    if (!dib) {
      state.SkipWithError("decode failed");
      break;
    }
    // 1600 x 1200 scaled to the 480 pixel screen width is 360 high, so the picture keeps its
    // proportions.
    canvas.DrawDibScaled(0, 0, 480, 360, dib, 0, 0, 0, 0, -1);
    MemFree(dib);
  }
  // The canvas has the bitmap selected, so it is disposed of before the bitmap's memory is freed.
  canvas.Dispose(0);
  BitmapFree(&screen);
}
BENCHMARK(BM_BareJpegDecodeAndDraw)->Unit(benchmark::kMillisecond);

void BM_EngineOpenKrxToFirstFrame(benchmark::State& state) {
  TheEngine();
  for (auto _ : state) Open(kKrxPath);
}
BENCHMARK(BM_EngineOpenKrxToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_EngineKrxPageTurn(benchmark::State& state) {
  TheEngine();
  Open(kKrxPath);
  int page = 1;
  for (auto _ : state) {
    // Runs 2, 3, up to 300, then 1 again, so every iteration asks for a page other than the
    // current one, however many iterations the library chooses.
    page = page % kPages + 1;
    PostPlain(kEvGoToPage, 0, page);
    Pump();
  }
}
BENCHMARK(BM_EngineKrxPageTurn)->Unit(benchmark::kMillisecond);

void BM_EngineKrxZoomStep(benchmark::State& state) {
  TheEngine();
  Open(kKrxPath);
  bool in = true;
  for (auto _ : state) {
    // Steps in and out alternate, so a long run does not keep zooming in one direction.
    PostPlain(in ? kEvZoomIn : kEvZoomOut);
    Pump();
    in = !in;
  }
}
BENCHMARK(BM_EngineKrxZoomStep)->Unit(benchmark::kMillisecond);

// Baseline: the page read and parsed from the file, its boxes filled and its
// text drawn on a bare canvas at the same scale.
void BM_BareKrxPageReadAndDraw(benchmark::State& state) {
  TheEngine();
  PostPlain(kEvClose);
  BitmapHolder screen;
  BitmapHolderInit(&screen);
  BitmapCreate(&screen, 480, 640);
  Canvas canvas;
  canvas.SelectDib(&screen);
  canvas.SelectFont(14, 0, 0, 0, 0, 0);
  int page = 1;
  for (auto _ : state) {
    page = page % kPages + 1;
    // The page file is opened anew in each iteration, so the baseline includes the cost of opening
    // it as well as reading and parsing the page.
    PageFile* pf = PageFileOpen(kKrxPath.c_str(), 0);
    uint32_t len = 0;
    uint8_t* body = PageFileReadPage(pf, uint32_t(page), &len);
    PageModelDocument* doc = DocumentObjectInit(nullptr);
    MemStream ms(body, len);
    DocReadPage(doc, &ms, len);
    canvas.ClearRgb(255, 255, 255);
    // The fresh document holds just the page read above, so its first page is the wanted one
    // whatever its number in the file.
    for (PageRecord* r : DocFirstPage(doc)->records) {
      // At 96 dpi 1440 units are 96 pixels, here shown at 53 percent. Multiplying first keeps the
      // precision: a box at x = 600 lands on 600 * 5088 / 144000 = 21. The largest product, 15000
      // * 5088, still fits 32 bits.
      int32_t x = r->x * 96 * 53 / 144000, y = r->y * 96 * 53 / 144000;
      if (r->Tag() == kTagBox) {
        canvas.FillRectRgb(x, y, x + 48, y + 22, 192, 224, 240);
        canvas.FrameRect(x, y, x + 48, y + 22);
      } else if (r->Tag() == kTagTextBlock) {
        EngineString s = TextBlockGetText(static_cast<TextBlockRecord*>(r));
        canvas.DrawTextSimple(&s, x, y - 12, 0);
        StrRelease(&s);
      }
    }
    // The stream reads from the body buffer, which is therefore released only after the parsed
    // document is gone.
    delete doc;
    MemFree(body);
    delete pf;
  }
  canvas.Dispose(0);
  BitmapFree(&screen);
}
BENCHMARK(BM_BareKrxPageReadAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
