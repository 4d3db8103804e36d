#include "pdf/core/pdf_cmap.h"

#include <cstdlib>
#include <cstring>

#include "pdf/core/pdf_cmap_tokenizer.h"
#include "pdf/core/pdf_config.h"
#include "runtime/io/file_handle.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kIdentityOneByteLast = 0x80;
constexpr int32_t kMaxCodeBytes = 4;
// A CMap of the packed file needs a few hundred levels; a damaged member
// asking for more must not allocate without bound.
constexpr int32_t kMaxLevels = 4096;
// usecmap chains of real CMaps are two or three deep; a chain that comes
// back to a CMap being parsed would otherwise never end.
constexpr int32_t kMaxUseDepth = 8;

PdfCMapEntry* NewLevel(PdfCMap* m) {
  if (m->levels >= kMaxLevels) return nullptr;
  auto* level = static_cast<PdfCMapEntry*>(MemAlloc(sizeof(PdfCMapEntry) * kPdfCMapLevelSize));
  if (!level) return nullptr;
  std::memset(static_cast<void*>(level), 0, sizeof(PdfCMapEntry) * kPdfCMapLevelSize);
  m->levels++;
  return level;
}

void FreeTree(PdfCMapEntry* level) {
  if (!level) return;
  for (int32_t i = 0; i < kPdfCMapLevelSize; i++)
    if (level[i].isSubtree) FreeTree(level[i].subtree);
  MemFree(level);
}

PdfCMap* NewCMap(const char* collection, const char* name, int32_t writingMode) {
  auto* m = static_cast<PdfCMap*>(MemAlloc(sizeof(PdfCMap)));
  m->collection = PdfStringNewCString(collection);
  m->name = PdfStringNewCString(name);
  m->writingMode = writingMode;
  m->tree = nullptr;
  m->refs = 1;
  m->levels = 0;
  return m;
}

bool TokenIs(const char* token, const char* word) { return std::strcmp(token, word) == 0; }

// A bracketed hex code "<...>" of an even length of at least 4 (at most 4
// bytes); the two tokens of a range must have the same length.
bool RangeCodes(const char* a, int32_t na, const char* b, int32_t nb, uint32_t* first, uint32_t* last,
                int32_t* bytes) {
  if (a[0] != '<' || b[0] != '<' || na != nb || na < 4 || (na & 1)) return false;
  int32_t n = (na - 2) / 2;
  if (n > kMaxCodeBytes) return false;
  *first = uint32_t(std::strtoul(a + 1, nullptr, 16));
  *last = uint32_t(std::strtoul(b + 1, nullptr, 16));
  *bytes = n;
  return true;
}

PdfCMap* CacheGet(PdfCMapCache* cache, const char* collection, const char* name, int32_t depth);
PdfCMap* ParseText(PdfCMapCache* cache, const char* collection, const char* name, const uint8_t* text,
                   uint32_t size, int32_t depth);

void UseCMap(PdfCMap* m, PdfCMapCache* cache, const char* name, int32_t depth) {
  PdfCMap* other = CacheGet(cache, m->collection->buffer, name, depth + 1);
  if (!other) return;
  if (other->tree) {
    if (!m->tree) m->tree = NewLevel(m);
    if (m->tree) PdfCMapCopyTree(m, m->tree, other->tree);
  }
  PdfCMapRelease(other);
}

PdfCMap* Parse(PdfCMapCache* cache, const char* collection, const char* name, int32_t depth) {
  if (depth > kMaxUseDepth) return nullptr;
  uint32_t size = 0;
  uint8_t* text = cache->params ? PdfConfigFindCMapFile(cache->params, collection, name, &size) : nullptr;
  if (!text) {
    if (TokenIs(name, "Identity") || TokenIs(name, "Identity-H")) return NewCMap(collection, name, 0);
    if (TokenIs(name, "Identity-V")) return NewCMap(collection, name, 1);
    if (TokenIs(name, "KSCms-UHC-H")) {
      PdfCMap* m = NewCMap(collection, name, 0);
      m->tree = NewLevel(m);
      return m;
    }
    return nullptr;
  }
  PdfCMap* m = ParseText(cache, collection, name, text, size, depth);
  MemFree(text);
  return m;
}

PdfCMap* ParseText(PdfCMapCache* cache, const char* collection, const char* name, const uint8_t* text,
                   uint32_t size, int32_t depth) {
  PdfCMap* m = NewCMap(collection, name, 0);
  m->tree = NewLevel(m);
  PdfMemTokenizer tok;
  PdfMemTokenizerInit(&tok, text, size);
  char t1[kPdfTokenSize], t2[kPdfTokenSize], t3[kPdfTokenSize];
  int32_t n1 = 0, n2 = 0, n3 = 0;
  PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
  while (PdfMemTokenizerNext(&tok, t2, kPdfTokenSize, &n2)) {
    if (TokenIs(t2, "usecmap")) {
      if (t1[0] == '/') UseCMap(m, cache, t1 + 1, depth);
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else if (TokenIs(t1, "/WMode")) {
      m->writingMode = std::atoi(t2);
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else if (TokenIs(t2, "begincodespacerange")) {
      while (PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1) && !TokenIs(t1, "endcodespacerange") &&
             PdfMemTokenizerNext(&tok, t2, kPdfTokenSize, &n2) && !TokenIs(t2, "endcodespacerange")) {
        uint32_t first, last;
        int32_t bytes;
        if (RangeCodes(t1, n1, t2, n2, &first, &last, &bytes) && m->tree)
          PdfCMapAddCodeSpace(m, m->tree, first, last, bytes);
      }
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else if (TokenIs(t2, "begincidrange")) {
      while (PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1) && !TokenIs(t1, "endcidrange") &&
             PdfMemTokenizerNext(&tok, t2, kPdfTokenSize, &n2) && !TokenIs(t2, "endcidrange") &&
             PdfMemTokenizerNext(&tok, t3, kPdfTokenSize, &n3) && !TokenIs(t3, "endcidrange")) {
        uint32_t first, last;
        int32_t bytes;
        if (RangeCodes(t1, n1, t2, n2, &first, &last, &bytes))
          PdfCMapAddCidRange(m, first, last, bytes, uint32_t(std::strtoul(t3, nullptr, 10)));
      }
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else {
      std::memcpy(t1, t2, size_t(n2) + 1);
      n1 = n2;
    }
  }
  return m;
}

PdfCMap* CacheGet(PdfCMapCache* cache, const char* collection, const char* name, int32_t depth) {
  for (int32_t i = 0; i < kPdfCMapCacheSize; i++) {
    PdfCMap* m = cache->entries[i];
    if (m && TokenIs(m->collection->buffer, collection) && TokenIs(m->name->buffer, name)) {
      for (int32_t j = i; j > 0; j--) cache->entries[j] = cache->entries[j - 1];
      cache->entries[0] = m;
      PdfCMapAddRef(m);
      return m;
    }
  }
  PdfCMap* m = Parse(cache, collection, name, depth);
  if (!m) return nullptr;
  if (cache->entries[kPdfCMapCacheSize - 1]) PdfCMapRelease(cache->entries[kPdfCMapCacheSize - 1]);
  for (int32_t j = kPdfCMapCacheSize - 1; j > 0; j--) cache->entries[j] = cache->entries[j - 1];
  cache->entries[0] = m;
  PdfCMapAddRef(m);
  return m;
}

}  // namespace

void PdfCMapCacheInit(PdfCMapCache* cache, const PdfGlobalParams* params) {
  for (PdfCMap*& e : cache->entries) e = nullptr;
  cache->params = params;
}

void PdfCMapCacheDestroy(PdfCMapCache* cache) {
  for (PdfCMap*& e : cache->entries) {
    if (e) PdfCMapRelease(e);
    e = nullptr;
  }
}

PdfCMap* PdfCMapCacheGet(PdfCMapCache* cache, const char* collection, const char* name) {
  return CacheGet(cache, collection, name, 0);
}

PdfCMap* PdfCMapParse(PdfCMapCache* cache, const char* collection, const char* name) {
  return Parse(cache, collection, name, 0);
}

PdfCMap* PdfCMapParseText(PdfCMapCache* cache, const char* collection, const char* name, const uint8_t* text,
                          uint32_t size) {
  return ParseText(cache, collection, name, text, size, 0);
}

void PdfCMapUseCMap(PdfCMap* cMap, PdfCMapCache* cache, const char* name) { UseCMap(cMap, cache, name, 0); }

void PdfCMapAddRef(PdfCMap* cMap) { cMap->refs++; }

void PdfCMapRelease(PdfCMap* m) {
  if (!m || --m->refs > 0) return;
  PdfStringFree(m->collection);
  PdfStringFree(m->name);
  FreeTree(m->tree);
  MemFree(m);
}

void PdfCMapAddCodeSpace(PdfCMap* m, PdfCMapEntry* level, uint32_t first, uint32_t last, int32_t bytes) {
  if (bytes <= 1 || bytes > kMaxCodeBytes) return;
  int32_t shift = 8 * (bytes - 1);
  uint32_t mask = (uint32_t(1) << shift) - 1;
  uint32_t lo = (first >> shift) & 0xFF, hi = (last >> shift) & 0xFF;
  for (uint32_t b = lo; b <= hi; b++) {
    PdfCMapEntry& e = level[b];
    if (!e.isSubtree) {
      PdfCMapEntry* sub = NewLevel(m);
      if (!sub) return;
      e.isSubtree = 1;
      e.subtree = sub;
    }
    PdfCMapAddCodeSpace(m, e.subtree, first & mask, last & mask, bytes - 1);
  }
}

void PdfCMapAddCidRange(PdfCMap* m, uint32_t first, uint32_t last, int32_t bytes, uint32_t cid) {
  if (!m->tree || bytes < 1 || bytes > kMaxCodeBytes) return;
  PdfCMapEntry* level = m->tree;
  for (int32_t i = bytes - 1; i >= 1; i--) {
    PdfCMapEntry& e = level[(first >> (8 * i)) & 0xFF];
    if (!e.isSubtree) return;
    level = e.subtree;
  }
  uint32_t lo = first & 0xFF, hi = last & 0xFF;
  for (uint32_t b = lo; b <= hi; b++)
    if (!level[b].isSubtree) level[b].cid = cid + (b - lo);
}

void PdfCMapCopyTree(PdfCMap* m, PdfCMapEntry* target, const PdfCMapEntry* source) {
  for (int32_t i = 0; i < kPdfCMapLevelSize; i++) {
    if (source[i].isSubtree) {
      if (!target[i].isSubtree) {
        PdfCMapEntry* sub = NewLevel(m);
        if (!sub) continue;
        target[i].isSubtree = 1;
        target[i].subtree = sub;
      }
      PdfCMapCopyTree(m, target[i].subtree, source[i].subtree);
    } else if (!target[i].isSubtree) {
      target[i].cid = source[i].cid;
    }
  }
}

uint32_t PdfCMapGetCid(const PdfCMap* m, const uint8_t* bytes, int32_t length, int32_t* used) {
  if (length < 1) {
    *used = 1;
    return 0;
  }
  if (!m->tree) {
    // The identity rule: a byte above 0x80 starts a two-byte code. One
    // byte left is an incomplete code and reads nothing past the string.
    if (bytes[0] <= kIdentityOneByteLast) {
      *used = 1;
      return bytes[0];
    }
    if (length < 2) {
      *used = 1;
      return 0;
    }
    *used = 2;
    return uint32_t(bytes[0]) + 256 * uint32_t(bytes[1]);
  }
  const PdfCMapEntry* level = m->tree;
  for (int32_t i = 0; i < length; i++) {
    const PdfCMapEntry& e = level[bytes[i]];
    if (!e.isSubtree) {
      *used = i + 1;
      return e.cid;
    }
    level = e.subtree;
  }
  *used = length;
  return 0;
}

char* PdfCMapFileReadLine(char* buffer, int32_t size, FileHandle* file) {
  if (size <= 1 || !file) return nullptr;
  int32_t n = 0;
  uint8_t c;
  while (n < size - 1 && file->Read(&c, 1) == 1) {
    buffer[n++] = char(c);
    if (c == '\n') break;
    if (c == '\r') {
      // A CR LF pair ends the line; any other byte after the CR is put back
      // for the next line rather than lost.
      if (file->Read(&c, 1) == 1) {
        if (c == '\n' && n < size - 1) buffer[n++] = char(c);
        else file->Seek(1, -1);
      }
      break;
    }
  }
  if (n == 0) return nullptr;
  buffer[n] = 0;
  return buffer;
}
