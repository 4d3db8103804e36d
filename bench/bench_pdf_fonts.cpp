// Embedded CFF programs of the corpus's largest file (117 pages, Type1C
// fonts) converted to Type 1 text, font by font; baseline in the same run:
// FreeType opening the same CFF program and loading every glyph outline.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>
#include <vector>

#include "pdf/core/pdf_document.h"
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

void FontArgs(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < 12; ++i) b->Arg(i);
}

}  // namespace

BENCHMARK(BM_CffToType1)->Apply(FontArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeCffLoad)->Apply(FontArgs)->Unit(benchmark::kMicrosecond);
