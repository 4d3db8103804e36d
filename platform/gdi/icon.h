#pragma once
// Icons: pictures stored as PNG data under a resource id, each in one or
// more sizes, whose background is the key colour (magenta) and is left out
// when they are drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/device_context.h"

namespace plat {

constexpr Colour kIconKey = Rgb(255, 0, 255);

struct IconImageData {
  const uint8_t* png;
  size_t size;
};
// The program registers its icons at start-up; a later registration of the
// id replaces the earlier.
void RegisterIconResource(int32_t id, std::vector<IconImageData> images);

struct Icon {
  std::vector<Bitmap> images;  // by size, smallest first
};
using IconHandle = std::shared_ptr<const Icon>;
// Null when the id is unknown or none of its images decodes.
IconHandle LoadIconResource(int32_t id);
// The image of the side, else the smallest larger one, else the largest.
Bitmap IconImage(const IconHandle& icon, int32_t side);
// The largest image at (x, y), at its own size.
void DrawIcon(Dc* dc, int32_t x, int32_t y, const IconHandle& icon);

}  // namespace plat
