#pragma once
// Images stored as PNG data, as the handset's image-resource loader reads
// them: decoded to a surface; an alpha channel is composited over black
// (the controls blend their images with one constant alpha).
#include <cstddef>
#include <cstdint>

#include "platform/gdi/surface.h"

namespace plat {

// Null when the data are not a PNG image or its sides exceed kMaxSurfaceSide.
Bitmap LoadPngImage(const uint8_t* data, size_t size);

}  // namespace plat
