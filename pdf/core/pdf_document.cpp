/*
 * Opens a PDF in two stages and tears it down again. An init function first picks the byte source:
 * a memory image, a small file read whole, or a stream over the open file. PdfDocumentOpen then
 * runs the setup, which finds the header, builds the cross-reference table on the base stream and
 * the catalog on that table, and stops at the first failure with an error code. Page access
 * depends on the ok flag that PdfDocumentOpen stores, and PdfDocumentCloseFile also releases a
 * half-built document.
 */
#include "pdf/core/pdf_document.h"

#include <cstdlib>
#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_links.h"
#include "pdf/core/pdf_stored_streams.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

PdfDocument* g_PdfDocument = nullptr;

namespace {

constexpr char kHeader[] = "%PDF-";
constexpr int32_t kHeaderLength = 5;
constexpr int32_t kHeaderCandidates = kPdfHeaderWindow - kHeaderLength - 1;  // offsets 0..1018
constexpr int32_t kVersionDigits = 16;

// Called between the setup stages so that a long load reports progress and lets other scheduled
// work run.
void Step() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

PdfStream* MemoryBase(const uint8_t* data, uint32_t size) {
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(data, size, &none);
}

// Zeroing makes each pointer null, which PdfDocumentCloseFile relies on to skip parts that were
// never built. The file handle is initialised after it, or the memset would wipe its state.
void InitFields(PdfDocument* doc) {
  std::memset(static_cast<void*>(doc), 0, sizeof *doc);
  doc->file.Init();
}

}  // namespace

void PdfDocumentInitMemory(PdfDocument* doc, const uint8_t* data, uint32_t size) {
  InitFields(doc);
  StrEmpty(&doc->fileName);
  doc->base = MemoryBase(data, size);
}

void PdfDocumentInit(PdfDocument* doc, EngineString fileName) {
  InitFields(doc);
  doc->fileName = fileName;
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data) {
    doc->base = MemoryBase(g_OpenMemoryImage.data, g_OpenMemoryImage.size);
    return;
  }
  EngineString path;
  StrAddRef(&path, &doc->fileName);
  if (!doc->file.Open(path, "rb")) {
    // base stays null here, so a later setup returns 0 at once and this error code survives.
    doc->error = kPdfErrorOpen;
    return;
  }
  int32_t size = doc->file.Size();
  // An empty file still allocates one byte and becomes a zero-length memory stream. If the
  // allocation fails or the read comes up short, control falls through to the stream over the
  // file, which therefore must stay open.
  if (size >= 0 && size < kPdfWholeFileLimit) {
    uint8_t* buffer = static_cast<uint8_t*>(MemNew(size_t(size > 0 ? size : 1)));
    if (buffer) {
      doc->file.Rewind();
      int32_t got = size > 0 ? doc->file.Read(buffer, size) : 0;
      if (got == size) {
        doc->buffer = buffer;
        doc->ownsBuffer = 1;
        doc->base = MemoryBase(buffer, uint32_t(size));
        doc->file.Close();
        return;
      }
      MemFree(buffer);
    }
  }
  PdfObject none;
  PdfObjectInitNone(&none);
  doc->base = PdfNew<PdfFileStream>(&doc->file, 0u, false, 0u, &none);
}

void PdfDocumentCheckHeader(PdfDocument* doc) {
  PdfStream* s = doc->base;
  s->Seek(0, 0);
  char window[kPdfHeaderWindow + 1];
  for (int32_t i = 0; i < kPdfHeaderWindow; i++) {
    int32_t c = s->ReadByte();
    // Past the end of a short file the window is padded with 0xFF, which can't match any header
    // character.
    window[i] = char(c < 0 ? 0xFF : c);
  }
  window[kPdfHeaderWindow] = 0;
  for (int32_t i = 0; i <= kHeaderCandidates; i++) {
    if (std::memcmp(window + i, kHeader, kHeaderLength) != 0) continue;
    // With three stray bytes before "%PDF-1.4", i is 3, the stream start is shifted by 3, and the
    // version text is read from window offset 8. Without a header, nothing is shifted, version
    // stays 0 and setup still goes on.
    s->StoredSource()->ShiftStart(i);
    char version[kVersionDigits + 1];
    int32_t n = 0;
    for (int32_t k = i + kHeaderLength; k < kPdfHeaderWindow && n < kVersionDigits; k++) {
      char c = window[k];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
      version[n++] = c;
    }
    version[n] = 0;
    // strtod stops at the first character that can't belong to a number, so trailing text after
    // the digits does no harm.
    doc->version = std::strtod(version, nullptr);
    return;
  }
}

int PdfDocumentSetup(PdfDocument* doc, const PdfString* ownerPassword, const PdfString* userPassword) {
  if (!doc->base) return 0;
  PdfDocumentCheckHeader(doc);
  doc->xref = static_cast<PdfXrefTable*>(MemNew(sizeof(PdfXrefTable)));
  PdfXrefTableInit(doc->xref, doc->base, ownerPassword, userPassword);
  if (!doc->xref->ok) {
    // The failed table stays attached to the document; PdfDocumentCloseFile frees it, as it does a
    // failed catalog.
    doc->error = doc->xref->error;
    return 0;
  }
  Step();
  doc->catalog = static_cast<PdfCatalog*>(MemNew(sizeof(PdfCatalog)));
  PdfCatalogInit(doc->catalog, doc->xref);
  if (!doc->catalog->ok) {
    doc->error = kPdfErrorCatalog;
    return 0;
  }
  // A tree whose kids only led back into it has nothing to show: damaged
  // rather than of an unsupported kind.
  if (doc->catalog->pageCount == 0 && doc->catalog->loopsPassed > 0) {
    doc->error = kPdfErrorDamaged;
    return 0;
  }
  Step();
  return 1;
}

int PdfDocumentOpen(PdfDocument* doc, const PdfString* ownerPassword, const PdfString* userPassword) {
  doc->ok = PdfDocumentSetup(doc, ownerPassword, userPassword);
  return doc->ok;
}

int32_t PdfDocumentPageCount(const PdfDocument* doc) {
  // A document that failed to open counts as having no pages even if its catalog exists, which
  // also makes PdfDocumentGetPage return null.
  return doc->ok && doc->catalog ? doc->catalog->pageCount : 0;
}

PdfPage* PdfDocumentGetPage(PdfDocument* doc, int32_t n) {
  if (n < 1 || n > PdfDocumentPageCount(doc)) return nullptr;
  return doc->catalog->pages[n - 1];
}

// Parts are released in reverse order of dependence: the catalog was built on the table, the table
// on the base stream, and the stream reads from the file or the buffer, so those two go last.
void PdfDocumentCloseFile(PdfDocument* doc) {
  if (doc->links) {
    PdfLinksDestroy(doc->links);
    MemFree(doc->links);
    doc->links = nullptr;
  }
  if (doc->catalog) {
    PdfCatalogDestroy(doc->catalog);
    MemFree(doc->catalog);
    doc->catalog = nullptr;
  }
  if (doc->xref) {
    PdfXrefTableDestroy(doc->xref);
    MemFree(doc->xref);
    doc->xref = nullptr;
  }
  PdfStreamDelete(doc->base);
  doc->base = nullptr;
  doc->file.Destroy();
  if (doc->ownsBuffer) MemFree(doc->buffer);
  doc->buffer = nullptr;
  doc->ownsBuffer = 0;
  StrRelease(&doc->fileName);
  doc->ok = 0;
}
