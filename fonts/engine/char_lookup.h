#pragma once
// Character lookup: which font of the selected variant maps a code, through
// which character block, and where the glyph parts' data lies.
#include <cstdint>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/engine_context.h"

struct GlyphEngine;

// Character block fields.
enum : uint32_t {
  kBlockFirst = 0, kBlockLast = 2, kBlockNext = 4, kBlockExtra = 8, kBlockData = 12,
  kBlockHandler = 16, kBlockGlyphReader = 17, kBlockAdvanceReader = 18, kBlockKind = 19,
  kBlockPlacementReader = 20, kBlockReferenceReader = 21, kBlockGridLevels = 22,
  kBlockGlyphParam = 24, kBlockAdvanceParam = 28, kBlockPlacement = 32, kBlockUnitsPerEm = 32,
  kBlockReferenceParam = 36, kBlockTables = 40,
};
constexpr uint32_t kBlockHeaderSize = 40;
constexpr uint8_t kKindOutlineBit = 0x80;
constexpr uint8_t kKindTrueType = 253;
constexpr uint8_t kKindCubic = 254;
constexpr uint8_t kKindComposedBits = 1;
constexpr uint8_t kKindOneBit = 2;
constexpr uint8_t kKindStrike = 7;

// What a handler works with.
struct LookupState {
  GlyphEngine* engine;
  FontStream* font;
  ByteSpan block;
  GlyphLevelStack* stack;
  int32_t lead, vowel, tail;  // the syllable being composed (class-table readers)
};

// 1 found (with parts, or blank), 0 not mapped.
int CharLookup(GlyphEngine* engine, uint16_t code, GlyphLevelStack* stack);
// Runs the block's glyph reader for glyph number g into the next part slot;
// returns the bytes left after the readers (non-zero adds the part).
int32_t ReadGlyph(LookupState& state, uint32_t glyph);
// Runs a value reader (advance or reference) with no record.
void ReadValueNoRecord(LookupState& state, uint8_t reader, uint32_t paramField, int32_t* value);
// Fetches glyph data into the part slot; the bytes fetched, 0 when it cannot.
int32_t GlyphDataFetch(LookupState& state, uint32_t offset, uint32_t length, GlyphPart* part);
// 1 when the block is the TrueType pseudo block of its font (a block of the
// own format may carry any kind or reader number, but no table record).
bool IsTrueTypeBlock(const FontStream* font, const uint8_t* block);
// The glyf entry of glyph g of a loaded TrueType font (through loca), or
// false.
bool TrueTypeGlyphEntry(FontStream* font, uint32_t glyph, uint32_t* offset, uint32_t* length);

int HangulHandler4(LookupState& state, uint16_t code);
int HangulHandler5(LookupState& state, uint16_t code);
int HangulHandler6(LookupState& state, uint16_t code);
