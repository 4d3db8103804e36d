#include "fonts/outline/auto_hint.h"

#include <cstring>

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/strike.h"
#include "fonts/engine/truetype_tables.h"
#include "fonts/engine/font_store.h"
#include "fonts/outline/auto_hint_glyph.h"

namespace {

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
  struct Saved {
    int32_t xSize, ySize, hintingMode, outlinesOnly;
  } saved{e->xSize, e->ySize, e->hintingMode, e->outlinesOnly};
  int32_t contextMode = c->hintingMode;
  m->busy = 1;
  e->hintingMode = kHintOff;
  c->hintingMode = kHintOff;
  e->outlinesOnly = 1;
  bool found = c->levels && CharLookup(e, code, c->levels);
  if (found) {
    int32_t upem = ByteSpan{c->levels->block, c->levels->blockLimit}.U16(kBlockUnitsPerEm);
    if (upem <= 0) upem = e->header.unitsPerEm > 0 ? e->header.unitsPerEm : 1000;
    c->unitsPerEm = upem;
    e->xSize = e->ySize = upem;
    GlyphEngineForgetSize(e);
    AutoHintSetFont(e, c->levels->font);
    AutoHintMetricsInit(e, &m->metrics[script], script);
    m->metricsValid[script] = 1;
  }
  e->xSize = saved.xSize;
  e->ySize = saved.ySize;
  e->hintingMode = saved.hintingMode;
  e->outlinesOnly = saved.outlinesOnly;
  c->hintingMode = contextMode;
  GlyphEngineForgetSize(e);
  m->busy = 0;
  return found;
}

// Fits the render outline to the grid from its font-unit coordinates; a
// glyph whose work memory cannot be had, or whose arrays overflow, stays as
// scaled.
void FitGlyph(GlyphEngine* e, AutoHintModule* m, AutoHintEdgeSpan* span) {
  GlyphEngineContext* c = e->context;
  int32_t n = c->totalPoints;
  if (n <= 0 || c->totalContours <= 0) return;
  int64_t hintBytes = AutoHintGlyphMemory(n);
  int64_t bytes = hintBytes + 2 * int64_t(n) * int64_t(sizeof(int32_t));
  if (bytes > kMaxFitBytes) return;
  auto* block = static_cast<uint8_t*>(c->store->alloc(int32_t(bytes)));
  if (!block) return;
  auto* fx = reinterpret_cast<int32_t*>(block + hintBytes);
  int32_t* fy = fx + n;
  for (int32_t i = 0; i < n; ++i) {
    fx[i] = (c->x[i] >> c->xAxis.shift) >> 6;
    fy[i] = (c->y[i] >> c->yAxis.shift) >> 6;
  }
  AutoHintApplyGlyph(&m->metrics[m->currentScript], m->currentScript, fx, fy, c->renderTags, n,
                     c->renderContours, c->totalContours, block, c->renderPoints, span);
  c->store->release(block);
}

}  // namespace

int32_t AutoHintMemorySize(const GlyphEngine* e) {
  int64_t P = (int64_t(e->header.maxPoints) + 7) & ~int64_t(3);
  int64_t C = (int64_t(e->header.maxContours) + 3) & ~int64_t(1);
  int64_t L = e->header.levelCount ? e->header.levelCount : 1;
  int64_t I = RoundUp4(e->header.levelDataSize < 0 ? 0 : e->header.levelDataSize);
  int64_t a = RoundUp4(17 * P + 2 * C), b = RoundUp4(9 * P + 2 * C + 32 * L + 131584);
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
  bool rebuild = fresh || g_Module.scriptMap != scriptMap;
  g_Module.scriptMap = scriptMap;
  if (rebuild) AutoHintBuildScriptMap(&g_Module);
}

void AutoHintModuleReset(AutoHintModule* m) {
  std::memset(m->metricsValid, 0, sizeof m->metricsValid);
  m->cacheXSize = m->cacheYSize = 0;
  m->currentScript = kScriptDummy;
  m->busy = 0;
  m->obliquePending = m->rotationPending = 0;
}

void AutoHintBuildScriptMap(AutoHintModule* m) {
  AutoHintModuleReset(m);
  m->face = nullptr;
  m->xPixels = m->yPixels = 0;
  if (!m->scriptMap) return;
  std::memset(m->scriptMap, kScriptLatin, kScriptMapSize);
  for (CodeRange r : kLatinRanges) MarkRange(m->scriptMap, r, kScriptLatin);
  for (CodeRange r : kCjkRanges) MarkRange(m->scriptMap, r, kScriptCjk);
}

uint8_t AutoHintScriptOf(const AutoHintModule* m, uint32_t code) {
  if (!m || !m->scriptMap || code >= uint32_t(kScriptMapSize)) return kScriptLatin;
  return m->scriptMap[code];
}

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
    int32_t lo = e->autoHintMax ? e->autoHintMin : 1, hi = e->autoHintMax ? e->autoHintMax : 20;
    hint = (e->ySize >= lo && e->ySize <= hi) || e->ySize < 9;
    c->hintingMode = hint ? kHintAuto : kHintOff;
  } else {
    hint = mode == kHintAuto;
    c->hintingMode = mode;
  }
  if (!hint) {
    AutoHintModuleReset(m);
    return 3;
  }
  if (e->xSize != m->cacheXSize || e->ySize != m->cacheYSize) AutoHintModuleReset(m);
  uint8_t script = AutoHintScriptOf(m, code);
  if (!m->metricsValid[script] && !MeasureMetrics(e, m, code, script)) return 0;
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
    int32_t* limits[] = {&f->maxPoints, &f->maxContours, &f->maxCompositePoints, &f->maxCompositeContours,
                         &f->maxZones, &f->maxTwilightPoints, &f->maxStorage, &f->maxFunctionDefs,
                         &f->maxInstructionDefs, &f->maxStackElements, &f->maxInstructionBytes,
                         &f->maxComponentElements, &f->maxComponentDepth};
    for (int i = 0; i < 13; ++i) *limits[i] = maxp.U16(6 + 2 * uint64_t(i));
    return;
  }
  f->unitsPerEm = e->context->unitsPerEm;
  f->maxPoints = e->header.maxPoints;
  f->maxContours = e->header.maxContours;
  f->maxComponentDepth = e->header.levelCount ? e->header.levelCount - 1 : 0;
}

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
    m->xPixels = m->yPixels = 0;
  }
  bool sizeChanged = !m || m->xPixels != e->xSize || m->yPixels != e->ySize || !c->size.computed;
  if (!sizeChanged && !changed) return;
  if (m) {
    m->xPixels = e->xSize;
    m->yPixels = e->ySize;
  }
  if (HeaderIsTrueType(e->header) && !(m && m->busy)) StrikeSelect(e, font);
}

void AutoHintFinishGlyph(GlyphEngine* e, GlyphRecord* r, int32_t fontAdvance) {
  GlyphEngineContext* c = e->context;
  AutoHintModule* m = c->autoHint;
  int32_t upem = c->unitsPerEm;
  AutoHintScaler scaler{AutoHintScale(e->xSize, upem), AutoHintScale(e->ySize, upem), 0, 0, 0, 0};
  if (m) {
    AutoHintMetrics& metrics = m->metrics[m->currentScript];
    metrics.scaler = scaler;
    if (m->currentScript == kScriptLatin) {
      AutoHintScaleAxis(&metrics, 0);
      AutoHintScaleAxis(&metrics, 1);
    } else {
      metrics.axis[0].scale = scaler.xScale;
      metrics.axis[1].scale = scaler.yScale;
      for (AutoHintAxis& a : metrics.axis)
        for (int32_t w = 0; w < a.widthCount; ++w) a.widths[w].cur = a.widths[w].fit = FT_MulFix(a.widths[w].org, a.scale);
    }
  }
  // The outline in whole font units, as the glyph slot holds it.
  for (int32_t i = 0; i < c->totalPoints; ++i) {
    int32_t ux = (c->x[i] >> c->xAxis.shift) >> 6, uy = (c->y[i] >> c->yAxis.shift) >> 6;
    c->renderPoints[i].x = FT_MulFix(ux, scaler.xScale);
    c->renderPoints[i].y = FT_MulFix(uy, scaler.yScale);
    c->renderTags[i] = char(c->tags[i] & 3);
  }
  for (int32_t i = 0; i < c->totalContours; ++i) c->renderContours[i] = c->contourEnds[i];
  AutoHintEdgeSpan span{};
  bool fitted = m && m->metricsValid[m->currentScript] && m->currentScript != kScriptDummy;
  if (fitted) FitGlyph(e, m, &span);
  // Phantom points: the CJK class does not hint the advance, so only the
  // latin class fits them to its x edges; both are then on the pixel grid.
  int32_t left = 0, right = int32_t(FT_MulFix(fontAdvance, scaler.xScale));
  if (!fitted || m->currentScript != kScriptLatin) span.count = 0;
  AutoHintFitPhantoms(&span, &left, &right);
  if (left != 0)
    for (int32_t i = 0; i < c->totalPoints; ++i) c->renderPoints[i].x -= left;
  if (r) r->advance = (right - left + 63) >> 6;
}

void AutoHintSlotTransform(GlyphEngine* e) {
  GlyphEngineContext* c = e->context;
  int32_t n = c->totalPoints;
  FT_Vector* p = c->renderPoints;
  if (c->italicEffect) {
    for (int32_t i = 0; i < n; ++i) p[i].x += (p[i].y * 13) >> 6;
    c->italicEffect = 0;
  }
  int32_t a = c->angle;
  if (a == 0) return;
  int32_t sine, cosine;
  SinCosDegrees(a, &sine, &cosine);
  for (int32_t i = 0; i < n; ++i) {
    FT_Pos x = p[i].x, y = p[i].y;
    switch (a) {
      case 90: p[i].x = y; p[i].y = -x; break;
      case 180: p[i].x = -x; p[i].y = -y; break;
      case 270: p[i].x = -y; p[i].y = x; break;
      default:
        p[i].x = FT_Pos((int64_t(cosine) * x - int64_t(sine) * y) >> 12);
        p[i].y = FT_Pos((int64_t(sine) * x + int64_t(cosine) * y) >> 12);
    }
  }
}
