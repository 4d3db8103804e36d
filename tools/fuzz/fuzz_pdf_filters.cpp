// The PDF decoding filters on arbitrary bytes: the first two bytes choose a
// chain of up to three filters (ASCIIHex, ASCII85, RunLength, Flate with or
// without a predictor) and its predictor parameters; the rest is the stored
// data, read to its end twice (a reset between) with peeks mixed in.
#include <cstddef>
#include <cstdint>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_flate.h"
#include "pdf/core/pdf_stored_streams.h"
#include "pdf/core/pdf_text_filters.h"
#include "runtime/memory/kel_try.h"

namespace {

constexpr int64_t kOutputLimit = 8 << 20;
constexpr int32_t kPredictors[] = {2, 10, 11, 12, 13, 14, 15};
constexpr int32_t kBits[] = {1, 2, 4, 8, 16};

PdfStream* Wrap(PdfStream* s, int choice, uint8_t params) {
  switch (choice & 3) {
    case 0: return PdfNew<PdfAsciiHexStream>(s);
    case 1: return PdfNew<PdfAscii85Stream>(s);
    case 2: return PdfNew<PdfRunLengthStream>(s);
    default: {
      bool predicted = params & 0x80;
      int32_t predictor = predicted ? kPredictors[params % 7] : 1;
      int32_t columns = 1 + (params >> 3 & 7) * 5;
      int32_t colors = 1 + (params & 3);
      int32_t bits = kBits[(params >> 2) % 5];
      return PdfNew<PdfFlateStream>(s, predictor, columns, colors, bits);
    }
  }
}

void Drain(PdfStream* s) {
  s->Reset();
  for (int64_t n = 0; n < kOutputLimit; n++) {
    if ((n & 63) == 0 && s->PeekByte() != s->PeekByte()) __builtin_trap();
    if (s->ReadByte() < 0) {
      if (s->ReadByte() != -1 || s->PeekByte() != -1) __builtin_trap();  // the end stays the end
      break;
    }
  }
  s->Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  uint8_t chain = data[0], params = data[1];
  KelTryFrame frame;
  kel_try(frame) {
    PdfObject none;
    PdfObjectInitNone(&none);
    PdfStream* s = PdfNew<PdfMemoryStream>(data + 2, uint32_t(size - 2), &none);
    int depth = 1 + (chain >> 6) % 3;
    for (int i = 0; i < depth; i++) s = Wrap(s, chain >> (2 * i), params);
    Drain(s);
    Drain(s);
    s->Destroy(1);
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only
  return 0;
}
