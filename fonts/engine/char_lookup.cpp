/*
 * Turns a character code into the glyph parts that draw it. CharLookup walks the engine's font
 * slots and the chain of blocks in each, and passes the code to the handler named by a block whose
 * range holds it. The handlers here map the code to a glyph number; ReadGlyph or Handler7 then
 * finds the glyph's bytes and GlyphDataFetch loads them or points at them. Results gather in the
 * GlyphLevelStack, while a LookupState carries the engine, font and block through the calls.
 */
#include "fonts/engine/char_lookup.h"

#include "fonts/engine/cmap.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/strike.h"
#include "fonts/engine/table_cache.h"
#include "fonts/engine/truetype_glyph.h"
#include "fonts/engine/truetype_tables.h"
#include "fonts/outline/auto_hint.h"

namespace {

constexpr uint32_t kLongestTrueTypeEntry = 1023;
// A block whose first code is this value ends the chain, so no real block can start there.
constexpr uint16_t kChainEnd = 0xFFFF;

uint32_t Low(uint32_t v) { return v & 0xFF; }
uint32_t High(uint32_t v) { return (v >> 8) & 0xFF; }

// Value reader: into *value; advances the part's data start.
void ReadValue(LookupState& s, uint8_t reader, uint32_t paramField, GlyphPart* part, int32_t* value) {
  // Reader 0 takes the low 16 bits of the header field as a signed constant, 1 and 2 consume one
  // or two bytes of the glyph data, and 3 looks in a table inside the block. When the data runs
  // short, *value stays as it was.
  switch (reader) {
    case 0: *value = int16_t(s.block.U32(paramField)); break;
    case 1:
      if (part && part->start + 1 <= part->end) *value = int8_t(*part->start++);
      break;
    case 2:
      if (part && part->start + 2 <= part->end) {
        *value = LoadS16BE(part->start);
        part->start += 2;
      }
      break;
    case 3: {
      uint32_t t = s.block.U32(paramField);
      if (!s.block.Has(t, 100) || !s.block.U8(t + 99)) break;
      // Three 32-byte maps turn lead, vowel and tail into classes, and bytes 97 and 98 give the
      // vowel and tail class counts. With classes 2, 1, 3 and counts 3 and 4 the index is (2 * 3 +
      // 1) * 4 + 3 = 31, so the value is at t + 131.
      uint64_t at = t + 100 +
                    (uint64_t(s.block.U8(t + uint32_t(s.lead))) * s.block.U8(t + 97) +
                     s.block.U8(t + 32 + uint32_t(s.vowel))) * s.block.U8(t + 98) +
                    s.block.U8(t + 64 + uint32_t(s.tail));
      if (s.block.Has(at, 1)) *value = int8_t(s.block.U8(at));
      break;
    }
    default: break;
  }
}

// Bytes taken from the glyph data move part->start, so the order of the next() calls is the stored
// order. Data that ends early gives 0.
void ReadPlacement(LookupState& s, GlyphPart* p) {
  uint8_t reader = s.block.U8(kBlockPlacementReader);
  bool bitmap = !(s.block.U8(kBlockKind) & kKindOutlineBit);
  auto next = [&](uint8_t fallback) -> uint8_t {
    if (p->start < p->end) return *p->start++;
    return fallback;
  };
  uint8_t l = s.block.U8(kBlockPlacement), b = s.block.U8(kBlockPlacement + 1),
          w = s.block.U8(kBlockPlacement + 2), h = s.block.U8(kBlockPlacement + 3);
  switch (reader) {
    case 0:
      if (bitmap) {
        p->left = int8_t(l); p->bottom = int8_t(b); p->width = w; p->height = h;
      }
      break;
    case 1:
      p->left = int8_t(next(0)); p->bottom = int8_t(next(0)); p->width = next(0); p->height = next(0);
      break;
    case 2:
      p->left = int8_t(next(0)); p->bottom = int8_t(b); p->width = next(0); p->height = h;
      break;
    case 3:
      p->left = int8_t(l); p->bottom = int8_t(next(0)); p->width = w; p->height = next(0);
      break;
    default: break;
  }
}

// The range is a grid: high bytes are rows, low bytes are columns. For 0x2140 to 0x237E a row has
// 63 cells, so 0x2245 is cell 1 * 63 + 5 = 68. The code must not lie below the block's first code,
// or the row wraps.
bool InCell(const ByteSpan& b, uint16_t code, uint32_t* cell) {
  uint32_t first = b.U16(kBlockFirst), last = b.U16(kBlockLast);
  uint32_t t0 = Low(first), t1 = Low(last);
  if (Low(code) < t0 || Low(code) > t1) return false;
  *cell = (High(code) - High(first)) * (t1 - t0 + 1) + (Low(code) - t0);
  return true;
}

// The answer 1 means that the block covers the code, even if ReadGlyph found nothing to draw; only
// the count tells the two apart.
int Handler0(LookupState& s, uint16_t code) {
  if (ReadGlyph(s, uint32_t(code) - s.block.U16(kBlockFirst))) s.stack->count++;
  return 1;
}

int Handler1(LookupState& s, uint16_t code) {
  uint32_t cell;
  if (!InCell(s.block, code, &cell)) return 0;
  if (ReadGlyph(s, cell)) s.stack->count++;
  return 1;
}

// A sparse block lists its codes from byte 42, and a code's position in that list is its glyph
// number.
int Handler2(LookupState& s, uint16_t code) {
  uint32_t n = s.block.U16(40);
  for (uint32_t i = 0; i < n && s.block.Has(42 + 2 * uint64_t(i), 2); ++i) {
    if (s.block.U16(42 + 2 * i) == code) {
      if (ReadGlyph(s, i)) s.stack->count++;
      return 1;
    }
  }
  return 0;
}

// A grid with missing rows: each row has a byte giving its place among the stored rows, and a row
// whose byte equals the next one is absent.
int Handler3(LookupState& s, uint16_t code) {
  const ByteSpan& b = s.block;
  uint32_t first = b.U16(kBlockFirst), last = b.U16(kBlockLast);
  uint32_t t0 = Low(first), t1 = Low(last);
  if (Low(code) < t0 || Low(code) > t1) return 0;
  uint32_t r = High(code) - High(first);
  if (!b.Has(40 + r, 2)) return 0;
  uint8_t rowStart = b.U8(40 + r), rowNext = b.U8(41 + r);
  if (rowStart == rowNext) return 0;
  uint32_t cell = (Low(code) - t0) + (t1 - t0 + 1) * rowStart;
  uint32_t glyph = cell;
  if (b.U8(kBlockGlyphReader) == 0) {
    // Fixed-size records have no offsets that could show a gap, so a second table maps cells to
    // records, equal neighbours meaning no glyph. It follows the row bytes, rounded up to even:
    // four rows have five bytes, so it starts at 46.
    uint32_t table = 40 + ((High(last) - High(first) + 3) & ~1u);
    if (!b.Has(table + 2 * uint64_t(cell), 4)) return 0;
    glyph = b.U16(table + 2 * cell);
    if (glyph == b.U16(table + 2 * cell + 2)) return 0;
  }
  if (ReadGlyph(s, glyph)) s.stack->count++;
  return 1;
}

int Handler7(LookupState& s, uint16_t code) {
  GlyphEngine* e = s.engine;
  GlyphLevelStack* st = s.stack;
  const uint8_t* block = s.block.data;
  if (!IsTrueTypeBlock(s.font, block)) return 0;
  TrueTypeTables* t = TablesOf(block);
  AutoHintSetFont(e, s.font);
  uint32_t glyph = CmapLookup(PooledTable(block, kTableCmap), t->slots[kTableCmap].word, code);
  if (glyph == 0xFFFF) return 0;
  // A strike found for the glyph wins over its outline, unless only outlines are wanted.
  if (!e->outlinesOnly && StrikeFindGlyph(e, s.font, glyph, st)) return 1;
  int32_t advance = 0, bearing = 0;
  TrueTypeHmtxMetrics(s.font, glyph, &advance, &bearing);
  st->advance = advance;
  st->bearing = bearing;
  st->bearingValid = 1;
  st->reference = s.block.U16(kBlockUnitsPerEm);
  uint32_t offset, length;
  if (!TrueTypeGlyphEntry(s.font, glyph, &offset, &length) || length > kLongestTrueTypeEntry) return 0;
  if (st->count >= st->capacity) return 0;
  GlyphPart* part = &st->parts[st->count];
  if (length && !GlyphDataFetch(s, offset, length, part)) return 0;
  // An empty entry, such as a space, still counts as a part, so CharLookup stops here with the
  // advance read above.
  if (!length) {
    part->start = part->end = part->buffer;
    part->xOffset = 0;
  }
  st->count++;
  return 1;
}

int CallHandler(LookupState& s, uint16_t code) {
  switch (s.block.U8(kBlockHandler)) {
    case 0: return Handler0(s, code);
    case 1: return Handler1(s, code);
    case 2: return Handler2(s, code);
    case 3: return Handler3(s, code);
    case 4: return HangulHandler4(s, code);
    case 5: return HangulHandler5(s, code);
    case 6: return HangulHandler6(s, code);
    case 7: return Handler7(s, code);
    default: return 0;
  }
}

}  // namespace

// The tables hang on the font's first block, so no other block of the font qualifies.
bool IsTrueTypeBlock(const FontStream* font, const uint8_t* block) {
  return font && font->trueType && block && block == font->firstBlock;
}

// The glyph's length is the gap between its own loca entry and the next. Short entries hold half
// the offset: 16 and 24 give offset 32 and length 16. An empty glyph succeeds with length 0.
bool TrueTypeGlyphEntry(FontStream* font, uint32_t glyph, uint32_t* offset, uint32_t* length) {
  if (!font || !font->trueType || !font->firstBlock) return false;
  TrueTypeTables* t = TablesOf(font->firstBlock);
  uint32_t a, b;
  if (t->slots[kTableLoca].word) {
    uint8_t e[8];
    if (!TableCacheRead(font, kTableLoca, 4 * uint64_t(glyph), e, 8)) return false;
    a = LoadU32BE(e);
    b = LoadU32BE(e + 4);
  } else {
    uint8_t e[4];
    if (!TableCacheRead(font, kTableLoca, 2 * uint64_t(glyph), e, 4)) return false;
    a = 2u * LoadU16BE(e);
    b = 2u * LoadU16BE(e + 2);
  }
  if (b < a) return false;
  uint32_t glyf = t->slots[kTableGlyf].length;
  if (b > glyf) return false;
  *offset = a;
  *length = b - a;
  return true;
}

// A font with a read function has its bytes copied into the part's buffer; otherwise the part
// points into the block itself and lives no longer than it. Since 0 means failure, callers handle
// empty glyphs beforehand.
int32_t GlyphDataFetch(LookupState& s, uint32_t offset, uint32_t length, GlyphPart* part) {
  GlyphLevelStack* st = s.stack;
  uint32_t dataOffset = s.block.U32(kBlockData);
  part->xOffset = 0;
  if (s.font->read) {
    if (!part->buffer || part->buffer > st->bufferEnd || length > uint32_t(st->bufferEnd - part->buffer))
      return 0;
    uint64_t at = uint64_t(uint32_t(s.font->baseOffset)) + dataOffset + offset;
    if (at > 0xFFFFFFFFu) return 0;
    if (!FontStreamReadAll(s.font, uint32_t(at), part->buffer, int32_t(length))) return 0;
    part->start = part->buffer;
  } else {
    uint64_t at = uint64_t(dataOffset) + offset;
    if (!s.block.Has(at, length)) return 0;
    part->start = s.block.data + at;
  }
  part->end = part->start + length;
  GlyphPart* next = part + 1;
  // Copied parts share one buffer back to back, so the next part begins where this one ends.
  if (next < st->parts + st->capacity) next->buffer = s.font->read ? part->buffer + length : part->buffer;
  return int32_t(length);
}

// Fills the next free part but leaves raising the count to the caller. The result is the number of
// bytes left after the metrics, so a record holding metrics alone gives 0 and counts as blank.
int32_t ReadGlyph(LookupState& s, uint32_t glyph) {
  GlyphLevelStack* st = s.stack;
  const ByteSpan& b = s.block;
  if (st->count >= st->capacity) return 0;
  GlyphPart* part = &st->parts[st->count];
  uint8_t reader = b.U8(kBlockGlyphReader);
  uint64_t offset = 0, length = 0;
  switch (reader) {
    case 0: {
      uint32_t record = b.U16(kBlockGlyphParam);
      offset = uint64_t(glyph) * record;
      length = record;
      break;
    }
    case 1: case 2: {
      uint32_t table = b.U32(kBlockGlyphParam);
      uint32_t w = reader == 1 ? 2 : 4;
      // Entry n and entry n + 1 bound the glyph: with 2-byte entries and a table at 48, glyph 5
      // uses bytes 58 to 61.
      uint64_t at = uint64_t(table) + uint64_t(glyph) * w;
      if (!b.Has(at, 2 * w)) return 0;
      uint32_t a = w == 2 ? b.U16(at) : b.U32(at), z = w == 2 ? b.U16(at + w) : b.U32(at + w);
      if (a == z || z < a) {
        // An empty glyph: block-wide values only.
        st->advance = b.U8(kBlockAdvanceReader) == 0 ? int16_t(b.U32(kBlockAdvanceParam)) : 0;
        st->reference = b.U8(kBlockReferenceReader) == 0 ? int16_t(b.U32(kBlockReferenceParam)) : 0;
        return 0;
      }
      offset = a;
      length = z - a;
      break;
    }
    case 3: {
      uint32_t o, l;
      if (!IsTrueTypeBlock(s.font, b.data) || !TrueTypeGlyphEntry(s.font, glyph, &o, &l)) return 0;
      offset = o;
      length = l;
      break;
    }
    default: return 0;
  }
  if (offset > 0xFFFFFFFFu || length > 0xFFFFFFFFu || length == 0) return 0;
  if (!GlyphDataFetch(s, uint32_t(offset), uint32_t(length), part)) return 0;
  if (reader == 3) return int32_t(length);
  // Advance, reference and placement lie in this order before the image data; each read moves
  // part->start, so swapping them would misread all that follows.
  ReadValue(s, b.U8(kBlockAdvanceReader), kBlockAdvanceParam, part, &st->advance);
  ReadValue(s, b.U8(kBlockReferenceReader), kBlockReferenceParam, part, &st->reference);
  ReadPlacement(s, part);
  return int32_t(part->end - part->start);
}

void ReadValueNoRecord(LookupState& s, uint8_t reader, uint32_t paramField, int32_t* value) {
  if (reader == 0 || reader == 3) ReadValue(s, reader, paramField, nullptr, value);
}

// Returns 1 for a glyph and also for a blank with an advance but no parts, so callers must check
// the count.
int CharLookup(GlyphEngine* e, uint16_t code, GlyphLevelStack* st) {
  st->count = 0;
  st->advance = 0;
  st->reference = 0;
  st->bearingValid = 0;
  bool blank = false;
  int32_t blankAdvance = 0, blankReference = 0;
  for (auto& slot : e->slots) {
    if (slot.slotBase == -1) break;
    if (!slot.firstBlock) continue;
    uint32_t at = 0;
    while (at + kBlockHeaderSize <= slot.blockLimit) {
      ByteSpan block{slot.firstBlock + at, slot.blockLimit - at};
      uint32_t first = block.U16(kBlockFirst);
      if (first == kChainEnd) break;
      if (first <= code && code <= block.U16(kBlockLast)) {
        st->block = block.data;
        st->blockLimit = block.size;
        st->font = &slot;
        LookupState s{e, &slot, block, st, 0, 0, 0};
        int handled = CallHandler(s, code);
        if (handled && st->count > 0) {
          if (st->block == block.data && (block.U8(kBlockKind) & kKindOutlineBit)) {
            uint8_t hi = block.U8(kBlockPlacement + 3);
            e->autoHintMin = hi ? block.U8(kBlockPlacement + 2) : 1;
            e->autoHintMax = hi ? hi : 20;
          }
          return 1;
        }
        // A blank doesn't end the search, as a later block or font may have something to draw; the
        // first blank's metrics are kept in case none does.
        if (handled && !blank) {
          blank = true;
          blankAdvance = st->advance;
          blankReference = st->reference;
        }
        st->count = 0;
      }
      uint32_t next = block.U32(kBlockNext);
      // The link is relative to this block and never 0 past this point, so the walk moves forward
      // and must end.
      if (next == 0 || next > slot.blockLimit - at) break;
      at += next;
    }
  }
  if (!blank) return 0;
  st->advance = blankAdvance;
  st->reference = blankReference;
  st->count = 0;
  return 1;
}
