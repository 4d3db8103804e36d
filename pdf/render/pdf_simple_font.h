#pragma once
// Simple fonts (every "Subtype" but "Type0"): one byte per code. Each of
// the 256 codes gets a glyph name (base encoding, the embedded program's
// own encoding, "Differences"), Unicode (from "ToUnicode" or the glyph
// names) and an advance (from "Widths", or measured).
#include <cstdint>

#include "pdf/render/pdf_font.h"

constexpr int32_t kPdfSimpleCodes = 256;

class PdfSimpleFont : public PdfFont {
 public:
  int32_t InitSimpleFont(PdfXrefTable* xref, const char* tag, int32_t number, int32_t generation,
                         PdfString* baseName, PdfFontType type, const PdfDictionary* dict) override;
  void Destroy(int32_t flags) override;
  int32_t GetNextChar(const uint8_t* bytes, int32_t length, uint32_t* code, uint32_t* unicode, int32_t unicodeSize,
                      int32_t* unicodeCount, double* dx, double* dy, double* originX, double* originY) override;
  int32_t HasToUnicode() override { return toUnicode != nullptr; }

  const char* names[kPdfSimpleCodes] = {};  // glyph names, null where none
  uint8_t ownsName[kPdfSimpleCodes] = {};   // 1: names[i] is the font's own copy
  PdfCharCodeToUnicode* toUnicode = nullptr;
  // 1 when the names came from a named encoding, "Differences" or the
  // StandardEncoding fallback; 0 from the program or the TrueType fallback.
  int32_t hasEncoding = 0;
  double widths[kPdfSimpleCodes] = {};  // text space per unit of font size
  PdfObject charProcs;  // Type 3 "CharProcs" when a dictionary, else None
  PdfObject resources;  // Type 3 "Resources" likewise
};

// A copy of a font as it was made, under another tag: every part the font
// owns is its own again (names, strings, a reference to the Unicode map).
// Not for Type 3 fonts, whose glyph procedures are not copied. Null when
// the heap refuses the object.
PdfSimpleFont* PdfSimpleFontCopy(const PdfSimpleFont* font, const char* tag);

// The embedded program's own font name and encoding, for Type 1 (type
// kPdfFontType1) and CFF (kPdfFontType1C) programs: false when the bytes
// do not parse. *name gets a new string or null; *encoded is set when the
// program has an encoding, whose names (heap copies the caller then owns,
// null where none) go into names.
bool PdfSimpleFontProgramEncoding(PdfFontType type, const uint8_t* bytes, int32_t length, PdfString** name,
                                  int32_t* encoded, char* names[kPdfSimpleCodes]);
