#pragma once
// Opening fixtures from memory, and reading streams whole.
#include <string>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/core/pdf_stored_streams.h"
#include "pdf/core/pdf_stream.h"

// A document over bytes kept in the object; closed on destruction.
class OpenedPdf {
 public:
  explicit OpenedPdf(std::string bytes, const char* password = "") : bytes_(std::move(bytes)) {
    PdfDocumentInitMemory(&doc, reinterpret_cast<const uint8_t*>(bytes_.data()),
                          uint32_t(bytes_.size()));
    PdfString* pw = PdfStringNewCString(password);
    ok = PdfDocumentOpen(&doc, pw, pw);
    PdfStringFree(pw);
  }
  ~OpenedPdf() { PdfDocumentCloseFile(&doc); }
  OpenedPdf(const OpenedPdf&) = delete;
  OpenedPdf& operator=(const OpenedPdf&) = delete;

  // Fetches object n (generation g) into out; the caller frees it.
  PdfObject Fetch(int n, int g = 0) {
    PdfObject out;
    PdfXrefFetch(doc.xref, n, g, &out);
    return out;
  }

  PdfDocument doc;
  int ok;

 private:
  std::string bytes_;
};

inline std::string ReadStream(PdfStream* s, size_t limit = 1 << 26) {
  std::string out;
  s->Reset();
  for (int c; out.size() < limit && (c = s->ReadByte()) >= 0;) out += char(c);
  s->Close();
  return out;
}

// A memory stream over a string the caller keeps alive.
inline PdfMemoryStream* StreamOver(const std::string& bytes) {
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                 uint32_t(bytes.size()), &none);
}

// One object parsed from text, without a cross-reference table; the caller
// frees it.
inline PdfObject ParseObjectText(const std::string& text) {
  PdfParser* p = PdfParserNewOver(nullptr, StreamOver(text));
  PdfObject o;
  PdfParserGetObject(p, &o);
  PdfParserDelete(p);
  return o;
}
