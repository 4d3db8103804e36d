// Stand-in for the text-or-glyph rule: until the raster font engines
// land, every character goes to the text collector.
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/render/pdf_text_collect.h"

void PdfDeviceDrawCharHook(PdfPageModelDevice* device, PdfGraphicsState* state, double x, double y, double dx,
                           double dy, double originX, double originY, uint32_t code, const uint32_t* unicode,
                           int32_t unicodeCount) {
  if (device->text)
    PdfTextCollectorAddChar(device->text, state, x, y, dx, dy, originX, originY, code, unicode, unicodeCount, 0);
}
