// The LZW, CCITT fax and DCT filters on arbitrary bytes. The first byte
// chooses the filter and its parameters (LZW: EarlyChange and a PNG
// predictor; fax: K, EndOfLine, byte alignment, EndOfBlock, BlackIs1 and
// one of a few widths and row counts); the rest is the stored data, read to
// its end twice (a reset between) with peeks mixed in.
#include <cstddef>
#include <cstdint>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_ccitt.h"
#include "pdf/core/pdf_dct.h"
#include "pdf/core/pdf_lzw.h"
#include "pdf/core/pdf_stored_streams.h"
#include "runtime/memory/kel_try.h"

namespace {

constexpr int64_t kOutputLimit = 16 << 20;
constexpr int32_t kColumns[] = {1, 7, 16, 64, 1728, 2550};

PdfStream* Make(uint8_t choice, const uint8_t* data, size_t size) {
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfStream* stored = PdfNew<PdfMemoryStream>(data, uint32_t(size), &none);
  switch (choice % 3) {
    case 0: {
      int32_t predictor = (choice & 0x08) ? 12 : 1;
      return PdfNew<PdfLzwStream>(stored, predictor, 3, 1, 8, (choice >> 2) & 1);
    }
    case 1: {
      PdfCcittParams p;
      p.k = int32_t((choice >> 2) % 3) - 1;
      p.endOfLine = choice & 0x10;
      p.encodedByteAlign = choice & 0x20;
      p.endOfBlock = !(choice & 0x40);
      p.blackIs1 = choice & 0x80;
      p.columns = kColumns[(choice >> 3) % 6];
      p.rows = (choice & 0x40) ? 1 + (choice & 7) : 0;
      return PdfNew<PdfCcittFaxStream>(stored, p);
    }
    default:
      return PdfNew<PdfDctStream>(stored);
  }
}

int64_t Drain(PdfStream* s) {
  s->Reset();
  int64_t n = 0;
  for (; n < kOutputLimit; n++) {
    int32_t peeked = n % 97 == 0 ? s->PeekByte() : -2;
    int32_t c = s->ReadByte();
    if (peeked != -2 && peeked != c) __builtin_trap();  // a peek is what the read gives
    if (c < 0) break;
  }
  if (n < kOutputLimit && s->PeekByte() != -1) __builtin_trap();  // the end stays the end
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  KelTryFrame frame;
  kel_try(frame) {
    PdfStream* s = Make(data[0], data + 1, size - 1);
    if (s) {
      int64_t first = Drain(s);
      int64_t second = Drain(s);
      if (first != second) __builtin_trap();  // a reset decodes the same data
      PdfStreamDelete(s);
    }
  }
  KelTryFailed(&frame);
  return 0;
}
