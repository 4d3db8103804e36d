// Installed faces for fonts without a program.
#include "pdf/render/pdf_substitute_font.h"

#include <cstdio>
#include <cstring>

#include "pdf/core/pdf_cmap.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_to_unicode.h"
#include "pdf/render/pdf_cid_font.h"
#include "pdf/render/pdf_ft_engine.h"
#include "pdf/render/pdf_simple_font.h"
#include "pdf/render/pdf_substitute_choice.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kUnicodeSlots = 4;
// The highest CID given a glyph: the collections stay below it.
constexpr int32_t kCidLimit = 65536;
constexpr int32_t kMemberName = 64;
constexpr int32_t kCodeBits = 16;

// Simple fonts: each code's glyph by its name where the face has names
// (0 elsewhere, which falls to the Unicode map).
void MapByNames(PdfFreeTypeFontFile* file, PdfSimpleFont* font) {
  if (!FT_HAS_GLYPH_NAMES(file->face)) return;
  auto* table = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * kPdfSimpleCodes));
  if (!table) return;
  for (int32_t c = 0; c < kPdfSimpleCodes; ++c)
    table[c] = font->names[c] ? uint16_t(FT_Get_Name_Index(file->face, const_cast<char*>(font->names[c]))) : 0;
  file->codeTable = table;
  file->codeTableLength = kPdfSimpleCodes;
}

// Composite fonts: each CID's glyph through its collection's Unicode value;
// without the collection's map the characters' own Unicode values serve.
// False when the font has neither (its CIDs would pick arbitrary glyphs).
bool MapByCollection(PdfFreeTypeFontFile* file, PdfCidFont* font) {
  const char* collection = PdfFontCollection(font);
  bool own = font->toUnicode != nullptr;
  if (!collection || !g_PdfConfig) return own;
  PdfCharCodeToUnicode* map = PdfConfigGetCidToUnicode(g_PdfConfig, collection);
  if (!map) {
    // The collection's CID-to-UCS2 member of the code data.
    char member[kMemberName];
    std::snprintf(member, sizeof member, "%s-UCS2", collection);
    uint32_t size = 0;
    if (uint8_t* text = PdfConfigFindCidToMulticodeFile(g_PdfConfig, member, &size)) {
      map = PdfCharCodeToUnicodeParseMember(text, size, kCodeBits, nullptr);
      MemFree(text);
    }
  }
  if (!map) return own;
  int32_t count = int32_t(map->length <= uint32_t(kCidLimit) ? map->length : uint32_t(kCidLimit));
  auto* table = count ? static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(count))) : nullptr;
  if (table) {
    uint32_t u[kUnicodeSlots];
    for (int32_t cid = 0; cid < count; ++cid) {
      int32_t n = PdfCharCodeToUnicodeMap(map, uint32_t(cid), u, kUnicodeSlots);
      table[cid] = n > 0 && u[0] ? uint16_t(FT_Get_Char_Index(file->face, u[0])) : 0;
    }
    file->codeTable = table;
    file->codeTableLength = count;
  }
  PdfCharCodeToUnicodeRelease(map);
  return table != nullptr || own;
}

// Simple fonts: the widths the file gives each code, so that the face's
// glyphs are drawn as wide as the text is laid out.
void KeepWidths(PdfFreeTypeFontFile* file, PdfSimpleFont* font) {
  auto* widths = static_cast<float*>(MemAlloc(sizeof(float) * kPdfSimpleCodes));
  if (!widths) return;
  for (int32_t c = 0; c < kPdfSimpleCodes; ++c) widths[c] = float(font->widths[c]);
  file->codeWidths = widths;
}

}  // namespace

FaceRequest PdfSubstituteRequest(PdfFont* font) { return PdfSubstituteChoose(font).request; }

PdfFreeTypeFontFile* PdfSubstituteFontFileNew(PdfFreeTypeFontEngine* engine, PdfFont* font) {
  if (!engine || !font || font->type == kPdfFontType3) return nullptr;
  const PdfSubstituteChoice choice = PdfSubstituteChoose(font);
  FoundFace face;
  if (!PdfOwnFacePath(choice.own, choice.request.bold, choice.request.italic, face.path, kFacePathBytes)) {
    if (!FindFace(choice.request, &face)) return nullptr;
  } else {
    face.faceIndex = 0;
  }
  PdfFreeTypeFontFile* file = PdfFreeTypeInstalledFileNew(engine, face.path, face.faceIndex);
  if (!file) return nullptr;
  if (!file->ok) {
    file->Destroy(1);
    return nullptr;
  }
  if (font->IsCidFont()) {
    if (!MapByCollection(file, static_cast<PdfCidFont*>(font))) {
      file->Destroy(1);
      return nullptr;
    }
  } else {
    MapByNames(file, static_cast<PdfSimpleFont*>(font));
    KeepWidths(file, static_cast<PdfSimpleFont*>(font));
  }
  file->mode = kPdfFtModeTableThenUnicode;
  return file;
}
