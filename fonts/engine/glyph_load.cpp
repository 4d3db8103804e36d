/*
 * Turns a character code into outline points ready for rendering, or passes it to
 * GlyphMeasureBitmap when its block holds no outline. GlyphLoad looks the code up into the shared
 * level stack and decides on synthetic italic and bold. GlyphScale, which needs that stack filled,
 * sets up both axis grids, decodes the block and copies the result into the context's
 * renderPoints, renderTags and renderContours. The record gets its advance and pen steps on the
 * way.
 */
#include "fonts/engine/glyph_load.h"

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_bitmap.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/engine/truetype_glyph.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/outline_decode.h"

namespace {

constexpr int32_t kOversampling = 3;
// Must equal kBoldFaceWeight of the glyph cache, whose keys tell thickened faces from bold designs
// by the same limit.
constexpr int32_t kBoldWeight = 10;
constexpr int32_t kModeGrey = 0;
constexpr int32_t kModeSubpixel = 5;
constexpr int32_t kSubpixelFactor = 3;
constexpr int32_t kRenderScanConverter = 7;
constexpr int32_t kModeScanConverter = 7;
constexpr int32_t kWideningSizes = 35;
// The load flags of TrueType outlines: scaled, advance rounded to pixels.
constexpr int32_t kTrueTypeLoadFlags = 0;

void SetAxis(AxisGrid& a, uint8_t touch, int32_t ppem, int32_t level, int32_t widening) {
  // A pixel is 64 << shift units and shift is 3 - level: level 2 at 20 ppem gives shift 1, scale
  // 40, halfStep 64 and stepMask 127. A level above 3 would make the shift negative.
  int32_t g = kOversampling * level / 3;
  int32_t shift = kOversampling - g;
  a.touchBit = touch;
  a.shift = shift;
  a.scale = ppem << shift;
  a.halfStep = 32 << shift;
  a.stepMask = (64 << shift) - 1;
  a.widening = widening >> g;
}

int32_t Widening(const ByteSpan& block, int32_t ppem) {
  if (!block.U32(kBlockExtra) || !(block.U16(kBlockLast) & 1)) return 0;
  // One byte per size from offset 4, for sizes 0 to 34; others use the entry of size 0. So 12
  // reads byte 16 and 40 reads byte 4.
  return block.U8(4 + uint32_t(ppem >= kWideningSizes || ppem < 0 ? 0 : ppem));
}

void PenSteps(GlyphEngine* e, GlyphRecord* r, int64_t fontAdvance, int32_t upem) {
  int32_t a = r->advance;
  switch (e->context->angle) {
    case 0: r->xStep = a + 1; r->yStep = 0; break;
    case 90: r->xStep = 1; r->yStep = -a; break;
    case 180: r->xStep = 1 - a; r->yStep = 0; break;
    case 270: r->xStep = 1; r->yStep = a; break;
    default: {
      int32_t sine, cosine;
      SinCosDegrees(e->context->angle, &sine, &cosine);
      // Works from the unrounded font advance, with the cosine scaled by 4096: advance 600, size
      // 20, 1000 units per em and cosine 2048 give (6000 + 500) / 1000 + 1 = 7.
      int64_t f = fontAdvance * e->xSize;
      r->xStep = int32_t((((f * cosine) >> 12) + upem / 2) / upem + 1);
      r->yStep = int32_t((((f * sine) >> 12) + upem / 2) / upem);
    }
  }
}

}  // namespace

int GlyphLoad(GlyphEngine* e, uint16_t code, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  if (code == kNoCode || !c->levels) {
    r->kind = kGlyphNone;
    return 0;
  }
  if (e->header.pixelSize == 0) AutoHintSelectScript(e, code);
  else c->hintingMode = e->hintingMode;
  if (!CharLookup(e, code, c->levels)) {
    r->kind = kGlyphNone;
    return 0;
  }
  // Styles are synthesised only where the face lacks them itself; bold also needs angle 0.
  c->italicEffect = e->italic && !e->header.italic;
  c->boldEffect = e->bold && e->header.weight < kBoldWeight && e->angle == 0;
  c->outlineEffect = c->shadowEffect = c->edgeSmoothing = 0;
  c->angle = e->angle;
  ByteSpan block{c->levels->block, c->levels->blockLimit};
  if (block.U8(kBlockKind) & kKindOutlineBit) return GlyphScale(e, r);
  return GlyphMeasureBitmap(e, r);
}

int GlyphScale(GlyphEngine* e, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  GlyphLevelStack* st = c->levels;
  ByteSpan block{st->block, st->blockLimit};
  uint8_t kind = block.U8(kBlockKind);
  c->totalContours = c->totalPoints = 0;
  int32_t upem = block.U16(kBlockUnitsPerEm);
  if (upem == 0) return 0;
  if (kind == kKindTrueType && !IsTrueTypeBlock(st->font, st->block)) return 0;
  c->unitsPerEm = upem;
  r->image = nullptr;
  r->left = r->bottom = 0;
  r->width = r->height = 0;
  r->pitch = r->length = 0;
  int64_t fontAdvance = st->advance;
  r->reference = int32_t((int64_t(st->reference) * e->ySize + upem / 2) / upem);
  // Nothing to draw, but the pen still moves: advance 250 at size 20 with 1000 units per em is
  // (5000 + 500) / 1000 = 5, so xStep is 6 at angle 0.
  if (st->count == 0) {
    r->kind = kGlyphBlank;
    r->advance = int32_t((fontAdvance * e->xSize + upem / 2) / upem);
    PenSteps(e, r, fontAdvance, upem);
    return 1;
  }
  if (e->renderMode == kRenderScanConverter) c->modeWord = kModeScanConverter;
  else c->modeWord = (e->renderMode <= 2 && e->subpixelInEffect) ? kModeSubpixel : kModeGrey;
  c->oversampling = kOversampling;
  c->mono = 0;
  c->horizontalFactor = c->modeWord == kModeSubpixel ? kSubpixelFactor : 0;
  int32_t levelX, levelY;
  if (kind == kKindTrueType) {
    levelX = levelY = 3;
  } else {
    uint8_t grid = block.U8(kBlockGridLevels);
    // The instance's setting wins, held one higher so that 0 means unset. Next comes the font's
    // packed byte, where 9 gives 7 and so 1 for x and 3 for y; without it the level is 2.
    levelX = e->gridLevelX ? e->gridLevelX - 1 : (grid ? (grid - 2) >> 2 : 2);
    levelY = e->gridLevelY ? e->gridLevelY - 1 : (grid ? (grid - 2) & 3 : 2);
  }
  bool unscaled = c->hintingMode == kHintAuto;
  // For the auto-hinter the outline is decoded at one pixel per font unit and handed to
  // AutoHintFinishGlyph below.
  c->ppemX = unscaled ? upem : e->xSize;
  c->ppemY = unscaled ? upem : e->ySize;
  SetAxis(c->xAxis, 0x10, c->ppemX, levelX, Widening(block, c->ppemX));
  SetAxis(c->yAxis, 0x20, c->ppemY, levelY, Widening(block, c->ppemY));
  c->cubic = kind == kKindCubic;
  if (kind == kKindTrueType) {
    AutoHintSetFont(e, st->font);
    int32_t advance26 = 0;
    // The auto-hinter places a composite's components itself, each hinted
    // on its own.
    AutoHintModule* hinter = unscaled ? c->autoHint : nullptr;
    TrueTypeLoadGlyph(e, -1, kTrueTypeLoadFlags | (hinter ? kLoadNoRecurse : 0), &advance26,
                      hinter ? &hinter->components : nullptr);
    // Rounds up to whole pixels: 641 sixty-fourths become 11.
    r->advance = (advance26 + 63) >> 6;
    for (int32_t i = 0; i < c->totalPoints; ++i) {
      c->renderPoints[i].x = c->x[i];
      c->renderPoints[i].y = c->y[i];
      c->renderTags[i] = char(c->tags[i] & 3);
    }
    for (int32_t i = 0; i < c->totalContours; ++i) c->renderContours[i] = c->contourEnds[i];
  } else {
    int32_t levels = st->count;
    st->componentLoads = 0;
    for (int32_t level = levels - 1; level >= 0; --level) {
      if (!LoadGlyphLevel(e, level)) return 0;
      // Keeps count at level + 1 for each LoadGlyphLevel call; it is restored after the loop,
      // since 0 would mark the glyph as blank.
      st->count--;
    }
    st->count = levels;
    r->advance = int32_t((fontAdvance * e->xSize + upem / 2) / upem);
    for (int32_t i = 0; i < c->totalPoints; ++i) {
      // Takes the axis shift back out, leaving 64 units to a pixel: with shift 1, 1281 becomes
      // 640.
      c->renderPoints[i].x = c->x[i] >> c->xAxis.shift;
      c->renderPoints[i].y = c->y[i] >> c->yAxis.shift;
      c->renderTags[i] = char(c->tags[i] & 3);
    }
    for (int32_t i = 0; i < c->totalContours; ++i) c->renderContours[i] = c->contourEnds[i];
  }
  if (unscaled) AutoHintFinishGlyph(e, r, int32_t(fontAdvance));
  r->kind = kGlyphCoverage;
  // Comes last because it steps by the final r->advance.
  PenSteps(e, r, fontAdvance, upem);
  return 1;
}
