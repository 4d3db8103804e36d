// Where a shown character goes: Type 3 text (drawn by its glyph
// procedures) is collected for search; text without a usable program or installed face goes
// to the text collector; everything else becomes a glyph image of the
// raster font, and text the page model reads is collected beside it.
#include "pdf/render/pdf_char_draw.h"

#include <algorithm>
#include <cmath>

#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_glyph_cache.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_text_collect.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr uint32_t kLastDeviceUnicode = 0xFFFC;
constexpr int32_t kGlyphClip = 10000;
constexpr int32_t kInvisible = 3;
constexpr int32_t kInvisibleClip = 7;
constexpr int32_t kFirstClipMode = 4;
constexpr int32_t kFillOnly = 0;
constexpr int32_t kStrokeOnly = 1;
constexpr int32_t kFillThenStroke = 2;
constexpr double kTinyDeterminant = 1e-12;

bool SameKey(const PdfRasterFontKey& k, const PdfFont* f) {
  return k.refNumber == f->refNumber && k.refGeneration == f->refGeneration && k.fileNumber == f->embeddedNumber &&
         k.fileGeneration == f->embeddedGeneration;
}

// Appends the glyph's outline (device pixels about the origin, y up) to
// the path, brought back to user space; false when the glyph has none or
// the matrix collapses.
bool AppendGlyphOutline(PdfDeviceFont* raster, PdfGraphicsState* state, PdfPath* path, double px, double py,
                        uint32_t code, const uint32_t* unicode) {
  const double* m = state->ctm;
  double det = m[0] * m[3] - m[1] * m[2];
  if (!(std::fabs(det) > kTinyDeterminant)) return false;
  PdfPath* saved = state->path;
  const double curX = state->curX, curY = state->curY;
  const int32_t first = path->count;
  state->path = path;
  bool got = raster->GetGlyphPath(code, unicode, state);
  state->path = saved;
  state->curX = curX;
  state->curY = curY;
  for (int32_t i = first; got && i < path->count; ++i) {
    PdfSubpath* sub = path->subpaths[i];
    if (!sub) continue;
    for (int32_t k = 0; k < sub->count; ++k) {
      double dx = px + sub->x[k] - m[4], dy = py - sub->y[k] - m[5];
      sub->x[k] = (m[3] * dx - m[2] * dy) / det;
      sub->y[k] = (m[0] * dy - m[1] * dx) / det;
    }
    if (sub->count > 1) PdfSubpathClose(sub);
  }
  return got;
}

// The glyph's outline stroked with the state's pen, as a path would be.
void StrokeGlyph(PdfDeviceFont* raster, PdfPageModelDevice* device, PdfGraphicsState* state, double px, double py,
                 uint32_t code, const uint32_t* unicode) {
  PdfPath* path = PdfPathNew();
  if (!path) return;
  if (AppendGlyphOutline(raster, state, path, px, py, code, unicode)) {
    PdfPath* saved = state->path;
    state->path = path;
    device->Stroke(state);
    state->path = saved;
  }
  PdfPathFree(path);
  MemFree(path);
}

}  // namespace

int32_t g_PdfTextFontsAsTextOnly = 0;
int32_t g_PdfSmallTextAtItsOwnSize = 0;

void PdfDeviceAddTextClip(PdfPageModelDevice* device, PdfGraphicsState* state, PdfDeviceFont* raster, double px,
                          double py, uint32_t code, const uint32_t* unicode) {
  if (!device->textClip) device->textClip = PdfPathNew();
  if (device->textClip) AppendGlyphOutline(raster, state, device->textClip, px, py, code, unicode);
}

void PdfDeviceDropTextClip(PdfPageModelDevice* device) {
  if (!device->textClip) return;
  PdfPathFree(device->textClip);
  MemFree(device->textClip);
  device->textClip = nullptr;
}

PdfDeviceFont* PdfRasterFontForState(PdfRasterFontEngines* e, PdfPageModelDevice* device, PdfGraphicsState* state) {
  PdfFont* font = state->font;
  if (!font) {
    e->font = nullptr;
    e->current = nullptr;
    return nullptr;
  }
  double m[4];
  PdfGraphicsStateGetFontTransMat(state, &m[0], &m[1], &m[2], &m[3]);
  m[0] *= state->horizontalScaling;
  m[1] *= state->horizontalScaling;
  // The matrix is looked at for every character: "Tm" and "cm" change it
  // without a new "Tf".
  if (e->font == font && SameKey(e->fontKey, font) && e->fontMatrix[0] == m[0] && e->fontMatrix[1] == m[1] &&
      e->fontMatrix[2] == m[2] && e->fontMatrix[3] == m[3])
    return e->current;
  e->font = font;
  e->fontKey = {font->refNumber, font->refGeneration, font->embeddedNumber, font->embeddedGeneration};
  for (int32_t i = 0; i < 4; ++i) e->fontMatrix[i] = m[i];
  // Small text is rendered at twice its size into records of its own size:
  // the view blends each pixel by the share of its ink, and a finer bitmap
  // keeps the shapes of letters a few pixels high. The size is the em's
  // longer side in pixels, so that turned and mirrored text takes the same
  // rule as upright text.
  const double em = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
  const int32_t half = em < kPdfSmallTextPixels && font->type != kPdfFontType3 && !g_PdfSmallTextAtItsOwnSize;
  double doubled[4];
  for (int32_t i = 0; i < 4; ++i) doubled[i] = m[i] * kPdfHalfSizeScale;
  e->current = PdfRasterFontCacheFind(e, device, font, half ? doubled : m, half);
  return e->current;
}

void PdfDeviceDrawCharHook(PdfPageModelDevice* device, PdfGraphicsState* state, double x, double y, double dx,
                           double dy, double originX, double originY, uint32_t code, const uint32_t* unicode,
                           int32_t unicodeCount) {
  PdfFont* font = device->currentFont;
  auto collect = [&](bool inkElsewhere) {
    if (!device->text) return;
    PdfTextCollectorSetInkElsewhere(device->text, state, device->GetTargetDocument(), inkElsewhere);
    PdfTextCollectorAddChar(device->text, state, x, y, dx, dy, originX, originY, code, unicode, unicodeCount, 0);
  };
  const int32_t mode = state->renderMode;
  if (mode < 0 || mode > kInvisibleClip) return;
  // Invisible text (3) is neither drawn nor handed to the collector, whose
  // words are drawn too, whichever operator shows it; 7 only adds to the clip.
  if (mode == kInvisible) return;
  // Type 3 glyphs are drawn by their procedures: the text is collected,
  // unpainted, for search and the text view.
  if (font && font->type == kPdfFontType3) {
    if (mode != kInvisibleClip) collect(true);
    return;
  }
  PdfDeviceFont* raster = font && device->rasterFonts ? PdfRasterFontForState(device->rasterFonts, device, state) : nullptr;
  double px, py;
  PdfGraphicsStateTransform(state, x - originX, y - originY, &px, &py);
  if (raster && mode >= kFirstClipMode) PdfDeviceAddTextClip(device, state, raster, px, py, code, unicode);
  if (mode == kInvisibleClip) return;
  if (!raster) {
    collect(false);
    return;
  }
  // Text the page model reads (fonts from code 32 with a ToUnicode map, and
  // fonts drawn by an installed face) is drawn as glyphs like any other and
  // also collected, unpainted, for search and the text view.
  const bool read =
      (font->deviceText && font->HasToUnicode() && unicodeCount > 0 && unicode[0] <= kLastDeviceUnicode) ||
      font->embeddedNumber < 0;
  if (read && g_PdfTextFontsAsTextOnly && (mode & 3) == kFillOnly) {
    collect(false);
    return;
  }
  if (read) collect(true);
  // Modes 0-2 and 4-6: fill, stroke, or fill then stroke (office exports
  // draw bold that way for a face without a bold member).
  const int32_t paint = mode & 3;
  if (paint == kFillOnly || paint == kFillThenStroke) {
    PdfRgb rgb = {0, 0, 0};
    if (state->fillColorSpace) state->fillColorSpace->GetRgb(&state->fillColor, &rgb);
    const double colour[3] = {rgb.r, rgb.g, rgb.b};
    raster->DrawGlyph(device, state, kGlyphClip, kGlyphClip, colour, px, py, code, unicode, unicodeCount);
  }
  if (paint == kStrokeOnly || paint == kFillThenStroke) StrokeGlyph(raster, device, state, px, py, code, unicode);
}
