// The PDF layer's picture decoders on the corpus: every JPEG stream of the
// 117-page file through the DCT filter, beside libjpeg decoding the same
// streams in the same run (integer IDCT, plain upsampling), and the Group 4
// scan through the CCITT fax filter, a byte and a row at a time. Counters
// give megapixels per second.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <csetjmp>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_ccitt.h"
#include "pdf/core/pdf_dct.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_stored_streams.h"
#include "tests/support/pdf_display_pages.h"
#include "pagemodel/records/page_record.h"
#include "tests/support/engine_heap_scope.h"
#include "tests/support/pdf_corpus.h"

namespace {

constexpr char kLargest[] = "pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf";
constexpr char kScan[] = "ocrmypdf__resources__ccitt.pdf";

struct Streams {
  std::vector<std::string> jpegs;  // stored bytes of each DCT stream
  int64_t jpegPixels = 0;
  std::string fax;                 // the scan's stored bytes
  PdfCcittParams faxParams;
  int64_t faxPixels = 0;
};

// Stored bytes under the top filter of every stream of the file whose top
// filter is of the kind.
void Collect(const std::string& path, PdfStreamKind kind, const std::function<void(PdfStream*, std::string)>& each) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  PdfDocument doc;
  PdfDocumentInitMemory(&doc, bytes.data(), uint32_t(bytes.size()));
  PdfString* pw = EmptyPassword();
  if (PdfDocumentOpen(&doc, pw, pw)) {
    for (int32_t n = 0; n < doc.xref->size; n++) {
      if (doc.xref->entries[n].offset < 0) continue;
      PdfObject obj;
      PdfXrefFetch(doc.xref, n, doc.xref->entries[n].generation, &obj);
      if (obj.kind == PdfObjectKind::Stream && obj.stream->Kind() == kind) {
        PdfStream* below = static_cast<PdfFilterStream*>(obj.stream)->Source();
        std::string raw;
        below->Reset();
        for (int c; (c = below->ReadByte()) >= 0;) raw += char(c);
        below->Close();
        each(obj.stream, raw);
      }
      PdfObjectFree(&obj);
    }
  }
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
}

const Streams& Load() {
  static EngineHeapScope heap;
  static Streams* s = nullptr;
  if (s) return *s;
  s = new Streams;
  if (!std::filesystem::exists(CorpusPdfPath(kLargest))) return *s;
  Collect(CorpusPdfPath(kLargest), PdfStreamKind::Dct, [](PdfStream*, std::string raw) { s->jpegs.push_back(raw); });
  Collect(CorpusPdfPath(kScan), PdfStreamKind::CcittFax, [](PdfStream*, std::string raw) {
    s->fax = raw;
    s->faxParams.k = -1;
    s->faxParams.columns = 2550;
    s->faxParams.rows = 3300;
    s->faxParams.blackIs1 = true;
    s->faxPixels = int64_t(2550) * 3300;
  });
  return *s;
}

PdfStream* Over(const std::string& bytes) {
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &none);
}

void BM_DctFilter(benchmark::State& state) {
  const Streams& s = Load();
  if (s.jpegs.empty()) return state.SkipWithError("corpus not present");
  int64_t pixels = 0;
  std::vector<uint8_t> row;
  for (auto _ : state) {
    for (const std::string& jpeg : s.jpegs) {
      auto* d = PdfNew<PdfDctStream>(Over(jpeg));
      d->Reset();
      // A row of samples at a time, as the page's image reader takes them.
      int64_t n = 0;
      row.resize(size_t(d->Width()) * size_t(d->Components()) + 1);
      for (int32_t got; (got = d->ReadBlock(row.data(), int32_t(row.size()))) > 0;) n += got;
      pixels += int64_t(d->Width()) * d->Height();
      benchmark::DoNotOptimize(n);
      d->Destroy(1);
    }
  }
  state.counters["MPixel/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DctFilter)->Unit(benchmark::kMillisecond);

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void BM_LibjpegBaseline(benchmark::State& state) {
  const Streams& s = Load();
  if (s.jpegs.empty()) return state.SkipWithError("corpus not present");
  int64_t pixels = 0;
  std::vector<uint8_t> row;
  for (auto _ : state) {
    for (const std::string& jpeg : s.jpegs) {
      jpeg_decompress_struct info;
      JpegError error;
      info.err = jpeg_std_error(&error.manager);
      error.manager.error_exit = OnJpegError;
      if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        continue;
      }
      jpeg_create_decompress(&info);
      jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
      jpeg_read_header(&info, TRUE);
      info.do_fancy_upsampling = FALSE;
      info.dct_method = JDCT_ISLOW;
      jpeg_start_decompress(&info);
      row.resize(size_t(info.output_width) * info.output_components);
      while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
      }
      pixels += int64_t(info.output_width) * info.output_height;
      jpeg_finish_decompress(&info);
      jpeg_destroy_decompress(&info);
    }
  }
  state.counters["MPixel/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibjpegBaseline)->Unit(benchmark::kMillisecond);

void BM_CcittGroup4Scan(benchmark::State& state) {
  const Streams& s = Load();
  if (s.fax.empty()) return state.SkipWithError("corpus not present");
  for (auto _ : state) {
    auto* f = PdfNew<PdfCcittFaxStream>(Over(s.fax), s.faxParams);
    f->Reset();
    int64_t n = 0;
    while (f->ReadByte() >= 0) n++;
    benchmark::DoNotOptimize(n);
    f->Destroy(1);
  }
  state.counters["MPixel/s"] =
      benchmark::Counter(double(s.faxPixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CcittGroup4Scan)->Unit(benchmark::kMillisecond);

// The same scan a row at a time (ReadBlock), as the picture reader takes
// it; the byte-per-call loop above is its baseline.
void BM_CcittGroup4ScanRows(benchmark::State& state) {
  const Streams& s = Load();
  if (s.fax.empty()) return state.SkipWithError("corpus not present");
  std::vector<uint8_t> row(size_t(s.faxParams.columns + 7) / 8);
  for (auto _ : state) {
    auto* f = PdfNew<PdfCcittFaxStream>(Over(s.fax), s.faxParams);
    f->Reset();
    int64_t n = 0;
    for (int32_t got; (got = f->ReadBlock(row.data(), int32_t(row.size()))) > 0;) n += got;
    benchmark::DoNotOptimize(n);
    f->Destroy(1);
  }
  state.counters["MPixel/s"] =
      benchmark::Counter(double(s.faxPixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CcittGroup4ScanRows)->Unit(benchmark::kMillisecond);

int32_t PicturesOf(const PageModelPage* page) {
  int32_t n = 0;
  for (const PageRecord* rec : page->records)
    if (rec && (rec->Tag() == kTagShape || rec->Tag() == kTagImage)) ++n;
  return n;
}

// The picture pages of the file (found once), displayed; beside the DCT
// filter and libjpeg decoding the file's JPEG streams above.
void BM_PicturePagesDisplayed(benchmark::State& state) {
  const Streams& s = Load();
  if (s.jpegs.empty()) return state.SkipWithError("corpus not present");
  static std::vector<int32_t> pages;
  if (pages.empty()) {
    std::vector<int32_t> all;  // empty: every page
    DisplayPdfPages(CorpusPdfPath(kLargest), all, [](int32_t p, PageModelDocument*, PageModelPage* page) {
      if (PicturesOf(page)) pages.push_back(p);
    });
  }
  int32_t pictures = 0;
  for (auto _ : state) {
    pictures = 0;
    DisplayPdfPages(CorpusPdfPath(kLargest), pages,
                    [&](int32_t, PageModelDocument*, PageModelPage* page) { pictures += PicturesOf(page); });
  }
  state.counters["pages"] = double(pages.size());
  state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_PicturePagesDisplayed)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
