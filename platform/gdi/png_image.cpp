#include "platform/gdi/png_image.h"

#include <png.h>

#include <vector>

namespace plat {

Bitmap LoadPngImage(const uint8_t* data, size_t size) {
  if (!data || size == 0) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > uint32_t(kMaxSurfaceSide) ||
      image.height > uint32_t(kMaxSurfaceSide)) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  Bitmap b = CreateBitmap(int32_t(image.width), int32_t(image.height));
  if (!b) return nullptr;
  for (size_t i = 0; i < b->pixels.size(); ++i) b->pixels[i] = Rgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  return b;
}

}  // namespace plat
