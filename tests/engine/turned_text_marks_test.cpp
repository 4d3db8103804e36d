// The search marks of a turned text block turn with it: the current hit's
// teal box is the character cells' box turned about the block's centre, as
// wide as the line only when the block stands upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/render/record_draw.h"
#include "engine/view/engine_object.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "support/engine_heap_scope.h"
#include "support/ui_font_finder.h"

namespace {

constexpr int32_t kSide = 320;
constexpr int32_t kCentre = kSide / 2;
constexpr int32_t kLinePixels = 200;
constexpr uint16_t kLineHeightTwips = 240;  // 16 pixels at 96 dpi
constexpr int32_t kLineHeightPixels = 16;

bool FileThere(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Twips of pixels at 96 dpi and zoom 100.
int32_t Twips(int32_t pixels) { return pixels * 15; }

struct Region {
  int32_t left = kSide, top = kSide, right = -1, bottom = -1, count = 0;
};

class TurnedTextMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileThere(TestUiFontFile())) GTEST_SKIP() << "no UI font beside the tests";
    g_FontEngineHolder = FontEngineGet();
    ASSERT_NE(g_FontEngineHolder, nullptr);
    ASSERT_EQ(BitmapCreate(&holder_, kSide, kSide), 1);
    ASSERT_EQ(canvas_.SelectDib(&holder_), 1);
    obj_.dpiX = obj_.dpiY = 96;
    obj_.zoom = 100;
    obj_.canvas = &canvas_;
  }
  void TearDown() override {
    canvas_.Dispose(0);
    BitmapFree(&holder_);
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
  }

  // A line of text centred on the canvas, wholly the current hit, turned by
  // the angle about its centre; the teal pixels it leaves.
  Region DrawMarked(uint16_t angle) {
    DibFill(holder_.dib, 0xFFFFFF, 255);
    TextBlockRecord block;
    block.x = Twips(kCentre - kLinePixels / 2);
    block.y = Twips(kCentre + kLineHeightPixels / 2);
    block.width = uint16_t(Twips(kLinePixels));
    block.height = kLineHeightTwips;
    block.rotation = angle;
    TextRun* run = TextBlockAddRun(&block);
    for (char c : std::string("a b c d e f g h i j k l m n")) run->chars.Append(uint16_t(c));
    run->length = uint16_t(run->chars.Count());
    TextRunResizeMarks(run);
    for (uint8_t& m : run->marks) m = kMarkCurrent;
    DrawTextBlock(&obj_, &block, nullptr, block.x, block.y);
    const uint16_t teal = uint16_t((0 >> 3) | ((150 >> 2) << 5) | ((150 >> 3) << 11));
    Region r;
    for (int32_t y = 0; y < kSide; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(DibBits(holder_.dib) + y * DibRowStride(holder_.dib));
      for (int32_t x = 0; x < kSide; ++x) {
        if (row[x] != teal) continue;
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::min(r.top, y);
        r.bottom = std::max(r.bottom, y);
        ++r.count;
      }
    }
    return r;
  }

  EngineHeapScope heap_;
  BitmapHolder holder_{nullptr};
  Canvas canvas_;
  EngineObject obj_{};
};

TEST_F(TurnedTextMarks, TheHitBoxTurnsWithTheBlock) {
  struct Case {
    uint16_t angle;
  } cases[] = {{0}, {90}, {30}, {180}, {450}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Region r = DrawMarked(c.angle);
    ASSERT_GT(r.count, kLinePixels * kLineHeightPixels / 3) << "the hit is marked";
    const double a = (c.angle % 360) * 3.14159265358979 / 180;
    // The turned box of the line: kLinePixels by about a line's height.
    const double across = std::fabs(kLinePixels * std::cos(a)) + kLineHeightPixels * std::fabs(std::sin(a));
    const double down = std::fabs(kLinePixels * std::sin(a)) + kLineHeightPixels * std::fabs(std::cos(a));
    EXPECT_NEAR(r.right - r.left + 1, across, 6);
    EXPECT_NEAR(r.bottom - r.top + 1, down, 6);
    // About the block's centre.
    EXPECT_NEAR((r.left + r.right) / 2.0, kCentre, 6);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, kCentre, 6);
  }
}

}  // namespace
