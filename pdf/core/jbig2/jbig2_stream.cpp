#include "pdf/core/jbig2/jbig2_stream.h"

#include "pdf/core/pdf_alloc.h"

// Until the decoder stands, JBIG2 data reads as empty.
PdfStream* PdfJbig2StreamCreate(PdfStream* source, PdfObject* globals) {
  PdfObjectFree(globals);
  return PdfNew<PdfEmptyStream>(source);
}
