#include "pdf/core/pdf_xref.h"

PdfObject* PdfXrefFetch(PdfXrefTable*, int32_t, int32_t, PdfObject* out) {
  PdfObjectInitNull(out);
  return out;
}
