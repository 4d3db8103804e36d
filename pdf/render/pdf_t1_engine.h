#pragma once
// The Type 1 font engine: Type 1 programs (embedded, or converted from CFF)
// loaded from memory through FreeType's Type 1 driver and re-encoded by
// glyph name. Its instances give glyph rows least significant bit first,
// the order the glyph-record writer reverses.
#include <cstdint>

#include "pdf/render/pdf_fontprog_file.h"
#include "pdf/render/pdf_ft_engine.h"

class PdfType1FontEngine : public PdfFontEngine {
 public:
  void Destroy(int32_t flags) override;

  int32_t antiAlias = 0;
  int32_t high = 0;
  int32_t ok = 0;
};

class PdfType1EngineFont {
 public:
  void Destroy(int32_t flags);

  PdfType1FontEngine* engine = nullptr;
  int32_t fontId = -1;  // -1 when loading failed
  FT_Face face = nullptr;
  const char* encoding[kPdfEncodingSize + 1] = {};  // into names; entry 256 the encoding's name
  char* names = nullptr;                             // the 256 names in one block
  uint32_t glyphs[kPdfEncodingSize] = {};            // glyph index by code after re-encoding
  double fontBox[4] = {0, 0, 0, 0};
  uint8_t* program = nullptr;  // owned
  int32_t programLength = 0;
  int32_t ok = 0;
};

class PdfType1FontInstance {
 public:
  void Destroy(int32_t flags);

  PdfType1EngineFont* file = nullptr;
  int32_t fontId = -1;
  FT_Size size = nullptr;
  FT_Matrix matrix = {0, 0, 0, 0};
  float pixelSize = 0;
  PdfGlyphCache cache;
  PdfFtOutlines outlines = {};
  int32_t ok = 0;
};

// A new engine (the shared library is set up with the first); null when the
// heap refused. Check ok.
PdfType1FontEngine* PdfType1FontEngineNew(int32_t context, int32_t antiAlias, int32_t high);
// Forgets the engines' count and closes the shared library (viewer close).
void PdfType1EngineReset();
// program is copied; names are the PDF font's 256 glyph names (null ones
// become ".notdef"); box is the PDF font's box.
PdfType1EngineFont* PdfType1EngineFontNew(PdfType1FontEngine* engine, const uint8_t* program, int32_t length,
                                          char* const* names, const double box[4]);
PdfType1FontInstance* PdfType1FontInstanceNew(PdfType1EngineFont* file, const double m[4]);
int32_t PdfType1FontInstanceDrawChar(PdfType1FontInstance* font, PdfPageModelDevice* device,
                                     PdfGraphicsState* state, int32_t clipWidth, int32_t clipHeight, int32_t x,
                                     int32_t y, int32_t red, int32_t green, int32_t blue, uint32_t code,
                                     uint32_t unicode, int32_t halfSize, PdfGlyphPhase phase = 0,
                                     double fractionX = 0, double fractionY = 0);
bool PdfType1FontInstanceGlyphPath(PdfType1FontInstance* font, uint32_t code, PdfGraphicsState* state);
// The count of living Type 1 engines (the library exists while it is above 0).
int32_t PdfType1EngineCount();
