#pragma once
// The tables of a TrueType font as the engine keeps them: a pseudo character
// block (handler 7, reader 3, kind 253) followed by a table record, the
// cache of the tables read on demand (table_cache.h), then the tables held
// in the font-data pool.
#include <cstdint>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/font_records.h"

struct GlyphEngine;

enum : int32_t {
  kTableCmap = 0, kTableHmtx = 1, kTableLoca = 2, kTableGlyf = 3, kTableHead = 4, kTableMaxp = 5,
  kTableHhea = 9, kTableEblc = 10, kTableEbdt = 11, kTableSlots = 12,
};
constexpr int32_t kPseudoBlockSize = 40;
constexpr uint32_t kNoSubtable = 0xFFFFFFFFu;

// One table: its tag, a table-specific word (cmap: the chosen subtable's
// offset; hmtx: numberOfHMetrics; loca: indexToLocFormat; EBLC: the strike),
// its offset (in the pool for pooled tables, else in the file: loca, hmtx,
// glyf, hhea, EBLC and EBDT) and length.
struct TrueTypeTableSlot {
  uint32_t tag;
  uint32_t word;
  uint32_t offset;
  uint32_t length;
};
struct TrueTypeTables {
  int32_t marker;  // -1
  uint32_t pooled; // bit k set: the table of slot k lies in the pool
  int32_t version; // 3072
  int32_t reserved;
  TrueTypeTableSlot slots[kTableSlots];
};
static_assert(sizeof(TrueTypeTables) == 208);

int TrueTypeLoadTables(GlyphEngine* engine);
// The table record behind a TrueType pseudo block.
inline TrueTypeTables* TablesOf(const uint8_t* block) {
  return reinterpret_cast<TrueTypeTables*>(const_cast<uint8_t*>(block) + kPseudoBlockSize);
}
// A pooled table's bytes (empty when absent or left in the file).
ByteSpan PooledTable(const uint8_t* block, int32_t slot);
