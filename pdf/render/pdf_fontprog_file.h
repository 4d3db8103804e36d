#pragma once
// The font program embedded in a PDF font, as the font layer and the output
// device ask it for its own name and its 256-entry glyph-name encoding.
// Concrete programs keep a pointer to the bytes they were given and never
// own them.
#include <cstdint>

constexpr int32_t kPdfEncodingSize = 256;

class PdfFontFile {
 public:
  // Frees what the object owns, and the object when bit 0 is set.
  virtual void Destroy(int32_t flags) = 0;
  // The program's own font name, zero-terminated, or null.
  virtual const char* GetName() = 0;
  // 256 glyph names owned by the object (null entries: no name); null when
  // the heap refused the table.
  virtual char** GetEncoding() = 0;
};

// A table of 256 null names on the engine heap.
char** PdfFontEncodingNew();
// Frees each name and the table; null is allowed.
void PdfFontEncodingFree(char** names);
