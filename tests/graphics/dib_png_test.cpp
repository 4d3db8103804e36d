/*
 * Writes bitmaps to temporary PNG files with DibWritePng and decodes them again through libpng to
 * compare the channels. ReadPng fills a Decoded whose ok flag has to be checked before its pixels
 * are used. Files are removed right after reading, ahead of the assertions, so a failed check
 * leaves nothing behind.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/dib_png.h"
#include "runtime/memory/heap.h"

namespace {

// If the file cannot be opened or parsed, ok stays false, the sizes stay 0 and rgb is empty.
// Otherwise rgb holds three bytes per pixel without row padding, so pixel x of the first row
// starts at 3 * x.
struct Decoded {
  bool ok = false;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

Decoded ReadPng(const std::string& path) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
  // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
  d.width = image.width;
  d.height = image.height;
  return d;
}

// The process id keeps test runs going on at the same time from overwriting each other's files. An
// unset or empty TMPDIR falls back to /tmp.
std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/pl_gfx_" + std::to_string(::getpid()) + "_" + name;
}

TEST(DibWritePng, SixteenBitChannelsAsReadBack) {
  DibImage* dib = DibCreate(3, 2, 16);
  ASSERT_NE(dib, nullptr);
  auto* p = reinterpret_cast<uint16_t*>(DibBits(dib));
  const uint16_t pixels[] = {0x001F, 0x07E0, 0xF800, 0xFFFF, 0x0000, 0x1234};
  // Rows of three 16-bit pixels have no padding, so p[3] is the first pixel of row 1.
  for (int i = 0; i < 6; ++i) p[i] = pixels[i];
  const std::string path = TempPath("sixteen.png");
  ASSERT_EQ(DibWritePng(dib, path.c_str()), 1);
  const Decoded d = ReadPng(path);
  std::remove(path.c_str());
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 3u);
  EXPECT_EQ(d.height, 2u);
  // Channels are shifted up without filling the low bits, so full red reads 0xF8, not 0xFF. Red
  // comes from the lowest five bits: 0x1234 gives 0xA0, 0x44, 0x10.
  const std::vector<uint8_t> want = {0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8, 0xF8, 0xFC, 0xF8, 0, 0, 0,
                                     (0x1234 << 3) & 0xFF, (0x1234 >> 3) & 0xFC, (0x1234 >> 8) & 0xF8};
  EXPECT_EQ(d.rgb, want);
  MemFree(dib);
}

TEST(DibWritePng, PaletteImageThroughItsPalette) {
  DibImage* dib = DibCreate(9, 1, 1);  // two bytes per row, the second holds pixel 8
  ASSERT_NE(dib, nullptr);
  uint8_t* pal = DibPalette(dib);
  const uint8_t entries[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};  // black, white
  for (int i = 0; i < 8; ++i) pal[i] = entries[i];
  // The highest bit is the leftmost pixel, so pixels 0 and 2 are white here and pixel 8 in the
  // next byte.
  DibBits(dib)[0] = 0xA0;  // 1010 0000
  DibBits(dib)[1] = 0x80;
  const std::string path = TempPath("mono.png");
  ASSERT_EQ(DibWritePng(dib, path.c_str()), 1);
  const Decoded d = ReadPng(path);
  std::remove(path.c_str());
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.width, 9u);
  // Palette colours lose their low three bits as well: 0xFF reads back as 0xF8.
  const uint8_t white = 0xF8;
  EXPECT_EQ(d.rgb[0], white);
  EXPECT_EQ(d.rgb[3], 0);
  EXPECT_EQ(d.rgb[6], white);
  EXPECT_EQ(d.rgb[9], 0);
  EXPECT_EQ(d.rgb[24], white);
  MemFree(dib);
}

TEST(DibWritePng, RefusesWhatItCannotWrite) {
  DibImage* dib = DibCreate(2, 2, 16);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(DibWritePng(nullptr, "/tmp/x.png"), 0);
  EXPECT_EQ(DibWritePng(dib, nullptr), 0);
  EXPECT_EQ(DibWritePng(dib, "/nonexistent-folder/x.png"), 0);
  MemFree(dib);
}

}  // namespace
