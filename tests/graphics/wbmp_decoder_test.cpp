/*
 * Checks the WBMP decoder against pictures built in memory, a file on disk and a corpus logo. The
 * synthetic cases build a header and packed one-bit rows, patch single bytes where a pixel
 * matters, then decode and read back pixels, sides or the global engine status. That status is
 * shared, so tests that assert it set it to 0 first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "codec_test_support.h"
#include "graphics/codecs/wbmp_decoder.h"
#include "runtime/state/engine_state.h"

namespace {

using namespace codec_test;
using Dib = std::unique_ptr<DibImage, DibDeleter>;

void PutInt(Bytes& b, uint32_t v) {
  // Five groups of seven bits hold any 32-bit value. They are split off lowest first and written
  // highest first, with bit 7 set on all but the last: 300 becomes 0x82 0x2C, and 0 still gives
  // one byte.
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n-- > 0) b.push_back(uint8_t(groups[n] | (n ? 0x80 : 0)));
}

Bytes MakeWbmp(uint32_t width, uint32_t height, uint8_t fill) {
  Bytes b = {0, 0};
  PutInt(b, width);
  PutInt(b, height);
  b.insert(b.end(), size_t(height) * ((width + 7) / 8), fill);
  return b;
}

TEST(WbmpTest, SizeMustMatchTheHeader) {
  Bytes ten = MakeWbmp(10, 2, 0xFF);
  ASSERT_EQ(ten.size(), 8u);
  EXPECT_EQ(WbmpTest(ten.data(), int32_t(ten.size()), 8), 1);
  EXPECT_EQ(WbmpTest(ten.data(), int32_t(ten.size()), 9), 0);
  Bytes wide = MakeWbmp(300, 200, 0);  // two-byte sides
  // Only 16 bytes are offered beside the full size, so the header alone must be enough to decide.
  EXPECT_EQ(WbmpTest(wide.data(), 16, int32_t(wide.size())), 1);
}

TEST(WbmpDecode, RowsArePackedToWholeBytes) {
  Bytes b = MakeWbmp(10, 2, 0);
  b[4] = 0x80;  // row 0: first pixel white
  // The header takes four bytes and each row two, so row 1 starts at b[6]; bit 6 of its second
  // byte is pixel 8 + 1 = 9.
  b[7] = 0x40;  // row 1: pixel 9 white
  Dib dib(WbmpDecodeMemory(b.data(), int32_t(b.size()), 0));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biBitCount, 1);
  EXPECT_EQ(PixelAt(dib.get(), 0, 0), 1u);
  EXPECT_EQ(PixelAt(dib.get(), 1, 0), 0u);
  EXPECT_EQ(PixelAt(dib.get(), 9, 1), 1u);
  EXPECT_EQ(DibPalette(dib.get())[0], 0);
  EXPECT_EQ(DibPalette(dib.get())[4], 255);
}

TEST(WbmpDecode, LargePictureWithExtensionHeaders) {
  Bytes b = {0, 0x80, 0x81, 0x01};  // extension bytes end at the first without bit 7
  PutInt(b, 2000);
  PutInt(b, 1500);
  b.insert(b.end(), size_t(1500) * 250, 0xAA);
  Dib dib(WbmpDecodeMemory(b.data(), int32_t(b.size()), 0));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 2000);
  EXPECT_EQ(dib->biHeight, 1500);
  // 0xAA sets the even pixels and clears the odd ones.
  EXPECT_EQ(PixelAt(dib.get(), 1998, 1499), 1u);
  EXPECT_EQ(PixelAt(dib.get(), 1999, 1499), 0u);
}

TEST(WbmpDecode, SidesBeyondSixteenBitsAndZeroSidesFail) {
  Bytes huge = MakeWbmp(0x10000, 1, 0);
  g_EngineStatus = 0;
  EXPECT_FALSE(Dib(WbmpDecodeMemory(huge.data(), int32_t(huge.size()), 0)));
  EXPECT_EQ(g_EngineStatus, -4);
  ImageInfo info{};
  EXPECT_EQ(WbmpInfoMemory(huge.data(), int32_t(huge.size()), &info), 0);
  Bytes empty = MakeWbmp(0, 5, 0);
  g_EngineStatus = 0;
  EXPECT_FALSE(Dib(WbmpDecodeMemory(empty.data(), int32_t(empty.size()), 0)));
  EXPECT_EQ(g_EngineStatus, -1);
  // The width's last byte still has bit 7 set, so the data ends inside the number.
  Bytes cut = {0, 0, 0x81};
  EXPECT_FALSE(Dib(WbmpDecodeMemory(cut.data(), int32_t(cut.size()), 0)));
}

TEST(WbmpDecodeFile, RefusesAFileWhoseSizeDoesNotFit) {
  Bytes b = MakeWbmp(10, 2, 0xFF);
  // One byte more than the 8 the header implies.
  b.push_back(0);
  const std::string path = TempPath("extra.wbmp");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
  g_EngineStatus = 0;
  EXPECT_FALSE(Dib(WbmpDecodeFile(path.c_str())));
  EXPECT_EQ(g_EngineStatus, -4);
  EXPECT_EQ(g_CurrentImageFile, nullptr);
  std::remove(path.c_str());
}

TEST(WbmpCorpus, LogoDecodes) {
  Bytes file;
  PL_CORPUS_OR_SKIP(file, "qtimgfmt__wbmp__qt-logo-small.wbmp");
  EXPECT_EQ(WbmpTest(file.data(), int32_t(file.size()), int32_t(file.size())), 1);
  Dib dib(WbmpDecodeFile(CorpusImage("qtimgfmt__wbmp__qt-logo-small.wbmp").c_str()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(dib->biWidth, 123);
  EXPECT_EQ(dib->biHeight, 103);
  DumpPicture(dib.get(), "qt-logo-small.wbmp");
  EXPECT_EQ(Checksum(dib.get()), 0x07f0c69bu);
}

}  // namespace
