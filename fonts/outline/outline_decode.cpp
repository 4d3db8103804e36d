/*
 * Decodes glyph data into the point and contour arrays of the engine's context, runs the glyph's
 * hint program and joins components into one outline. LoadGlyphLevel reads the point count of a
 * level: a positive count goes to Decode, a negative one to LoadComposite, which decodes simple
 * components directly and recurses for nested ones. Decode appends behind the points already
 * present and raises the totals as its last step, so components accumulate in the order they are
 * read.
 */
#include "fonts/outline/outline_decode.h"

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/truetype_glyph.h"
#include "fonts/outline/hint_shared.h"

namespace {

constexpr uint8_t kStartsContour = 1, kOnCurve = 2, kHasX = 4, kHasY = 8;
constexpr uint8_t kVectorProgram = 0xFF;
constexpr int32_t kStemSizeMin = 12, kStemSizeMax = 24;
constexpr int32_t kOne = 0x10000;

// A 16.16 matrix with x' = m0 x + m2 y + dx and y' = m1 x + m3 y + dy. The offset is added after
// the matrix and is not transformed by it.
struct Transform {
  int32_t m0 = kOne, m1 = 0, m2 = 0, m3 = kOne;
  int32_t dx = 0, dy = 0;  // font units
  bool identity = true;
};

int32_t ScaleX(const GlyphEngineContext* c, int32_t v) { return HintScaleUnits(c, c->xAxis, v); }
int32_t ScaleY(const GlyphEngineContext* c, int32_t v) { return HintScaleUnits(c, c->yAxis, v); }

void Apply(const GlyphEngineContext* c, const Transform& t, int32_t* x, int32_t* y, int32_t from, int32_t to) {
  int32_t dx = ScaleX(c, t.dx), dy = ScaleY(c, t.dy);
  bool diagonal = t.m1 == 0 && t.m2 == 0;
  // A pure shift skips the multiplications, and with zero offsets the points are left alone.
  if (diagonal && t.m0 == kOne && t.m3 == kOne) {
    if (!dx && !dy) return;
    for (int32_t i = from; i < to; ++i) {
      x[i] = WrapAdd(x[i], dx);
      y[i] = WrapAdd(y[i], dy);
    }
    return;
  }
  for (int32_t i = from; i < to; ++i) {
    // Both old coordinates are kept, because the new y still needs the x that is overwritten
    // first.
    int32_t px = x[i], py = y[i];
    if (diagonal) {
      x[i] = WrapAdd(FixMul16(t.m0, px), dx);
      y[i] = WrapAdd(FixMul16(t.m3, py), dy);
    } else {
      x[i] = WrapAdd(FixMul16(t.m0, px), int64_t(FixMul16(t.m2, py)) + dx);
      y[i] = WrapAdd(FixMul16(t.m1, px), int64_t(FixMul16(t.m3, py)) + dy);
    }
  }
}

bool StemHinting(const GlyphEngine* e) {
  return e->ySize >= kStemSizeMin && e->ySize <= kStemSizeMax && !e->stemHintingOff;
}

// Decodes one simple glyph of count points at the cursor (after the count).
int Decode(GlyphEngine* e, HintCursor& k, bool stem, int32_t xOrigin, int32_t count, const Transform* t) {
  GlyphEngineContext* c = e->context;
  if (count == 0) return 1;
  if (count < 0 || int64_t(c->totalPoints) + count > c->pointCapacity) return 0;
  // The level arrays are windows into the context's arrays just past the current totals. Indices
  // within the level therefore start at 0, and a decode that fails leaves the totals as they were.
  c->levelContourEnds = c->contourEnds + c->totalContours;
  c->levelX = c->x + c->totalPoints;
  c->levelY = c->y + c->totalPoints;
  c->levelTags = c->tags + c->totalPoints;
  c->levelUnhintedX = c->unhintedX + c->totalPoints;
  c->levelUnhintedY = c->unhintedY + c->totalPoints;
  c->levelContours = 0;
  c->levelPoints = 0;
  int32_t contourRoom = c->contourCapacity - c->totalContours;
  const uint8_t* flags = k.p;
  // Each point has a four-bit flag, two to a byte with the high half first, so 5 points take 3
  // bytes. All flags come before the coordinates.
  int32_t flagBytes = (count + 1) / 2;
  if (k.end - k.p < flagBytes) return 0;
  k.p += flagBytes;
  int32_t x = xOrigin, y = 0;
  bool seenStart = false;
  // Stores the last point's index relative to the level and fails when the context has no contour
  // slot left.
  auto close = [&]() {
    if (c->levelContours >= contourRoom) return false;
    c->levelContourEnds[c->levelContours++] = int16_t(c->levelPoints - 1);
    return true;
  };
  for (int32_t i = 0; i < count; ++i) {
    uint8_t nib = (i & 1) ? flags[i / 2] & 0x0F : flags[i / 2] >> 4;
    if (nib & kStartsContour) {
      // The first start flag closes nothing, so points ahead of it join the first contour. Later
      // flags end the contour before them, and the last one is closed after the loop.
      if (seenStart && c->levelPoints > 0 && !close()) return 0;
      seenStart = true;
    }
    // Coordinates are differences from the previous point; a missing flag means no change on that
    // axis.
    if (nib & kHasX) x = WrapAdd(x, ReadPackedNumber(k));
    if (nib & kHasY) y = WrapAdd(y, ReadPackedNumber(k));
    if (k.failed) return 0;
    c->levelUnhintedX[i] = x;
    c->levelUnhintedY[i] = y;
    c->levelTags[i] = (nib & kOnCurve) ? 1 : (c->cubic ? 2 : 0);
    c->levelPoints++;
  }
  if (!close()) return 0;
  for (int32_t i = 0; i < count; ++i) {
    // Scaling waits until the differences are summed in font units, so truncation does not build
    // up from point to point.
    c->levelX[i] = c->levelUnhintedX[i] = ScaleX(c, c->levelUnhintedX[i]);
    c->levelY[i] = c->levelUnhintedY[i] = ScaleY(c, c->levelUnhintedY[i]);
  }
  if (t && !t->identity) Apply(c, *t, c->levelX, c->levelY, 0, count);
  HintGlyph g{c, count, c->levelContours};
  // The byte after the coordinates is only peeked at. The vector program runs at any size and has
  // its marker skipped; the stem program depends on the size and receives the cursor still on this
  // byte.
  uint8_t program = k.AtEnd() ? 0 : *k.p;
  if (program == kVectorProgram) {
    k.p++;
    RunVectorHintProgram(g, k);
    // The program ran against untransformed unhinted positions. Interpolation compares both sets,
    // so the unhinted ones must now follow the same transform.
    if (t && !t->identity) Apply(c, *t, c->levelUnhintedX, c->levelUnhintedY, 0, count);
    HintInterpolateUntouched(g, 0);
    HintInterpolateUntouched(g, 1);
  } else if (stem && program != 0) {
    int ran = RunStemHintProgram(g, k, xOrigin);
    if (ran & 1) HintInterpolateUntouched(g, 0);
    if (ran & 2) HintInterpolateUntouched(g, 1);
  }
  // Ends become indices into the whole outline, after interpolation has used them relative to the
  // level and before the totals move.
  for (int32_t i = 0; i < c->levelContours; ++i)
    c->levelContourEnds[i] = int16_t(c->levelContourEnds[i] + c->totalPoints);
  c->totalContours += c->levelContours;
  c->totalPoints += c->levelPoints;
  return 1;
}

bool ReadComponent(HintCursor& k, uint8_t b, int32_t* code, Transform* t) {
  // The low three bits choose how the component's code is stored, bit 3 says that a transform
  // follows, and bits 6 and 7 widen the y and x offsets from one byte to two.
  switch (b & 7) {
    case 1: *code = ReadPackedNumber(k); break;
    case 2: *code = -int32_t(ReadS16(k)); break;
    case 3: *code = uint16_t(ReadS16(k)); break;
    default: *code = 0; break;
  }
  if (b & 8) {
    t->dx = (b & 0x80) ? ReadS16(k) : int8_t(k.Byte());
    t->dy = (b & 0x40) ? ReadS16(k) : int8_t(k.Byte());
    switch (b & 0x30) {
      // Stored factors have 14 fraction bits; times 4 gives 16.16, so 0x4000 becomes kOne.
      case 0x10: t->m0 = t->m3 = ReadS16(k) * 4; break;
      case 0x20:
        t->m0 = ReadS16(k) * 4;
        t->m3 = ReadS16(k) * 4;
        break;
      case 0x30:
        t->m0 = ReadS16(k) * 4;
        t->m1 = ReadS16(k) * 4;
        t->m2 = ReadS16(k) * 4;
        t->m3 = ReadS16(k) * 4;
        break;
      default: break;
    }
    t->identity = t->m0 == kOne && t->m3 == kOne && !t->m1 && !t->m2 && !t->dx && !t->dy;
  }
  return !k.failed;
}

int LoadComposite(GlyphEngine* e, int32_t level, HintCursor& k) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  // Kept aside so that the composite ends with its own advance and reference, whatever loading the
  // components stores on the level stack.
  int32_t advance = st->advance, reference = st->reference;
  LookupState s{e, st->font, ByteSpan{st->block, st->blockLimit}, st, 0, 0, 0};
  int32_t savedCount = st->count;
  for (;;) {
    uint8_t b = k.Byte();
    if (k.failed || b == 0) break;
    int32_t code = 0;
    Transform t;
    if (!ReadComponent(k, b, &code, &t)) break;
    // Components that fan out at every level would multiply without end.
    if (++st->componentLoads > kMaxComponentLoads) return 0;
    st->bearingValid = 0;
    st->count = level + 1;
    // The component's record has been read in full by now, so skipping one that cannot be loaded
    // leaves the cursor at the next.
    if (code < 0 || st->count >= st->capacity || !ReadGlyph(s, uint32_t(code))) continue;
    GlyphPart& part = st->parts[level + 1];
    HintCursor sub{part.start, part.end};
    int32_t count = ReadPackedNumber(sub);
    if (sub.failed) continue;
    if (count >= 0) {
      if (!Decode(e, sub, StemHinting(e), 0, count, &t)) return 0;
    } else {
      int32_t from = 0;
      // Counts the nested level as occupied before descending; LoadGlyphLevel reads the same part
      // again from its start.
      st->count = level + 2;
      if (!LoadGlyphLevel(e, level + 1)) return 0;
      if (!t.identity) Apply(c, t, c->x, c->y, from, c->totalPoints);
    }
  }
  st->count = savedCount;
  st->advance = advance;
  st->reference = reference;
  return 1;
}

}  // namespace

// parts[level] must already be filled in. An empty glyph succeeds without adding points.
int LoadGlyphLevel(GlyphEngine* e, int32_t level) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  if (level < 0 || level >= st->capacity) return 0;
  GlyphPart& part = st->parts[level];
  HintCursor k{part.start, part.end};
  int32_t count = ReadPackedNumber(k);
  if (k.failed) return 0;
  if (count == 0) return 1;
  if (count > 0) return Decode(e, k, StemHinting(e), part.xOffset, count, nullptr);
  return LoadComposite(e, level, k);
}
