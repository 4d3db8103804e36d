// Access to the 16-bit pixels of a drawing target.
#include "graphics/bitmap/dib_view.h"
#include "graphics/canvas/canvas_pixels.h"

namespace canvas_detail {

bool PixelTarget::Open(const DibImage* dib) {
  pixels = nullptr;
  DibView view;
  if (!DibViewOf(dib, &view) || view.bitCount != 16) return false;
  pixels = reinterpret_cast<uint16_t*>(view.bits);
  stride = view.stride / 2;
  width = view.width;
  height = view.height;
  return true;
}

}  // namespace canvas_detail
