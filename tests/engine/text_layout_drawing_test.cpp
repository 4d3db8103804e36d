// What the text layout draws, through the events: a glyph text line as the
// text it stands for, wrapped in its box and boxed in the hit colours, and
// a right-to-left block line by line in display order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "graphics/bitmap/dib_image.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "runtime/base/numbers.h"
#include "support/krx_writer.h"

namespace {

constexpr EngineCallback Callback = SearchEnd::Callback;

// 5-6-5 pixel (red in the low bits) of an 8-bit colour.
uint16_t Pixel(uint8_t r, uint8_t g, uint8_t b) { return uint16_t((r >> 3) | ((g >> 2) << 5) | ((b >> 3) << 11)); }

class TextLayoutDrawing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted); }
  void TearDown() override { PostPlainEvent(Callback, kEvEnd, 1); }
  void Open(const std::string& path) {
    PostOpenEvent(Callback, path.c_str());
    PumpTicks(Callback, 5000);
    ASSERT_NE(GetEngineObject(), nullptr);
    ASSERT_NE(GetEngineObject()->page, nullptr);
  }
  void Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
    PostPlainEvent(Callback, code, v, a);
    PumpTicks(Callback, 5000);
  }
  static uint16_t At(int32_t x, int32_t y) {
    const DibImage* dib = GetEngineObject()->pageBitmap.dib;
    return reinterpret_cast<const uint16_t*>(DibBits(dib) + y * DibRowStride(dib))[x];
  }
  template <typename Rec>
  static Rec* First(uint8_t tag) {
    for (PageRecord* rec : GetEngineObject()->page->records)
      if (rec && rec->Tag() == tag) return static_cast<Rec*>(rec);
    return nullptr;
  }
};

// The sample page file's second page holds a glyph line "AAA" of 8 x 8
// pixel glyphs. Reflowed into the column it is text in the page's style,
// and a hit on it boxes the whole line: teal for the current hit, also far
// right of the three glyphs a page layout would draw.
TEST_F(TextLayoutDrawing, AGlyphLineIsDrawnAsItsTextInItsBox) {
  Open(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
  Step(kEvNextPage);
  Step(kEvTextLayout);
  EngineObject* obj = GetEngineObject();
  ASSERT_EQ(obj->viewFlags, kViewTextLayout);
  ASSERT_EQ(SearchEnd::Run("AAA"), 1);
  auto* line = First<TextLineRecord>(kTagTextLine);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(obj->scrollX, 0);
  const int32_t left = TwipsToScreen(line->x, obj->dpiX, obj->zoom);
  const int32_t top = TwipsToScreen(line->y, obj->dpiY, obj->zoom) - obj->scrollY;
  const int32_t right = left + TwipsToScreen(line->width, obj->dpiX, obj->zoom);
  const int32_t bottom = top + TwipsToScreen(line->height, obj->dpiY, obj->zoom);
  ASSERT_GE(top, 0);
  ASSERT_GT(right - left, 200);
  const uint16_t teal = Pixel(0, 150, 150);
  EXPECT_EQ(At(right - 2, top + 1), teal);
  EXPECT_EQ(At((left + right) / 2, bottom - 2), teal);
  // The text itself: ink of another colour at the box's left, where the
  // letters stand, and the current hit's place noted within the box.
  int ink = 0;
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < left + 60; ++x) ink += At(x, y) != teal;
  EXPECT_GT(ink, 20);
  EXPECT_GE(obj->hitBox[0], left);
  EXPECT_LE(obj->hitBox[2], right);
  EXPECT_GE(obj->hitBox[1], top);
  EXPECT_GT(obj->hitBox[2], obj->hitBox[0] + 10) << "three letters of the page's text size";
}

// Hebrew letters stand for A, B, C, ...
constexpr uint16_t kA = 0x05D0;

// A page of one block: n copies of "ABC 123 " in Hebrew letters, the
// letters in right-to-left spans.
std::string WriteHebrewPage(const std::string& name, int copies) {
  const std::string path = ::testing::TempDir() + "/" + name;
  KrxRecordAdder add = [copies](PageModelPage* page) {
    auto* block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    block->x = 900;
    block->y = 1200;
    block->width = 9000;
    block->height = 300;
    TextRun* run = TextBlockAddRun(block);
    const uint16_t words[] = {kA, kA + 1, kA + 2, ' ', '1', '2', '3', ' '};
    for (int i = 0; i < copies; ++i) {
      const auto at = uint16_t(run->chars.Count());
      for (uint16_t c : words) run->chars.Append(c);
      TextBlockAddCharRange(block, 0x040D, at, uint16_t(at + 2));
    }
    run->length = uint16_t(run->chars.Count());
  };
  return WriteKrx(path, {KrxPageContent{}}, {add}) ? path : std::string();
}

// The letters of each word stand reversed, the number after them keeps its
// order and its place: "ABC 123" reads CBA 123 from the left.
TEST_F(TextLayoutDrawing, ARightToLeftBlockIsDrawnInDisplayOrder) {
  const std::string path = WriteHebrewPage("hebrew_short.krx", 1);
  ASSERT_FALSE(path.empty());
  Open(path);
  Step(kEvTextLayout);
  auto* block = First<TextBlockRecord>(kTagTextBlock);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->runs.Count(), 1u);
  const TextRun* run = block->runs[0];
  ASSERT_EQ(run->layout.Count(), run->chars.Count() * 4);
  auto leftOf = [&](uint32_t i) { return run->layout[i * 4]; };
  EXPECT_LT(leftOf(2), leftOf(1));
  EXPECT_LT(leftOf(1), leftOf(0));
  EXPECT_LT(leftOf(0), leftOf(4)) << "the number stands right of the word";
  EXPECT_LT(leftOf(4), leftOf(5));
  EXPECT_LT(leftOf(5), leftOf(6));
}

// A block longer than the column wraps: every line within the column, the
// lines one line height apart, and each line's words in display order.
TEST_F(TextLayoutDrawing, ALongRightToLeftBlockWrapsLineByLine) {
  constexpr int kCopies = 40;
  const std::string path = WriteHebrewPage("hebrew_long.krx", kCopies);
  ASSERT_FALSE(path.empty());
  Open(path);
  Step(kEvTextLayout);
  EngineObject* obj = GetEngineObject();
  auto* block = First<TextBlockRecord>(kTagTextBlock);
  ASSERT_NE(block, nullptr);
  const TextRun* run = block->runs[0];
  ASSERT_EQ(run->layout.Count(), run->chars.Count() * 4);
  const int32_t columnLeft = TwipsToScreen(block->x, obj->dpiX, obj->zoom);
  const int32_t columnRight = columnLeft + TwipsToScreen(block->width, obj->dpiX, obj->zoom);
  std::map<int32_t, std::vector<uint32_t>> lines;  // top: characters on it
  for (uint32_t i = 0; i < run->chars.Count(); ++i) {
    const int32_t* b = &run->layout[i * 4];
    EXPECT_GE(b[0], columnLeft) << i;
    EXPECT_LE(b[2], columnRight) << i;
    lines[b[1]].push_back(i);
  }
  ASSERT_GE(lines.size(), 3u);
  const int32_t size = run->layout[3] - run->layout[1];
  std::vector<int32_t> tops;
  for (const auto& [top, chars] : lines) tops.push_back(top);
  for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i] - tops[i - 1], tops[1] - tops[0]);
  EXPECT_GE(tops[1] - tops[0], size) << "lines do not overlap";
  for (const auto& [top, chars] : lines) {
    SCOPED_TRACE(top);
    // Whole words on a line: the line starts at a word (the letters or the
    // number) and holds each word it starts, letters reversed before their
    // number.
    ASSERT_EQ(chars.front() % 4, 0u);
    for (uint32_t i : chars) {
      if (i % 8 != 0 || i + 6 > chars.back()) continue;
      EXPECT_LT(run->layout[(i + 2) * 4], run->layout[i * 4]);
      EXPECT_LT(run->layout[i * 4], run->layout[(i + 4) * 4]);
    }
  }
}

}  // namespace
