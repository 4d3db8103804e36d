#pragma once
// TrueType tables indexed by glyph (loca, hmtx) stay in the font file and are
// read on demand through a few cached lines kept in the font-data pool right
// behind the table record: a CJK face's loca and hmtx (about 180 KB each)
// would not fit the engine's arena beside the UI font's otherwise.
#include <cstdint>

#include "fonts/engine/font_records.h"

constexpr int32_t kTableCacheLines = 8;
constexpr uint32_t kTableCacheLineBytes = 256;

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
// kTableHmtx); false when the range passes the table's length or the file
// cannot give the bytes.
bool TableCacheRead(FontStream* font, int32_t slot, uint64_t at, void* out, uint32_t n);
