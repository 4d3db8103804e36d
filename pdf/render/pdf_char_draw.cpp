// Where a shown character goes: Type 3 text is not drawn (the page counts
// as shown in part); text without a usable program, and device text (simple
// fonts of codes 32 to 255 with a ToUnicode map, filled), goes to the text
// collector; everything else becomes a glyph image of the raster font.
#include "pdf/render/pdf_char_draw.h"

#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_text_collect.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kShownInPart = 16;
constexpr uint32_t kLastDeviceUnicode = 0xFFFC;
constexpr int32_t kGlyphClip = 10000;
constexpr int32_t kInvisible = 3;
constexpr int32_t kInvisibleClip = 7;

bool SameKey(const PdfRasterFontKey& k, const PdfFont* f) {
  return k.refNumber == f->refNumber && k.refGeneration == f->refGeneration && k.fileNumber == f->embeddedNumber &&
         k.fileGeneration == f->embeddedGeneration;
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
  PdfDeviceFont* raster = font && device->rasterFonts ? PdfRasterFontForState(device->rasterFonts, device, state) : nullptr;
  if (!raster) {
    collect();
    return;
  }
  int32_t mode = state->renderMode;
  if (font->deviceText && font->HasToUnicode() && unicodeCount > 0 && unicode[0] <= kLastDeviceUnicode &&
      (mode & 1) == 0) {
    collect();
    return;
  }
  if (mode == kInvisible || mode == kInvisibleClip || (mode & 1)) return;
  double px, py;
  PdfGraphicsStateTransform(state, x - originX, y - originY, &px, &py);
  PdfRgb rgb = {0, 0, 0};
  if (state->fillColorSpace) state->fillColorSpace->GetRgb(&state->fillColor, &rgb);
  const double colour[3] = {rgb.r, rgb.g, rgb.b};
  raster->DrawGlyph(device, state, kGlyphClip, kGlyphClip, colour, px, py, code, unicode, unicodeCount);
}
