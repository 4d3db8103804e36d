#pragma once
// One open PDF file: where its bytes come from, the header, the
// cross-reference table and the catalog, with one error code telling why an
// open failed (PdfDocumentError).
#include <cstdint>

#include "pdf/core/pdf_catalog.h"
#include "pdf/core/pdf_xref.h"
#include "runtime/io/file_handle.h"
#include "runtime/text/engine_string.h"

class PdfStream;
struct PdfLinks;

// Files smaller than this are read whole into memory.
constexpr int32_t kPdfWholeFileLimit = 262144;
constexpr int32_t kPdfHeaderWindow = 1024;

struct PdfDocument {
  EngineString fileName;
  FileHandle file;
  PdfStream* base;
  double version;
  PdfXrefTable* xref;
  PdfCatalog* catalog;
  PdfLinks* links;
  uint8_t* buffer;
  uint8_t ownsBuffer;
  int32_t ok;
  int32_t error;
};

// The document of the PDF page conversion (null while none is open).
extern PdfDocument* g_PdfDocument;

// Takes over the reference to fileName. Reads the open request's memory
// image when there is one (g_OpenMemoryImage), else the file.
void PdfDocumentInit(PdfDocument* doc, EngineString fileName);
// A document over bytes the caller keeps alive.
void PdfDocumentInitMemory(PdfDocument* doc, const uint8_t* data, uint32_t size);
int PdfDocumentOpen(PdfDocument* doc, const PdfString* ownerPassword, const PdfString* userPassword);
int PdfDocumentSetup(PdfDocument* doc, const PdfString* ownerPassword, const PdfString* userPassword);
void PdfDocumentCheckHeader(PdfDocument* doc);
int32_t PdfDocumentPageCount(const PdfDocument* doc);
// Page n counted from 1; null outside 1..page count.
PdfPage* PdfDocumentGetPage(PdfDocument* doc, int32_t n);
// Closes the file and releases everything the document holds (table,
// catalog, links, streams, the whole-file buffer); the record itself stays.
void PdfDocumentCloseFile(PdfDocument* doc);
