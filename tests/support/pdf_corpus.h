#pragma once
// Reading the sample corpus's PDFs whole: open, fetch every object, read
// every stream to its end. Shared by the PDF tests and the benchmark.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_flate.h"
#include "pdf/core/pdf_stream.h"

inline std::vector<std::string> CorpusPdfFiles() {
  std::vector<std::string> files;
  std::filesystem::path dir = std::filesystem::path(PL_CORPUS_DIR) / "pdf";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".pdf") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string CorpusPdfPath(const std::string& name) {
  return (std::filesystem::path(PL_CORPUS_DIR) / "pdf" / name).string();
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct PdfCorpusSummary {
  int32_t error = 0;
  int32_t pages = 0;
  int32_t objects = 0;    // numbers that fetched to something other than Null
  int32_t unfetched = 0;  // entries in use that fetched to Null
  int32_t streams = 0;
  int64_t streamBytes = 0;
};

// Reads every stream of an open document; onStream (may be null) sees each
// stream object after it was read.
template <class OnStream>
inline void ReadAllObjects(PdfDocument* doc, PdfCorpusSummary* s, OnStream onStream) {
  for (int32_t n = 0; n < doc->xref->size; n++) {
    const PdfXrefEntry& e = doc->xref->entries[n];
    if (e.offset < 0) continue;
    PdfObject obj;
    PdfXrefFetch(doc->xref, n, e.generation, &obj);
    if (obj.kind != PdfObjectKind::Null) s->objects++;
    else if (e.kind == 1) s->unfetched++;
    if (obj.kind == PdfObjectKind::Stream) {
      s->streams++;
      PdfStream* st = obj.stream;
      st->Reset();
      while (st->ReadByte() >= 0) s->streamBytes++;
      st->Close();
      onStream(n, &obj);
    }
    PdfObjectFree(&obj);
  }
}

// The Flate filter of a stream object that sits right over the stored
// bytes, with those bytes; null when the stream is not such a one.
inline PdfFlateStream* StoredFlateBytes(const PdfObject* obj, std::vector<uint8_t>* raw) {
  PdfStream* top = obj->stream;
  if (top->Kind() != PdfStreamKind::Flate) return nullptr;
  auto* flate = static_cast<PdfFlateStream*>(top);
  if (flate->Source() != flate->StoredSource()) return nullptr;
  raw->clear();
  PdfStream* stored = flate->Source();
  stored->Reset();
  for (int c; (c = stored->ReadByte()) >= 0;) raw->push_back(uint8_t(c));
  stored->Close();
  return flate;
}

inline PdfString* EmptyPassword() { return PdfStringNew("", 0); }

// Opens path from disk (password null: empty) and reads it whole.
inline PdfCorpusSummary SummarizeCorpusPdf(const std::string& path, const char* password) {
  PdfCorpusSummary s;
  PdfDocument doc;
  EngineString name;
  StrFromCString(&name, path.c_str());
  PdfDocumentInit(&doc, name);
  PdfString* pw = PdfStringNewCString(password ? password : "");
  PdfDocumentOpen(&doc, pw, pw);
  s.error = doc.error;
  s.pages = PdfDocumentPageCount(&doc);
  if (doc.xref && doc.xref->ok) ReadAllObjects(&doc, &s, [](int32_t, PdfObject*) {});
  PdfStringFree(pw);
  PdfDocumentCloseFile(&doc);
  return s;
}
