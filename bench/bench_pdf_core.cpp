// The PDF document layer on the corpus's largest file (117 pages): open,
// fetch every object and read every stream, from memory and from disk.
// Baselines in the same run: zlib inflating the same Flate streams (taken
// out of the file before timing) beside the layer's own inflater on them.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_flate.h"
#include "pdf/core/pdf_stored_streams.h"
#include "runtime/memory/heap.h"
#include "tests/support/engine_heap_scope.h"
#include "tests/support/pdf_corpus.h"

namespace {

// Times a whole-document read and, apart from it, the inflating of the document's Flate streams by
// two decoders. Load reads the file once and gathers the stored streams ahead of the timed loops,
// and all three benchmarks share the result through g_corpus. The read benchmark reports its rate
// over the file's stored size, but the inflaters report over the bytes they produce, so only the
// two inflaters' rates compare directly.
constexpr char kLargest[] = "pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf";

struct Corpus {
  std::string path;
  std::vector<uint8_t> bytes;
  std::vector<std::vector<uint8_t>> flateStreams;  // stored bytes of each Flate stream
  int64_t inflatedBytes = 0;
};

Corpus* g_corpus = nullptr;

// The same password object is passed for both arguments and freed once. A failed open marks the
// benchmark as skipped but still goes through the free and the close.
void ReadDocument(PdfDocument* doc, benchmark::State& state, PdfCorpusSummary* s) {
  PdfString* pw = EmptyPassword();
  if (!PdfDocumentOpen(doc, pw, pw)) state.SkipWithError("the document did not open");
  else ReadAllObjects(doc, s, [](int32_t, PdfObject*) {});
  PdfStringFree(pw);
  PdfDocumentCloseFile(doc);
}

const Corpus* Load() {
  if (g_corpus) return g_corpus;
  // Static, so the engine heap set up on the first load stays for the benchmarks that run later.
  static EngineHeapScope heap;
  g_corpus = new Corpus;
  g_corpus->path = CorpusPdfPath(kLargest);
  // g_corpus is already set here, so a missing file leaves an empty corpus that later calls return
  // as it is; the benchmarks test for empty bytes or streams and skip.
  if (!std::filesystem::exists(g_corpus->path)) return g_corpus;
  g_corpus->bytes = ReadWholeFile(g_corpus->path);
  PdfDocument doc;
  PdfDocumentInitMemory(&doc, g_corpus->bytes.data(), uint32_t(g_corpus->bytes.size()));
  PdfString* pw = EmptyPassword();
  PdfDocumentOpen(&doc, pw, pw);
  PdfCorpusSummary s;
  ReadAllObjects(&doc, &s, [](int32_t, PdfObject* obj) {
    std::vector<uint8_t> raw;
    // Objects for which StoredFlateBytes returns false are passed over, so the list holds just the
    // Flate streams, still compressed.
    if (StoredFlateBytes(obj, &raw)) g_corpus->flateStreams.push_back(std::move(raw));
  });
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
  return g_corpus;
}

// Opens the file (from memory, or from disk through the file stream) and
// reads it whole, once per iteration.
void BM_PdfReadAll(benchmark::State& state) {
  const Corpus* c = Load();
  if (c->bytes.empty()) return state.SkipWithError("corpus file missing");
  // Argument 0 reads from the bytes in memory, 1 from the path on disk.
  bool fromDisk = state.range(0) != 0;
  for (auto _ : state) {
    PdfDocument doc;
    if (fromDisk) {
      EngineString name;
      StrFromCString(&name, c->path.c_str());
      PdfDocumentInit(&doc, name);
    } else {
      PdfDocumentInitMemory(&doc, c->bytes.data(), uint32_t(c->bytes.size()));
    }
    PdfCorpusSummary s;
    ReadDocument(&doc, state, &s);
    benchmark::DoNotOptimize(s.streamBytes);
  }
  state.SetLabel(fromDisk ? "disk" : "memory");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c->bytes.size()));
}
BENCHMARK(BM_PdfReadAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OwnInflaterOnFlateStreams(benchmark::State& state) {
  const Corpus* c = Load();
  if (c->flateStreams.empty()) return state.SkipWithError("no Flate streams");
  int64_t out = 0;
  for (auto _ : state) {
    // Starting from zero on each pass leaves one pass's total in out, which is why the rate below
    // multiplies it by the iterations.
    out = 0;
    for (const std::vector<uint8_t>& raw : c->flateStreams) {
      PdfObject none;
      PdfObjectInitNone(&none);
      PdfStream* f = PdfNew<PdfFlateStream>(PdfNew<PdfMemoryStream>(raw.data(), uint32_t(raw.size()), &none),
                                            1, 1, 1, 8);
      // Output is drawn one byte per call, so this time includes the call overhead, while the zlib
      // loop takes up to 64 KiB per call.
      f->Reset();
      while (f->ReadByte() >= 0) out++;
      f->Destroy(1);
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * out);
}
BENCHMARK(BM_OwnInflaterOnFlateStreams)->Unit(benchmark::kMillisecond);

void BM_ZlibOnFlateStreams(benchmark::State& state) {
  const Corpus* c = Load();
  if (c->flateStreams.empty()) return state.SkipWithError("no Flate streams");
  std::vector<uint8_t> chunk(1 << 16);
  int64_t out = 0;
  for (auto _ : state) {
    out = 0;
    for (const std::vector<uint8_t>& raw : c->flateStreams) {
      // Zeroing the struct leaves the allocator hooks null, which makes zlib use its default
      // allocator.
      z_stream z = {};
      inflateInit(&z);
      z.next_in = const_cast<Bytef*>(raw.data());
      z.avail_in = uInt(raw.size());
      int rc;
      do {
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        // Counted before rc is tested, because the call that returns Z_STREAM_END can still
        // deliver bytes: 150,000 bytes come as 65,536, 65,536 and 18,928. Any result other than
        // Z_OK, an error included, ends the stream.
        out += int64_t(chunk.size() - z.avail_out);
      } while (rc == Z_OK);
      inflateEnd(&z);
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * out);
}
BENCHMARK(BM_ZlibOnFlateStreams)->Unit(benchmark::kMillisecond);

}  // namespace
