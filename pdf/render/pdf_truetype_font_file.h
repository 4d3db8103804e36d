#pragma once
// The embedded TrueType program ("FontFile2"): its table directory, a
// glyph-name encoding from "cmap" and "post" (pdf_truetype_font_file.cpp),
// and a repaired copy for the rasterizer (pdf_truetype_rebuild.cpp).
#include <cstdint>

#include "pdf/render/pdf_fontprog_file.h"

constexpr int32_t kMacGlyphNameCount = 258;
extern const char* const kMacGlyphNames[kMacGlyphNameCount];

struct PdfTrueTypeTable {
  char tag[4];
  uint32_t checksum;
  int32_t offset;  // -1 when the entry points outside the program
  uint32_t length;
};

class PdfTrueTypeFontFile : public PdfFontFile {
 public:
  void Destroy(int32_t flags) override;
  const char* GetName() override { return nullptr; }
  char** GetEncoding() override;

  const uint8_t* data = nullptr;
  int32_t length = 0;
  char** encoding = nullptr;
  PdfTrueTypeTable* tables = nullptr;
  int32_t tableCount = 0;
  int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int16_t indexToLocFormat = 0;
  uint16_t glyphCount = 0;
  int32_t cmapLengthFixed = 0;
};

void PdfTrueTypeFontFileInit(PdfTrueTypeFontFile* file);
// 1 when the program has every table the rasterizer needs.
int32_t PdfTrueTypeFontFileParse(PdfTrueTypeFontFile* file, const uint8_t* bytes, int32_t length);
// A repaired program on the engine heap (the caller frees it), or null.
uint8_t* PdfTrueTypeFontFileRebuild(PdfTrueTypeFontFile* file, int32_t* outLength);

// The directory entry with that tag, or null.
const PdfTrueTypeTable* PdfTrueTypeFindTable(const PdfTrueTypeFontFile* file, const char* tag);
// Big-endian reads inside the program; 0 outside it.
uint32_t PdfTrueTypeU8(const PdfTrueTypeFontFile* file, int64_t pos);
uint32_t PdfTrueTypeU16(const PdfTrueTypeFontFile* file, int64_t pos);
uint32_t PdfTrueTypeU32(const PdfTrueTypeFontFile* file, int64_t pos);
