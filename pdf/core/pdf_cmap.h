#pragma once
// CMaps of composite fonts: a byte tree that splits a shown string into
// codes of one or more bytes and gives each its CID, a cache of the four
// most recently used, and the parser of CMap members of "krxcode.dat".
// Without a member, "Identity"/"Identity-H", "Identity-V" and
// "KSCms-UHC-H" are built in.
#include <cstdint>

#include "pdf/core/pdf_string.h"

struct PdfGlobalParams;
struct FileHandle;

struct PdfCMapEntry {
  int32_t isSubtree;
  union {
    uint32_t cid;
    PdfCMapEntry* subtree;  // 256 entries
  };
};

constexpr int32_t kPdfCMapLevelSize = 256;

struct PdfCMap {
  PdfString* collection;
  PdfString* name;
  int32_t writingMode;  // 0 horizontal, 1 vertical
  PdfCMapEntry* tree;   // null: the built-in identity rule
  int32_t refs;
  int32_t levels;       // byte-tree levels allocated (bounded)
};

constexpr int32_t kPdfCMapCacheSize = 4;

struct PdfCMapCache {
  PdfCMap* entries[kPdfCMapCacheSize];  // most recently used first
  const PdfGlobalParams* params;        // where members are looked up; null: built-ins only
};

void PdfCMapCacheInit(PdfCMapCache* cache, const PdfGlobalParams* params);
void PdfCMapCacheDestroy(PdfCMapCache* cache);
// A CMap with a reference for the caller, or null.
PdfCMap* PdfCMapCacheGet(PdfCMapCache* cache, const char* collection, const char* name);
// A new CMap (one reference), or null.
PdfCMap* PdfCMapParse(PdfCMapCache* cache, const char* collection, const char* name);
// A new CMap from member text (usecmap names go through the cache).
PdfCMap* PdfCMapParseText(PdfCMapCache* cache, const char* collection, const char* name, const uint8_t* text,
                          uint32_t size);
// Merges the named CMap of the same collection into this one.
void PdfCMapUseCMap(PdfCMap* cMap, PdfCMapCache* cache, const char* name);
// The CID of the code at the start of bytes; *used gets its byte count
// (at least 1, at most length; length must be at least 1).
uint32_t PdfCMapGetCid(const PdfCMap* cMap, const uint8_t* bytes, int32_t length, int32_t* used);
void PdfCMapAddRef(PdfCMap* cMap);
void PdfCMapRelease(PdfCMap* cMap);

// The next line of an open file with its line end (LF, CR or CR LF), at
// most size - 1 bytes, zero-terminated; null when nothing was read.
char* PdfCMapFileReadLine(char* buffer, int32_t size, FileHandle* file);

// Byte-tree operations of the parser.
void PdfCMapAddCodeSpace(PdfCMap* cMap, PdfCMapEntry* level, uint32_t first, uint32_t last, int32_t bytes);
void PdfCMapAddCidRange(PdfCMap* cMap, uint32_t first, uint32_t last, int32_t bytes, uint32_t cid);
void PdfCMapCopyTree(PdfCMap* cMap, PdfCMapEntry* target, const PdfCMapEntry* source);
