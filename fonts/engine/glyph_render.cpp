/*
 * Turns the context's render outline into a record's image by one of two paths, picked by the mode
 * word: the engine's own scan converter, or FreeType's smooth rasterizer with one or three samples
 * across a pixel. GlyphRenderOutline runs the slot transform first, lets the chosen path set the
 * record's box, pitch and image, and then adjusts the bottom, filters subpixel rows and applies
 * effects. Both paths read the same context arrays and reserve their images from the context.
 * RenderGrey shifts the points in place, so they no longer hold the outline's position afterwards.
 */
#include "fonts/engine/glyph_render.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <cstring>

#include "fonts/engine/char_lookup.h"
#include "fonts/engine/engine_memory.h"
#include "fonts/engine/glyph_bitmap.h"
#include "fonts/engine/glyph_engine.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/scan_convert.h"

namespace {

constexpr int32_t kTenThousand = 10000;
constexpr int32_t kModeSubpixelWord = 5;
constexpr int32_t kModeScanConverter = 7;
// Boxes larger than this many ems (plus a margin) are refused: such glyphs
// come only from broken or hostile fonts.
constexpr int32_t kMaxBoxEms = 8;
constexpr int32_t kBoxMargin = 64;
constexpr int32_t kMaxBoxPixels = 4096;

struct SpanTarget {
  uint8_t* image;
  int32_t pitch;
  int32_t width;
  int32_t rows;
};

// FreeType's y grows upwards from the bottom of the box, so row 0 of the image is the bottom row.
// Pixels outside the target are dropped.
void WriteSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* t = static_cast<SpanTarget*>(user);
  if (y < 0 || y >= t->rows) return;
  uint8_t* row = t->image + y * t->pitch;
  for (int i = 0; i < count; ++i) {
    int32_t x = spans[i].x, n = spans[i].len;
    uint8_t v = CoverageFromSpan(spans[i].coverage);
    for (int32_t k = 0; k < n; ++k)
      if (x + k >= 0 && x + k < t->width) row[x + k] = v;
  }
}

// The descent is in ten-thousandths of ySize: -2100 at size 16 gives -33600, whose magnitude
// rounds up, so the result is -4 pixels.
int32_t DescentPixels(int32_t descent, int32_t ySize) {
  int64_t n = int64_t(descent) * ySize;
  int64_t q = (n < 0 ? -n : n);
  q = (q + kTenThousand - 1) / kTenThousand;  // away from zero
  return int32_t(n < 0 ? -q : q);
}

// Dropout control is on below 64 pixels per em (with oversampling).
constexpr int32_t kDropoutScale = 64;

}  // namespace

int RenderScanConverted(GlyphEngine* e, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  ScanConverter s{};
  s.contours = c->totalContours;
  s.contourEnds = c->renderContours;
  s.points = c->totalPoints;
  s.point = c->renderPoints;
  s.tags = c->renderTags;
  s.cubic = c->cubic;
  s.dropout = c->xAxis.scale < kDropoutScale || c->yAxis.scale < kDropoutScale;
  s.boldExtension = c->boldEffect;
  s.mono = c->scanMono;
  s.exponent = c->scanSampleExponent;
  // Exponent 2 gives 4 samples per pixel; one outside 0..3 gives a factor of 0 and is never used
  // as a shift.
  int32_t factor = s.exponent >= 0 && s.exponent <= 3 ? 1 << s.exponent : 0;
  // The render outline is in 26.6 device units: the remaining shift takes it
  // to the sample grid.
  s.x = {factor, s.exponent, c->horizontalFactor == 3};
  s.y = {factor, s.exponent, 0};
  r->image = nullptr;
  int ok = ScanPrepareGlyph(&s, r);
  // The converter has its own copy by now. Clearing comes before the result is tested, so a failed
  // glyph does not pass its bold on to the next.
  c->boldEffect = 0;
  if (!ok) return -1;
  if (r->kind == kScanBlank) return 0;
  uint8_t* block = ReserveScanBlock(c, ScanWorkBytes(&s));
  if (!block) return -1;
  if (r->kind != kScanMonoPadded) {
    r->image = ReserveImage(c, r->length);
    if (!r->image) return -1;
  }
  ScanAttachWork(&s, block);
  ScanDrawOutline(&s, 1);
  ScanFill(&s);
  ScanStoreBytes(&s);
  ScanConvertBitmap(&s, r);
  return 0;
}

int RenderGrey(GlyphEngine* e, GlyphRecord* r, int32_t f) {
  GlyphEngineContext* c = e->context;
  FT_Outline outline{};
  outline.n_points = short(c->totalPoints);
  outline.n_contours = short(c->totalContours);
  outline.points = c->renderPoints;
  outline.tags = c->renderTags;
  outline.contours = c->renderContours;
  outline.flags = 0;  // nonzero winding
  FT_BBox box{};
  if (outline.n_points > 0) FT_Outline_Get_CBox(&outline, &box);
  // The box grows outwards to whole pixels: x from -10 to 70 becomes -64 to 128, three pixels.
  // Masking also floors negative values, which a division would round towards zero.
  FT_Pos xMin = box.xMin & ~63, yMin = box.yMin & ~63;
  FT_Pos xMax = (box.xMax + 63) & ~63, yMax = (box.yMax + 63) & ~63;
  if (c->boldEffect) xMax += 64 * (f ? f : 1);
  int64_t rows = (yMax - yMin) / 64, width = (xMax - xMin) / 64;
  // At 16 pixels per em the limit is 8 * 16 + 64 = 192. The test has to precede the 16-bit width
  // and height and the 32-bit length below.
  int64_t limit = int64_t(kMaxBoxEms) * (e->ySize > e->xSize ? e->ySize : e->xSize) + kBoxMargin;
  if (limit > kMaxBoxPixels) limit = kMaxBoxPixels;
  if (rows > limit || width > limit || rows < 0 || width < 0) return -1;
  int64_t pitch;
  if (f) {
    width = ((width * f + 2) / 3) * 3;
    pitch = width;
  } else {
    pitch = (width + 3) & ~3;
  }
  r->kind = f ? kGlyphCoverageX3 : kGlyphCoverage;
  r->left = int16_t(xMin / 64);
  r->bottom = int16_t(yMax / 64 - rows);
  r->width = uint16_t(width);
  r->height = uint16_t(rows);
  r->pitch = int32_t(pitch);
  r->length = int32_t(pitch * rows);
  r->image = nullptr;
  if (r->length == 0) return 0;
  uint8_t* image = ReserveImage(c, r->length);
  if (!image) return -1;
  // Spans write only covered pixels and the bold pass reads whole rows, so everything else must
  // start at zero.
  std::memset(image, 0, size_t(r->length));
  r->image = image;
  for (int32_t i = 0; i < c->totalPoints; ++i) {
    // Puts the corner of the box at the origin, where the clip box starts. The outline points at
    // this same array and needs no update.
    c->renderPoints[i].x -= xMin;
    c->renderPoints[i].y -= yMin;
    if (f) c->renderPoints[i].x *= f;
  }
  int error = 0;
  if (outline.n_points > 0 && outline.n_contours > 0) {
    SpanTarget target{image, int32_t(pitch), int32_t(width), int32_t(rows)};
    FT_Raster_Params params{};
    params.source = &outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = WriteSpans;
    params.user = &target;
    params.clip_box = {0, 0, FT_Pos(width), FT_Pos(rows)};
    error = FT_Outline_Render(c->freetype, &outline, &params);
  }
  if (c->boldEffect) {
    for (int64_t j = 0; j < rows; ++j) {
      uint8_t* p = image + j * pitch;
      if (!f) {
        // Goes from right to left so that p[n - 1] is still unsmeared; the other way ink would run
        // along the row. OR can exceed full coverage, as in 64 | 32 = 96, and is cut back.
        for (int64_t n = width - 1; n >= 1; --n) {
          uint8_t v = p[n] | p[n - 1];
          p[n] = v > kFullCoverage ? kFullCoverage : v;
        }
      } else {
        // Three samples back is the same third of the pixel to the left.
        for (int64_t n = width - 4; n >= 3; --n) {
          uint8_t v = p[n] | p[n - 3];
          p[n] = v > kFullCoverage ? kFullCoverage : v;
        }
      }
    }
    c->boldEffect = 0;
  }
  return error;
}

int GlyphRenderOutline(GlyphEngine* e, GlyphRecord* r) {
  GlyphEngineContext* c = e->context;
  AutoHintSlotTransform(e);
  if (c->modeWord == kModeScanConverter) {
    if (RenderScanConverted(e, r) < 0) return 0;
  } else if (RenderGrey(e, r, c->modeWord == kModeSubpixelWord ? 3 : 0) < 0) {
    return 0;
  }
  if (r->width && r->height) {
    ByteSpan block{c->levels->block, c->levels->blockLimit};
    // The bottom is then counted from the descent line: -3 with a descent of -4 pixels becomes 1.
    if (block.U8(kBlockKind) == kKindTrueType)
      r->bottom = int16_t(r->bottom - DescentPixels(e->header.descent, e->ySize));
    if (r->kind == kGlyphCoverageX3) {
      for (int32_t j = 0; j < r->height; ++j) SmoothRowX3(r->image + j * r->pitch, r->width);
      // Width changes from samples to pixels only after the filter has used it; pitch stays in
      // bytes.
      r->width = uint16_t(r->width / 3);
    }
    if (r->kind != kScanMonoPadded) GlyphApplyEffects(e, r);
  } else {
    r->kind = kGlyphBlank;
    r->image = nullptr;
    r->length = 0;
  }
  return 1;
}
