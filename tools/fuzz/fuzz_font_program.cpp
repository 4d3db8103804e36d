// Embedded font programs on arbitrary bytes: the Type 1 clear-text reader,
// the CFF parser, its encoding and the conversion to Type 1 (loaded by the
// Type 1 engine), the TrueType reader, its encoding and repair (loaded by
// the FreeType engine), and a few glyphs of each instance drawn as records.
// The first byte chooses the roads: bit 0 CFF, bit 1 TrueType, bit 2 the
// raw bytes in the FreeType engine as a CID font, bit 5 the raw bytes in the
// Type 1 engine.
#include <cstddef>
#include <cstdint>

#include "pagemodel/document/page.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_cff_to_type1.h"
#include "pdf/render/pdf_fontprog_type1.h"
#include "pdf/render/pdf_ft_engine.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_t1_engine.h"
#include "pdf/render/pdf_truetype_font_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

namespace {

constexpr double kMatrix[4] = {24, 0, 0, -24};
constexpr uint32_t kCodes[] = {0, 1, 32, 65, 97, 200, 255, 1000};

PdfPageModelDevice* g_device = nullptr;
PdfGraphicsState* g_state = nullptr;
PageModelPage* g_page = nullptr;
PdfType1FontEngine* g_type1 = nullptr;
PdfFreeTypeFontEngine* g_freetype = nullptr;

void Setup() {
  if (g_device) return;
  g_device = PdfNew<PdfPageModelDevice>();
  g_state = PdfGraphicsStateNew();
  const double box[4] = {0, 0, 612, 792};
  PdfGraphicsStateInit(g_state, 72, box, 0, 1);
  g_type1 = PdfType1FontEngineNew(0, 0, 0);
  g_freetype = PdfFreeTypeFontEngineNew(0, 0);
}

void DrawType1(const uint8_t* program, int32_t n, char** names) {
  const double box[4] = {0, 0, 1, 1};
  PdfType1EngineFont* file = PdfType1EngineFontNew(g_type1, program, n, names, box);
  if (!file) return;
  if (file->ok) {
    PdfType1FontInstance* font = PdfType1FontInstanceNew(file, kMatrix);
    if (font) {
      for (uint32_t code : kCodes)
        PdfType1FontInstanceDrawChar(font, g_device, g_state, 10000, 10000, 100, 100, 0, 0, 0, code, code, code & 1);
      font->Destroy(1);
    }
  }
  file->Destroy(1);
}

void DrawFreeType(PdfFreeTypeFontFile* file) {
  if (!file) return;
  if (file->ok) {
    PdfFreeTypeFont* font = PdfFreeTypeFontNew(file, 1, kMatrix);
    if (font) {
      for (uint32_t code : kCodes)
        PdfFreeTypeFontDrawChar(font, g_device, g_state, 10000, 10000, 100, 100, 0, 0, 0, code, code, code & 1);
      font->Destroy(1);
    }
  }
  file->Destroy(1);
}

void Run(const uint8_t* data, int32_t size) {
  uint8_t roads = size > 0 ? data[0] : 0;
  const uint8_t* bytes = size > 0 ? data + 1 : data;
  int32_t n = size > 0 ? size - 1 : 0;

  auto* type1 = PdfNew<PdfType1FontFile>();
  PdfType1FontFileInit(type1, bytes, n);
  type1->Destroy(1);

  if (roads & 1) {
    auto* cff = PdfNew<PdfCffFontFile>();
    PdfCffFontFileInit(cff);
    if (PdfCffFontFileParse(cff, bytes, n)) {
      char** names = cff->GetEncoding();
      cff->GetName();
      PdfFontProgramBuffer buffer;
      int32_t length = 0;
      if (PdfCffFontFileConvertToType1(cff, PdfFontProgramBufferWrite, &buffer, &length) && !buffer.failed)
        DrawType1(reinterpret_cast<uint8_t*>(buffer.data), length, names);
      MemFree(buffer.data);
    }
    cff->Destroy(1);
  }
  if (roads & 2) {
    auto* tt = PdfNew<PdfTrueTypeFontFile>();
    PdfTrueTypeFontFileInit(tt);
    PdfTrueTypeFontFileParse(tt, bytes, n);
    tt->GetEncoding();
    int32_t length = 0;
    if (uint8_t* fixed = PdfTrueTypeFontFileRebuild(tt, &length)) {
      const uint16_t table[4] = {0, 1, 2, 3};
      DrawFreeType(PdfFreeTypeFontFileNew(g_freetype, fixed, length, table, 4, roads >> 3 & 1));
      MemFree(fixed);
    }
    tt->Destroy(1);
  }
  if (roads & 32) DrawType1(bytes, n, nullptr);
  if (roads & 4) DrawFreeType(PdfFreeTypeCidFontFileNew(g_freetype, bytes, n, roads >> 4 & 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  Setup();
  g_page = PageObjectInit();
  g_device->SetCurrentPage(g_page);
  KelTryFrame frame;
  kel_try(frame) { Run(data, int32_t(size)); }
  KelTryFailed(&frame);
  g_device->SetCurrentPage(nullptr);
  delete g_page;
  return 0;
}
