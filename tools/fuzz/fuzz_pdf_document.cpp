// The PDF document layer on arbitrary bytes: the input opened as a document
// image (empty password), every object fetched, every stream read to its
// end (at most a few megabytes each, so that a small bomb stays quick),
// every page's attributes and links walked.
#include <cstddef>
#include <cstdint>

#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_links.h"
#include "pdf/core/pdf_stream.h"
#include "runtime/memory/kel_try.h"

namespace {

constexpr int64_t kStreamByteLimit = 4 << 20;

void ReadAll(PdfDocument* doc) {
  for (int32_t n = 0; n < doc->xref->size; n++) {
    const PdfXrefEntry& e = doc->xref->entries[n];
    if (e.offset < 0) continue;
    PdfObject obj;
    PdfXrefFetch(doc->xref, n, e.generation, &obj);
    if (obj.kind == PdfObjectKind::Stream) {
      PdfStream* s = obj.stream;
      s->Reset();
      for (int64_t k = 0; k < kStreamByteLimit && s->ReadByte() >= 0; k++) {
      }
      s->PeekByte();
      s->Close();
    }
    PdfObjectFree(&obj);
  }
  for (int32_t p = 1; p <= PdfDocumentPageCount(doc); p++) PdfDocumentBuildLinks(doc, PdfDocumentGetPage(doc, p));
}

PdfDocument g_doc;  // global: a raise leaves no destructor to skip

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  KelTryFrame frame;
  PdfDocumentInitMemory(&g_doc, data, uint32_t(size));
  kel_try(frame) {
    PdfString* password = PdfStringNew("", 0);
    if (PdfDocumentOpen(&g_doc, password, password)) ReadAll(&g_doc);
    else if (g_doc.xref && g_doc.xref->ok) ReadAll(&g_doc);
    PdfStringFree(password);
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only
  PdfDocumentCloseFile(&g_doc);
  return 0;
}
