// The embedded program's own name and encoding for a simple font: the
// Type 1 clear text or the CFF program is parsed, asked, and dropped.
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_cff_font_file.h"
#include "pdf/render/pdf_fontprog_type1.h"
#include "pdf/render/pdf_simple_font.h"
#include "runtime/memory/heap.h"

namespace {

// Copies everything, because the caller destroys the program right afterwards. A single named code
// is enough to set *encoded; codes without a name keep their null slot.
void TakeFrom(PdfFontFile* program, PdfString** name, int32_t* encoded, char* names[kPdfSimpleCodes]) {
  if (const char* own = program->GetName()) *name = PdfStringNewCString(own);
  char** encoding = program->GetEncoding();
  for (int32_t i = 0; i < kPdfSimpleCodes && encoding; i++) {
    if (!encoding[i]) continue;
    names[i] = MemStrDup(encoding[i]);
    *encoded = 1;
  }
}

}  // namespace

// The caller owns the returned name and glyph names. The slots are overwritten without being
// freed, so they must not hold strings on entry. For Type 1, true means only that the program
// object could be made, even if no name or encoding was found; for CFF the parse must succeed too.
bool PdfSimpleFontProgramEncoding(PdfFontType type, const uint8_t* bytes, int32_t length, PdfString** name,
                                  int32_t* encoded, char* names[kPdfSimpleCodes]) {
  *name = nullptr;
  *encoded = 0;
  for (int32_t i = 0; i < kPdfSimpleCodes; i++) names[i] = nullptr;
  if (type == kPdfFontType1) {
    auto* program = PdfNew<PdfType1FontFile>();
    if (!program) return false;
    PdfType1FontFileInit(program, bytes, length);
    TakeFrom(program, name, encoded, names);
    program->Destroy(1);
    return true;
  }
  if (type != kPdfFontType1C) return false;
  auto* program = PdfNew<PdfCffFontFile>();
  if (!program) return false;
  PdfCffFontFileInit(program);
  bool ok = PdfCffFontFileParse(program, bytes, length) == 1;
  if (ok) TakeFrom(program, name, encoded, names);
  // Also runs after a failed parse, so whatever the parser had allocated is released.
  program->Destroy(1);
  return ok;
}
