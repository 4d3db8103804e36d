/*
 * Resolves glyph code to data bytes and turns a loaded glyph into a finished, grid-fitted outline.
 * AutoHintLoaderLoad has the source fill the slot, then hands an outline to LoadOutline or a
 * composite to LoadComposite, which comes back through AutoHintLoaderLoad for its components. The
 * outlines are appended to the loader's own arrays, while the slot is only a transfer area that
 * the next load overwrites. pp1 and pp2 carry the origin and advance between the steps.
 * FinishGlyph runs once, at depth 0, and writes the result back to the slot. AutoHintGlyphMetrics
 * is a separate entry that finds the raw bytes, bearing and advance.
 */
#include "fonts/outline/auto_hint_loader.h"

#include <cstring>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/char_lookup.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/outline/auto_hint_glyph.h"

namespace {

// Halves round up: 95 gives 64, 96 gives 128 and -32 gives 0. The sum is taken in 64 bits so that
// a value near the top of the range does not overflow before the mask.
int32_t Round64(int32_t v) { return int32_t((int64_t(v) + 32) & ~int64_t(63)); }
// The mask rounds towards minus infinity, so -1 becomes -64 and not 0.
int32_t Floor64(int32_t v) { return v & ~63; }
int32_t Ceil64(int32_t v) { return int32_t((int64_t(v) + 63) & ~int64_t(63)); }
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// TrueType component data goes to the component region of the work area,
// after the data of the slot before it (its parent's records stay put).
const uint8_t* FetchTrueType(GlyphEngine* e, int32_t code, AutoHintGlyphData* out, int32_t slot) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  uint32_t offset, length;
  if (!IsTrueTypeBlock(st->font, st->block) || !TrueTypeGlyphEntry(st->font, uint32_t(code), &offset, &length)) {
    out->status = kGlyphDataMissing;
    return nullptr;
  }
  TrueTypeHmtxMetrics(st->font, uint32_t(code), &out->advance, &out->bearing);
  GlyphPart& part = st->parts[slot];
  const uint8_t* regionEnd = c->componentData + c->componentDataSize;
  // Data goes behind the preceding slot's bytes when those end inside the component region.
  // Otherwise the preceding data lies elsewhere and the region is filled from its beginning.
  uint8_t* at = c->componentData;
  if (slot > 0) {
    const GlyphPart& before = st->parts[slot - 1];
    if (before.end >= c->componentData && before.end <= regionEnd) at = const_cast<uint8_t*>(before.end);
  }
  // The part is empty until the read has succeeded, so a failure leaves no half-filled range. A
  // zero length returns null with the status still at kGlyphDataOk, which is how a blank glyph
  // differs from a missing one; its advance and bearing are already set.
  part.start = part.end = at;
  part.xOffset = 0;
  if (!length) return nullptr;
  uint32_t glyf = ByteSpan{st->block, kBlockHeaderSize}.U32(kBlockData);
  // The room left is compared first, so the read cannot run past the region, and the file position
  // is summed in 64 bits to catch a 32-bit wrap.
  if (length > uint32_t(regionEnd - at) || uint64_t(glyf) + offset > 0xFFFFFFFFu ||
      !FontStreamReadAll(st->font, glyf + offset, at, int32_t(length))) {
    out->status = kGlyphDataUnreadable;
    return nullptr;
  }
  part.end = at + length;
  out->start = part.start;
  out->end = part.end;
  return out->start;
}

// Own-format glyphs: the block's glyph reader fetches into the part slot.
const uint8_t* FetchOwn(GlyphEngine* e, int32_t code, AutoHintGlyphData* out, int32_t slot) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  LookupState s{e, st->font, ByteSpan{st->block, st->blockLimit}, st, 0, 0, 0};
  int32_t count = st->count, advance = st->advance, reference = st->reference;
  // The reader works on the level stack itself, so count is pointed at the wanted slot for the
  // call. The fetched advance must be copied out before the three saved fields are put back, which
  // happens on failure too, so the current level keeps its own values.
  st->count = slot;
  int32_t left = ReadGlyph(s, uint32_t(code));
  out->advance = st->advance;
  st->count = count;
  st->advance = advance;
  st->reference = reference;
  if (!left) {
    out->status = kGlyphDataMissing;
    return nullptr;
  }
  out->start = st->parts[slot].start;
  out->end = st->parts[slot].end;
  return out->start;
}

// The outline glyph in the slot, appended to the loader's glyph: hinted
// from its font units, or only scaled when the fitter cannot take it.
int32_t LoadOutline(AutoHintLoader* L) {
  AutoHintSlot* slot = L->slot;
  int32_t n = slot->pointCount, k = slot->contourCount;
  int32_t base = L->pointCount;
  if (n < 0 || k < 0 || int64_t(base) + n > L->pointCapacity || int64_t(L->contourCount) + k > L->contourCapacity)
    return kGlyphErrorOutline;
  // Contour ends must rise strictly and stay below n: with 8 points, ends 3 and 7 pass while 3 and
  // 3 are refused. The fitter and the rebasing below rely on this.
  for (int32_t i = 0; i < k; ++i) {
    short end = slot->contours[i];
    if (end < 0 || end >= n || (i > 0 && end <= slot->contours[i - 1])) return kGlyphErrorOutline;
  }
  // Font units and the fitter's arrays, for this outline only.
  int64_t hintBytes = AutoHintGlyphMemory(n);
  // One block serves the fitter's arrays followed by fx and fy, n values each; 100 points add 800
  // bytes behind the fitter's part. The point limit in the next test keeps the size small enough
  // for the 32-bit argument of alloc.
  int64_t bytes = hintBytes + 2 * int64_t(n) * int64_t(sizeof(int32_t));
  bool fit = n > 0 && k > 0 && n <= kAutoHintMaxFitPoints && L->metrics && L->script != 0 && L->alloc;
  auto* block = fit ? static_cast<uint8_t*>(L->alloc(int32_t(bytes))) : nullptr;
  int32_t* fx = block ? reinterpret_cast<int32_t*>(block + hintBytes) : nullptr;
  int32_t* fy = fx ? fx + n : nullptr;
  FT_Vector* out = L->points + base;
  for (int32_t i = 0; i < n; ++i) {
    int32_t x = int32_t(slot->points[i].x), y = int32_t(slot->points[i].y);
    if (fx) fx[i] = x, fy[i] = y;
    L->tags[base + i] = slot->tags[i];
    // The scaled position is stored before any fitting, so the outline is usable even when no
    // block was granted or the fitter gives up.
    out[i] = {Wrap(int64_t(FT_MulFix(x, L->xScale)) + L->xDelta), Wrap(int64_t(FT_MulFix(y, L->yScale)) + L->yDelta)};
  }
  // Ends are rebased to the whole glyph: end 3 of an outline that starts at point 10 is stored as
  // 13. The fitter gets the slot's own ends, which count from this outline's first point.
  for (int32_t i = 0; i < k; ++i) L->contours[L->contourCount + i] = short(base + slot->contours[i]);
  L->pp1 = {L->xDelta, L->yDelta};
  L->pp2 = {Wrap(int64_t(FT_MulFix(slot->metrics.horiAdvance, L->xScale)) + L->xDelta), L->yDelta};
  AutoHintEdgeSpan span{};
  if (block) {
    if (AutoHintApplyGlyph(L->metrics, L->script, fx, fy, L->tags + base, n, slot->contours, k, block, out, &span))
      span.count = 0;  // the arrays overflowed: the outline stays scaled
    L->release(block);
  }
  L->pointCount += n;
  L->contourCount += k;
  // The advance: fitted to the outer x edges, or both phantoms rounded.
  int32_t left = int32_t(L->pp1.x), right = int32_t(L->pp2.x);
  // A span without edges makes AutoHintFitPhantoms merely round. With pp1 at 0 and pp2 at 610, pp2
  // becomes 640 and rsbDelta 30.
  if (!L->hintAdvance) span.count = 0;
  AutoHintFitPhantoms(&span, &left, &right);
  slot->lsbDelta = left - int32_t(L->pp1.x);
  slot->rsbDelta = right - int32_t(L->pp2.x);
  L->pp1.x = left;
  L->pp2.x = right;
  return 0;
}

void Transform(FT_Vector* p, int32_t n, const TrueTypeComponent& k) {
  for (int32_t i = 0; i < n; ++i) {
    // Both coordinates are read before either is written, since each result needs the old pair.
    FT_Pos x = p[i].x, y = p[i].y;
    p[i].x = Wrap(int64_t(FT_MulFix(x, k.xx)) + int64_t(FT_MulFix(y, k.xy)));
    p[i].y = Wrap(int64_t(FT_MulFix(x, k.yx)) + int64_t(FT_MulFix(y, k.yy)));
  }
}

int32_t LoadComponents(AutoHintLoader* L, const TrueTypeComponent* items, int32_t count, int32_t depth) {
  for (int32_t r = 0; r < count; ++r) {
    const TrueTypeComponent& k = items[r];
    // Loading a component overwrites the phantom points, so the composite's are saved here and
    // restored unless the component is flagged to lend its metrics.
    FT_Vector pp1 = L->pp1, pp2 = L->pp2;
    int32_t start = L->pointCount;
    // The depth limit alone would still let wide nesting multiply the work; this counter is shared
    // by the nested levels and bounds their sum.
    if (++L->componentLoads > kMaxComponentLoads) return kGlyphErrorComposite;
    int32_t error = AutoHintLoaderLoad(L, k.glyph, depth + 1);
    if (error) return error;
    if (!(k.flags & kComponentUseMyMetrics)) {
      L->pp1 = pp1;
      L->pp2 = pp2;
    }
    FT_Vector* added = L->points + start;
    // A nested composite may have appended several outlines; they are transformed and moved as one
    // run.
    int32_t n = L->pointCount - start;
    if (k.flags & kComponentTransform) Transform(added, n, k);
    FT_Pos dx, dy;
    if (k.flags & kComponentArgsAreXY) {
      // Offsets are rounded to whole pixels so that moving a fitted component keeps its edges on
      // the grid: a scaled offset of 100 becomes 128.
      dx = Round64(Wrap(int64_t(FT_MulFix(k.arg1, L->xScale)) + L->xDelta));
      dy = Round64(Wrap(int64_t(FT_MulFix(k.arg2, L->yScale)) + L->yDelta));
    } else {
      // arg1 must name a point loaded before this component and arg2 one of its own. The first
      // component of a top-level glyph has nothing to match, so it fails here.
      if (k.arg1 < 0 || k.arg1 >= start || k.arg2 < 0 || k.arg2 >= n) return kAutoHintErrorPointIndex;
      dx = L->points[k.arg1].x - added[k.arg2].x;
      dy = L->points[k.arg1].y - added[k.arg2].y;
    }
    if (dx || dy)
      for (int32_t i = 0; i < n; ++i) added[i] = {Wrap(added[i].x + dx), Wrap(added[i].y + dy)};
  }
  return 0;
}

int32_t LoadComposite(AutoHintLoader* L, int32_t depth) {
  if (depth >= kMaxComponentDepth) return kGlyphErrorComposite;
  const TrueTypeComponentList* list = L->slot->components;
  int32_t count = list->count < 0 ? 0 : (list->count > kMaxComponents ? kMaxComponents : list->count);
  // The slot's records are replaced by every component's load: keep a copy.
  auto* items = L->alloc ? static_cast<TrueTypeComponent*>(L->alloc(int32_t(sizeof(TrueTypeComponent)) * (count ? count : 1)))
                         : nullptr;
  // An empty list still requests one record, so null means that there is no allocator or that it
  // refused.
  if (!items) return kAutoHintErrorMemory;
  std::memcpy(items, list->items, sizeof(TrueTypeComponent) * size_t(count));
  // The composite's own advance stands unless a component lends its metrics.
  L->pp1 = {L->xDelta, L->yDelta};
  L->pp2 = {Round64(Wrap(int64_t(FT_MulFix(L->slot->metrics.horiAdvance, L->xScale)) + L->xDelta)), L->yDelta};
  int32_t error = LoadComponents(L, items, count, depth);
  // Released before the error is looked at, so a failed component does not leak the copy.
  L->release(items);
  return error;
}

// The whole glyph: moved to its left phantom point, with its box, bearings
// and advances in 26.6, copied into the slot.
void FinishGlyph(AutoHintLoader* L, const AutoHintSlotMetrics& unscaled) {
  AutoHintSlot* slot = L->slot;
  // The vector from the horizontal to the vertical bearing is taken in font units and scaled, then
  // added to the fitted box below.
  FT_Pos vx = FT_MulFix(unscaled.vertBearingX - unscaled.horiBearingX, L->xScale);
  FT_Pos vy = FT_MulFix(unscaled.vertBearingY - unscaled.horiBearingY, L->yScale);
  if (L->pp1.x)
    for (int32_t i = 0; i < L->pointCount; ++i) L->points[i].x = Wrap(L->points[i].x - L->pp1.x);
  AutoHintSlotMetrics& m = slot->metrics;
  if (L->pointCount > 0) {
    int32_t xMin = int32_t(L->points[0].x), xMax = xMin, yMin = int32_t(L->points[0].y), yMax = yMin;
    for (int32_t i = 1; i < L->pointCount; ++i) {
      int32_t x = int32_t(L->points[i].x), y = int32_t(L->points[i].y);
      xMin = x < xMin ? x : xMin;
      xMax = x > xMax ? x : xMax;
      yMin = y < yMin ? y : yMin;
      yMax = y > yMax ? y : yMax;
    }
    // The box grows outwards to whole pixels: xMin 10 and xMax 100 give 0 and 128, a width of 128.
    // Control points count as well as points on the curve.
    m.width = Wrap(int64_t(Ceil64(xMax)) - Floor64(xMin));
    m.height = Wrap(int64_t(Ceil64(yMax)) - Floor64(yMin));
    m.horiBearingX = Floor64(xMin);
    m.horiBearingY = Ceil64(yMax);
    m.vertBearingX = Floor64(Wrap(xMin + vx));
    m.vertBearingY = Floor64(Wrap(yMax + vy));
  } else {
    m.width = m.height = m.horiBearingX = m.horiBearingY = m.vertBearingX = m.vertBearingY = 0;
  }
  // A fixed-width face takes its advance from the unfitted metrics, so fitting cannot make glyphs
  // differ.
  int32_t advance = L->fixedWidth ? int32_t(FT_MulFix(unscaled.horiAdvance, L->xScale))
                                  : Wrap(int64_t(L->pp2.x) - L->pp1.x);
  m.horiAdvance = slot->advance = Round64(advance);
  m.vertAdvance = Round64(int32_t(FT_MulFix(unscaled.vertAdvance, L->yScale)));
  int32_t n = L->pointCount <= slot->pointCapacity ? L->pointCount : slot->pointCapacity;
  int32_t k = L->contourCount <= slot->contourCapacity ? L->contourCount : slot->contourCapacity;
  // The slot may share its arrays with the loader, and memcpy must not be given overlapping
  // memory.
  if (slot->points != L->points) std::memcpy(slot->points, L->points, sizeof(FT_Vector) * size_t(n));
  if (slot->tags != L->tags) std::memcpy(slot->tags, L->tags, size_t(n));
  if (slot->contours != L->contours) std::memcpy(slot->contours, L->contours, sizeof(short) * size_t(k));
  slot->pointCount = n;
  slot->contourCount = k;
  slot->format = kSlotFormatOutline;
}

}  // namespace

const uint8_t* AutoHintGlyphMetrics(GlyphEngine* e, int32_t code, AutoHintGlyphData* out, int32_t levelOffset) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  *out = AutoHintGlyphData{};
  out->unitsPerEm = ByteSpan{st->block, st->blockLimit}.U16(kBlockUnitsPerEm);
  bool trueType = IsTrueTypeBlock(st->font, st->block);
  bool bearingGiven = false;
  if (code < 0) {
    if (st->count <= 0) {
      out->status = kGlyphDataMissing;
      return nullptr;
    }
    const GlyphPart& part = st->parts[st->count - 1];
    out->start = part.start;
    out->end = part.end;
    out->advance = st->advance;
    out->bearing = st->bearing;
    bearingGiven = st->bearingValid != 0;
  } else {
    // Counting from the current level's end keeps the parts of the open levels from being
    // overwritten; a negative offset counts as 0.
    int32_t slot = st->count + (levelOffset < 0 ? 0 : levelOffset);
    if (slot >= st->capacity) {
      out->status = kGlyphDataUnreadable;
      return nullptr;
    }
    bearingGiven = trueType;
    if (!(trueType ? FetchTrueType(e, code, out, slot) : FetchOwn(e, code, out, slot))) return nullptr;
  }
  if (out->start == out->end) {
    out->start = out->end = nullptr;
    return nullptr;
  }
  if (!bearingGiven) {
    if (out->end - out->start < 2) {
      out->start = out->end = nullptr;
      return nullptr;
    }
    // Here the data begins with its bearing, a signed big-endian 16-bit value: bytes FF F6 mean
    // -10. The start moves past it, so callers see only what follows.
    out->bearing = LoadS16BE(out->start);
    out->start += 2;
  }
  return out->start;
}

int32_t AutoHintLoaderLoad(AutoHintLoader* L, int32_t code, int32_t depth) {
  AutoHintSlot* slot = L->slot;
  if (code != -1) {
    if (!L->source) return kAutoHintErrorFormat;
    int32_t error = L->source(L, code);
    if (error) return error;
  }
  // What the whole glyph's vertical vector and fixed advance come from.
  AutoHintSlotMetrics unscaled = slot->metrics;
  // Only the outermost call clears the counts; components must append to what is already there.
  if (depth == 0) L->pointCount = L->contourCount = 0;
  int32_t error;
  switch (slot->format) {
    case kSlotFormatOutline: error = LoadOutline(L); break;
    case kSlotFormatComposite:
      error = slot->components ? LoadComposite(L, depth) : kAutoHintErrorFormat;
      break;
    default: error = kAutoHintErrorFormat;
  }
  if (error) return error;
  if (depth == 0) FinishGlyph(L, unscaled);
  return 0;
}
