// Where a shown character goes: Type 3 text is not drawn (the page counts
// as shown in part); text without a usable program, and device text (simple
// fonts of codes 32 to 255 with a ToUnicode map, filled), goes to the text
// collector; everything else becomes a glyph image of the raster font.
#include "pdf/render/pdf_char_draw.h"

#include <cmath>

#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_path.h"
#include "pdf/render/pdf_text_collect.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kShownInPart = 16;
constexpr uint32_t kLastDeviceUnicode = 0xFFFC;
constexpr int32_t kGlyphClip = 10000;
constexpr int32_t kInvisible = 3;
constexpr int32_t kInvisibleClip = 7;
constexpr int32_t kFillOnly = 0;
constexpr int32_t kStrokeOnly = 1;
constexpr int32_t kFillThenStroke = 2;
constexpr double kTinyDeterminant = 1e-12;

bool SameKey(const PdfRasterFontKey& k, const PdfFont* f) {
  return k.refNumber == f->refNumber && k.refGeneration == f->refGeneration && k.fileNumber == f->embeddedNumber &&
         k.fileGeneration == f->embeddedGeneration;
}

// The glyph's outline (device pixels about the origin, y up) brought back
// to user space and stroked with the state's pen, as a path would be.
void StrokeGlyph(PdfDeviceFont* raster, PdfPageModelDevice* device, PdfGraphicsState* state, double px, double py,
                 uint32_t code, const uint32_t* unicode) {
  const double* m = state->ctm;
  double det = m[0] * m[3] - m[1] * m[2];
  if (!(std::fabs(det) > kTinyDeterminant)) return;  // a collapsed matrix strokes nothing
  PdfPath* saved = state->path;
  const double curX = state->curX, curY = state->curY;
  PdfPath* path = PdfPathNew();
  if (!path) return;
  state->path = path;
  if (raster->GetGlyphPath(code, unicode, state)) {
    for (int32_t i = 0; i < path->count; ++i) {
      PdfSubpath* sub = path->subpaths[i];
      if (!sub) continue;
      for (int32_t k = 0; k < sub->count; ++k) {
        double dx = px + sub->x[k] - m[4], dy = py - sub->y[k] - m[5];
        sub->x[k] = (m[3] * dx - m[2] * dy) / det;
        sub->y[k] = (m[0] * dy - m[1] * dx) / det;
      }
      if (sub->count > 1) PdfSubpathClose(sub);
    }
    device->Stroke(state);
  }
  PdfPathFree(path);
  MemFree(path);
  state->path = saved;
  state->curX = curX;
  state->curY = curY;
}

}  // namespace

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
  // Every size is rendered at its own size: a glyph rendered at twice the
  // size and shrunk into its record lost every stroke under two pixels.
  e->current = PdfRasterFontCacheFind(e, device, font, m, 0);
  return e->current;
}

void PdfDeviceDrawCharHook(PdfPageModelDevice* device, PdfGraphicsState* state, double x, double y, double dx,
                           double dy, double originX, double originY, uint32_t code, const uint32_t* unicode,
                           int32_t unicodeCount) {
  PdfFont* font = device->currentFont;
  if (font && font->type == kPdfFontType3) {
    g_EngineStatus = kShownInPart;
    return;
  }
  auto collect = [&] {
    if (device->text)
      PdfTextCollectorAddChar(device->text, state, x, y, dx, dy, originX, originY, code, unicode, unicodeCount, 0);
  };
  const int32_t mode = state->renderMode;
  // Invisible text (3, and 7 which only clips) is neither drawn nor handed
  // to the collector, whose words are drawn too, whichever operator shows it.
  if (mode == kInvisible || mode == kInvisibleClip) return;
  PdfDeviceFont* raster = font && device->rasterFonts ? PdfRasterFontForState(device->rasterFonts, device, state) : nullptr;
  if (!raster) {
    collect();
    return;
  }
  const int32_t paint = mode & 3;
  if (font->deviceText && font->HasToUnicode() && unicodeCount > 0 && unicode[0] <= kLastDeviceUnicode &&
      paint == kFillOnly) {
    collect();
    return;
  }
  // Modes 0-2 and 4-6: fill, stroke, or fill then stroke (office exports
  // draw bold that way for a face without a bold member).
  if (mode < 0 || mode > kInvisibleClip) return;
  double px, py;
  PdfGraphicsStateTransform(state, x - originX, y - originY, &px, &py);
  if (paint == kFillOnly || paint == kFillThenStroke) {
    PdfRgb rgb = {0, 0, 0};
    if (state->fillColorSpace) state->fillColorSpace->GetRgb(&state->fillColor, &rgb);
    const double colour[3] = {rgb.r, rgb.g, rgb.b};
    raster->DrawGlyph(device, state, kGlyphClip, kGlyphClip, colour, px, py, code, unicode, unicodeCount);
  }
  if (paint == kStrokeOnly || paint == kFillThenStroke) StrokeGlyph(raster, device, state, px, py, code, unicode);
}
