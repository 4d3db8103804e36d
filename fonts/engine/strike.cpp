/*
 * Finds and draws a glyph's embedded bitmap, reading EBLC and EBDT from the font file on demand.
 * StrikeSelect notes the size table that fits the engine's sizes in the context's strike state;
 * StrikeFindGlyph looks a glyph up there, stores where its image lies and presents it as a block
 * with one part; StrikeBuild draws the stored image. The calls have to come in that order, and the
 * state holds a single glyph, so a build draws the one found last. Components of a compound image
 * are looked up in the same size table and merged into one bitmap.
 */
#include "fonts/engine/strike.h"

#include <cstring>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/char_lookup.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_bitmap.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/truetype_tables.h"

namespace {

constexpr uint32_t kSizeTableBytes = 48;
constexpr uint32_t kMaxSizes = 256;
constexpr int32_t kMaxComposeDepth = 4;
constexpr int32_t kMaxImageBytes = 16384;
constexpr int32_t kMaxComponents = 64;
// Images drawn for one glyph, components at all levels together: 64
// components of 64 components ... would be millions of draws.
constexpr int32_t kMaxDraws = 1024;

// EBLC read on demand through the font's reader, bounded by the table.
struct TableReader {
  FontStream* font;
  uint32_t offset;
  uint32_t size;

  // Subtracting from size, rather than adding at and n, keeps large values from wrapping past the
  // check.
  bool Has(uint64_t at, uint64_t n) const { return at <= size && n <= size - at; }
  bool Read(uint64_t at, void* out, uint32_t n) const {
    return Has(at, n) && FontStreamReadAll(font, uint32_t(offset + at), out, int32_t(n));
  }
  uint8_t U8(uint64_t at) const {
    // A failed read gives 0, so code that must tell a stored zero from a missing value calls Has
    // first.
    uint8_t v = 0;
    Read(at, &v, 1);
    return v;
  }
  uint16_t U16(uint64_t at) const {
    uint8_t v[2] = {};
    return Read(at, v, 2) ? LoadU16BE(v) : 0;
  }
  uint32_t U32(uint64_t at) const {
    uint8_t v[4] = {};
    return Read(at, v, 4) ? LoadU32BE(v) : 0;
  }
};

struct StrikeGlyph {
  int32_t format = 0;
  uint32_t offset = 0;  // in EBDT
  uint32_t length = 0;
  uint8_t metrics[8] = {};  // height, width, bearingX, bearingY, advance, ...
  bool haveMetrics = false;
};

// Finds a glyph in the bitmap size table at sizeTable of EBLC.
bool FindInTable(const TableReader& eblc, uint32_t sizeTable, uint32_t glyph, StrikeGlyph* out) {
  uint32_t arrayOffset = eblc.U32(sizeTable), count = eblc.U32(sizeTable + 8);
  uint32_t start = eblc.U16(sizeTable + 40), end = eblc.U16(sizeTable + 42);
  // The size table gives one overall range; the subtable ranges tested below can leave gaps inside
  // it.
  if (glyph < start || glyph > end) return false;
  for (uint32_t i = 0; i < count && i < 4096; ++i) {
    uint64_t e = uint64_t(arrayOffset) + 8 * uint64_t(i);
    if (!eblc.Has(e, 8)) return false;
    uint32_t first = eblc.U16(e), last = eblc.U16(e + 2);
    if (glyph < first || glyph > last) continue;
    // Subtable offsets count from the start of the array, not from the start of EBLC.
    uint64_t sub = uint64_t(arrayOffset) + eblc.U32(e + 4);
    if (!eblc.Has(sub, 8)) return false;
    uint32_t indexFormat = eblc.U16(sub), imageFormat = eblc.U16(sub + 2), dataOffset = eblc.U32(sub + 4);
    uint32_t k = glyph - first;
    uint64_t a = 0, b = 0;
    // Each format yields the image as bytes a to b after dataOffset. Formats 1 and 3 store offsets
    // and take the next entry as the end. Formats 2 and 5 have images of one size, so with size 20
    // the glyph at k = 3 lies at 60..80. Formats 4 and 5 list their glyphs and have to be
    // searched.
    switch (indexFormat) {
      case 1:
        if (!eblc.Has(sub + 8 + 4 * uint64_t(k), 8)) return false;
        a = eblc.U32(sub + 8 + 4 * uint64_t(k));
        b = eblc.U32(sub + 12 + 4 * uint64_t(k));
        break;
      case 3:
        if (!eblc.Has(sub + 8 + 2 * uint64_t(k), 4)) return false;
        a = eblc.U16(sub + 8 + 2 * uint64_t(k));
        b = eblc.U16(sub + 10 + 2 * uint64_t(k));
        break;
      case 2: {
        uint32_t size = eblc.U32(sub + 8);
        if (!eblc.Read(sub + 12, out->metrics, 8)) return false;
        out->haveMetrics = true;
        a = uint64_t(size) * k;
        b = a + size;
        break;
      }
      case 4: {
        uint32_t n = eblc.U32(sub + 8);
        bool found = false;
        // Eight bytes must be there, two entries, because the end of an image is the offset in the
        // entry after it.
        for (uint32_t j = 0; j < n && j < 65536 && eblc.Has(sub + 12 + 4 * uint64_t(j), 8); ++j) {
          if (eblc.U16(sub + 12 + 4 * uint64_t(j)) == glyph) {
            a = eblc.U16(sub + 14 + 4 * uint64_t(j));
            b = eblc.U16(sub + 18 + 4 * uint64_t(j));
            found = true;
            break;
          }
        }
        if (!found) return false;
        break;
      }
      case 5: {
        uint32_t size = eblc.U32(sub + 8);
        if (!eblc.Read(sub + 12, out->metrics, 8)) return false;
        out->haveMetrics = true;
        uint32_t n = eblc.U32(sub + 20);
        bool found = false;
        for (uint32_t j = 0; j < n && j < 65536 && eblc.Has(sub + 24 + 2 * uint64_t(j), 2); ++j) {
          if (eblc.U16(sub + 24 + 2 * uint64_t(j)) == glyph) {
            a = uint64_t(size) * j;
            b = a + size;
            found = true;
            break;
          }
        }
        if (!found) return false;
        break;
      }
      default: return false;
    }
    // An empty range means that the strike has no image for this glyph.
    if (b <= a || (indexFormat != 2 && indexFormat != 5 && a == 0 && b == 0)) return false;
    uint64_t offset = uint64_t(dataOffset) + a;
    // The length is held to the size of the buffer that Draw reads into.
    if (offset > 0xFFFFFFFFu || b - a > uint64_t(kMaxImageBytes)) return false;
    out->format = int32_t(imageFormat);
    out->offset = uint32_t(offset);
    out->length = uint32_t(b - a);
    return imageFormat == 1 || imageFormat == 2 || imageFormat == 5 || imageFormat == 6 ||
           imageFormat == 7 || imageFormat == 8 || imageFormat == 9;
  }
  return false;
}

// Bytes of metrics in front of the image: 5 for small ones, 8 for big ones, and 6 for format 8,
// whose small metrics are followed by a pad byte. Format 5 has none, as its metrics come from the
// index.
uint32_t MetricBytes(int32_t format) {
  switch (format) {
    case 1: case 2: return 5;
    case 6: case 7: case 9: return 8;
    case 8: return 6;
    default: return 0;
  }
}

struct Composer {
  GlyphEngine* engine;
  FontStream* font;
  TableReader eblc;
  uint32_t sizeTable;
  uint32_t ebdt;
  uint8_t* rows;  // top row first
  int32_t pitch, width, height;
  int32_t draws;
};

// Draws a strike glyph with its top-left at (x, y) of the composer's rows.
bool Draw(Composer& k, const StrikeGlyph& g, int32_t x, int32_t y, int32_t depth) {
  if (++k.draws > kMaxDraws) return false;
  // Each nested call has a buffer of its own. Depths 0 to 4 make up to five of 16 KiB on the
  // stack, besides the rows in StrikeBuild, which matters when a limit is raised.
  uint8_t data[kMaxImageBytes];
  if (g.length > sizeof data || !FontStreamReadAll(k.font, k.ebdt + g.offset, data, int32_t(g.length)))
    return false;
  uint32_t skip = MetricBytes(g.format);
  if (skip > g.length) return false;
  uint8_t metrics[8];
  std::memcpy(metrics, g.format == 5 ? g.metrics : data, 8);
  if (g.format == 5) skip = 0;
  // Only height and width are used here; the top glyph's bearings go into its part in
  // StrikeFindGlyph, and components are placed by their own offsets.
  int32_t h = metrics[0], w = metrics[1];
  const uint8_t* image = data + skip;
  uint32_t bytes = g.length - skip;
  switch (g.format) {
    case 1: case 6:
      // These rows are padded to bytes: 10 x 12 pixels take 2 * 12 = 24 bytes. The bit-packed
      // formats below need (120 + 7) / 8 = 15.
      if (uint64_t((w + 7) / 8) * h > bytes) return false;
      BitmapOrAligned(k.rows, k.pitch, k.width, k.height, image, w, h, x, y);
      return true;
    case 2: case 5: case 7:
      if ((uint64_t(w) * h + 7) / 8 > bytes) return false;
      BitmapOrBits(k.rows, k.pitch, k.width, k.height, image, w, h, x, y);
      return true;
    case 8: case 9: {
      if (depth >= kMaxComposeDepth) return false;
      uint32_t count = bytes >= 2 ? LoadU16BE(image) : 0;
      for (uint32_t i = 0; i < count && i < uint32_t(kMaxComponents) && 2 + 4 * (i + 1) <= bytes; ++i) {
        const uint8_t* c = image + 2 + 4 * i;
        StrikeGlyph part;
        if (!FindInTable(k.eblc, k.sizeTable, LoadU16BE(c), &part)) continue;
        // The result is ignored: a component that cannot be drawn is left out and the glyph still
        // counts as drawn. Its offsets are signed bytes from the parent's top left.
        Draw(k, part, x + int8_t(c[2]), y + int8_t(c[3]), depth + 1);
      }
      return true;
    }
    default: return false;
  }
}

TrueTypeTables* TablesFor(FontStream* font) { return font->firstBlock ? TablesOf(font->firstBlock) : nullptr; }

TableReader EblcOf(FontStream* font, const TrueTypeTables* t) {
  const TrueTypeTableSlot& slot = t->slots[kTableEblc];
  // An absent table gets size 0, so reads of its fields give 0 and no strike is found.
  return TableReader{font, slot.offset, slot.tag ? slot.length : 0};
}

}  // namespace

void StrikeSelect(GlyphEngine* e, FontStream* font) {
  StrikeState& s = e->context->strike;
  s.font = font;
  s.xSize = e->xSize;
  s.ySize = e->ySize;
  // Stays -1 when no strike fits, which makes StrikeFindGlyph return 0.
  s.table = -1;
  TrueTypeTables* t = TablesFor(font);
  if (!t) return;
  t->slots[kTableEblc].word = kNoSubtable;
  TableReader eblc = EblcOf(font, t);
  uint32_t sizes = eblc.U32(4);
  for (uint32_t i = 0; i < sizes && i < kMaxSizes; ++i) {
    uint64_t at = 8 + kSizeTableBytes * uint64_t(i);
    if (!eblc.Has(at, kSizeTableBytes)) break;
    // Bytes 44 and 45 are the strike's ppem and byte 46 its bit depth. Only 1-bit strikes are
    // taken, and the first match wins.
    if (eblc.U8(at + 44) == e->xSize && eblc.U8(at + 45) == e->ySize && eblc.U8(at + 46) == 1) {
      s.table = int32_t(at);
      s.ascender = int8_t(eblc.U8(at + 16));
      s.descender = int8_t(eblc.U8(at + 17));
      t->slots[kTableEblc].word = uint32_t(at);
      return;
    }
  }
}

int StrikeFindGlyph(GlyphEngine* e, FontStream* font, uint32_t glyph, GlyphLevelStack* st) {
  StrikeState& s = e->context->strike;
  // A strike chosen for another font or size is not used, so StrikeSelect has to run again after
  // either changes.
  if (s.font != font || s.table < 0 || s.xSize != e->xSize || s.ySize != e->ySize) return 0;
  TrueTypeTables* t = TablesFor(font);
  if (!t || !t->slots[kTableEbdt].tag) return 0;
  TableReader eblc = EblcOf(font, t);
  StrikeGlyph g;
  if (!FindInTable(eblc, uint32_t(s.table), glyph, &g)) return 0;
  uint8_t m[8] = {};
  // Small and big metrics agree in their first five bytes, so the fields below are read alike for
  // every format.
  if (g.format == 5) {
    std::memcpy(m, g.metrics, 8);
  } else if (!FontStreamReadAll(font, t->slots[kTableEbdt].offset + g.offset, m,
                                int32_t(MetricBytes(g.format) < 5 ? 5 : MetricBytes(g.format)))) {
    return 0;
  }
  // Kept for StrikeBuild, which does not search the index for the top glyph again.
  s.imageFormat = g.format;
  s.imageOffset = int32_t(g.offset);
  s.imageLength = int32_t(g.length);
  std::memcpy(s.metrics, m, 8);
  int32_t height = m[0], width = m[1], bearingX = int8_t(m[2]), bearingY = int8_t(m[3]);
  int32_t advance = m[4];
  std::memset(s.block, 0, sizeof s.block);
  s.block[kBlockKind] = kKindStrike;
  s.block[kBlockPlacementReader] = 1;
  st->block = s.block;
  st->blockLimit = sizeof s.block;
  st->advance = advance;
  st->reference = int32_t(eblc.U8(uint32_t(s.table) + 45));
  st->count = 1;
  GlyphPart& p = st->parts[0];
  p.left = int8_t(bearingX);
  // The bottom is counted from the strike's descender: bearingY 9, height 11 and descender -3 give
  // 9 - 11 + 3 = 1.
  p.bottom = int8_t(bearingY - height - s.descender);
  p.width = uint8_t(width);
  p.height = uint8_t(height);
  // The part has no bytes in memory; StrikeBuild reads the image from the file.
  p.start = p.end = nullptr;
  p.xOffset = 0;
  return 1;
}

int StrikeBuild(GlyphEngine* e, int32_t width, int32_t height, uint8_t* bits) {
  StrikeState& s = e->context->strike;
  FontStream* font = const_cast<FontStream*>(s.font);
  TrueTypeTables* t = font ? TablesFor(font) : nullptr;
  // A box without area succeeds and leaves bits untouched, provided that neither side is negative
  // and the font has its tables.
  if (!t || width <= 0 || height <= 0) return width >= 0 && height >= 0 && t;
  int32_t pitch = (width + 7) / 8;
  uint8_t rows[kMaxImageBytes];
  if (int64_t(pitch) * height > int64_t(sizeof rows)) return 0;
  std::memset(rows, 0, size_t(pitch * height));
  Composer k{e, font, EblcOf(font, t), uint32_t(s.table),
             t->slots[kTableEbdt].offset, rows, pitch, width, height, 0};
  StrikeGlyph g;
  g.format = s.imageFormat;
  g.offset = uint32_t(s.imageOffset);
  g.length = uint32_t(s.imageLength);
  std::memcpy(g.metrics, s.metrics, 8);
  // The caller's bits are written only after drawing succeeds, and must hold pitch * height bytes.
  if (!Draw(k, g, 0, 0, 0)) return 0;
  // Bottom row first.
  for (int32_t j = 0; j < height; ++j) std::memcpy(bits + j * pitch, rows + (height - 1 - j) * pitch, size_t(pitch));
  return 1;
}
