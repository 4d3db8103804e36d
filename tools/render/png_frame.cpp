#include "png_frame.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// A row of 5-6-5 pixels as 8-bit RGB, each channel widened by repeating its
// top bits.
void RgbRow(const uint16_t* in, int32_t w, uint8_t* out) {
  uint32_t last = 0x10000, rgb = 0;
  for (int32_t x = 0; x < w; ++x) {
    const uint32_t p = in[x];
    // Pages are mostly runs of one colour: a pixel like the one before
    // reuses its bytes.
    if (p != last) {
      const uint32_t r = p & 0x1F, g = (p >> 5) & 0x3F, b = p >> 11;
      rgb = ((r << 3) | (r >> 2)) | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2)) << 16;
      last = p;
    }
    out[size_t(x) * 3] = uint8_t(rgb);
    out[size_t(x) * 3 + 1] = uint8_t(rgb >> 8);
    out[size_t(x) * 3 + 2] = uint8_t(rgb >> 16);
  }
}

}  // namespace

bool WritePng(const std::string& path, int32_t w, int32_t h, const std::vector<uint16_t>& px) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // Pages are mostly flat paper and ink: the fastest deflate level with the
  // Up filter (rows repeat) keeps files small at a fraction of the default's time.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int32_t y = 0; y < h; ++y) {
    RgbRow(px.data() + size_t(y) * size_t(w), w, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}
