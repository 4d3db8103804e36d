/*
 * Picks a script for a character, measures that script's metrics when they are not held, and turns
 * the loaded outline into scaled render points. AutoHintSelectScript has to run before
 * AutoHintFinishGlyph, which takes the script and metrics it left in the module;
 * AutoHintSlotTransform then slants and turns the finished points. Measuring loads glyphs through
 * the same engine, so the module's busy flag stops that work from starting another measurement.
 * When no script is current, or no work memory is to be had, glyphs are only scaled.
 */
#include "fonts/outline/auto_hint.h"

#include <cstring>

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/strike.h"
#include "fonts/engine/truetype_tables.h"
#include "fonts/engine/font_store.h"
#include "fonts/outline/auto_hint_glyph.h"
#include "fonts/outline/auto_hint_loader.h"

namespace {

// A single instance serves every context that attaches, so face, metrics and current script are
// shared between them.
AutoHintModule g_Module;

struct CodeRange {
  uint32_t first, last;
};
// The grid fitter's work memory for one glyph, at most.
constexpr int64_t kMaxFitBytes = 1 << 20;
constexpr CodeRange kLatinRanges[] = {{0x0020, 0x007F}, {0x00A0, 0x00FF}, {0x0100, 0x2FFF}};
constexpr CodeRange kCjkRanges[] = {
    {0x2E80, 0x2EFF}, {0x2F00, 0x2FDF}, {0x3000, 0x303F}, {0x3040, 0x309F}, {0x30A0, 0x30FF},
    {0x3100, 0x312F}, {0x3130, 0x318F}, {0x31A0, 0x31BF}, {0x31C0, 0x31EF}, {0x31F0, 0x31FF},
    {0x3200, 0x32FF}, {0x3300, 0x33FF}, {0x3400, 0x4DBF}, {0x4DC0, 0x4DFF}, {0x4E00, 0x9FFF},
    {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0x20000, 0x2A6DF}, {0x2F800, 0x2FA1F}};

void MarkRange(uint8_t* map, CodeRange r, uint8_t script) {
  // Ranges above the map (U+20000 and up) mark nothing.
  for (uint32_t c = r.first; c <= r.last && c < uint32_t(kScriptMapSize); ++c) map[c] = script;
}

int32_t RoundUp4(int64_t v) { return int32_t((v + 3) & ~int64_t(3)); }

// Measures a script's metrics at the unscaled size of the character's font;
// false when the character cannot be looked up.
bool MeasureMetrics(GlyphEngine* e, AutoHintModule* m, uint16_t code, uint8_t script) {
  GlyphEngineContext* c = e->context;
  // The engine is borrowed for the measurement. These settings are put back whether or not the
  // character is found.
  struct Saved {
    int32_t xSize, ySize, hintingMode, outlinesOnly;
  } saved{e->xSize, e->ySize, e->hintingMode, e->outlinesOnly};
  int32_t contextMode = c->hintingMode;
  // While set, AutoHintSelectScript returns at once and AutoHintSetFont selects no strike, so the
  // lookup below cannot recurse into a new measurement.
  m->busy = 1;
  e->hintingMode = kHintOff;
  c->hintingMode = kHintOff;
  e->outlinesOnly = 1;
  bool found = c->levels && CharLookup(e, code, c->levels);
  if (found) {
    int32_t upem = ByteSpan{c->levels->block, c->levels->blockLimit}.U16(kBlockUnitsPerEm);
    // Falls back to the header's em and then to 1000, so the size set below is never zero.
    // c->unitsPerEm keeps the chosen value after the return.
    if (upem <= 0) upem = e->header.unitsPerEm > 0 ? e->header.unitsPerEm : 1000;
    c->unitsPerEm = upem;
    // With the size equal to the em, one font unit comes out as one pixel, which leaves the
    // measurements in font units.
    e->xSize = e->ySize = upem;
    GlyphEngineForgetSize(e);
    // Has to come before the metrics are measured, since it fills in the face data for this font.
    AutoHintSetFont(e, c->levels->font);
    AutoHintMetricsInit(e, &m->metrics[script], script);
    m->metricsValid[script] = 1;
  }
  e->xSize = saved.xSize;
  e->ySize = saved.ySize;
  e->hintingMode = saved.hintingMode;
  e->outlinesOnly = saved.outlinesOnly;
  c->hintingMode = contextMode;
  // Repeated after the sizes are restored, so that nothing worked out for the em size is used for
  // the real one.
  GlyphEngineForgetSize(e);
  m->busy = 0;
  return found;
}

// The context's outline as the slot takes it: font units (the loader left
// them shifted by the given amount), with the glyph's advance and box in
// font units, and vertical metrics from the em (no vertical table is read).
void SlotFromContext(GlyphEngineContext* c, AutoHintSlot* slot, int32_t advance, int32_t xShift, int32_t yShift) {
  // Points and contours beyond the slot's capacity are dropped rather than written past its
  // arrays.
  int32_t n = c->totalPoints <= slot->pointCapacity ? c->totalPoints : slot->pointCapacity;
  int32_t k = c->totalContours <= slot->contourCapacity ? c->totalContours : slot->contourCapacity;
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t x = c->x[i] >> xShift, y = c->y[i] >> yShift;
    slot->points[i] = {x, y};
    slot->tags[i] = char(c->tags[i] & 3);
    // The first point seeds the box, so an outline far from the origin is not stretched to include
    // it. Without points the box stays zero.
    if (i == 0 || x < xMin) xMin = x;
    if (i == 0 || x > xMax) xMax = x;
    if (i == 0 || y < yMin) yMin = y;
    if (i == 0 || y > yMax) yMax = y;
  }
  // A contour end past the kept points is pulled back to the last of them.
  for (int32_t i = 0; i < k; ++i) slot->contours[i] = c->contourEnds[i] < n ? c->contourEnds[i] : short(n - 1);
  slot->format = kSlotFormatOutline;
  // The slot starts as a plain outline; callers holding a composite set format and components
  // after this call.
  slot->components = nullptr;
  slot->pointCount = n;
  slot->contourCount = k;
  AutoHintSlotMetrics& m = slot->metrics;
  m.width = xMax - xMin;
  m.height = yMax - yMin;
  m.horiBearingX = xMin;
  m.horiBearingY = yMax;
  m.horiAdvance = advance;
  m.vertAdvance = c->unitsPerEm;
  // Centres the glyph on the vertical origin and in the em: xMin 100 with advance 600 gives -200,
  // and a height of 700 in an em of 1000 gives 150.
  m.vertBearingX = xMin - advance / 2;
  m.vertBearingY = (m.vertAdvance - m.height) / 2;
}

// A component glyph of a TrueType composite, by glyph index, unscaled.
int32_t LoadComponentGlyph(AutoHintLoader* L, int32_t code) {
  auto* e = static_cast<GlyphEngine*>(L->sourceContext);
  GlyphEngineContext* c = e->context;
  AutoHintModule* m = c->autoHint;
  if (!c->levels || !IsTrueTypeBlock(c->levels->font, c->levels->block)) return kAutoHintErrorFormat;
  c->totalPoints = c->totalContours = 0;
  int32_t advance = 0;
  // A composite comes back as its component list, without points. That list is the module's only
  // one and the next load overwrites it, so entries still needed must be taken first.
  int32_t error = TrueTypeLoadGlyph(e, code, kLoadNoScale | kLoadNoHinting | kLoadNoRecurse, &advance, &m->components);
  if (error) return error;
  // No shift is needed, because the glyph was loaded unscaled.
  SlotFromContext(c, L->slot, advance, 0, 0);
  if (m->components.count > 0) {
    L->slot->format = kSlotFormatComposite;
    L->slot->components = &m->components;
  }
  return 0;
}

void* StoreAlloc(int32_t n) { return g_GlyphContext.store->alloc(n); }
void StoreRelease(void* p) { g_GlyphContext.store->release(p); }

// Every glyph of one em shares the face's single advance.
bool FixedWidth(const FontStream* font) {
  return font && IsTrueTypeBlock(font, font->firstBlock) && TablesOf(font->firstBlock)->slots[kTableHmtx].word == 1;
}

}  // namespace

int32_t AutoHintMemorySize(const GlyphEngine* e) {
  // Leaves 4 to 7 points and 2 or 3 contours beyond the header's limits: 100 points count as 104
  // and 10 contours as 12.
  int64_t P = (int64_t(e->header.maxPoints) + 7) & ~int64_t(3);
  int64_t C = (int64_t(e->header.maxContours) + 3) & ~int64_t(1);
  int64_t L = e->header.levelCount ? e->header.levelCount : 1;
  int64_t I = RoundUp4(e->header.levelDataSize < 0 ? 0 : e->header.levelDataSize);
  int64_t a = RoundUp4(17 * P + 2 * C), b = RoundUp4(9 * P + 2 * C + 32 * L + 131584);
  // The areas a and b are alternatives, so only the larger is counted; the other terms are added
  // to either.
  int64_t size = (a > b ? a : b) + RoundUp4((I + 20) * L + 8 * P + 72540) + 192 * P;
  return size > 0x7FFFFFF0 ? 0x7FFFFFF0 : int32_t(size);
}

void AutoHintAttach(GlyphEngineContext* c, uint8_t* scriptMap, bool fresh) {
  if (!scriptMap) {
    c->autoHint = nullptr;
    g_Module.scriptMap = nullptr;
    return;
  }
  c->autoHint = &g_Module;
  // Attaching the same map again keeps the metrics already measured. The fresh flag forces a
  // rebuild when new memory happens to have the old address.
  bool rebuild = fresh || g_Module.scriptMap != scriptMap;
  g_Module.scriptMap = scriptMap;
  if (rebuild) AutoHintBuildScriptMap(&g_Module);
}

// Only the valid flags are cleared, not the metrics themselves, so a script's metrics may be read
// only while its flag is set. Face and script map stay.
void AutoHintModuleReset(AutoHintModule* m) {
  std::memset(m->metricsValid, 0, sizeof m->metricsValid);
  m->cacheXSize = m->cacheYSize = 0;
  m->currentScript = kScriptDummy;
  m->busy = 0;
  m->obliquePending = m->rotationPending = 0;
}

void AutoHintBuildScriptMap(AutoHintModule* m) {
  AutoHintModuleReset(m);
  // Forgetting the face makes the next AutoHintSetFont read the face data again.
  m->face = nullptr;
  m->xPixels = m->yPixels = 0;
  if (!m->scriptMap) return;
  std::memset(m->scriptMap, kScriptLatin, kScriptMapSize);
  for (CodeRange r : kLatinRanges) MarkRange(m->scriptMap, r, kScriptLatin);
  // Must follow the Latin ranges: U+2E80 to U+2FDF lies in both sets, and the later mark wins.
  for (CodeRange r : kCjkRanges) MarkRange(m->scriptMap, r, kScriptCjk);
}

uint8_t AutoHintScriptOf(const AutoHintModule* m, uint32_t code) {
  if (!m || !m->scriptMap || code >= uint32_t(kScriptMapSize)) return kScriptLatin;
  return m->scriptMap[code];
}

// Returns 3 to carry on with the glyph, hinted or not, and 0 when metrics were needed but the
// character could not be looked up.
int AutoHintSelectScript(GlyphEngine* e, uint16_t code) {
  GlyphEngineContext* c = e->context;
  AutoHintModule* m = c->autoHint;
  if (!m) {
    c->hintingMode = e->hintingMode;
    return 3;
  }
  if (m->busy) return 3;
  int32_t mode = e->hintingMode;
  bool hint = false;
  if (mode == kHintAutomatic) {
    // Without a configured maximum the range is 1 to 20. Sizes under 9 are hinted even below the
    // minimum: with 12 to 16 set, size 8 is hinted, 10 is not and 14 is.
    int32_t lo = e->autoHintMax ? e->autoHintMin : 1, hi = e->autoHintMax ? e->autoHintMax : 20;
    hint = (e->ySize >= lo && e->ySize <= hi) || e->ySize < 9;
    c->hintingMode = hint ? kHintAuto : kHintOff;
  } else {
    hint = mode == kHintAuto;
    c->hintingMode = mode;
  }
  if (!hint) {
    // Leaves the dummy script current, which makes AutoHintFinishGlyph scale without fitting.
    AutoHintModuleReset(m);
    return 3;
  }
  // Metrics are held for one pair of sizes at a time, and a change in either drops those of every
  // script.
  if (e->xSize != m->cacheXSize || e->ySize != m->cacheYSize) AutoHintModuleReset(m);
  uint8_t script = AutoHintScriptOf(m, code);
  if (!m->metricsValid[script] && !MeasureMetrics(e, m, code, script)) return 0;
  // Recorded only after a successful measurement; after a failed one that followed a reset, the
  // sizes stay 0.
  m->cacheXSize = e->xSize;
  m->cacheYSize = e->ySize;
  m->currentScript = script;
  // The grid fitter (segments, edges, stems and point alignment) hints the
  // glyph from these metrics when it is loaded; it joins here.
  return 3;
}

void AutoHintFaceInit(GlyphEngine* e, FontStream* font, AutoHintFace* f) {
  std::memset(f, 0, sizeof *f);
  if (font && IsTrueTypeBlock(font, font->firstBlock)) {
    ByteSpan head = PooledTable(font->firstBlock, kTableHead), maxp = PooledTable(font->firstBlock, kTableMaxp);
    f->flags = head.U16(16);
    f->unitsPerEm = head.U16(18);
    f->xMin = head.S16(36);
    f->yMin = head.S16(38);
    f->xMax = head.S16(40);
    f->yMax = head.S16(42);
    f->macStyle = head.U16(44);
    f->lowestPpem = head.U16(46);
    f->directionHint = head.S16(48);
    f->glyphCount = maxp.U16(4);
    // Listed in the order of the maxp fields, because the loop pairs entry i with offset 6 + 2 *
    // i: the first is read at 6 and the last at 30.
    int32_t* limits[] = {&f->maxPoints, &f->maxContours, &f->maxCompositePoints, &f->maxCompositeContours,
                         &f->maxZones, &f->maxTwilightPoints, &f->maxStorage, &f->maxFunctionDefs,
                         &f->maxInstructionDefs, &f->maxStackElements, &f->maxInstructionBytes,
                         &f->maxComponentElements, &f->maxComponentDepth};
    for (int i = 0; i < 13; ++i) *limits[i] = maxp.U16(6 + 2 * uint64_t(i));
    return;
  }
  // Other fonts have no such tables, so the limits come from the engine's header. The context's em
  // must be set by now. Fields not named here stay zero.
  f->unitsPerEm = e->context->unitsPerEm;
  f->maxPoints = e->header.maxPoints;
  f->maxContours = e->header.maxContours;
  f->maxComponentDepth = e->header.levelCount ? e->header.levelCount - 1 : 0;
}

// Gives the 16.16 factor from font units to 26.6 pixels, hence the 22 bits (16 + 6). For 12 pixels
// and an em of 1000 it is 50332, and 500 units then scale to 384, which is 6 pixels. An em of zero
// or less, or a result too large, gives the maximum.
int32_t AutoHintScale(int32_t pixels, int32_t unitsPerEm) {
  if (unitsPerEm <= 0) return 0x7FFFFFFF;
  int64_t v = (int64_t(pixels) * (int64_t(1) << 22) + unitsPerEm / 2) / unitsPerEm;
  return v > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(v);
}

void AutoHintSetFont(GlyphEngine* e, FontStream* font) {
  GlyphEngineContext* c = e->context;
  AutoHintModule* m = c->autoHint;
  bool changed = !m || m->face != font;
  if (m && changed) {
    m->face = font;
    AutoHintFaceInit(e, font, &m->faceInfo);
    m->faceUnitsPerEm = m->faceInfo.unitsPerEm;
    // Zero sizes make the check below count the size as changed too.
    m->xPixels = m->yPixels = 0;
  }
  bool sizeChanged = !m || m->xPixels != e->xSize || m->yPixels != e->ySize || !c->size.computed;
  if (!sizeChanged && !changed) return;
  if (m) {
    m->xPixels = e->xSize;
    m->yPixels = e->ySize;
  }
  // The strike depends on the real size, so none is selected while metrics are measured at the em
  // size.
  if (HeaderIsTrueType(e->header) && !(m && m->busy)) StrikeSelect(e, font);
}

void AutoHintFinishGlyph(GlyphEngine* e, GlyphRecord* r, int32_t fontAdvance) {
  GlyphEngineContext* c = e->context;
  AutoHintModule* m = c->autoHint;
  int32_t upem = c->unitsPerEm;
  AutoHintScaler scaler{AutoHintScale(e->xSize, upem), AutoHintScale(e->ySize, upem), 0, 0, 0, 0};
  // Metrics left from an earlier glyph count only while their valid flag is set and a real script
  // is current.
  bool fitted = m && m->metricsValid[m->currentScript] && m->currentScript != kScriptDummy;
  AutoHintMetrics* metrics = fitted ? &m->metrics[m->currentScript] : nullptr;
  if (metrics) {
    metrics->scaler = scaler;
    if (m->currentScript == kScriptLatin) {
      AutoHintScaleAxis(metrics, 0);
      AutoHintScaleAxis(metrics, 1);
    } else {
      metrics->axis[0].scale = scaler.xScale;
      metrics->axis[1].scale = scaler.yScale;
      // Here cur and fit get the same value, so these widths are scaled but not rounded to the
      // grid.
      for (AutoHintAxis& a : metrics->axis)
        for (int32_t w = 0; w < a.widthCount; ++w) a.widths[w].cur = a.widths[w].fit = FT_MulFix(a.widths[w].org, a.scale);
    }
  }
  bool trueType = c->levels && IsTrueTypeBlock(c->levels->font, c->levels->block);
  bool composite = trueType && m && m->components.count > 0;
  // The slot's arrays, beside the render outline the loader builds.
  int32_t P = c->pointCapacity, C = c->contourCapacity;
  // One block holds points, contour ends and tags in that order. Going from the widest type to the
  // narrowest keeps each array aligned without padding.
  int64_t bytes = int64_t(P) * int64_t(sizeof(FT_Vector) + 1) + int64_t(C) * int64_t(sizeof(short)) + 16;
  auto* block = m && bytes <= kMaxFitBytes ? static_cast<uint8_t*>(c->store->alloc(int32_t(bytes))) : nullptr;
  if (!block && composite) {
    // Without a slot the composite is loaded whole and only scaled.
    c->totalPoints = c->totalContours = 0;
    int32_t advance26 = 0;
    TrueTypeLoadGlyph(e, -1, 0, &advance26);
  }
  // Reached without a module, when the block would exceed kMaxFitBytes, or when the store has no
  // memory.
  if (!block) {
    for (int32_t i = 0; i < c->totalPoints; ++i) {
      c->renderPoints[i] = {FT_MulFix((c->x[i] >> c->xAxis.shift) >> 6, scaler.xScale),
                            FT_MulFix((c->y[i] >> c->yAxis.shift) >> 6, scaler.yScale)};
      c->renderTags[i] = char(c->tags[i] & 3);
    }
    for (int32_t i = 0; i < c->totalContours; ++i) c->renderContours[i] = c->contourEnds[i];
    // Rounds to the nearest pixel: 600 units at size 12 in an em of 1000 is 7.2 and gives 7.
    if (r) r->advance = int32_t((int64_t(fontAdvance) * e->xSize + upem / 2) / upem);
    return;
  }
  AutoHintSlot slot{};
  slot.pointCapacity = P;
  slot.contourCapacity = C;
  slot.points = reinterpret_cast<FT_Vector*>(block);
  slot.contours = reinterpret_cast<short*>(block + int64_t(P) * int64_t(sizeof(FT_Vector)));
  slot.tags = reinterpret_cast<char*>(block + int64_t(P) * int64_t(sizeof(FT_Vector)) + int64_t(C) * int64_t(sizeof(short)));
  if (!trueType && !m->busy) AutoHintSetFont(e, c->levels ? c->levels->font : nullptr);
  // Takes off the axis shift and the 6 fraction bits in one step: with a shift of 4, 500 units are
  // held as 512000 and shifted down by 10.
  SlotFromContext(c, &slot, fontAdvance, c->xAxis.shift + 6, c->yAxis.shift + 6);
  if (composite) {
    slot.format = kSlotFormatComposite;
    slot.components = &m->components;
  }
  AutoHintLoader L{};
  L.slot = &slot;
  L.metrics = metrics;
  L.script = fitted ? m->currentScript : kScriptDummy;
  // With metrics the scales come from the axes prepared above, so points and stem widths are
  // scaled alike.
  L.xScale = metrics ? metrics->axis[0].scale : scaler.xScale;
  L.yScale = metrics ? metrics->axis[1].scale : scaler.yScale;
  L.hintAdvance = fitted && m->currentScript == kScriptLatin;
  L.fixedWidth = FixedWidth(c->levels ? c->levels->font : nullptr);
  L.pointCapacity = P;
  L.contourCapacity = C;
  // The loader writes straight into the context's render arrays; the block above is only its
  // input.
  L.points = c->renderPoints;
  L.tags = c->renderTags;
  L.contours = c->renderContours;
  L.alloc = StoreAlloc;
  L.release = StoreRelease;
  L.source = LoadComponentGlyph;
  L.sourceContext = e;
  // A glyph that fails keeps what was loaded of it.
  int32_t error = AutoHintLoaderLoad(&L, -1, 0);
  // LoadComponentGlyph restarts these totals for each component, so the final counts have to come
  // from the loader.
  c->totalPoints = L.pointCount;
  c->totalContours = L.contourCount;
  // Otherwise a later glyph that leaves the list alone would be taken for a composite.
  if (m) m->components.count = 0;
  c->store->release(block);
  // After an error the slot's advance may not be set, so the distance between the two phantom
  // points stands in.
  int32_t advance = error ? int32_t(L.pp2.x - L.pp1.x) : slot.advance;
  // Rounds up to whole pixels: 450 in 26.6, just over 7 pixels, becomes 8.
  if (r) r->advance = (advance + 63) >> 6;
}

void AutoHintSlotTransform(GlyphEngine* e) {
  GlyphEngineContext* c = e->context;
  int32_t n = c->totalPoints;
  FT_Vector* p = c->renderPoints;
  if (c->italicEffect) {
    // Slants by 13/64 of the height, so a point at y 640 moves right by 130. It comes before the
    // rotation because the slant is meant along the upright baseline.
    for (int32_t i = 0; i < n; ++i) p[i].x += (p[i].y * 13) >> 6;
    // Clearing the request keeps the slant from being applied twice.
    c->italicEffect = 0;
  }
  int32_t a = c->angle;
  if (a == 0) return;
  int32_t sine, cosine;
  SinCosDegrees(a, &sine, &cosine);
  for (int32_t i = 0; i < n; ++i) {
    // Both results need both old coordinates, so they are copied before either is overwritten.
    FT_Pos x = p[i].x, y = p[i].y;
    switch (a) {
      // Quarter turns only swap and negate, which is exact: at 90 the point (64, 128) becomes
      // (128, -64).
      case 90: p[i].x = y; p[i].y = -x; break;
      case 180: p[i].x = -x; p[i].y = -y; break;
      case 270: p[i].x = -y; p[i].y = x; break;
      default:
        // Sine and cosine carry 12 fraction bits. The products are formed in 64 bits so that large
        // coordinates do not overflow before the shift.
        p[i].x = FT_Pos((int64_t(cosine) * x - int64_t(sine) * y) >> 12);
        p[i].y = FT_Pos((int64_t(sine) * x + int64_t(cosine) * y) >> 12);
    }
  }
}
