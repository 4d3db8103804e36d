/*
 * Decodes TrueType glyph data into the context's point and contour arrays, scaled to 26.6 units
 * unless kLoadNoScale is set. TrueTypeLoadGlyph refreshes the size, and LoadLevel fetches a
 * glyph's data and sets its phantom points. ParseSimple appends a simple glyph's points, while
 * ParseComposite calls LoadLevel for each component and then transforms and shifts the points that
 * it added. The Loader carries the phantom points and the count of component loads through the
 * recursion. At the end the outline moves to its left phantom point, and the advance is the
 * distance between the first two.
 */
#include "fonts/engine/truetype_glyph.h"

#include <cstring>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/char_lookup.h"
#include "fonts/engine/fixed_math.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/table_cache.h"
#include "fonts/engine/truetype_tables.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/auto_hint_loader.h"

namespace {

enum : uint16_t {
  kArgsAreWords = 0x01, kArgsAreXY = 0x02, kRoundXY = 0x04, kHaveScale = 0x08, kMoreComponents = 0x20,
  kHaveXYScale = 0x40, kHaveMatrix = 0x80, kUseMyMetrics = 0x200, kScaledOffset = 0x800,
};
enum : uint8_t { kOnCurve = 1, kXShort = 2, kYShort = 4, kRepeat = 8, kXSame = 0x10, kYSame = 0x20 };
constexpr int32_t kPhantoms = 4;

struct Loader {
  GlyphEngine* engine;
  GlyphEngineContext* c;
  FontStream* font;
  const uint8_t* block;
  int32_t scaleX, scaleY;
  int32_t flags;
  int32_t pp[8];  // pp1.x, pp1.y, pp2.x, pp2.y, pp3.x, pp3.y, pp4.x, pp4.y
  TrueTypeComponentList* components;  // no recursion: the top composite's records go here
  // Counts over the whole tree, so that wide composites are bounded as well as deep ones.
  int32_t componentLoads;
};

struct Cursor {
  const uint8_t* p;
  const uint8_t* end;
  bool Has(size_t n) const { return size_t(end - p) >= n; }
};

int32_t Scale(int32_t v, int32_t s) { return (v == 0 || s == 0x10000) ? v : int32_t(FT_MulFix(v, s)); }

// The totals grow only at the end, so after an error whatever was written beyond them does not
// count.
int32_t ParseSimple(Loader& L, Cursor cur, int32_t contours) {
  GlyphEngineContext* c = L.c;
  int32_t base = c->totalPoints, cbase = c->totalContours;
  if (int64_t(cbase) + contours > c->contourCapacity) return kGlyphErrorOutline;
  // The two extra bytes are the instruction length, which is read below without a check of its
  // own.
  if (!cur.Has(2 * size_t(contours) + 2)) return kGlyphErrorOutline;
  int32_t last = -1;
  for (int32_t i = 0; i < contours; ++i) {
    int32_t end = LoadU16BE(cur.p + 2 * i);
    if (end <= last) return kGlyphErrorOutline;  // ends must grow
    last = end;
    // Ends count from the start of the whole outline: after 10 earlier points an end of 3 becomes
    // 13.
    c->contourEnds[cbase + i] = int16_t(base + end);
  }
  cur.p += 2 * contours;
  uint32_t instructions = LoadU16BE(cur.p);
  cur.p += 2;
  if (instructions > L.engine->header.maxInstructionBytes) return kGlyphErrorInstructions;
  if (!cur.Has(instructions)) return kGlyphErrorOutline;
  // Instructions are stepped over, not run; their length still has to be valid to reach the flags.
  cur.p += instructions;
  int32_t points = last + 1;
  // Demands four spare entries for the phantom points besides the glyph's own points.
  if (int64_t(base) + points + kPhantoms > c->pointCapacity) return kGlyphErrorOutline;
  uint8_t* tags = c->tags + base;
  for (int32_t i = 0; i < points;) {
    if (!cur.Has(1)) return kGlyphErrorOutline;
    uint8_t f = *cur.p++;
    tags[i++] = f;
    // The next byte gives the number of further copies. A run past the last point is an error and
    // is not cut short.
    if (f & kRepeat) {
      if (!cur.Has(1)) return kGlyphErrorOutline;
      uint32_t n = *cur.p++;
      if (i + int64_t(n) > points) return kGlyphErrorOutline;
      while (n--) tags[i++] = f;
    }
  }
  // The x deltas all come before the y deltas. A short delta is one byte with its sign in the same
  // bit; without the short bit, the same bit means no change. A delta of 100, a short -30 and a
  // same give 100, 70, 70. The sum is unsigned so that an overflow wraps and is not undefined.
  for (int axis = 0; axis < 2; ++axis) {
    uint8_t shortBit = axis ? kYShort : kXShort, sameBit = axis ? kYSame : kXSame;
    int32_t* out = (axis ? c->y : c->x) + base;
    uint32_t v = 0;
    for (int32_t i = 0; i < points; ++i) {
      uint8_t f = tags[i];
      if (f & shortBit) {
        if (!cur.Has(1)) return kGlyphErrorOutline;
        uint32_t d = *cur.p++;
        v += (f & sameBit) ? d : uint32_t(-int32_t(d));
      } else if (!(f & sameBit)) {
        if (!cur.Has(2)) return kGlyphErrorOutline;
        v += uint32_t(int32_t(LoadS16BE(cur.p)));
        cur.p += 2;
      }
      out[i] = int32_t(v);
    }
  }
  // The other bits were needed to decode both axes and can be dropped only now.
  for (int32_t i = 0; i < points; ++i) tags[i] &= kOnCurve;
  // Finish: scale, keep unscaled copies, metrics from the phantom points.
  if (!(L.flags & kLoadNoScale)) {
    for (int32_t i = 0; i < points; ++i) {
      c->x[base + i] = Scale(c->x[base + i], L.scaleX);
      c->y[base + i] = Scale(c->y[base + i], L.scaleY);
    }
    // Phantom points must be scaled once per level: here, in ParseComposite, or in LoadLevel for
    // empty and listed glyphs.
    for (int k = 0; k < 8; ++k) L.pp[k] = Scale(L.pp[k], (k & 1) ? L.scaleY : L.scaleX);
  }
  std::memcpy(c->unhintedX + base, c->x + base, sizeof(int32_t) * size_t(points));
  std::memcpy(c->unhintedY + base, c->y + base, sizeof(int32_t) * size_t(points));
  c->totalPoints += points;
  c->totalContours += contours;
  return 0;
}

int32_t LoadLevel(Loader& L, int32_t glyph, int32_t depth);

// Shifts the unhinted copies too, so that both sets of points stay aligned. Unsigned sums wrap on
// overflow.
void Translate(GlyphEngineContext* c, int32_t from, int32_t dx, int32_t dy) {
  for (int32_t i = from; i < c->totalPoints; ++i) {
    c->x[i] = int32_t(uint32_t(c->x[i]) + uint32_t(dx));
    c->y[i] = int32_t(uint32_t(c->y[i]) + uint32_t(dy));
    c->unhintedX[i] = int32_t(uint32_t(c->unhintedX[i]) + uint32_t(dx));
    c->unhintedY[i] = int32_t(uint32_t(c->unhintedY[i]) + uint32_t(dy));
  }
}

// Reads one component record; false when it runs past the glyph data.
bool ReadComponent(Cursor& cur, TrueTypeComponent* out) {
  if (!cur.Has(4)) return false;
  uint16_t flags = LoadU16BE(cur.p), glyph = LoadU16BE(cur.p + 2);
  cur.p += 4;
  TrueTypeComponent& k = *out;
  // Without any scale field the matrix stays the identity, 0x10000 being 1.0.
  k = TrueTypeComponent{glyph, flags, 0, 0, 0x10000, 0, 0, 0x10000};
  if (flags & kArgsAreWords) {
    if (!cur.Has(4)) return false;
    k.arg1 = LoadS16BE(cur.p);
    k.arg2 = LoadS16BE(cur.p + 2);
    cur.p += 4;
  } else {
    if (!cur.Has(2)) return false;
    // Byte arguments are signed as offsets but unsigned as point numbers.
    if (flags & kArgsAreXY) {
      k.arg1 = int8_t(cur.p[0]);
      k.arg2 = int8_t(cur.p[1]);
    } else {
      k.arg1 = cur.p[0];
      k.arg2 = cur.p[1];
    }
    cur.p += 2;
  }
  if (flags & kHaveScale) {
    if (!cur.Has(2)) return false;
    // Times 4 takes the file's 2.14 values to 16.16: 0x2000 becomes 0x8000, which is 0.5.
    k.xx = k.yy = int32_t(LoadS16BE(cur.p)) * 4;
    cur.p += 2;
  } else if (flags & kHaveXYScale) {
    if (!cur.Has(4)) return false;
    k.xx = int32_t(LoadS16BE(cur.p)) * 4;
    k.yy = int32_t(LoadS16BE(cur.p + 2)) * 4;
    cur.p += 4;
  } else if (flags & kHaveMatrix) {
    if (!cur.Has(8)) return false;
    k.xx = int32_t(LoadS16BE(cur.p)) * 4;
    k.yx = int32_t(LoadS16BE(cur.p + 2)) * 4;
    k.xy = int32_t(LoadS16BE(cur.p + 4)) * 4;
    k.yy = int32_t(LoadS16BE(cur.p + 6)) * 4;
    cur.p += 8;
  }
  return true;
}

int32_t ListComponents(Cursor cur, TrueTypeComponentList* list) {
  list->count = 0;
  // A list longer than kMaxComponents ends there without an error; ParseComposite does the same.
  for (int32_t n = 0; n < kMaxComponents; ++n) {
    TrueTypeComponent& k = list->items[list->count];
    if (!ReadComponent(cur, &k)) return kGlyphErrorOutline;
    ++list->count;
    if (!(k.flags & kMoreComponents)) break;
  }
  return 0;
}

int32_t ParseComposite(Loader& L, Cursor cur, int32_t depth) {
  GlyphEngineContext* c = L.c;
  if (!(L.flags & kLoadNoScale))
    for (int k = 0; k < 8; ++k) L.pp[k] = Scale(L.pp[k], (k & 1) ? L.scaleY : L.scaleX);
  for (int32_t n = 0; n < kMaxComponents; ++n) {
    TrueTypeComponent k;
    if (!ReadComponent(cur, &k)) return kGlyphErrorOutline;
    uint16_t flags = k.flags, glyph = k.glyph;
    int32_t a1 = k.arg1, a2 = k.arg2;
    int32_t xx = k.xx, yx = k.yx, xy = k.xy, yy = k.yy;
    bool transform = flags & (kHaveScale | kHaveXYScale | kHaveMatrix);
    int32_t saved[8];
    // Loading the component overwrites the phantom points. They are put back afterwards unless its
    // flags say that it supplies the metrics.
    std::memcpy(saved, L.pp, sizeof saved);
    // The component's points start here; those before it belong to earlier parts and must not be
    // transformed or shifted again.
    int32_t first = c->totalPoints;
    if (++L.componentLoads > kMaxComponentLoads) return kGlyphErrorComposite;
    int32_t err = LoadLevel(L, glyph, depth + 1);
    if (err) return err;
    if (!(flags & kUseMyMetrics)) std::memcpy(L.pp, saved, sizeof saved);
    if (transform) {
      // LoadLevel has already scaled these points, so only the component's own matrix is applied,
      // and the offset comes after it.
      for (int32_t i = first; i < c->totalPoints; ++i) {
        int32_t x = c->x[i], y = c->y[i];
        c->x[i] = int32_t(uint64_t(FT_MulFix(x, xx) + FT_MulFix(y, xy)));
        c->y[i] = int32_t(uint64_t(FT_MulFix(x, yx) + FT_MulFix(y, yy)));
        x = c->unhintedX[i];
        y = c->unhintedY[i];
        c->unhintedX[i] = int32_t(uint64_t(FT_MulFix(x, xx) + FT_MulFix(y, xy)));
        c->unhintedY[i] = int32_t(uint64_t(FT_MulFix(x, yx) + FT_MulFix(y, yy)));
      }
    }
    int32_t dx, dy;
    if (flags & kArgsAreXY) {
      dx = a1;
      dy = a2;
      // The offset is in the component's own scale here and is multiplied by the length of the
      // matrix row: with xx = yy = 0.5 and no skew, 100 becomes 50.
      if ((flags & kScaledOffset) && transform) {
        dx = int32_t(FT_MulFix(dx, FixSqrt16(uint32_t(FixMul16(xx, xx) + FixMul16(xy, xy)))));
        dy = int32_t(FT_MulFix(dy, FixSqrt16(uint32_t(FixMul16(yx, yx) + FixMul16(yy, yy)))));
      }
      if (!(L.flags & kLoadNoScale)) {
        dx = Scale(dx, L.scaleX);
        dy = Scale(dy, L.scaleY);
        // Rounds to whole pixels, 40 to 64 and 31 to 0. That needs 26.6 units, so it happens only
        // when scaling is on.
        if (flags & kRoundXY) {
          dx = (dx + 32) & ~63;
          dy = (dy + 32) & ~63;
        }
      }
    } else {
      int32_t p1 = a1, p2 = first + a2;
      if (p1 >= first || p2 >= c->totalPoints) return kGlyphErrorComposite;
      dx = int32_t(uint32_t(c->x[p1]) - uint32_t(c->x[p2]));
      dy = int32_t(uint32_t(c->y[p1]) - uint32_t(c->y[p2]));
    }
    if (dx || dy) Translate(c, first, dx, dy);
    if (!(flags & kMoreComponents)) return 0;
  }
  return 0;
}

int32_t LoadLevel(Loader& L, int32_t glyph, int32_t depth) {
  // A composite that contains itself ends here with an error.
  if (depth > kMaxComponentDepth) return kGlyphErrorComposite;
  GlyphEngineContext* c = L.c;
  Cursor cur{nullptr, nullptr};
  // The top glyph is the level the lookup fetched; a component goes to the
  // part slot of its depth, so that its parent's records stay readable.
  AutoHintGlyphData data;
  AutoHintGlyphMetrics(L.engine, glyph, &data, depth > 0 ? depth - 1 : 0);
  if (data.status == kGlyphDataMissing && glyph >= 0) return kGlyphErrorComposite;
  if (data.status == kGlyphDataUnreadable) return kGlyphErrorOutline;
  int32_t advance = data.advance, bearing = data.bearing;
  if (data.start) cur = {data.start, data.end};
  int32_t result = 0;
  int32_t contours = 0, xMin = 0, yMax = 0;
  // Data shorter than the 10-byte header counts as an empty glyph, which still gets phantom points
  // and so an advance.
  if (cur.p && cur.Has(10)) {
    contours = LoadS16BE(cur.p);
    xMin = LoadS16BE(cur.p + 2);
    yMax = LoadS16BE(cur.p + 8);
    cur.p += 10;
  } else {
    cur = {nullptr, nullptr};
  }
  int32_t upem = c->unitsPerEm;
  // With xMin 50, bearing 40 and advance 600 the first two phantom points lie at 10 and 610. The
  // final shift by -10 puts the left edge at 40, its bearing.
  L.pp[0] = xMin - bearing;
  L.pp[1] = 0;
  L.pp[2] = L.pp[0] + advance;
  L.pp[3] = 0;
  L.pp[4] = 0;
  L.pp[5] = yMax;
  L.pp[6] = 0;
  L.pp[7] = yMax - upem;
  if (!cur.p) {
    if (!(L.flags & kLoadNoScale))
      for (int k = 0; k < 8; ++k) L.pp[k] = Scale(L.pp[k], (k & 1) ? L.scaleY : L.scaleX);
  } else if (contours >= 0) {
    result = ParseSimple(L, cur, contours);
  } else if (contours != -1) {
    // A count of -1 marks a composite; lower counts are refused.
    result = kGlyphErrorOutline;
  } else if (L.components && depth == 0) {
    if (!(L.flags & kLoadNoScale))
      for (int k = 0; k < 8; ++k) L.pp[k] = Scale(L.pp[k], (k & 1) ? L.scaleY : L.scaleX);
    // Reached only with kLoadNoRecurse and a list: the components are recorded and no points are
    // added.
    result = ListComponents(cur, L.components);
  } else {
    result = ParseComposite(L, cur, depth);
  }
  return result;
}

}  // namespace

int32_t SizeComputePpem(TrueTypeSize* s) {
  if (s->ppemX == 0 || s->ppemY == 0) return kGlyphErrorZeroPpem;
  // The larger side becomes ppem: 12 by 16 gives 16, with ratioX 0xC000 (0.75) and ratioY 1.0. The
  // shift is done in 64 bits because a 16-bit ppem moved up by 16 can overflow int32_t.
  if (s->ppemX < s->ppemY) {
    s->ppem = s->ppemY;
    s->ratioX = int32_t((int64_t(s->ppemX) << 16) / s->ppemY);
    s->ratioY = 0x10000;
  } else {
    s->ppem = s->ppemX;
    s->ratioX = 0x10000;
    s->ratioY = int32_t((int64_t(s->ppemY) << 16) / s->ppemX);
  }
  s->computed = 1;
  return 0;
}

void TrueTypeHmtxMetrics(FontStream* font, uint32_t glyph, int32_t* advance, int32_t* bearing) {
  *advance = *bearing = 0;
  if (!font || !font->trueType || !font->firstBlock) return;
  // The number of full entries, each an advance and a bearing in 4 bytes. With none, both results
  // stay 0.
  uint32_t n = TablesOf(font->firstBlock)->slots[kTableHmtx].word;
  if (!n) return;
  // Past numberOfHMetrics the last advance, and bearings of their own.
  uint8_t v[2];
  if (TableCacheRead(font, kTableHmtx, 4 * uint64_t(glyph < n ? glyph : n - 1), v, 2)) *advance = LoadU16BE(v);
  // With n = 3, glyph 5 takes its advance from offset 8 and its bearing from 12 + 2 * 2 = 16. The
  // two reads are independent, and one that fails leaves its 0.
  uint64_t at = glyph < n ? 4 * uint64_t(glyph) + 2 : 4 * uint64_t(n) + 2 * uint64_t(glyph - n);
  if (TableCacheRead(font, kTableHmtx, at, v, 2)) *bearing = LoadS16BE(v);
}

// The context's totals are not reset here, and the final shift moves every point from 0 on. When
// LoadLevel fails, the advance is still written from the phantom points, so the return value has
// to be checked.
int32_t TrueTypeLoadGlyph(GlyphEngine* e, int32_t glyph, int32_t flags, int32_t* advance26,
                          TrueTypeComponentList* components) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  TrueTypeSize& size = c->size;
  // Scales are worked out again only when the context's ppem differs from the stored size.
  if (!size.computed || size.ppemX != c->ppemX || size.ppemY != c->ppemY) {
    size.ppemX = uint16_t(c->ppemX);
    size.ppemY = uint16_t(c->ppemY);
    size.scaleX = AutoHintScale(c->ppemX, c->unitsPerEm);
    size.scaleY = AutoHintScale(c->ppemY, c->unitsPerEm);
    int32_t err = SizeComputePpem(&size);
    if (err) return err;
  }
  if (components) components->count = 0;
  Loader L{e, c, st->font, st->block, size.scaleX, size.scaleY, flags, {},
           (flags & kLoadNoRecurse) ? components : nullptr, 0};
  int32_t err = LoadLevel(L, glyph, 0);
  // The outline starts at the left phantom point.
  int32_t dx = -L.pp[0];
  if (dx) Translate(c, 0, dx, 0);
  int32_t advance = L.pp[2] - L.pp[0];
  // Rounds the advance to whole pixels: 600, or 9.4 pixels, becomes 576, which is 9.
  if (!(flags & kLoadNoHinting)) advance = (advance + 32) & ~63;
  *advance26 = advance;
  return err;
}
