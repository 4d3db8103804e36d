#pragma once
// Reads a JPEG file back into 8-bit RGB with libjpeg, for tests and
// benchmarks that check what the engine wrote.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct JpegRgb {
  int width = 0, height = 0;
  int lumaDcQuant = 0;  // the first luminance quantiser: 6 at quality 80
  std::vector<uint8_t> rgb;
  bool ok = false;
};

// The error scope of one decode: libjpeg's error exit jumps back here, so the
// file is opened and closed outside it by ReadJpegRgb.
inline bool DecodeJpegRgb(FILE* f, JpegRgb* d) {
  struct ErrorExit {
    jpeg_error_mgr mgr;
    jmp_buf jump;
  };
  jpeg_decompress_struct c{};
  ErrorExit err{};
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr p) { std::longjmp(reinterpret_cast<ErrorExit*>(p->err)->jump, 1); };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  jpeg_create_decompress(&c);
  jpeg_stdio_src(&c, f);
  jpeg_read_header(&c, TRUE);
  d->lumaDcQuant = c.quant_tbl_ptrs[0] ? c.quant_tbl_ptrs[0]->quantval[0] : 0;
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  d->width = int(c.output_width);
  d->height = int(c.output_height);
  d->rgb.resize(size_t(d->width) * size_t(d->height) * 3);
  while (c.output_scanline < c.output_height) {
    JSAMPROW row = d->rgb.data() + size_t(c.output_scanline) * size_t(d->width) * 3;
    jpeg_read_scanlines(&c, &row, 1);
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return true;
}

inline JpegRgb ReadJpegRgb(const std::string& path) {
  JpegRgb d;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return d;
  if (DecodeJpegRgb(f, &d)) d.ok = true;
  else d = JpegRgb{};
  std::fclose(f);
  return d;
}
