// Reduced PDF picture rows summed by the per-pixel path (the colour map per
// pixel with one pixel of memo; the baseline, in the same run) and by the
// path the picture takes (a colour table per sample value, or counting set
// samples of 1-bit pictures). The pictures: a 1-bit scan line pattern
// 35,000 samples wide reduced by 25 (as the 35,000-pixel corpus scan is), a
// text-like 1-bit page of 2550 x 3300 reduced by 2, and an 8-bit Indexed
// DeviceCMYK picture of 756 x 1008 (the corpus's CMYK picture's size).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_image_line_reader.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/core/pdf_stored_streams.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_image_color_map.h"
#include "pdf/render/pdf_image_row_sums.h"
#include "tests/pdf/core/pdf_test_support.h"
#include "tests/support/engine_heap_scope.h"

namespace {

struct Picture {
  const char* space;
  int32_t bits, width, height, fx, fy;
  std::string bytes;
};

// Runs of white with short dark runs, as scanned text has.
std::string Scan(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 random(seed);
  const size_t rowBytes = size_t(width + 7) / 8;
  std::string bytes(rowBytes * size_t(height), '\xFF');
  for (int32_t y = 0; y < height; y++) {
    if (y % 40 > 24) continue;  // between text lines
    for (int32_t x = int32_t(random() % 60); x < width; x += 8 + int32_t(random() % 90)) {
      const int32_t end = x + 2 + int32_t(random() % 6) < width ? x + 2 + int32_t(random() % 6) : width;
      for (int32_t i = x; i < end; i++) bytes[size_t(y) * rowBytes + size_t(i / 8)] &= char(~(0x80 >> (i % 8)));
    }
  }
  return bytes;
}

const Picture& PictureOf(int index) {
  static EngineHeapScope heap;
  static Picture pictures[] = {
      {"/DeviceGray", 1, 35000, 250, 25, 25, Scan(35000, 250, 1)},
      {"/DeviceGray", 1, 2550, 3300, 2, 2, Scan(2550, 3300, 2)},
      {"[/Indexed /DeviceCMYK 255 <>]", 8, 756, 1008, 1, 1, ""},
  };
  Picture& p = pictures[index];
  if (index == 2 && p.bytes.empty()) {
    std::mt19937 random(3);
    std::string palette(256 * 4, '\0');
    for (char& c : palette) c = char(random());
    std::string hex = "<";
    for (char c : palette) {
      static const char kDigits[] = "0123456789ABCDEF";
      hex += kDigits[uint8_t(c) >> 4];
      hex += kDigits[uint8_t(c) & 15];
    }
    static const std::string space = "[/Indexed /DeviceCMYK 255 " + hex + ">]";
    p.space = space.c_str();
    // Photographic: neighbouring samples mostly differ.
    p.bytes.resize(size_t(p.width) * size_t(p.height));
    for (char& c : p.bytes) c = char(random());
  }
  return p;
}

void SumPicture(benchmark::State& state, bool bySamples) {
  const Picture& p = PictureOf(int(state.range(0)));
  PdfObject decode, spaceObject = ParseObjectText(p.space);
  PdfObjectInitNull(&decode);
  PdfImageColorMap map;
  PdfImageColorMapInit(&map, p.bits, &decode, PdfColorSpaceParse(&spaceObject));
  PdfObjectFree(&spaceObject);
  if (!map.ok) return state.SkipWithError("no colour map");
  const int32_t cells = p.width / p.fx, rows = p.height / p.fy;
  std::vector<uint16_t> out(static_cast<size_t>(cells));
  const uint64_t block = uint64_t(p.fx) * uint64_t(p.fy);
  for (auto _ : state) {
    PdfStream* stream = StreamOver(p.bytes);
    PdfImageLineReader reader;
    PdfImageLineReaderInit(&reader, stream, p.width, 1, p.bits);
    PdfImageRowSums sums;
    PdfImageRowSumsInit(&sums, &map, p.width, p.fx, cells, false, bySamples);
    PdfImageLineReaderReset(&reader);
    for (int32_t row = 0; row < rows; row++) {
      PdfImageRowSumsStart(&sums, block);
      for (int32_t k = 0; k < p.fy; k++) PdfImageRowSumsAddLine(&sums, &reader);
      PdfImageRowSumsWrite(&sums, block, out.data());
    }
    benchmark::DoNotOptimize(out.data());
    PdfImageRowSumsFree(&sums);
    PdfImageLineReaderFree(&reader);
    PdfStreamDelete(stream);
  }
  state.counters["MSample/s"] = benchmark::Counter(double(p.width) * double(p.height) * double(state.iterations()) / 1e6,
                                                   benchmark::Counter::kIsRate);
  PdfImageColorMapFree(&map);
}

void BM_PictureRowsPerPixel(benchmark::State& state) { SumPicture(state, true); }
void BM_PictureRows(benchmark::State& state) { SumPicture(state, false); }
BENCHMARK(BM_PictureRowsPerPixel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureRows)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
