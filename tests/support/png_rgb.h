#pragma once
// Reads a PNG file as 8-bit RGB rows (libpng's simplified interface), for
// comparing pictures with their committed fixtures.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

inline bool ReadRgb(const std::string& path, uint32_t* w, uint32_t* h, std::vector<uint8_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb->resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
  *w = image.width;
  *h = image.height;
  return ok;
}
