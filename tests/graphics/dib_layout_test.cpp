// Row strides, pixel areas and block sizes of device-independent bitmaps, and
// surfaces that hold the pixels outside the block.
#include "graphics/bitmap/dib_layout.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Value-initialisation leaves biClrUsed and biClrImportant at 0, meaning a full palette for the
// depth and no attached surface. The result is a bare header with no masks, palette or pixels
// behind it.
BITMAPINFOHEADER Header(int32_t w, int32_t h, uint16_t bits, uint32_t compression = 0) {
  BITMAPINFOHEADER hd{};
  hd.biSize = 40;
  hd.biWidth = w;
  hd.biHeight = h;
  hd.biPlanes = 1;
  hd.biBitCount = bits;
  hd.biCompression = compression;
  return hd;
}

TEST(DibLayout, StridesAndSizes) {
  BITMAPINFOHEADER h16 = Header(10, 3, 16, 3);
  EXPECT_EQ(BitmapRowStride(&h16, 32), 20);
  EXPECT_EQ(BitmapRowStride(&h16, 8), 20);
  // Alignments of 8, 16 and 32 bits give a stride; 24 yields 0.
  EXPECT_EQ(BitmapRowStride(&h16, 24), 0);
  EXPECT_EQ(BitmapDibSize(&h16, 8), 112);
  BITMAPINFOHEADER h1 = Header(10, 3, 1);
  EXPECT_EQ(BitmapRowStride(&h1, 32), 4);
  EXPECT_EQ(BitmapRowStride(&h1, 16), 2);
  EXPECT_EQ(BitmapRowStride(&h1, 8), 2);
  EXPECT_EQ(BitmapDibSize(&h1, 8), 40 + 8 + 6);
  BITMAPINFOHEADER h8 = Header(3, 2, 8);
  // Rows of 3 bytes pad to 4, and 256 palette entries take 1024 bytes. A nonzero biClrUsed
  // replaces the 256, as the next case shows.
  EXPECT_EQ(BitmapDibSize(&h8, 32), 40 + 1024 + 8);
  h8.biClrUsed = 16;
  EXPECT_EQ(BitmapDibSize(&h8, 32), 40 + 64 + 8);
  BITMAPINFOHEADER h0 = Header(4, 4, 0);
  EXPECT_EQ(BitmapColourCount(&h0), 1);
  BITMAPINFOHEADER neg = Header(4, -2, 16);
  EXPECT_EQ(BitmapImageSize(&neg, 8), -16);  // the height as stored
}

// Sizes that overflow must stick at INT32_MAX, because a wrapped small value would lead to a short
// allocation.
TEST(DibLayout, HugeFileDrivenSizesSaturate) {
  BITMAPINFOHEADER h = Header(0x7FFFFFFF, 0x7FFFFFFF, 32);
  EXPECT_EQ(BitmapRowStride(&h, 32), INT32_MAX);
  EXPECT_EQ(BitmapImageSize(&h, 32), INT32_MAX);
  BITMAPINFOHEADER p = Header(1, 1, 8);
  p.biClrUsed = 0xFFFFFFFFu;
  EXPECT_EQ(BitmapDibSize(&p, 8), INT32_MAX);
}

TEST(DibLayout, OutsideSurfaces) {
  BITMAPINFOHEADER h = Header(10, 3, 16, 3);
  EXPECT_EQ(BitmapSurfaceInfo(nullptr), nullptr);
  h.biClrImportant = 256;
  EXPECT_EQ(BitmapSurfaceInfo(&h), nullptr);
  h.biClrImportant = 0x12345678;  // not a registered surface: ignored
  EXPECT_EQ(BitmapSurfaceInfo(&h), nullptr);
  EXPECT_EQ(BitmapRowStride(&h, 8), 20);
  uint16_t pixels[64];
  // The surface claims 5 * 100 bytes while pixels has 128, which is enough because these checks
  // compute sizes only.
  DibSurface s{8, 5, 100, 0, 16, pixels};
  uint32_t token = DibSurfaceAttach(&h, &s);
  // Tokens lie above 256, so a plain colour count up to 256 in biClrImportant cannot pass for one.
  ASSERT_GT(token, 256u);
  // The lookup returns the caller's own object, so it has to outlive the attachment.
  EXPECT_EQ(BitmapSurfaceInfo(&h), &s);
  EXPECT_EQ(BitmapRowStride(&h, 32), 100);
  EXPECT_EQ(BitmapImageSize(&h, 32), 500);
  EXPECT_EQ(BitmapDibSize(&h, 32), 552);
  DibSurfaceDetach(&h);
  EXPECT_EQ(h.biClrImportant, 0u);
  EXPECT_EQ(BitmapSurfaceInfo(&h), nullptr);
}
}  // namespace
