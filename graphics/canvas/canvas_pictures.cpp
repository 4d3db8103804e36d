// Bitmap copies and pictures. These slots hold their place in the canvas's
// operation table; the copies are not drawn yet and report that nothing was
// drawn.
#include "graphics/canvas/canvas.h"

int Canvas::BlitDib(int32_t, int32_t, const DibImage*, int32_t, int32_t, int32_t, int32_t, int32_t,
                    uint32_t) {
  return 0;  // not drawn yet
}

int Canvas::DrawImage(int32_t, int32_t, int32_t, int32_t, const DibImage*, int32_t, int32_t,
                      int32_t, int32_t, int32_t, uint32_t) {
  return 0;  // not drawn yet
}

void Canvas::TileDib(const DibImage*, const EngineRect*, int32_t) {}  // not drawn yet

int Canvas::DrawDibMasked(const DibImage*, int32_t, int32_t, int32_t, int32_t, const DibImage*) {
  return 0;  // not drawn yet
}
