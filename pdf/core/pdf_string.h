#pragma once
// The PDF layer's growable 8-bit string, also its plain text type. Bytes may
// include zeros: the length, not the terminator, delimits the content. The
// buffer's capacity depends on the length only (see PdfStringCapacity).
#include <cstdint>

class PdfString {
 public:
  // Deleting destructor: frees the buffer, and the object when bit 0 is set.
  virtual void Dispose(int32_t flags);

  int32_t length = 0;
  char* buffer = nullptr;  // length bytes and a zero; null before a constructor ran
};

// Buffer size for a length n: multiples of 8 below 256, of 256 from there on.
int32_t PdfStringCapacity(int32_t n);

void PdfStringInitEmpty(PdfString* s);
void PdfStringFromCString(PdfString* s, const char* text);
void PdfStringFromBytes(PdfString* s, const void* bytes, int32_t n);
void PdfStringCopyInit(PdfString* s, const PdfString* other);
// A new string on the engine heap; null when the heap refuses.
PdfString* PdfStringDuplicate(const PdfString* other);
PdfString* PdfStringNew(const void* bytes, int32_t n);
PdfString* PdfStringNewCString(const char* text);

// Fits the buffer to length n; never changes the length. 0 when refused.
int PdfStringResize(PdfString* s, int32_t n);
// On failure the string stays as it was; 1 on success.
int PdfStringAppendChar(PdfString* s, int32_t c);
int PdfStringAppend(PdfString* s, const PdfString* other);
int PdfStringAppendCString(PdfString* s, const char* text);
int PdfStringAppendBytes(PdfString* s, const void* bytes, int32_t n);
void PdfStringErase(PdfString* s, int32_t pos, int32_t n);
void PdfStringDestroy(PdfString* s);
// Frees a string made by PdfStringDuplicate / PdfStringNew*; null is allowed.
void PdfStringFree(PdfString* s);
