// The JBIG2Decode filter on the corpus's two JBIG2 pages (both with globals):
// each stream decoded alone and its page read out, beside zlib inflating the
// same page bitmaps (deflated once before timing) and reading them out.
// Counters: megapixels per second of page decoded.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf/core/jbig2/jbig2_stream.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_stored_streams.h"
#include "tests/support/engine_heap_scope.h"
#include "tests/support/pdf_corpus.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Page {
  Bytes stored;   // the page's JBIG2 data
  Bytes globals;  // its globals stream's data
  Bytes bitmap;   // the decoded page, as the stream hands it out
  Bytes deflated; // the same bytes through zlib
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
        p.pixels = int64_t(IntEntry(top->Dictionary(), "Width")) * IntEntry(top->Dictionary(), "Height");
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

// Decodes page range(0) through the filter and reads every byte.
void BM_Jbig2Decode(benchmark::State& state) {
  const std::vector<Page>& pages = Pages();
  if (size_t(state.range(0)) >= pages.size()) return state.SkipWithError("corpus page missing");
  const Page& p = pages[size_t(state.range(0))];
  for (auto _ : state) {
    PdfObject globals;
    PdfObjectInitNone(&globals);
    if (!p.globals.empty()) PdfObjectInitStream(&globals, Memory(p.globals));
    PdfStream* s = PdfJbig2StreamCreate(Memory(p.stored), &globals);
    s->Reset();
    int64_t sum = 0;
    for (int c; (c = s->ReadByte()) >= 0;) sum += c;
    benchmark::DoNotOptimize(sum);
    PdfStreamDelete(s);
  }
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

}  // namespace

BENCHMARK(BM_Jbig2Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibInflatePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
