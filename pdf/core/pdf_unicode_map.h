#pragma once
// Unicode output maps: Unicode values to the bytes of a text encoding,
// either by a table of ranges (8-bit encodings) or by a function (UTF-8,
// UCS-2).
#include <cstdint>

struct PdfUnicodeRange {
  uint32_t start;
  uint32_t end;
  uint32_t code;   // first output code; codes of 2 or 3 bytes high byte first
  int32_t bytes;
};

using PdfUnicodeEncodeFunction = int32_t (*)(uint32_t u, char* buffer, int32_t size);

constexpr int32_t kPdfUnicodeExceptionBytes = 16;

// A value whose output does not follow from a range.
struct PdfUnicodeMapException {
  uint32_t unicode;
  uint8_t bytes[kPdfUnicodeExceptionBytes];
  int32_t count;
};

struct PdfUnicodeMap {
  const char* name;
  const PdfUnicodeRange* ranges;  // sorted; null for a function map
  int32_t rangeCount;
  PdfUnicodeEncodeFunction function;
  int32_t unicodeOutput;  // 1: the output is itself Unicode
  int32_t refs;
  const PdfUnicodeMapException* exceptions;
  int32_t exceptionCount;
  int32_t fromMember;  // 1: read from a member; the map owns its name and tables
};

struct PdfGlobalParams;

// A map read from the unicodeMap member the configuration names for the
// encoding (lines "first last code" or "value code", hex), or null.
PdfUnicodeMap* PdfUnicodeMapFromMember(const PdfGlobalParams* params, const char* name);
// The map of one member's text (a new map of one reference).
PdfUnicodeMap* PdfUnicodeMapParseMember(const char* name, const uint8_t* data, uint32_t size);

constexpr int32_t kPdfUnicodeMapCacheSize = 4;
// Maps read from members, most recently used first, matched on the name.
struct PdfUnicodeMapCache {
  PdfUnicodeMap* entries[kPdfUnicodeMapCacheSize];
};
void PdfUnicodeMapCacheInit(PdfUnicodeMapCache* cache);
void PdfUnicodeMapCacheDestroy(PdfUnicodeMapCache* cache);
// A map with a reference for the caller, or null.
PdfUnicodeMap* PdfUnicodeMapCacheGet(PdfUnicodeMapCache* cache, const PdfGlobalParams* params, const char* name);

void PdfUnicodeMapInitResident(PdfUnicodeMap* map, const char* name, const PdfUnicodeRange* ranges,
                               int32_t count);
void PdfUnicodeMapInitFunction(PdfUnicodeMap* map, const char* name,
                               PdfUnicodeEncodeFunction function);
void PdfUnicodeMapAddRef(PdfUnicodeMap* map);
void PdfUnicodeMapRelease(PdfUnicodeMap* map);
// Bytes written for u (a range, else an exception), 0 when the map has
// none or the buffer is too small.
int32_t PdfUnicodeMapEncode(const PdfUnicodeMap* map, uint32_t u, char* buffer, int32_t size);

int32_t UnicodeMapEncodeUtf8(uint32_t u, char* buffer, int32_t size);
int32_t UnicodeMapEncodeUcs2(uint32_t u, char* buffer, int32_t size);

// The resident range tables.
extern const PdfUnicodeRange kLatin1Ranges[];
extern const int32_t kLatin1RangeCount;
extern const PdfUnicodeRange kAscii7Ranges[];
extern const int32_t kAscii7RangeCount;
extern const PdfUnicodeRange kSymbolRanges[];
extern const int32_t kSymbolRangeCount;
extern const PdfUnicodeRange kZapfDingbatsRanges[];
extern const int32_t kZapfDingbatsRangeCount;
