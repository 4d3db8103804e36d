#pragma once
// The cross-reference table: object number to offset, fetch of indirect
// objects, the trailer, and the file key of the standard security handler.
#include <cstdint>

#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_object.h"

class PdfStream;

struct PdfXrefEntry {
  int32_t offset;  // from the document start; -1 not set
  int32_t generation;
  int32_t kind;  // 0 free or not set, 1 in use
};

constexpr int32_t kPdfXrefEntryUnset = -1;
constexpr int32_t kPdfMaxFetchDepth = 6;

// Error codes of a document (also PdfDocument::error).
enum PdfDocumentError : int32_t {
  kPdfErrorNone = 0,
  kPdfErrorOpen = 1,     // the file could not be opened, or the heap refused the entries
  kPdfErrorCatalog = 2,  // the catalog or page tree could not be read
  kPdfErrorDamaged = 3,  // damaged beyond reconstruction
  kPdfErrorEncrypted = 4,  // encryption other than the supported standard handler
  kPdfErrorPassword = 6,
};

struct PdfXrefTable {
  PdfStream* base;  // the document stream, not owned
  uint32_t start;   // where "%PDF-" was found; entry offsets count from here
  PdfXrefEntry* entries;
  int32_t size;
  PdfObjectRef root;
  int32_t ok;
  int32_t error;
  PdfObject trailer;
  int32_t lastSectionOffset;
  int32_t trailerSize;  // "Size" of the newest trailer
  uint32_t* streamEnds;  // absolute positions of "endstream" lines (reconstruction)
  int32_t streamEndCount;
  int32_t streamEndCapacity;
  // Standard security handler.
  int32_t encrypted;
  int32_t v;
  int32_t r;
  int32_t keyLength;
  int32_t permissions;
  uint8_t fileKey[kPdfFileKeyMax];
  int32_t ownerPassword;
  // Objects being fetched (a stream's "Length" or "Filter" is fetched while
  // its object is read): one met again, or a chain deeper than the stack,
  // gives Null instead of recursing.
  int32_t fetchDepth;
  int32_t fetching[kPdfMaxFetchDepth];
  // What the drawing layer keeps for the document's next page (the font
  // programs loaded for earlier ones), released with the table.
  void* kept;
  void (*releaseKept)(void* kept);
  // What it keeps of the font programs' own encodings, and the fonts it
  // made, each released likewise.
  void* keptEncodings;
  void (*releaseKeptEncodings)(void* kept);
  void* keptFonts;
  void (*releaseKeptFonts)(void* kept);
};

// Builds the table over base; the outcome is in ok and error.
void PdfXrefTableInit(PdfXrefTable* table, PdfStream* base, const PdfString* ownerPassword,
                      const PdfString* userPassword);
void PdfXrefTableDestroy(PdfXrefTable* table);
PdfObject* PdfXrefFetch(PdfXrefTable* table, int32_t number, int32_t generation, PdfObject* out);
// 1 and the first recorded stream end at or after dataStart, else 0.
int PdfXrefGetStreamEnd(const PdfXrefTable* table, uint32_t dataStart, uint32_t* end);
