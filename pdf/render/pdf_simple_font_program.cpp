// Stand-in until the embedded font-program parsers land: no program is
// read, so simple fonts keep their PDF encodings.
#include "pdf/render/pdf_simple_font.h"

bool PdfSimpleFontProgramEncoding(PdfFontType, const uint8_t*, int32_t, PdfString** name, int32_t* encoded,
                                  char* names[kPdfSimpleCodes]) {
  *name = nullptr;
  *encoded = 0;
  for (int32_t i = 0; i < kPdfSimpleCodes; i++) names[i] = nullptr;
  return false;
}
