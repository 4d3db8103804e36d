/*
 * Builds the in-memory form of each font's table directory. TrueTypeLoadTables reserves one pool
 * and lets LoadFont fill a stretch of it per font: pseudo block, table record and cache first,
 * then the tables copied whole, each start rounded up to 4. ReadIntoPool does the copying and
 * turns a slot's file offset into a pool offset. Afterwards PooledTable hands out the copied
 * tables, while the other slots keep file offsets for reading on demand.
 */
#include "fonts/engine/truetype_tables.h"

#include <cstring>
#include <initializer_list>

#include "fonts/engine/cmap.h"
#include "fonts/engine/engine_memory.h"
#include "fonts/engine/font_header.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/table_cache.h"

namespace {

// Indexed by slot number, so the order must follow the kTable constants. A zero entry marks a slot
// without a table, which the directory scan skips.
constexpr uint32_t kTags[kTableSlots] = {0x636D6170u, 0x686D7478u, 0x6C6F6361u, 0x676C7966u,
                                          0x68656164u, 0x6D617870u, 0, 0, 0,
                                          0x68686561u, 0x45424C43u, 0x45424454u};
constexpr uint32_t kHeadIndexToLocFormat = 50;
constexpr uint32_t kHheaMetricsCount = 34;
constexpr uint32_t kHheaBytes = 36;
constexpr uint8_t kTrueTypeHandler = 7, kTrueTypeReader = 3, kTrueTypeKind = 253;

uint32_t Round4(uint64_t v) { return uint32_t((v + 3) & ~uint64_t(3)); }

// These tables are copied whatever their size; loca and hmtx are decided later, from their
// lengths.
bool Pooled(int32_t slot) { return slot == kTableCmap || slot == kTableHead || slot == kTableMaxp; }

// Reads the table of slot k into the pool at used; false when it does not
// fit or comes short.
bool ReadIntoPool(FontStream* s, TrueTypeTables* t, int32_t k, uint32_t fileOffset, uint8_t* block,
                  uint64_t blockAt, uint32_t* used, uint32_t capacity) {
  TrueTypeTableSlot& slot = t->slots[k];
  // blockAt is 64 bits wide, which keeps the sum from wrapping on a huge length taken from the
  // file.
  if (blockAt + *used + slot.length > capacity) return false;
  if (!FontStreamReadAll(s, fileOffset, block + *used, int32_t(slot.length))) return false;
  // From here the offset counts from the start of the block, not of the pool, and the pooled bit
  // is what tells the two kinds of offset apart.
  slot.offset = *used;
  t->pooled |= 1u << k;
  *used = Round4(uint64_t(*used) + slot.length);
  return true;
}

// Loads one font's tables at pool + at; returns the bytes used, 0 on failure.
uint32_t LoadFont(FontStream* s, uint8_t* pool, uint32_t at, uint32_t capacity) {
  if (uint64_t(at) + kTrueTypeRecordBytes + kTableCacheBytes > capacity) return 0;
  uint8_t* block = pool + at;
  // Clears the record so that a tag of 0 means the table is absent.
  std::memset(block, 0, kTrueTypeRecordBytes);
  TableCacheClear(TableCacheOf(block));
  TrueTypeTables* t = TablesOf(block);
  t->marker = -1;
  t->version = 3072;
  int64_t table = TrueTypeOffsetTable(s, nullptr);
  if (table < 0) return 0;
  uint8_t dir[12];
  if (!FontStreamReadAll(s, uint32_t(table), dir, 12)) return 0;
  uint32_t count = LoadU16BE(dir + 4);
  uint32_t used = kTrueTypeRecordBytes + kTableCacheBytes;
  for (uint32_t i = 0; i < count && i < 256; ++i) {
    uint8_t r[16];
    if (!FontStreamReadAll(s, uint32_t(table + 12 + 16 * i), r, 16)) return 0;
    uint32_t tag = LoadU32BE(r), offset = LoadU32BE(r + 8), length = LoadU32BE(r + 12);
    for (int32_t k = 0; k < kTableSlots; ++k) {
      // A slot already filled is passed over, so of two directory entries with the same tag the
      // first one counts.
      if (!kTags[k] || kTags[k] != tag || t->slots[k].tag) continue;
      TrueTypeTableSlot& slot = t->slots[k];
      slot.tag = tag;
      slot.length = length;
      slot.offset = offset;
      if (Pooled(k) && !ReadIntoPool(s, t, k, offset, block, at, &used, capacity)) return 0;
    }
  }
  // Small loca and hmtx are kept whole, large ones read through the cache.
  if (IndexTablesPooled(t->slots[kTableLoca].length, t->slots[kTableHmtx].length)) {
    // Until now both offsets point into the file; each is passed by value because ReadIntoPool
    // replaces it.
    for (int32_t k : {kTableLoca, kTableHmtx})
      if (t->slots[k].tag && !ReadIntoPool(s, t, k, t->slots[k].offset, block, at, &used, capacity)) return 0;
  }
  ByteSpan head = PooledTable(block, kTableHead);
  ByteSpan cmap = PooledTable(block, kTableCmap);
  // The 54 bytes cover the head fields read below, at 18 and 50. Without loca and glyf no outline
  // can be found, so the font is refused.
  if (!head.Has(0, 54) || !t->slots[kTableLoca].tag || !t->slots[kTableGlyf].tag) return 0;
  // Subtables are tried in order of preference, and the later pairs count only when the earlier
  // ones are missing.
  int32_t sub = CmapSelect(cmap, 3, 1);
  if (sub < 0) sub = CmapSelect(cmap, 3, 5);
  if (sub < 0) sub = CmapSelect(cmap, 0xFFFF, 0xFFFF);
  t->slots[kTableCmap].word = sub < 0 ? kNoSubtable : uint32_t(sub);
  // A missing or short hhea does not fail the font: hmtx keeps a metrics count of 0.
  uint8_t hhea[kHheaBytes] = {};
  if (t->slots[kTableHhea].tag &&
      FontStreamReadAll(s, t->slots[kTableHhea].offset, hhea, int32_t(kHheaBytes)))
    t->slots[kTableHmtx].word = LoadU16BE(hhea + kHheaMetricsCount);
  t->slots[kTableLoca].word = uint32_t(head.S16(kHeadIndexToLocFormat));
  t->slots[kTableEblc].word = kNoSubtable;
  // The pseudo block.
  StoreU16BE(block + 0, 0);
  StoreU16BE(block + 2, 0xFFFF);
  StoreU32BE(block + 4, 0);
  StoreU32BE(block + 8, kPseudoBlockSize);
  StoreU32BE(block + 12, t->slots[kTableGlyf].offset);
  block[16] = kTrueTypeHandler;
  block[17] = kTrueTypeReader;
  block[19] = kTrueTypeKind;
  StoreU16BE(block + 32, head.U16(18));
  // The stream is switched over only once everything has loaded, and blockLimit spans the block,
  // record, cache and pooled tables.
  s->firstBlock = block;
  s->blockLimit = used;
  s->trueType = 1;
  return used;
}

}  // namespace

ByteSpan PooledTable(const uint8_t* block, int32_t slot) {
  const TrueTypeTables* t = TablesOf(block);
  const TrueTypeTableSlot& s = t->slots[slot];
  if (!s.tag || !(t->pooled & (1u << slot))) return {};
  return ByteSpan{block + s.offset, s.length};
}

int TrueTypeLoadTables(GlyphEngine* e) {
  if (!ReserveWorkArea(e)) return 0;
  int32_t size = e->header.dataSize > 0 ? e->header.dataSize : kTrueTypeRecordBytes + kTableCacheBytes;
  uint8_t* pool = ReserveDataPool(e, size);
  if (!pool) return 0;
  uint32_t at = 0;
  for (auto& s : e->slots) {
    // A slotBase of -1 ends the list of fonts in use.
    if (s.slotBase == -1) break;
    uint32_t used = LoadFont(&s, pool, at, uint32_t(e->dataPoolSize));
    // The first font that fails ends the whole load; its block pointer is cleared so that no
    // half-filled record is reachable.
    if (!used) {
      s.firstBlock = nullptr;
      return 0;
    }
    // Keeps the next font's record aligned: with at 0 and 1001 bytes used, it starts at 1004.
    at = Round4(uint64_t(at) + used);
  }
  return 1;
}
