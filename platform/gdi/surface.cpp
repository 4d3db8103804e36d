#include "platform/gdi/surface.h"

#include <png.h>

#include <cstdio>

namespace plat {

Bitmap CreateBitmap(int32_t width, int32_t height, Colour fill) {
  if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  auto s = std::make_shared<Surface>();
  s->width = width;
  s->height = height;
  s->pixels.assign(size_t(width) * size_t(height), fill);
  return s;
}

bool WriteSurfacePng(const Surface& s, const Rect& part, const char* path) {
  Rect r = Intersect(part, s.Bounds());
  if (r.Empty()) return false;
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, uint32_t(r.Width()), uint32_t(r.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(r.Width()) * 3);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      Colour c = s.At(x, y);
      uint8_t* p = &row[size_t(x - r.left) * 3];
      p[0] = uint8_t(Red(c));
      p[1] = uint8_t(Green(c));
      p[2] = uint8_t(Blue(c));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace plat
