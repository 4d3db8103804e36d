// The JBIG2Decode filter on arbitrary bytes. The first byte chooses the
// split: with its low bit set, the next two bytes give the length of a
// "JBIG2Globals" stream that comes first and the rest is the page's data;
// otherwise all of it is the page's data, without globals. The page is read
// to its end twice (a reset between), and must have whole-byte rows.
#include <cstddef>
#include <cstdint>

#include "pdf/core/jbig2/jbig2_stream.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_stored_streams.h"

namespace {

PdfStream* Memory(const uint8_t* data, size_t size) {
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(data, uint32_t(size), &none);
}

int64_t Drain(PdfStream* s) {
  s->Reset();
  int64_t n = 0;
  while (s->ReadByte() >= 0) ++n;
  if (s->PeekByte() != -1) __builtin_trap();  // the end stays the end
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t* page = data + 1;
  size_t pageSize = size - 1;
  PdfObject globals;
  PdfObjectInitNone(&globals);
  if ((data[0] & 1) && size >= 3) {
    size_t globalSize = size_t(data[1]) << 8 | data[2];
    if (globalSize > size - 3) globalSize = size - 3;
    PdfObjectInitStream(&globals, Memory(data + 3, globalSize));
    page = data + 3 + globalSize;
    pageSize = size - 3 - globalSize;
  }
  PdfStream* s = PdfJbig2StreamCreate(Memory(page, pageSize), &globals);
  if (!s) return 0;
  int64_t first = Drain(s);
  int64_t second = Drain(s);
  if (first != second) __builtin_trap();  // a reset decodes the same page
  PdfStreamDelete(s);
  return 0;
}
