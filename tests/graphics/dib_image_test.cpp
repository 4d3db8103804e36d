/*
 * Creates bitmap blocks, reads their headers, strides, palettes and pixel areas back, and fills
 * them with solid or blended colour. DibCreate returns one heap block holding header, then masks
 * or palette, then pixels, which the tests release with MemFree. DibHeaderInit writes the same
 * kind of header into memory the caller owns. DibBits and DibRowStride look through an attached
 * DibSurface, so DibFill then paints the outside pixels instead of the block's own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "runtime/memory/heap.h"
#include "support/pixel_text.h"

namespace {

// Reads word i of the area right behind the 40-byte header. In a 16-bit image this holds the three
// channel masks, so i runs from 0 to 2; in a palette image the colour entries start at the same
// place. The copy through memcpy avoids aliasing trouble.
uint32_t MaskWord(const DibImage* dib, int i) {
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(dib) + 40 + 4 * i, 4);
  return v;
}

TEST(DibCreate, HeaderAndLayout) {
  struct Case {
    // The bits column is the requested depth and bitCount the stored one: requests for 0, 24 and
    // 32 bits all end up as 16.
    int32_t w, h, bits;
    uint16_t bitCount;
    uint32_t compression;
    // Here block is the whole allocation. For 10 x 3 at 16 bits it is 40 header + 12 masks + 3 *
    // 20 pixels = 112; at 1 bit it is 40 + 2 * 4 palette + 3 * 2 = 54.
    int32_t stride, palette, sizeImage, block;
  } cases[] = {
      {10, 3, 0, 16, 3, 20, 0, 60, 112},  {10, 3, 16, 16, 3, 20, 0, 60, 112},
      {10, 3, 24, 16, 3, 20, 0, 60, 112}, {10, 3, 32, 16, 3, 20, 0, 60, 112},
      {10, 3, 1, 1, 0, 2, 2, 6, 54},      {20, 1, 1, 1, 0, 3, 2, 3, 51},
      {3, 2, 4, 4, 0, 2, 16, 4, 108},     {5, 2, 8, 8, 0, 5, 256, 10, 1074},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " bits " << c.bits);
    DibImage* dib = DibCreate(c.w, c.h, c.bits);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biSize, 40u);
    EXPECT_EQ(dib->biWidth, c.w);
    EXPECT_EQ(dib->biHeight, c.h);
    EXPECT_EQ(dib->biPlanes, 1);
    EXPECT_EQ(dib->biBitCount, c.bitCount);
    EXPECT_EQ(dib->biCompression, c.compression);
    EXPECT_EQ(dib->biSizeImage, uint32_t(c.sizeImage));
    EXPECT_EQ(dib->biXPelsPerMeter, 0);
    EXPECT_EQ(dib->biYPelsPerMeter, 0);
    EXPECT_EQ(dib->biClrUsed, 0u);
    EXPECT_EQ(dib->biClrImportant, 0u);
    EXPECT_EQ(DibRowStride(dib), c.stride);
    EXPECT_EQ(DibPaletteCount(dib), c.palette);
    // The 8 is the row alignment in bits, matching the byte-rounded rows DibCreate lays out.
    EXPECT_EQ(BitmapDibSize(dib, 8), c.block);
    const auto* base = reinterpret_cast<const uint8_t*>(dib);
    // The pixels end exactly where the block ends, which also fixes their start: 112 - 60 = 52,
    // just past the masks.
    EXPECT_EQ(DibBits(dib) + c.sizeImage, base + c.block);
    if (c.bitCount == 16) {
      EXPECT_EQ(MaskWord(dib, 0), 0x001Fu);
      EXPECT_EQ(MaskWord(dib, 1), 0x07E0u);
      EXPECT_EQ(MaskWord(dib, 2), 0xF800u);
      EXPECT_EQ(DibPalette(dib), nullptr);
    } else {
      EXPECT_EQ(DibPalette(dib), base + 40);
    }
    // The whole pixel area is writable (ASan checks the block's end).
    std::memset(DibBits(dib), 0x5A, size_t(c.sizeImage));
    MemFree(dib);
  }
}

// The cases cover zero and negative sides, a negative depth and products that overflow. For
// example 46341 * 46341 is 2147488281, just above INT32_MAX, and 2^30 * 2 pixels of two bytes make
// 2^32, which would wrap to 0 in 32 bits.
TEST(DibCreate, RefusesBadSizes) {
  struct Case { int32_t w, h, bits; } cases[] = {
      {0, 10, 16}, {10, 0, 16}, {-1, 10, 16}, {10, -5, 16}, {INT32_MIN, 1, 16}, {10, 10, -1},
      // Width x height x bytes beyond 32 bits, and merely beyond the block limit.
      {INT32_MAX, INT32_MAX, 16}, {65536, 65536, 16}, {1 << 30, 2, 16}, {46341, 46341, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " bits " << c.bits);
    EXPECT_EQ(DibCreate(c.w, c.h, c.bits), nullptr);
  }
}

TEST(DibCreate, LargeButAllowedSizeIsRefusedByTheHeapNotOverrun) {
  // 20000 x 20000 x 2 fits in 32 bits but not in the engine heap.
  EXPECT_EQ(DibCreate(20000, 20000, 16), nullptr);
}

TEST(DibHeaderInit, RowsRoundedTo16Bits) {
  // 52 bytes hold the header and three mask words but no pixels, so nothing here may touch
  // DibBits. The result points into this array and must not go to MemFree.
  alignas(8) uint8_t area[52];
  DibImage* dib = DibHeaderInit(area, 20, 7, 1);
  ASSERT_EQ(static_cast<void*>(dib), static_cast<void*>(area));
  // 20 one-bit pixels round up to 32 bits, so a row takes 4 bytes.
  EXPECT_EQ(dib->biSizeImage, 7u * 4u);  // DibCreate would count 3 bytes per row
  EXPECT_EQ(dib->biCompression, 0u);
  dib = DibHeaderInit(area, 10, 3, 24);
  EXPECT_EQ(dib->biBitCount, 16);
  EXPECT_EQ(dib->biCompression, 3u);
  EXPECT_EQ(dib->biSizeImage, 60u);
  EXPECT_EQ(MaskWord(dib, 0), 0x001Fu);
  EXPECT_EQ(MaskWord(dib, 2), 0xF800u);
  EXPECT_EQ(DibHeaderInit(nullptr, 1, 1, 16), nullptr);
}

TEST(DibBits, FollowsAnOutsideSurface) {
  DibImage* dib = DibCreate(4, 4, 16);
  ASSERT_NE(dib, nullptr);
  uint16_t outside[3 * 8] = {};
  // Three rows of three pixels, 16 bytes apart. That is eight uint16_t per row, so row 1 starts at
  // outside[8] and elements 3 to 7 of a row are padding.
  DibSurface surface{3, 3, 16, 0, 16, outside};
  ASSERT_NE(DibSurfaceAttach(dib, &surface), 0u);
  EXPECT_EQ(DibBits(dib), reinterpret_cast<uint8_t*>(outside));
  EXPECT_EQ(DibRowStride(dib), 16);
  // The image is 4 x 4 but the surface 3 x 3, so a fill using the image's own size would write
  // outside[3].
  DibFill(dib, 0x0000FF, 255);  // surface rows, surface size
  EXPECT_EQ(outside[0], 0x001F);
  EXPECT_EQ(outside[2], 0x001F);
  EXPECT_EQ(outside[3], 0);  // stride padding untouched
  EXPECT_EQ(outside[8 + 2], 0x001F);
  EXPECT_EQ(outside[16 + 3], 0);
  // Detaching needs the header, so it has to come before the block is freed.
  DibSurfaceDetach(dib);
  MemFree(dib);
}

TEST(DibFill, OpaqueAndBlended) {
  DibImage* dib = DibCreate(3, 2, 16);
  ASSERT_NE(dib, nullptr);
  DibFill(dib, 0xFF0000, 255);  // blue byte
  // The entry 'g' is white with one step lost per channel: 31, 63, 31 becomes 30, 62, 30, which
  // packs to 0xF7DE.
  const PixelLegend legend = {{'b', 0xF800}, {'w', 0xFFFF}, {'k', 0x0000}, {'g', 0xF7DE}, {'h', 0x7BEF}};
  EXPECT_TRUE(PixelsMatch(dib, {"bbb", "bbb"}, legend));
  DibFill(dib, 0x000000, 255);
  DibFill(dib, 0xFFFFFF, 255);  // white written exactly
  EXPECT_TRUE(PixelsMatch(dib, {"www", "www"}, legend));
  DibFill(dib, 0x000000, 0);  // alpha 0 still loses the lowest step
  EXPECT_TRUE(PixelsMatch(dib, {"ggg", "ggg"}, legend));
  // Black first, so that the old pixels add nothing to the half-strength blend that follows.
  DibFill(dib, 0x000000, 255);
  DibFill(dib, 0xFFFFFF, 128);
  // 248*128>>8 = 124 -> 0x78; 252*128>>8 = 126 -> 0x7C; red 124 >> 3 = 15.
  EXPECT_TRUE(PixelsMatch(dib, {"hhh", "hhh"}, legend));
  MemFree(dib);
}

TEST(DibFill, IgnoresNullAndOtherDepths) {
  DibFill(nullptr, 0, 255);
  DibImage* dib = DibCreate(8, 2, 8);
  ASSERT_NE(dib, nullptr);
  // Two rows of eight bytes, the whole pixel area; index 15 below is its last byte.
  std::memset(DibBits(dib), 7, 16);
  DibFill(dib, 0xFFFFFF, 255);  // 16-bit writes would run past the 8-bit rows
  EXPECT_EQ(DibBits(dib)[15], 7);
  MemFree(dib);
}

}  // namespace
