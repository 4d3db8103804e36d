/*
 * Turns the glyph parts on the context's level stack into a measured record and then an image.
 * GlyphMeasureBitmap has to run first: it sets the box, kind, pitch and length that
 * GlyphBuildBitmap uses to reserve and fill the image. One-bit glyphs stay packed bits, while
 * composed and strike glyphs become one coverage byte per pixel and then receive the slant and
 * bold effects. Row 0 of an image is its bottom row.
 */
#include "fonts/engine/glyph_bitmap.h"

#include <cstring>

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/engine_memory.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/strike.h"

namespace {

constexpr int32_t kSlant = 832;  // 13/64 in 1/4096

struct Box {
  int32_t left, bottom, width, height;
};

Box PartBox(const GlyphPart& p) { return {p.left + p.xOffset, p.bottom, p.width, p.height}; }

// With a placement value and several parts, the result is the smallest box around all parts.
// Otherwise the first part's box stands for the whole glyph.
Box GlyphBox(GlyphLevelStack* st) {
  uint8_t placement = ByteSpan{st->block, st->blockLimit}.U8(kBlockPlacementReader);
  if (st->count > 1 && placement != 0) {
    Box u = PartBox(st->parts[0]);
    int32_t right = u.left + u.width, top = u.bottom + u.height;
    for (int32_t i = 1; i < st->count; ++i) {
      Box b = PartBox(st->parts[i]);
      // The offset is folded into left because the one-bit path of GlyphBuildBitmap places parts
      // by left alone; clearing xOffset keeps the composed path from adding it twice.
      st->parts[i].left = int8_t(b.left);
      st->parts[i].xOffset = 0;
      if (b.left < u.left) u.left = b.left;
      if (b.bottom < u.bottom) u.bottom = b.bottom;
      if (b.left + b.width > right) right = b.left + b.width;
      if (b.bottom + b.height > top) top = b.bottom + b.height;
    }
    u.width = right - u.left;
    u.height = top - u.bottom;
    return u;
  }
  return PartBox(st->parts[0]);
}

uint8_t BlockKind(const GlyphLevelStack* st) { return ByteSpan{st->block, st->blockLimit}.U8(kBlockKind); }

}  // namespace

// The added 416 is half of kSlant, so the slant is taken at height + 1/2: a height of 20 gives
// 17056 >> 12 = 4 extra columns.
int32_t ItalicExtra(int32_t height) { return (height * kSlant + 416) >> 12; }

int GlyphMeasureBitmap(GlyphEngine* e, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  r->advance = st->advance;
  r->reference = st->reference;
  r->xStep = st->advance;
  r->yStep = 0;
  r->image = nullptr;
  // A glyph without parts is a success with an advance but no image.
  if (st->count == 0) {
    r->kind = kGlyphBlank;
    r->left = r->bottom = 0;
    r->width = r->height = 0;
    r->pitch = r->length = 0;
    return 1;
  }
  uint8_t kind = BlockKind(st);
  Box b = GlyphBox(st);
  r->left = int16_t(b.left);
  r->bottom = int16_t(b.bottom);
  r->height = uint16_t(b.height);
  if (kind == kKindOneBit) {
    r->kind = kGlyphMono;
    r->width = uint16_t(b.width);
    r->pitch = (b.width + 7) / 8;
    r->length = r->height * r->pitch;
    return 1;
  }
  int32_t width = b.width;
  // Room for the effects must be reserved now, while their flags are still set; GlyphApplyEffects
  // clears them and does not widen the image.
  if (c->italicEffect) width += ItalicExtra(b.height);
  if (c->boldEffect) width += 2;
  r->width = uint16_t(width);
  r->kind = kGlyphCoverage;
  // The width is rounded up to a multiple of 3, then of 4: 13 becomes 15, then 16.
  r->pitch = ((width + 2) / 3 * 3 + 3) & ~3;
  r->length = r->height * r->pitch;
  return 1;
}

int GlyphBuildBitmap(GlyphEngine* e, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  if (r->kind == kGlyphNone || r->kind == kGlyphBlank) return 1;
  uint8_t kind = BlockKind(st);
  if (kind == kKindOneBit) {
    if (st->count == 1) {
      const GlyphPart& p = st->parts[0];
      if (p.end - p.start < r->length) return 0;
      // No copy is made: the image points into the font data, so it must not be written to and
      // lives only as long as that data.
      r->image = const_cast<uint8_t*>(p.start);
      return 1;
    }
    uint8_t* img = ReserveImage(c, r->length);
    if (!img) return 0;
    std::memset(img, 0, size_t(r->length));
    uint8_t placement = ByteSpan{st->block, st->blockLimit}.U8(kBlockPlacementReader);
    for (int32_t i = 0; i < st->count; ++i) {
      const GlyphPart& p = st->parts[i];
      if (placement != 0) {
        if (int64_t((p.width + 7) / 8) * p.height > p.end - p.start) continue;  // short part data
        BitmapOrAligned(img, r->pitch, r->width, r->height, p.start, p.width, p.height,
                        p.left - r->left, p.bottom - r->bottom);
      } else {
        // Without placement the parts share one bitmap layout and are merged byte by byte, up to
        // the end of the shorter buffer.
        int32_t n = int32_t(p.end - p.start) < r->length ? int32_t(p.end - p.start) : r->length;
        for (int32_t k = 0; k < n; ++k) img[k] |= p.start[k];
      }
    }
    r->image = img;
    return 1;
  }
  if (kind == kKindComposedBits) {
    uint8_t* img = ReserveImage(c, r->length);
    if (!img) return 0;
    std::memset(img, 0, size_t(r->length));
    for (int32_t i = 0; i < st->count; ++i) {
      const GlyphPart& p = st->parts[i];
      int32_t rowBytes = (p.width + 7) / 8;
      if (int64_t(rowBytes) * p.height > p.end - p.start) continue;  // short part data
      BitmapExpand(p.start, rowBytes, img, r->pitch, r->width, r->height, p.width, p.height,
                   p.left + p.xOffset - r->left, p.bottom - r->bottom);
    }
    r->image = img;
    GlyphApplyEffects(e, r);
    return 1;
  }
  if (kind == kKindStrike && st->block == c->strike.block) {
    const GlyphPart& p = st->parts[0];
    int32_t rowBytes = (p.width + 7) / 8;
    int32_t scratch = rowBytes * p.height;
    // One reservation holds both the coverage image and, from the next multiple of 4, the one-bit
    // strike: a length of 30 puts the bits at 32.
    int32_t at = (r->length + 3) & ~3;
    uint8_t* pool = ReserveImage(c, at + scratch);
    if (!pool) return 0;
    uint8_t* bits = pool + at;
    std::memset(bits, 0, size_t(scratch));
    if (!StrikeBuild(e, p.width, p.height, bits)) return 0;
    std::memset(pool, 0, size_t(r->length));
    BitmapExpand(bits, rowBytes, pool, r->pitch, r->width, r->height, p.width, p.height,
                 p.left - r->left, p.bottom - r->bottom);
    r->image = pool;
    GlyphApplyEffects(e, r);
    return 1;
  }
  return 0;  // bitmap kinds without a builder
}

// Set bits become full coverage at column and row; clear bits leave the target untouched, so parts
// can overlap. Pixels outside tw by th are dropped.
void BitmapExpand(const uint8_t* bits, int32_t rowBytes, uint8_t* cov, int32_t pitch, int32_t tw,
                  int32_t th, int32_t w, int32_t h, int32_t column, int32_t row) {
  for (int32_t y = 0; y < h; ++y) {
    int32_t ty = row + y;
    if (ty < 0 || ty >= th) continue;
    const uint8_t* src = bits + y * rowBytes;
    uint8_t* dst = cov + ty * pitch;
    for (int32_t x = 0; x < w; ++x) {
      if (!(src[x >> 3] & (0x80 >> (x & 7)))) continue;
      int32_t tx = column + x;
      if (tx >= 0 && tx < tw) dst[tx] = kFullCoverage;
    }
  }
}

// Each source row starts on a new byte, so for a width of 10 row 1 begins at bit 16.
void BitmapOrAligned(uint8_t* img, int32_t pitch, int32_t iw, int32_t ih, const uint8_t* rows,
                     int32_t w, int32_t h, int32_t x, int32_t y) {
  int32_t rowBytes = (w + 7) / 8;
  for (int32_t j = 0; j < h; ++j) {
    int32_t ty = y + j;
    if (ty < 0 || ty >= ih) continue;
    for (int32_t i = 0; i < w; ++i) {
      if (!(rows[j * rowBytes + (i >> 3)] & (0x80 >> (i & 7)))) continue;
      int32_t tx = x + i;
      if (tx >= 0 && tx < iw) img[ty * pitch + (tx >> 3)] |= uint8_t(0x80 >> (tx & 7));
    }
  }
}

// Here the source rows follow each other without padding: for a width of 10, row 1 begins at bit
// 10, which is mask 0x20 of byte 1. The bit counter therefore has to advance for clipped pixels
// too.
void BitmapOrBits(uint8_t* img, int32_t pitch, int32_t iw, int32_t ih, const uint8_t* bits,
                  int32_t w, int32_t h, int32_t x, int32_t y) {
  int64_t bit = 0;
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i, ++bit) {
      if (!(bits[bit >> 3] & (0x80 >> (bit & 7)))) continue;
      int32_t tx = x + i, ty = y + j;
      if (tx >= 0 && tx < iw && ty >= 0 && ty < ih) img[ty * pitch + (tx >> 3)] |= uint8_t(0x80 >> (tx & 7));
    }
  }
}

void GlyphApplyEffects(GlyphEngine* e, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  if (!r->image) return;
  if (c->italicEffect) {
    for (int32_t j = 0; j < r->height; ++j) {
      // Gives j * 13/64 rounded to the nearest column: row 2 stays in place, row 3 moves by 1 and
      // row 20 by 4.
      int32_t shift = (((j * kSlant) >> 6) + 32) >> 6;
      if (shift <= 0) continue;
      uint8_t* row = r->image + j * r->pitch;
      // Runs from right to left so that each source pixel is read before it is overwritten.
      for (int32_t x = r->width - 1; x >= 0; --x) row[x] = x - shift >= 0 ? row[x - shift] : 0;
    }
    // The slant pivots on the base line, while the loop above counts rows from the image's bottom.
    // A bottom of -5 gives -3744 >> 12 = -1, so the image moves one column left.
    r->left = int16_t(r->left + ((r->bottom * kSlant + 416) >> 12));
    // Cleared so that a further call does not slant the image again.
    c->italicEffect = 0;
  }
  if (c->boldEffect) {
    for (int32_t j = 0; j < r->height; ++j) {
      uint8_t* row = r->image + j * r->pitch;
      // Going right to left widens strokes by one column; the other direction would carry a set
      // pixel through to the end of the row.
      for (int32_t x = r->width - 1; x >= 1; --x) row[x] |= row[x - 1];
    }
    c->boldEffect = 0;
  }
}

// Filters a row with the weights 1, 3, 4, 3, 1 over 12, so a result never exceeds 255. Neighbours
// beyond the ends count as 0, and rows of fewer than 3 bytes stay unchanged.
void SmoothRowX3(uint8_t* p, int32_t n) {
  if (n < 3) return;
  p[0] = uint8_t((4 * p[0] + 3 * p[1] + p[2]) / 12);
  // Three bytes need their own formulas, since the general ones would reach p[3] and p[n - 4],
  // both outside the row.
  if (n < 4) {
    p[1] = uint8_t((3 * p[0] + 4 * p[1] + 3 * p[2]) / 12);
    p[2] = uint8_t((p[0] + 3 * p[1] + 4 * p[2]) / 12);
    return;
  }
  p[1] = uint8_t((3 * p[0] + 4 * p[1] + 3 * p[2] + p[3]) / 12);
  for (int32_t i = 2; i < n - 2; ++i)
    p[i] = uint8_t((p[i - 2] + 3 * p[i - 1] + 4 * p[i] + 3 * p[i + 1] + p[i + 2]) / 12);
  p[n - 2] = uint8_t((p[n - 4] + 3 * p[n - 3] + 4 * p[n - 2] + 3 * p[n - 1]) / 12);
  p[n - 1] = uint8_t((p[n - 3] + 3 * p[n - 2] + 4 * p[n - 1]) / 12);
}
