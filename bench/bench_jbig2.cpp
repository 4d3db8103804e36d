// The JBIG2Decode filter on the corpus's two JBIG2 pages (both with globals):
// each stream decoded alone and its page read out, beside zlib inflating the
// same page bitmaps (deflated once before timing) and reading them out. Then
// a generated 100-page PDF whose pages show those streams in turn, displayed
// page by page into the page model, beside the same 100 streams decoded
// alone in the same run. Counters: megapixels per second of page decoded.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pdf_display_pages.h"
#include "pagemodel/records/page_record.h"
#include "pdf/core/jbig2/jbig2_stream.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_stored_streams.h"
#include "tests/support/engine_heap_scope.h"
#include "tests/support/pdf_corpus.h"
#include "tests/support/pdf_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Page {
  Bytes stored;   // the page's JBIG2 data
  Bytes globals;  // its globals stream's data
  Bytes bitmap;   // the decoded page, as the stream hands it out
  Bytes deflated; // the same bytes through zlib
  int32_t width = 0;
  int32_t height = 0;
  int64_t pixels = 0;
};

Bytes ReadOut(PdfStream* s) {
  Bytes out;
  s->Reset();
  for (int c; (c = s->ReadByte()) >= 0;) out.push_back(uint8_t(c));
  s->Close();
  return out;
}

PdfStream* Memory(const Bytes& b) {
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(b.data(), uint32_t(b.size()), &none);
}

int32_t IntEntry(PdfDictionary* dict, const char* key) {
  PdfObject v;
  PdfDictLookup(dict, key, &v);
  int32_t result = v.kind == PdfObjectKind::Integer ? v.integer : 0;
  PdfObjectFree(&v);
  return result;
}

const std::vector<Page>& Pages() {
  static std::vector<Page>* pages = nullptr;
  if (pages) return *pages;
  static EngineHeapScope heap;
  pages = new std::vector<Page>;
  for (const char* name : {"pdfminer__contrib__pdf-with-jbig2.pdf", "tika__test-documents__testPDF_JBIG2.pdf"}) {
    std::string path = CorpusPdfPath(name);
    if (!std::filesystem::exists(path)) continue;
    PdfDocument doc;
    EngineString file;
    StrFromCString(&file, path.c_str());
    PdfDocumentInit(&doc, file);
    PdfString* pw = EmptyPassword();
    if (PdfDocumentOpen(&doc, pw, pw) == 1) {
      PdfCorpusSummary s;
      ReadAllObjects(&doc, &s, [&](int32_t, PdfObject* obj) {
        PdfStream* top = obj->stream;
        if (top->Kind() != PdfStreamKind::Jbig2) return;
        Page p;
        p.stored = ReadOut(top->StoredSource());
        PdfObject parms, globals;
        PdfDictLookup(top->Dictionary(), "DecodeParms", &parms);
        if (parms.kind == PdfObjectKind::Dictionary) {
          PdfDictLookup(parms.dict, "JBIG2Globals", &globals);
          if (globals.kind == PdfObjectKind::Stream) p.globals = ReadOut(globals.stream);
          PdfObjectFree(&globals);
        }
        PdfObjectFree(&parms);
        p.bitmap = ReadOut(top);
        p.width = IntEntry(top->Dictionary(), "Width");
        p.height = IntEntry(top->Dictionary(), "Height");
        p.pixels = int64_t(p.width) * p.height;
        uLongf size = compressBound(uLong(p.bitmap.size()));
        p.deflated.resize(size);
        compress2(p.deflated.data(), &size, p.bitmap.data(), uLong(p.bitmap.size()), 6);
        p.deflated.resize(size);
        pages->push_back(std::move(p));
      });
    }
    PdfStringFree(pw);
    PdfDocumentCloseFile(&doc);
  }
  return *pages;
}

// The page through the filter, every byte read; returns their sum.
int64_t DecodeAlone(const Page& p) {
  PdfObject globals;
  PdfObjectInitNone(&globals);
  if (!p.globals.empty()) PdfObjectInitStream(&globals, Memory(p.globals));
  PdfStream* s = PdfJbig2StreamCreate(Memory(p.stored), &globals);
  s->Reset();
  int64_t sum = 0;
  for (int c; (c = s->ReadByte()) >= 0;) sum += c;
  PdfStreamDelete(s);
  return sum;
}

// Decodes page range(0) through the filter and reads every byte.
void BM_Jbig2Decode(benchmark::State& state) {
  const std::vector<Page>& pages = Pages();
  if (size_t(state.range(0)) >= pages.size()) return state.SkipWithError("corpus page missing");
  const Page& p = pages[size_t(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(DecodeAlone(p));
  state.counters["Mpixel/s"] = benchmark::Counter(double(p.pixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// zlib inflating the same page bitmap and reading every byte.
void BM_ZlibInflatePage(benchmark::State& state) {
  const std::vector<Page>& pages = Pages();
  if (size_t(state.range(0)) >= pages.size()) return state.SkipWithError("corpus page missing");
  const Page& p = pages[size_t(state.range(0))];
  Bytes out(p.bitmap.size());
  for (auto _ : state) {
    uLongf size = uLongf(out.size());
    uncompress(out.data(), &size, p.deflated.data(), uLong(p.deflated.size()));
    int64_t sum = 0;
    for (uLongf i = 0; i < size; ++i) sum += out[i];
    benchmark::DoNotOptimize(sum);
  }
  state.counters["Mpixel/s"] = benchmark::Counter(double(p.pixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kGeneratedPages = 100;
// Points per scan pixel: the pages are laid out as 300 dpi scans.
constexpr double kPointsPerPixel = 72.0 / 300.0;

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Page i of the generated file shows corpus stream i % count, each page with
// its own image object; the globals streams are shared. Written once to a
// scratch file; empty when the corpus is missing.
const std::string& GeneratedPdf() {
  static std::string path;
  if (!path.empty()) return path;
  const std::vector<Page>& pages = Pages();
  if (pages.empty()) return path;
  PdfFixture f;
  const int globalsBase = 3;
  const int pageBase = globalsBase + int(pages.size());
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < kGeneratedPages; ++i) kids += std::to_string(pageBase + 3 * i) + " 0 R ";
  f.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kGeneratedPages) + " >>");
  for (size_t g = 0; g < pages.size(); ++g) f.AddStream(globalsBase + int(g), Text(pages[g].globals));
  for (int i = 0; i < kGeneratedPages; ++i) {
    size_t which = size_t(i) % pages.size();
    const Page& p = pages[which];
    int page = pageBase + 3 * i;
    std::string w = std::to_string(p.width * kPointsPerPixel), h = std::to_string(p.height * kPointsPerPixel);
    f.Add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " +
                    std::to_string(page + 1) + " 0 R /Resources << /XObject << /Im " + std::to_string(page + 2) +
                    " 0 R >> >> >>");
    f.AddStream(page + 1, "q " + w + " 0 0 " + h + " 0 0 cm /Im Do Q");
    std::string parms = p.globals.empty() ? std::string()
                                          : " /DecodeParms << /JBIG2Globals " +
                                                std::to_string(globalsBase + int(which)) + " 0 R >>";
    f.AddStream(page + 2, Text(p.stored),
                "/Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " +
                    std::to_string(p.height) + " /BitsPerComponent 1 /ColorSpace /DeviceGray /Filter /JBIG2Decode" +
                    parms);
  }
  f.Finish();
  std::string file = (std::filesystem::temp_directory_path() / "bench_jbig2_100_pages.pdf").string();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::string bytes = f.Bytes();
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (out) path = file;
  return path;
}

int64_t GeneratedPixels() {
  const std::vector<Page>& pages = Pages();
  int64_t pixels = 0;
  for (int i = 0; i < kGeneratedPages; ++i) pixels += pages[size_t(i) % pages.size()].pixels;
  return pixels;
}

// The 100 pages displayed one by one into page records, as the conversion
// does; "pictures" counts the picture frames written (one a page).
void BM_Jbig2PdfPagesDisplayed(benchmark::State& state) {
  const std::string& path = GeneratedPdf();
  if (path.empty()) return state.SkipWithError("corpus not present");
  int32_t pictures = 0;
  for (auto _ : state) {
    pictures = 0;
    DisplayPdfPages(path, {}, [&](int32_t, PageModelDocument*, PageModelPage* page) {
      for (const PageRecord* rec : page->records)
        if (rec && rec->Tag() == kTagShape) ++pictures;
    });
  }
  state.counters["pictures"] = double(pictures);
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(GeneratedPixels()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The same 100 streams, in the same order, decoded alone.
void BM_Jbig2PdfPagesDecodedAlone(benchmark::State& state) {
  const std::vector<Page>& pages = Pages();
  if (pages.empty()) return state.SkipWithError("corpus not present");
  for (auto _ : state) {
    int64_t sum = 0;
    for (int i = 0; i < kGeneratedPages; ++i) sum += DecodeAlone(pages[size_t(i) % pages.size()]);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(double(GeneratedPixels()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_Jbig2PdfPagesDisplayed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jbig2PdfPagesDecodedAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jbig2Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibInflatePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
