// Stand-in for the text-or-glyph rule until the raster font engines land:
// Type 3 text is not drawn (the page counts as shown in part), every other
// character goes to the text collector.
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_text_collect.h"
#include "runtime/state/engine_state.h"

namespace {
constexpr int32_t kShownInPart = 16;
}  // namespace

void PdfDeviceDrawCharHook(PdfPageModelDevice* device, PdfGraphicsState* state, double x, double y, double dx,
                           double dy, double originX, double originY, uint32_t code, const uint32_t* unicode,
                           int32_t unicodeCount) {
  if (device->currentFont && device->currentFont->type == kPdfFontType3) {
    g_EngineStatus = kShownInPart;
    return;
  }
  if (device->text)
    PdfTextCollectorAddChar(device->text, state, x, y, dx, dy, originX, originY, code, unicode, unicodeCount, 0);
}
