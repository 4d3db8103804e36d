#pragma once
// The TrueType tables indexed by glyph (loca, hmtx). A font keeps them in
// its font-data pool while together they stay within kIndexTablesPooledMax
// (every Latin and Hangul face); larger ones (CJK faces of 30,000 glyphs and
// more, whose loca and hmtx pass 350 KB) stay in the font file and are read
// on demand through a few cached lines behind the table record: they would
// not fit the engine's arena beside the UI font otherwise, and no length a
// font's directory claims reserves memory.
#include <cstdint>

#include "fonts/engine/font_records.h"

constexpr uint32_t kIndexTablesPooledMax = 200 * 1024;
constexpr int32_t kTableCacheLines = 16;
constexpr uint32_t kTableCacheLineBytes = 256;

// True when loca and hmtx of these lengths are held in the pool.
inline bool IndexTablesPooled(uint64_t locaLength, uint64_t hmtxLength) {
  return ((locaLength + 3) & ~uint64_t(3)) + ((hmtxLength + 3) & ~uint64_t(3)) <= kIndexTablesPooledMax;
}

// Direct-mapped lines of one table; a line's key is its index + 1 (0: empty).
struct TableCacheLines {
  uint32_t key[kTableCacheLines];
  uint8_t bytes[kTableCacheLines][kTableCacheLineBytes];
};
struct TableCache {
  TableCacheLines loca;
  TableCacheLines hmtx;
};
constexpr int32_t kTableCacheBytes = int32_t(sizeof(TableCache));
static_assert(kTableCacheBytes % 4 == 0);

// The cache behind a TrueType font's table record.
TableCache* TableCacheOf(const uint8_t* block);
void TableCacheClear(TableCache* cache);
// Reads n bytes at offset at of the font's loca or hmtx (kTableLoca,
// kTableHmtx), from the pool or through the cache; false when the range
// passes the table's length or the file cannot give the bytes.
bool TableCacheRead(FontStream* font, int32_t slot, uint64_t at, void* out, uint32_t n);
