#pragma once
// Compares pixels of a DibImage with a picture written as text, one
// character per pixel, and explains a mismatch with both pictures:
//
//   const PixelLegend legend = {{'.', 0xFFFF}, {'#', 0x001F}};
//   EXPECT_TRUE(PixelsMatch(dib, 2, 1, {".##.",
//                                       "#..#"}, legend));
//
// Values are 16-bit pixels for 16-bit images and palette indices for
// palette images. '?' in an expected row accepts any pixel. In the actual
// picture a pixel that no legend entry names shows as '*', with its value
// listed below. When PL_PIXEL_DUMP_DIR is set, a failing comparison also
// writes the whole image there as a PNG named after the running test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "runtime/memory/heap.h"

struct PixelLegendEntry {
  char symbol;
  uint32_t value;
};
using PixelLegend = std::vector<PixelLegendEntry>;

namespace pixel_text {

inline bool Geometry(const DibImage* dib, int32_t* w, int32_t* h, int32_t* bits) {
  if (!dib || !DibBits(dib)) return false;
  const DibSurface* s = BitmapSurfaceInfo(dib);
  *w = s ? s->width : dib->biWidth;
  *h = s ? s->height : dib->biHeight;
  *bits = s ? s->bitsPerPixel : dib->biBitCount;
  return *bits == 1 || *bits == 2 || *bits == 4 || *bits == 8 || *bits == 16;
}

// 16-bit pixel or palette index at (x, y); the caller keeps (x, y) inside.
inline uint32_t ValueAt(const DibImage* dib, int32_t x, int32_t y) {
  const int32_t bits = BitmapSurfaceInfo(dib) ? BitmapSurfaceInfo(dib)->bitsPerPixel : dib->biBitCount;
  const uint8_t* row = DibBits(dib) + int64_t(y) * DibRowStride(dib);
  if (bits == 16) return reinterpret_cast<const uint16_t*>(row)[x];
  const int64_t bit = int64_t(x) * bits;
  return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

inline char SymbolOf(uint32_t value, const PixelLegend& legend) {
  for (const auto& e : legend)
    if (e.value == value) return e.symbol;
  return '*';
}

inline const PixelLegendEntry* EntryOf(char symbol, const PixelLegend& legend) {
  for (const auto& e : legend)
    if (e.symbol == symbol) return &e;
  return nullptr;
}

inline std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

inline void DumpOnFailure(const DibImage* dib) {
  const char* dir = std::getenv("PL_PIXEL_DUMP_DIR");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!dir || !*dir || !info) return;
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::string path = std::string(dir) + "/" + name + ".png";
  DibWritePng(dib, path.c_str());
}

}  // namespace pixel_text

// A new image drawn from text rows (free it with MemFree): at 16 bits each
// symbol's legend value is the pixel; at 1, 2, 4 or 8 bits it is the
// palette index, and the palette is left to the caller. Null for an unknown
// symbol, rows of unequal length or no memory.
inline DibImage* PixelTextImage(const std::vector<std::string>& rows, const PixelLegend& legend,
                                int32_t bits = 16) {
  const int32_t h = int32_t(rows.size()), w = h ? int32_t(rows[0].size()) : 0;
  DibImage* dib = DibCreate(w, h, bits);
  if (!dib) return nullptr;
  const int32_t stride = DibRowStride(dib);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = DibBits(dib) + int64_t(y) * stride;
    for (int32_t i = 0; i < stride; ++i) row[i] = 0;
    for (int32_t x = 0; x < w; ++x) {
      const PixelLegendEntry* e = x < int32_t(rows[y].size()) ? pixel_text::EntryOf(rows[y][x], legend) : nullptr;
      if (!e || int32_t(rows[y].size()) != w) {
        MemFree(dib);
        return nullptr;
      }
      if (dib->biBitCount == 16) {
        reinterpret_cast<uint16_t*>(row)[x] = uint16_t(e->value);
      } else {
        const int32_t b = dib->biBitCount, bit = x * b;
        row[bit >> 3] |= uint8_t((e->value & ((1u << b) - 1)) << (8 - b - (bit & 7)));
      }
    }
  }
  return dib;
}

// Sets palette entry `index` of a palette image to (r, g, b).
inline void SetPaletteEntry(DibImage* dib, int32_t index, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* e = DibPalette(dib) + 4 * index;
  e[0] = b;
  e[1] = g;
  e[2] = r;
  e[3] = 0;
}

// The rectangle of the image at (x, y) as text rows, one legend symbol per
// pixel ('*' for a value the legend lacks).
inline std::vector<std::string> PixelText(const DibImage* dib, int32_t x, int32_t y, int32_t w,
                                          int32_t h, const PixelLegend& legend) {
  std::vector<std::string> rows;
  int32_t dw, dh, bits;
  if (!pixel_text::Geometry(dib, &dw, &dh, &bits)) return rows;
  for (int32_t r = y; r < y + h && r < dh; ++r) {
    std::string row;
    for (int32_t c = x; c < x + w && c < dw; ++c)
      row += (r < 0 || c < 0) ? ' ' : pixel_text::SymbolOf(pixel_text::ValueAt(dib, c, r), legend);
    rows.push_back(row);
  }
  return rows;
}

// The rectangle at (x, y) as wide as the rows and as high as their count.
inline ::testing::AssertionResult PixelsMatch(const DibImage* dib, int32_t x, int32_t y,
                                              const std::vector<std::string>& expected,
                                              const PixelLegend& legend) {
  int32_t dw, dh, bits;
  if (!pixel_text::Geometry(dib, &dw, &dh, &bits))
    return ::testing::AssertionFailure() << "no bitmap with pixels of a known depth to compare";
  const int32_t h = int32_t(expected.size());
  const int32_t w = h ? int32_t(expected[0].size()) : 0;
  for (const auto& row : expected) {
    if (int32_t(row.size()) != w)
      return ::testing::AssertionFailure() << "expected rows differ in length";
    for (char c : row)
      if (c != '?' && !pixel_text::EntryOf(c, legend))
        return ::testing::AssertionFailure() << "symbol '" << c << "' is not in the legend";
  }
  if (x < 0 || y < 0 || int64_t(x) + w > dw || int64_t(y) + h > dh)
    return ::testing::AssertionFailure() << "the " << w << "x" << h << " area at (" << x << ", " << y
                                         << ") is not inside the " << dw << "x" << dh << " bitmap";
  int32_t differences = 0;
  std::string notes, picture;
  const size_t column = w > 8 ? size_t(w) : 8;
  for (int32_t r = 0; r < h; ++r) {
    std::string actual, marks;
    for (int32_t c = 0; c < w; ++c) {
      const uint32_t v = pixel_text::ValueAt(dib, x + c, y + r);
      const char want = expected[r][c];
      const char got = pixel_text::SymbolOf(v, legend);
      actual += got;
      const bool same = want == '?' || pixel_text::EntryOf(want, legend)->value == v;
      marks += same ? ' ' : '^';
      if (same) continue;
      if (++differences <= 8) {
        notes += "  (" + std::to_string(x + c) + ", " + std::to_string(y + r) + "): expected '" + want +
                 "' " + pixel_text::Hex(pixel_text::EntryOf(want, legend)->value) + ", got " +
                 pixel_text::Hex(v) + "\n";
      }
    }
    picture += "  " + expected[r] + std::string(column - size_t(w) + 3, ' ') + actual +
               std::string(column - size_t(w) + 3, ' ') + marks + "\n";
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  pixel_text::DumpOnFailure(dib);
  if (differences > 8) notes += "  ... " + std::to_string(differences - 8) + " more\n";
  return ::testing::AssertionFailure()
         << differences << " pixel(s) differ in the " << w << "x" << h << " area at (" << x << ", " << y
         << ")\n  expected" << std::string(column - 8 + 3, ' ') << "actual" << std::string(column - 6 + 3, ' ')
         << "differences\n"
         << picture << notes;
}

// The whole image: the rows must cover it exactly.
inline ::testing::AssertionResult PixelsMatch(const DibImage* dib, const std::vector<std::string>& expected,
                                              const PixelLegend& legend) {
  int32_t dw, dh, bits;
  if (!pixel_text::Geometry(dib, &dw, &dh, &bits))
    return ::testing::AssertionFailure() << "no bitmap with pixels of a known depth to compare";
  const int32_t h = int32_t(expected.size()), w = h ? int32_t(expected[0].size()) : 0;
  if (w != dw || h != dh)
    return ::testing::AssertionFailure() << "expected a " << w << "x" << h << " picture, the bitmap is "
                                         << dw << "x" << dh;
  return PixelsMatch(dib, 0, 0, expected, legend);
}
