/*
 * Reads byte ranges of the loca and hmtx tables, with a plain copy when they lie in the font's
 * pool and otherwise through cached lines behind the table record. TableCacheRead checks the
 * range, splits it at line borders and gets each piece from Line, which loads from the file on a
 * miss.
 */
#include "fonts/engine/table_cache.h"

#include <cstring>

#include "fonts/engine/font_header.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/truetype_tables.h"

namespace {

TableCacheLines* LinesOf(TableCache* cache, int32_t slot) {
  if (slot == kTableLoca) return &cache->loca;
  if (slot == kTableHmtx) return &cache->hmtx;
  return nullptr;
}

// The bytes of line index of the table, read from the file when not cached.
const uint8_t* Line(FontStream* font, const TrueTypeTableSlot& table, TableCacheLines* lines, uint32_t index) {
  const int32_t way = int32_t(index % kTableCacheLines);
  if (lines->key[way] == index + 1) return lines->bytes[way];
  const uint64_t start = uint64_t(index) * kTableCacheLineBytes;
  // Would wrap for an index past the table; the range check in TableCacheRead rules that out.
  const uint64_t left = table.length - start;
  const uint32_t n = left < kTableCacheLineBytes ? uint32_t(left) : kTableCacheLineBytes;
  const uint64_t at = uint64_t(table.offset) + start;
  // Cleared before the bytes are overwritten, so that a failed read leaves an empty line, not an
  // old key over new bytes.
  lines->key[way] = 0;
  if (at > 0xFFFFFFFFu || !FontStreamReadAll(font, uint32_t(at), lines->bytes[way], int32_t(n))) return nullptr;
  lines->key[way] = index + 1;
  return lines->bytes[way];
}

}  // namespace

TableCache* TableCacheOf(const uint8_t* block) {
  return reinterpret_cast<TableCache*>(const_cast<uint8_t*>(block) + kTrueTypeRecordBytes);
}

void TableCacheClear(TableCache* cache) {
  std::memset(cache->loca.key, 0, sizeof cache->loca.key);
  std::memset(cache->hmtx.key, 0, sizeof cache->hmtx.key);
}

bool TableCacheRead(FontStream* font, int32_t slot, uint64_t at, void* out, uint32_t n) {
  if (!font || !font->trueType || !font->firstBlock) return false;
  const TrueTypeTables* tables = TablesOf(font->firstBlock);
  const TrueTypeTableSlot& table = tables->slots[slot];
  TableCacheLines* lines = LinesOf(TableCacheOf(font->firstBlock), slot);
  if (!lines || !table.tag || at > table.length || n > table.length - at) return false;
  if (tables->pooled & (1u << slot)) {
    // A pooled table's offset counts from the block; otherwise it counts from the start of the
    // file.
    std::memcpy(out, font->firstBlock + table.offset + at, n);
    return true;
  }
  auto* to = static_cast<uint8_t*>(out);
  while (n > 0) {
    const auto index = uint32_t(at / kTableCacheLineBytes);
    const auto within = uint32_t(at % kTableCacheLineBytes);
    const uint8_t* line = Line(font, table, lines, index);
    if (!line) return false;
    const uint32_t take = kTableCacheLineBytes - within < n ? kTableCacheLineBytes - within : n;
    std::memcpy(to, line + within, take);
    to += take;
    at += take;
    n -= take;
  }
  return true;
}
