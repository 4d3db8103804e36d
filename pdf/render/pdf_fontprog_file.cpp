/*
 * Makes and frees glyph-name tables; new tables start zeroed, so a partly filled one can go
 * straight to the freeing loop.
 */
#include "pdf/render/pdf_fontprog_file.h"

#include <cstring>

#include "runtime/memory/heap.h"

char** PdfFontEncodingNew() {
  auto** names = static_cast<char**>(MemAlloc(sizeof(char*) * kPdfEncodingSize));
  if (names) std::memset(names, 0, sizeof(char*) * kPdfEncodingSize);
  return names;
}

void PdfFontEncodingFree(char** names) {
  if (!names) return;
  for (int32_t i = 0; i < kPdfEncodingSize; ++i) MemFree(names[i]);
  MemFree(names);
}
