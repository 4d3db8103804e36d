#pragma once
// Code-to-Unicode maps: a font's character code (simple fonts) or CID
// (composite fonts) to one or more UTF-16 units. Built from a ToUnicode
// CMap text, a table of 256 values, a cidToUnicode member or a
// cidToMulticode member of "krxcode.dat"; shared by reference count.
#include <cstdint>

#include "pdf/core/pdf_string.h"

struct PdfGlobalParams;

constexpr int32_t kPdfToUnicodeMaxUnits = 8;

struct PdfCharCodeToUnicodeMulti {
  uint32_t code;
  uint32_t units[kPdfToUnicodeMaxUnits];
  int32_t count;
};

struct PdfCharCodeToUnicode {
  PdfString* tag;        // collection of a cidToUnicode map, else null
  uint32_t* map;         // 0: no single unit (see the multi-unit entries)
  uint32_t length;
  PdfCharCodeToUnicodeMulti* multi;
  int32_t multiCount;
  int32_t multiCapacity;
  int32_t refs;
};

// Codes past this are not stored: code widths of 8 and 16 bits never
// reach them, and a damaged map must not size memory by its largest code.
constexpr uint32_t kPdfToUnicodeCodeLimit = 0x10000;

PdfCharCodeToUnicode* PdfCharCodeToUnicodeMake8Bit(const uint32_t values[256]);
// ToUnicode CMap text at a code width of 8 or 16 bits; null when the
// parse fails (a missing usecmap member).
PdfCharCodeToUnicode* PdfCharCodeToUnicodeParseCMap(const PdfString* text, int32_t codeBits);
PdfCharCodeToUnicode* PdfCharCodeToUnicodeParseMember(const uint8_t* data, uint32_t length, int32_t codeBits,
                                                      const char* tag);
// Parses into an existing map; false when it fails.
bool PdfCharCodeToUnicodeParseText(PdfCharCodeToUnicode* map, const uint8_t* data, uint32_t length,
                                   int32_t codeBits);
// From the collection's cidToUnicode member (one hex value per line), or null.
PdfCharCodeToUnicode* PdfCharCodeToUnicodeFromCidMember(const PdfGlobalParams* params, const char* collection);
// Units written (at most size).
int32_t PdfCharCodeToUnicodeMap(const PdfCharCodeToUnicode* map, uint32_t code, uint32_t* out, int32_t size);
void PdfCharCodeToUnicodeAddRef(PdfCharCodeToUnicode* map);
void PdfCharCodeToUnicodeRelease(PdfCharCodeToUnicode* map);

constexpr int32_t kPdfCidToUnicodeCacheSize = 4;

// The cidToUnicode cache: four maps, most recently used first, matched on
// the collection.
struct PdfCidToUnicodeCache {
  PdfCharCodeToUnicode* entries[kPdfCidToUnicodeCacheSize];
};
void PdfCidToUnicodeCacheInit(PdfCidToUnicodeCache* cache);
void PdfCidToUnicodeCacheDestroy(PdfCidToUnicodeCache* cache);
// A map with a reference for the caller, or null.
PdfCharCodeToUnicode* PdfCidToUnicodeCacheGet(PdfCidToUnicodeCache* cache, const PdfGlobalParams* params,
                                              const char* collection);
