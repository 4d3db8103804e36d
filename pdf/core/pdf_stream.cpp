/*
 * Supplies the shared behaviour of the stream classes: block and line reading built on the virtual
 * ReadByte and PeekByte, ownership of dictionary, decrypter and source, and the PostScript text of
 * a filter chain. Destruction runs from the derived class down to PdfStream::Destroy, which may
 * free the object, so that call has to come last.
 */
#include "pdf/core/pdf_stream.h"

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_decrypter.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int32_t kLineFeed = 10;
constexpr int32_t kCarriageReturn = 13;
constexpr int32_t kFirstFilterTextLevel = 2;
}  // namespace

void PdfStream::Destroy(int32_t flags) {
  if (flags & 1) MemFree(this);
}

int32_t PdfStream::ReadBlock(uint8_t* out, int32_t n) {
  int32_t got = 0;
  // The count is tested before ReadByte, so a full block does not consume a byte too many.
  for (int32_t c; got < n && (c = ReadByte()) >= 0;) out[got++] = uint8_t(c);
  return got;
}

int32_t PdfStream::ReadBlockThrough(uint8_t* out, int32_t n, uint8_t stop) {
  int32_t got = 0;
  for (int32_t c; got < n && (c = ReadByte()) >= 0;) {
    out[got++] = uint8_t(c);
    if (c == stop) break;
  }
  return got;
}

char* PdfStream::ReadLine(char* buffer, int32_t size) {
  if (PeekByte() < 0) return nullptr;
  if (size <= 1) {
    if (size == 1) buffer[0] = 0;
    return buffer;
  }
  int32_t n = 0;
  // One place is kept for the terminator. A longer line is split over calls: with size 5,
  // "abcdefg" comes back as "abcd" and then "efg".
  while (n < size - 1) {
    int32_t c = ReadByte();
    if (c < 0 || c == kLineFeed) break;
    if (c == kCarriageReturn) {
      // Peeking joins CR LF into one line end and leaves the byte after a lone CR for the next
      // line.
      if (PeekByte() == kLineFeed) ReadByte();
      break;
    }
    buffer[n++] = char(c);
  }
  buffer[n] = 0;
  return buffer;
}

PdfString* PdfStream::PsFilterText(int32_t, const char*) { return PdfStringNew("", 0); }

// --- stored streams -----------------------------------------------------

PdfStoredStream::PdfStoredStream(PdfObject* dict) {
  dict_ = *dict;
  // The copy above is shallow, so the caller's object is emptied to keep the dictionary from being
  // released twice.
  PdfObjectInitNone(dict);
}

void PdfStoredStream::Destroy(int32_t flags) {
  MemFree(decrypter_);
  decrypter_ = nullptr;
  PdfObjectFree(&dict_);
  PdfStream::Destroy(flags);
}

PdfString* PdfStoredStream::PsFilterText(int32_t, const char*) { return PdfStringNew("", 0); }

PdfDictionary* PdfStoredStream::Dictionary() {
  return dict_.kind == PdfObjectKind::Dictionary ? dict_.dict : nullptr;
}

bool PdfStoredStream::SetDecryption(const uint8_t* fileKey, int32_t keyLength, int32_t number,
                                    int32_t generation) {
  if (!decrypter_) decrypter_ = static_cast<PdfDecrypter*>(MemNew(sizeof(PdfDecrypter)));
  if (!decrypter_) return false;
  PdfSecurityObjectKey(decrypter_, fileKey, keyLength, number, generation);
  return true;
}

// --- filters ------------------------------------------------------------

void PdfFilterStream::Destroy(int32_t flags) {
  // The source goes with its filter whatever its refs say, so destroying the top filter takes down
  // the whole chain.
  PdfStreamDelete(source_);
  source_ = nullptr;
  PdfStream::Destroy(flags);
}

PdfString* PdfFilterStream::PsFilterText(int32_t, const char*) { return nullptr; }

PdfString* PdfFilterStream::ChainText(int32_t level, const char* indent, const char* own) {
  if (level < kFirstFilterTextLevel || !own) return nullptr;
  // The stored stream at the bottom starts with an empty string and each filter appends its line,
  // so the lowest filter comes first. One null in the chain makes the whole text null.
  PdfString* text = source_->PsFilterText(level, indent);
  if (!text) return nullptr;
  PdfStringAppendCString(text, indent);
  PdfStringAppendCString(text, own);
  return text;
}
