// The corpus's largest file (117 pages, embedded CFF fonts):
// - its pages displayed into page-model pages with their glyph records,
//   cold (a device per page, as the engine's conversion does: programs
//   converted and loaded again for each page) and warm (one device for all
//   pages: programs loaded once, glyph caches kept), beside FreeType alone
//   loading and rendering the glyphs those displays rasterize (gathered
//   first, same programs, sizes and matrices);
// - each CFF program converted to Type 1 text, beside FreeType opening the
//   same program and loading every glyph outline.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_document.h"
#include "pdf/render/pdf_char_draw.h"
#include "pdf/render/pdf_ft_engine.h"
#include "pdf/render/pdf_glyph_cache.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_cff_to_type1.h"
#include "runtime/memory/heap.h"
#include "tests/support/engine_heap_scope.h"
#include "tests/support/pdf_corpus.h"

namespace {

constexpr char kLargest[] = "pypdfsamples__009-pdflatex-geotopo__GeoTopo-komprimiert.pdf";

std::vector<std::vector<uint8_t>>* g_fonts = nullptr;

// Every decoded stream that starts with a CFF header.
const std::vector<std::vector<uint8_t>>& Fonts() {
  if (g_fonts) return *g_fonts;
  static EngineHeapScope heap;
  g_fonts = new std::vector<std::vector<uint8_t>>;
  std::string path = CorpusPdfPath(kLargest);
  if (!std::filesystem::exists(path)) return *g_fonts;
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  PdfDocument doc;
  PdfDocumentInitMemory(&doc, bytes.data(), uint32_t(bytes.size()));
  PdfString* pw = EmptyPassword();
  if (PdfDocumentOpen(&doc, pw, pw)) {
    PdfCorpusSummary s;
    ReadAllObjects(&doc, &s, [](int32_t, PdfObject* obj) {
      std::vector<uint8_t> data;
      PdfStream* st = obj->stream;
      st->Reset();
      for (int c; (c = st->ReadByte()) >= 0;) data.push_back(uint8_t(c));
      st->Close();
      if (data.size() > 4 && data[0] == 1 && data[1] == 0 && data[2] == 4) g_fonts->push_back(std::move(data));
    });
  }
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
  return *g_fonts;
}

int32_t Convert(const std::vector<uint8_t>& cff) {
  PdfCffFontFile file;
  PdfCffFontFileInit(&file);
  int32_t n = 0;
  if (PdfCffFontFileParse(&file, cff.data(), int32_t(cff.size()))) {
    PdfFontProgramBuffer buffer;
    PdfCffFontFileConvertToType1(&file, PdfFontProgramBufferWrite, &buffer, &n);
    MemFree(buffer.data);
  }
  file.Destroy(0);
  return n;
}

void BM_CffToType1(benchmark::State& state) {
  const auto& fonts = Fonts();
  if (fonts.empty()) return state.SkipWithError("corpus file missing");
  size_t i = size_t(state.range(0));
  if (i >= fonts.size()) return state.SkipWithError("no such font");
  int32_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = Convert(fonts[i]));
  state.counters["cff_bytes"] = double(fonts[i].size());
  state.counters["type1_bytes"] = double(n);
}

// Baseline: FreeType opening the CFF program and loading each glyph's outline.
void BM_FreeTypeCffLoad(benchmark::State& state) {
  const auto& fonts = Fonts();
  if (fonts.empty()) return state.SkipWithError("corpus file missing");
  size_t i = size_t(state.range(0));
  if (i >= fonts.size()) return state.SkipWithError("no such font");
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Long glyphs = 0;
  for (auto _ : state) {
    FT_Face face;
    if (FT_New_Memory_Face(lib, fonts[i].data(), FT_Long(fonts[i].size()), 0, &face)) continue;
    glyphs = face->num_glyphs;
    FT_Set_Pixel_Sizes(face, 0, 20);
    for (FT_Long g = 0; g < face->num_glyphs; ++g) FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_BITMAP);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  state.counters["glyphs"] = double(glyphs);
}

constexpr double kDpi = 100;

struct Gathered {
  std::vector<std::vector<uint8_t>> programs;
  struct Glyph {
    size_t program;
    FT_UInt ppem;
    FT_Matrix matrix;
    FT_UInt index;
  };
  std::vector<Glyph> glyphs;
};
Gathered* g_gathered = nullptr;
std::vector<uint8_t>* g_document = nullptr;

const std::vector<uint8_t>& DocumentBytes() {
  if (g_document) return *g_document;
  static EngineHeapScope heap;
  g_document = new std::vector<uint8_t>;
  std::string path = CorpusPdfPath(kLargest);
  if (std::filesystem::exists(path)) *g_document = ReadWholeFile(path);
  if (!g_PdfConfig) {
    g_PdfConfig = static_cast<PdfGlobalParams*>(MemAlloc(sizeof(PdfGlobalParams)));
    PdfGlobalParamsInit(g_PdfConfig);
  }
  return *g_document;
}

// Displays the pages up to lastPage (0: every page) of the document (the
// largest file when none is given); a device per page, or one for all.
// Returns the glyph records written.
int64_t DisplayAll(bool devicePerPage, int32_t lastPage = 0, const std::vector<uint8_t>* document = nullptr) {
  const std::vector<uint8_t>& bytes = document ? *document : DocumentBytes();
  PdfDocument doc;
  PdfDocumentInitMemory(&doc, bytes.data(), uint32_t(bytes.size()));
  PdfString* pw = EmptyPassword();
  int64_t glyphs = 0;
  if (PdfDocumentOpen(&doc, pw, pw)) {
    int32_t pages = PdfDocumentPageCount(&doc);
    if (lastPage > 0 && lastPage < pages) pages = lastPage;
    g_PdfFirstPage = 1;
    g_PdfLastPage = pages;
    PdfPageModelDevice* device = nullptr;
    PageModelDocument* target = nullptr;
    for (int32_t n = 1; n <= pages; ++n) {
      if (!device) {
        device = PdfNew<PdfPageModelDevice>();
        PdfConversionResult result = {target, 0, nullptr};
        device->StartDocument("bench.pdf", 0, 1, &result);
        device->AttachXref(doc.xref);
        target = device->GetTargetDocument();
      }
      if (PdfDocumentDisplayPage(&doc, device, n, kDpi, 0, 0, 0, 0)) {
        PageModelPage* page = device->GetCurrentPage();
        for (PageRecord* r : page->records) glyphs += r->Tag() == kTagImage;
        delete page;
        device->SetCurrentPage(nullptr);
      }
      if (devicePerPage) {
        device->Destroy(1);
        device = nullptr;
      }
    }
    if (device) device->Destroy(1);
    delete target;
  }
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
  return glyphs;
}

void Observe(FT_Face face, const FT_Matrix* matrix, uint32_t glyph) {
  const uint8_t* base = face->stream->base;
  if (!base) return;  // an installed face read from its file
  size_t size = face->stream->size;
  size_t program = 0;
  for (; program < g_gathered->programs.size(); ++program) {
    const auto& p = g_gathered->programs[program];
    if (p.size() == size && std::equal(p.begin(), p.end(), base)) break;
  }
  if (program == g_gathered->programs.size()) g_gathered->programs.emplace_back(base, base + size);
  g_gathered->glyphs.push_back({program, face->size->metrics.y_ppem, *matrix, glyph});
}

const Gathered& Gather() {
  if (g_gathered) return *g_gathered;
  g_gathered = new Gathered;
  if (DocumentBytes().empty()) return *g_gathered;
  g_PdfFtRenderObserver = Observe;
  DisplayAll(true);
  g_PdfFtRenderObserver = nullptr;
  return *g_gathered;
}

void BM_DisplayPages(benchmark::State& state) {
  if (DocumentBytes().empty()) return state.SkipWithError("corpus file missing");
  bool perPage = state.range(0) == 0;
  int64_t glyphs = 0;
  for (auto _ : state) glyphs = DisplayAll(perPage);
  state.counters["glyph_records"] = double(glyphs);
  state.SetLabel(perPage ? "cold: a device per page" : "warm: one device");
}

// The first 20 pages as the engine's conversion shows them (a device per
// page), and the hit rates of the glyph caches: arg 0 as drawn now, arg 1
// the baseline with device text and fonts without a program sent to the
// text collector only, as before they were drawn by their own program or an
// installed face. The second file's text is all device text.
constexpr char kDeviceTextFile[] = "pdfminer__samples__zen_of_python_corrupted.pdf";
constexpr int32_t kFirstPages = 20;

void DisplayCounted(benchmark::State& state, const std::vector<uint8_t>* document, int32_t lastPage) {
  g_PdfTextFontsAsTextOnly = int32_t(state.range(0));
  const PdfGlyphCacheCounts before = g_PdfGlyphCacheCounts;
  int64_t glyphs = 0;
  for (auto _ : state) glyphs = DisplayAll(true, lastPage, document);
  g_PdfTextFontsAsTextOnly = 0;
  const PdfGlyphCacheCounts& after = g_PdfGlyphCacheCounts;
  auto rate = [](int64_t hits, int64_t lookups) { return lookups ? double(hits) / double(lookups) : 0.0; };
  state.counters["glyph_records"] = double(glyphs);
  state.counters["cache_hit_rate"] = rate(after.hits - before.hits, after.lookups - before.lookups);
  state.counters["page_reuse_rate"] =
      rate(after.reuseHits - before.reuseHits, after.reuseLookups - before.reuseLookups);
  state.SetLabel(state.range(0) ? "baseline: text fonts as text only" : "text fonts drawn");
}

void BM_FirstTwentyPages(benchmark::State& state) {
  if (DocumentBytes().empty()) return state.SkipWithError("corpus file missing");
  DisplayCounted(state, nullptr, kFirstPages);
}

// The same 20 pages with glyphs placed to fractions of a pixel (arg 0, as
// drawn now) and, as the baseline, to whole pixels (arg 1, as before).
void BM_FirstTwentyPagesPlaced(benchmark::State& state) {
  if (DocumentBytes().empty()) return state.SkipWithError("corpus file missing");
  g_PdfGlyphsToWholePixels = int32_t(state.range(0));
  const PdfGlyphCacheCounts before = g_PdfGlyphCacheCounts;
  int64_t glyphs = 0;
  for (auto _ : state) glyphs = DisplayAll(true, kFirstPages);
  g_PdfGlyphsToWholePixels = 0;
  const PdfGlyphCacheCounts& after = g_PdfGlyphCacheCounts;
  auto rate = [](int64_t hits, int64_t lookups) { return lookups ? double(hits) / double(lookups) : 0.0; };
  state.counters["glyph_records"] = double(glyphs);
  state.counters["cache_hit_rate"] = rate(after.hits - before.hits, after.lookups - before.lookups);
  state.counters["page_reuse_rate"] =
      rate(after.reuseHits - before.reuseHits, after.reuseLookups - before.reuseLookups);
  state.SetLabel(state.range(0) ? "baseline: glyphs to whole pixels" : "glyphs to fractions of a pixel");
}

void BM_DeviceTextPage(benchmark::State& state) {
  static std::vector<uint8_t> bytes = [] {
    std::string path = CorpusPdfPath(kDeviceTextFile);
    return std::filesystem::exists(path) ? ReadWholeFile(path) : std::vector<uint8_t>{};
  }();
  if (bytes.empty() || DocumentBytes().empty()) return state.SkipWithError("corpus file missing");
  DisplayCounted(state, &bytes, 0);
}

// Baseline: FreeType loading and rendering, at the same sizes and matrices,
// every glyph the cold display rasterized (faces opened beforehand).
void BM_FreeTypeSameGlyphs(benchmark::State& state) {
  const Gathered& g = Gather();
  if (g.glyphs.empty()) return state.SkipWithError("nothing gathered");
  FT_Library lib;
  FT_Init_FreeType(&lib);
  std::vector<FT_Face> faces(g.programs.size(), nullptr);
  for (size_t i = 0; i < g.programs.size(); ++i)
    FT_New_Memory_Face(lib, g.programs[i].data(), FT_Long(g.programs[i].size()), 0, &faces[i]);
  for (auto _ : state) {
    for (const auto& glyph : g.glyphs) {
      FT_Face face = faces[glyph.program];
      if (!face) continue;
      FT_Set_Pixel_Sizes(face, 0, glyph.ppem);
      FT_Matrix m = glyph.matrix;
      FT_Set_Transform(face, &m, nullptr);
      if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT) == 0)
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
    }
  }
  for (FT_Face f : faces)
    if (f) FT_Done_Face(f);
  FT_Done_FreeType(lib);
  state.counters["glyphs"] = double(g.glyphs.size());
  state.counters["programs"] = double(g.programs.size());
}

// Every CFF program of the file, converted; beside FreeType loading them all.
void BM_CffToType1All(benchmark::State& state) {
  const auto& fonts = Fonts();
  if (fonts.empty()) return state.SkipWithError("corpus file missing");
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& f : fonts) bytes += Convert(f);
  }
  state.counters["fonts"] = double(fonts.size());
  state.counters["type1_bytes"] = double(bytes);
}

void BM_FreeTypeCffLoadAll(benchmark::State& state) {
  const auto& fonts = Fonts();
  if (fonts.empty()) return state.SkipWithError("corpus file missing");
  FT_Library lib;
  FT_Init_FreeType(&lib);
  for (auto _ : state) {
    for (const auto& f : fonts) {
      FT_Face face;
      if (FT_New_Memory_Face(lib, f.data(), FT_Long(f.size()), 0, &face)) continue;
      FT_Set_Pixel_Sizes(face, 0, 20);
      for (FT_Long g = 0; g < face->num_glyphs; ++g) FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_BITMAP);
      FT_Done_Face(face);
    }
  }
  FT_Done_FreeType(lib);
  state.counters["fonts"] = double(fonts.size());
}

void FontArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < 12; ++i) b->Arg(i);
}

}  // namespace

BENCHMARK(BM_DisplayPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstTwentyPages)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstTwentyPagesPlaced)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeviceTextPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FreeTypeSameGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CffToType1All)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeCffLoadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CffToType1)->Apply(FontArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeCffLoad)->Apply(FontArgs)->Unit(benchmark::kMicrosecond);
