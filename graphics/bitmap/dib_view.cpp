/*
 * Reads an image's geometry from its outside surface when it has one, else from its header, and
 * hands it out only after checking it.
 */
#include "graphics/bitmap/dib_view.h"

#include "graphics/bitmap/pixel.h"

bool DibViewOf(const DibImage* dib, DibView* view) {
  if (!dib) return false;
  const DibSurface* s = BitmapSurfaceInfo(dib);
  DibView v;
  v.bits = DibBits(dib);
  v.width = s ? s->width : dib->biWidth;
  v.height = s ? s->height : dib->biHeight;
  v.bitCount = s ? s->bitsPerPixel : dib->biBitCount;
  v.stride = DibRowStride(dib);
  if (!v.bits || v.width <= 0 || v.height <= 0) return false;
  if (v.bitCount != 1 && v.bitCount != 2 && v.bitCount != 4 && v.bitCount != 8 && v.bitCount != 16)
    return false;
  // Bits are rounded up to whole bytes, so a 1-bit row 9 pixels wide needs 2. On refusal the
  // caller's view stays untouched.
  if (v.stride < (int64_t(v.width) * v.bitCount + 7) / 8) return false;
  *view = v;
  return true;
}

void DibPalettePixels(const DibImage* dib, uint16_t table[256]) {
  for (int i = 0; i < 256; ++i) table[i] = 0;
  const uint8_t* entries = DibPalette(dib);
  if (!entries) return;
  int32_t n = DibPaletteCount(dib);
  if (n > 256) n = 256;
  PaletteToPixels(table, entries, 2 * n);
}
