/*
 * Streams a checked bitmap view to a PNG file through libpng, converting one row at a time into a
 * single RGB buffer. The exported function acquires the buffer, the file and the libpng structs
 * and releases them itself, so the encoder between them can be abandoned at any point by libpng's
 * error jump. The write callback reports failures through that same jump.
 */
#include "graphics/bitmap/dib_png.h"

#include <png.h>

#include "graphics/bitmap/dib_view.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "runtime/port/port.h"

namespace {

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<FILE*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in Encode, which then yields false.
  if (PortFileWrite(data, 1, length, file) != length) png_error(png, "short write");
}

void FlushFile(png_structp) {}

void RowToRgb(const DibView& v, const uint16_t* table, int32_t y, uint8_t* rgb) {
  const uint8_t* row = DibViewRow(v, y);
  for (int32_t x = 0; x < v.width; ++x, rgb += 3) {
    const uint16_t p = v.bitCount == 16 ? reinterpret_cast<const uint16_t*>(row)[x]
                                        : table[DibRowIndex(row, x, v.bitCount)];
    rgb[0] = uint8_t(PixelRed8(p));
    rgb[1] = uint8_t(PixelGreen8(p));
    rgb[2] = uint8_t(PixelBlue8(p));
  }
}

// Runs under libpng's error jump: holds nothing that needs unwinding.
bool Encode(png_structp png, png_infop info, const DibView& v, const uint16_t* table, uint8_t* rgb) {
  // Must precede the libpng calls below, since an error in them resumes here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(v.width), png_uint_32(v.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < v.height; ++y) {
    RowToRgb(v, table, y, rgb);
    png_write_row(png, rgb);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

int DibWritePng(const DibImage* dib, const char* path) {
  DibView v;
  // The limit keeps a row's three bytes per pixel within 31 bits.
  if (!path || !DibViewOf(dib, &v) || int64_t(v.width) > int64_t(PNG_UINT_31_MAX / 3)) return 0;
  uint16_t table[256];
  DibPalettePixels(dib, table);
  auto* rgb = static_cast<uint8_t*>(MemAlloc(size_t(v.width) * 3));
  if (!rgb) return 0;
  FILE* file = PortFileOpenUtf8(path, "wb");
  if (!file) {
    MemFree(rgb);
    return 0;
  }
  bool ok = false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) {
    png_set_write_fn(png, file, WriteToFile, FlushFile);
    ok = Encode(png, info, v, table, rgb);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // A failed close also counts as failure, because buffered data may be written only then.
  if (PortFileClose(file) != 0) ok = false;
  MemFree(rgb);
  return ok ? 1 : 0;
}
