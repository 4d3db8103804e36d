// The picture compare helper itself: a mismatch must name where and show both.
#include <gtest/gtest.h>

#include "graphics/bitmap/dib_image.h"
#include "runtime/memory/heap.h"
#include "support/pixel_text.h"

namespace {

// Two pixels of a white 4x2 picture are changed: 0x001F has a legend symbol and 0x1234 has none,
// so both a named and an unnamed value pass through the compare and its message.
TEST(PixelText, ReportsDifferencesWithBothPictures) {
  DibImage* dib = DibCreate(4, 2, 16);
  ASSERT_NE(dib, nullptr);
  DibFill(dib, 0xFFFFFF, 255);
  // Four 16-bit pixels fill an 8-byte row with no padding, so index 5 is (1, 1) and index 6 is (2,
  // 1).
  reinterpret_cast<uint16_t*>(DibBits(dib))[5] = 0x001F;
  reinterpret_cast<uint16_t*>(DibBits(dib))[6] = 0x1234;
  const PixelLegend legend = {{'.', 0xFFFF}, {'r', 0x001F}};

  // A '?' accepts whatever is there, which is how 0x1234 passes without a symbol.
  EXPECT_TRUE(PixelsMatch(dib, {"....", ".r??"}, legend));
  EXPECT_TRUE(PixelsMatch(dib, 1, 1, {"r"}, legend));
  const auto result = PixelsMatch(dib, {"....", "..r."}, legend);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 pixel(s) differ"), std::string::npos) << message;
  // Expected row, actual row and a caret under each difference; '*' stands for a value outside the
  // legend.
  EXPECT_NE(message.find("  ..r.       .r*.        ^^ \n"), std::string::npos) << message;
  EXPECT_NE(message.find("(1, 1): expected '.' 0xFFFF, got 0x001F"), std::string::npos) << message;
  EXPECT_NE(message.find("(2, 1): expected 'r' 0x001F, got 0x1234"), std::string::npos) << message;

  EXPECT_FALSE(PixelsMatch(dib, {"...."}, legend));          // not the whole image
  EXPECT_FALSE(PixelsMatch(dib, 2, 1, {"...", "..."}, legend));  // outside
  EXPECT_FALSE(PixelsMatch(dib, {"....", ".x.."}, legend));  // unknown symbol
  EXPECT_FALSE(PixelsMatch(nullptr, {"."}, legend));
  EXPECT_EQ(PixelText(dib, 0, 1, 4, 1, legend), std::vector<std::string>{".r*."});
  MemFree(dib);
}

TEST(PixelText, PaletteImagesCompareIndices) {
  DibImage* dib = DibCreate(5, 1, 4);
  ASSERT_NE(dib, nullptr);
  // The high nibble is the left pixel, so 0x12 reads as 1 then 2.
  DibBits(dib)[0] = 0x12;
  DibBits(dib)[1] = 0x3F;
  DibBits(dib)[2] = 0x00;
  EXPECT_TRUE(PixelsMatch(dib, {"123F0"}, {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'F', 15}}));
  MemFree(dib);
}

}  // namespace
