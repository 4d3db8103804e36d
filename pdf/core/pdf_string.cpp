/*
 * Implements a counted string whose buffer is sized in steps and carries a zero after the content.
 * Changes that may need more room go through PdfStringResize, which compares the step of the new
 * length with that of the current one. For that reason callers resize first and store the new
 * length afterwards.
 */
#include "pdf/core/pdf_string.h"

#include <cstring>
#include <new>

#include "pdf/core/pdf_alloc.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int32_t kSmallGranule = 8;
constexpr int32_t kLargeGranule = 256;
constexpr int32_t kLargeFrom = 256;
}  // namespace

int32_t PdfStringCapacity(int32_t n) {
  // The extra byte is the terminator, and 64-bit sums keep lengths near INT32_MAX from
  // overflowing. Length 7 needs 8 bytes and gets 8, length 8 gets 16, length 255 gets 256 and
  // length 256 gets 512.
  int64_t need = int64_t(n) + 1;
  int64_t granule = n < kLargeFrom ? kSmallGranule : kLargeGranule;
  int64_t cap = (need + granule - 1) / granule * granule;
  return cap > INT32_MAX ? INT32_MAX : int32_t(cap);
}

void PdfString::Dispose(int32_t flags) {
  PdfStringDestroy(this);
  if (flags & 1) MemFree(this);
}

int PdfStringResize(PdfString* s, int32_t n) {
  if (n < 0 || n == INT32_MAX) return 0;
  int32_t cap = PdfStringCapacity(n);
  if (!s->buffer) {
    char* fresh = static_cast<char*>(MemNew(size_t(cap)));
    if (!fresh) return 0;
    fresh[0] = 0;
    s->buffer = fresh;
    return 1;
  }
  // Relies on the buffer holding at least the capacity of s->length. Growing from 9 to 12 stays
  // within 16 bytes and costs no allocation; growing from 15 to 16 moves to 24.
  if (cap == PdfStringCapacity(s->length)) return 1;
  char* fresh = static_cast<char*>(MemNew(size_t(cap)));
  if (!fresh) return 0;
  int32_t keep = s->length + 1 < cap ? s->length + 1 : cap;
  std::memcpy(fresh, s->buffer, size_t(keep));
  MemFree(s->buffer);
  s->buffer = fresh;
  return 1;
}

void PdfStringFromBytes(PdfString* s, const void* bytes, int32_t n) {
  // Sets up raw memory, including the virtual table pointer. A buffer the object already held
  // would not be freed, so a live string must go through PdfStringDestroy first.
  new (s) PdfString();
  if (n < 0) n = 0;
  if (!PdfStringResize(s, n)) {
    PdfStringInitEmpty(s);
    return;
  }
  if (n) std::memcpy(s->buffer, bytes, size_t(n));
  s->buffer[n] = 0;
  s->length = n;
}

void PdfStringInitEmpty(PdfString* s) { PdfStringFromBytes(s, "", 0); }
void PdfStringFromCString(PdfString* s, const char* text) {
  PdfStringFromBytes(s, text, int32_t(std::strlen(text)));
}
void PdfStringCopyInit(PdfString* s, const PdfString* other) {
  PdfStringFromBytes(s, other->buffer, other->length);
}

PdfString* PdfStringNew(const void* bytes, int32_t n) {
  PdfString* s = static_cast<PdfString*>(MemNew(sizeof(PdfString)));
  if (!s) return nullptr;
  new (s) PdfString();
  if (n < 0) n = 0;
  if (!PdfStringResize(s, n)) {
    MemFree(s);
    return nullptr;
  }
  if (n) std::memcpy(s->buffer, bytes, size_t(n));
  s->buffer[n] = 0;
  s->length = n;
  return s;
}
PdfString* PdfStringNewCString(const char* text) {
  return PdfStringNew(text, int32_t(std::strlen(text)));
}
PdfString* PdfStringDuplicate(const PdfString* other) {
  return PdfStringNew(other->buffer, other->length);
}

int PdfStringAppendBytes(PdfString* s, const void* bytes, int32_t n) {
  // Appending nothing succeeds; a negative count is refused.
  if (n <= 0) return n == 0;
  // Leaves room for the terminator within the 32-bit range.
  if (int64_t(s->length) + n >= INT32_MAX) return 0;
  int32_t grown = s->length + n;
  if (!PdfStringResize(s, grown)) return 0;
  std::memmove(s->buffer + s->length, bytes, size_t(n));
  s->buffer[grown] = 0;
  s->length = grown;
  return 1;
}
int PdfStringAppendChar(PdfString* s, int32_t c) {
  char byte = char(c);
  return PdfStringAppendBytes(s, &byte, 1);
}
int PdfStringAppend(PdfString* s, const PdfString* other) {
  return PdfStringAppendBytes(s, other->buffer, other->length);
}
int PdfStringAppendCString(PdfString* s, const char* text) {
  return PdfStringAppendBytes(s, text, int32_t(std::strlen(text)));
}

void PdfStringErase(PdfString* s, int32_t pos, int32_t n) {
  if (n <= 0 || pos < 0 || pos > s->length) return;
  // A count past the end is cut to the tail: erasing 10 bytes at position 4 of "abcdef" removes 2
  // and leaves "abcd". The + 1 in the move brings the terminator along.
  int32_t k = s->length - pos < n ? s->length - pos : n;
  std::memmove(s->buffer + pos, s->buffer + pos + k, size_t(s->length - pos - k + 1));
  s->length -= k;
  PdfStringResize(s, s->length);
}

void PdfStringDestroy(PdfString* s) {
  MemFree(s->buffer);
  // Leaves an empty object that PdfStringResize can give a new buffer.
  s->buffer = nullptr;
  s->length = 0;
}

void PdfStringFree(PdfString* s) {
  if (s) s->Dispose(1);
}
