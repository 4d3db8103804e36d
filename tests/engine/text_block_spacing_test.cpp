// A text block squeezed or spread to its box at a small size: the pixels its
// hinted widths leave over or lack are spread along the line, so every word
// keeps a blank column before the next and the line ends at its box's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/record_draw.h"
#include "engine/view/engine_object.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "runtime/text/engine_string.h"
#include "support/engine_heap_scope.h"
#include "support/ui_font_finder.h"

namespace {

constexpr int32_t kCanvasWidth = 480;
constexpr int32_t kCanvasHeight = 40;
constexpr int32_t kBaselineTwips = 600;
constexpr uint16_t kPlainSize = 240;  // the size a block without a document draws at
constexpr uint16_t kWhite16 = 0xFFFF;

bool FileThere(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

class TextBlockSpacing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileThere(TestUiFontFile())) GTEST_SKIP() << "no UI font beside the tests";
    g_FontEngineHolder = FontEngineGet();
    ASSERT_NE(g_FontEngineHolder, nullptr);
    ASSERT_EQ(BitmapCreate(&holder_, kCanvasWidth, kCanvasHeight), 1);
    ASSERT_EQ(canvas_.SelectDib(&holder_), 1);
    DibFill(holder_.dib, 0xFFFFFF, 255);
    obj_.dpiX = obj_.dpiY = 96;
    obj_.canvas = &canvas_;
  }
  void TearDown() override {
    TextBlockFree(&block_);
    canvas_.Dispose(0);
    BitmapFree(&holder_);
    if (g_FontEngineHolder) FontEngineFree(g_FontEngineHolder);
    g_FontEngineHolder = nullptr;
  }

  // The text's own width in pixels at the block's size under the zoom.
  int32_t NaturalWidth(const std::u16string& text) {
    canvas_.SelectFont(TwipsToScreenEx(kPlainSize, obj_.dpiY, 0, obj_.zoom), 0, 0, 0, 0, 0);
    EngineString s{};
    StrFromUnits(&s, reinterpret_cast<const uint16_t*>(text.data()), uint32_t(text.size()));
    int32_t w = canvas_.GetTextWidthExact(&s);
    StrRelease(&s);
    return w;
  }

  // One run of text in a box the given number of pixels wide, drawn.
  TextRun* Draw(const std::u16string& text, int32_t boxPixels) {
    block_.x = 0;
    block_.y = kBaselineTwips;
    block_.width = uint16_t(int64_t(boxPixels) * 144000 / (int64_t(obj_.dpiX) * obj_.zoom));
    while (TwipsToScreen(block_.width, obj_.dpiX, obj_.zoom) < boxPixels) ++block_.width;
    block_.height = kPlainSize;
    TextRun* run = TextBlockAddRun(&block_);
    for (char16_t c : text) run->chars.Append(uint16_t(c));
    run->length = uint16_t(text.size());
    DrawTextBlock(&obj_, &block_, nullptr, block_.x, block_.y);
    return run;
  }

  bool Ink(int32_t x) {
    for (int32_t y = 0; y < kCanvasHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(DibBits(holder_.dib) + y * DibRowStride(holder_.dib));
      if (row[x] != kWhite16) return true;
    }
    return false;
  }

  EngineHeapScope heap_;
  BitmapHolder holder_{nullptr};
  Canvas canvas_;
  EngineObject obj_{};
  TextBlockRecord block_;
};

TEST_F(TextBlockSpacing, EveryWordKeepsABlankColumnAndTheLineEndsAtItsBox) {
  const std::u16string text = u"This is plain text at a small size in a box of its own";
  struct Case {
    int16_t zoom;
    int32_t percentOfNatural;  // box width against the text's own width
  } cases[] = {{25, 80}, {40, 88}, {40, 75}, {50, 72}, {60, 70}, {60, 104}, {75, 94}, {100, 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", box " << c.percentOfNatural << "%");
    TextBlockFree(&block_);
    DibFill(holder_.dib, 0xFFFFFF, 255);
    obj_.zoom = c.zoom;
    int32_t natural = NaturalWidth(text);
    int32_t box = natural * c.percentOfNatural / 100;
    ASSERT_LT(box, kCanvasWidth);
    TextRun* run = Draw(text, box);
    ASSERT_EQ(run->layout.Count(), text.size() * 4);
    // Where the line ends: the last character's box.
    EXPECT_NEAR(run->layout[uint32_t(text.size() - 1) * 4 + 2], box, 1);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u' ') continue;
      // From the end of the word before to the start of the word after, some
      // column holds no ink.
      int32_t from = run->layout[uint32_t(i) * 4 - 4 + 2] - 1;
      int32_t to = run->layout[uint32_t(i) * 4 + 4];
      bool blank = false;
      for (int32_t x = from; x <= to && !blank; ++x) blank = x >= 0 && !Ink(x);
      EXPECT_TRUE(blank) << "no gap at the space at " << i << " (columns " << from << ".." << to << ")";
    }
  }
}

// A justified line of two words that the layout widened at its one space:
// the gain goes to that space, and the letters keep their own steps (spread
// over every letter, a cell's "Y-AXIS (three" read "Y - A X I S").
TEST_F(TextBlockSpacing, AJustifiedLineWithOneSpaceWidensThatSpace) {
  const std::u16string word = u"Y-AXIS", text = u"Y-AXIS (three ";
  obj_.zoom = 100;
  const int32_t natural = NaturalWidth(word);
  block_.alignment = 3;
  TextRun* run = Draw(text, NaturalWidth(text) + 60);
  ASSERT_EQ(run->layout.Count(), text.size() * 4);
  EXPECT_NEAR(run->layout[uint32_t(word.size() - 1) * 4 + 2] - run->layout[0], natural, 1);
  // The space after the word took the gain.
  const uint32_t space = uint32_t(word.size());
  EXPECT_GE(run->layout[space * 4 + 2] - run->layout[space * 4], 50);
}

}  // namespace

// A block turned half a turn is its upright self turned about the box's
// centre: each glyph hangs from its turned baseline point, not from one a
// descent off it.
TEST_F(TextBlockSpacing, HalfTurnedBlockIsTheUprightOneTurnedAboutItsCentre) {
  const std::u16string text = u"Turned text, jg";
  obj_.zoom = 100;
  auto inkBox = [&](int32_t box[4]) {
    box[0] = box[1] = 1 << 20;
    box[2] = box[3] = -1;
    for (int32_t y = 0; y < kCanvasHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(DibBits(holder_.dib) + y * DibRowStride(holder_.dib));
      for (int32_t x = 0; x < kCanvasWidth; ++x) {
        if (row[x] == kWhite16) continue;
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
    }
  };
  const int32_t boxPixels = NaturalWidth(text) + 20;
  Draw(text, boxPixels);
  int32_t upright[4];
  inkBox(upright);
  ASSERT_GE(upright[2], 0);
  TextBlockFree(&block_);
  DibFill(holder_.dib, 0xFFFFFF, 255);
  block_.rotation = 180;
  Draw(text, boxPixels);
  int32_t turned[4];
  inkBox(turned);
  ASSERT_GE(turned[2], 0);
  // The box's centre, as the renderer takes it.
  const int32_t w = TwipsToScreen(block_.width, obj_.dpiX, obj_.zoom);
  const int32_t h = TwipsToScreenEx(block_.height, obj_.dpiY, 0, obj_.zoom);
  const int32_t bottom = TwipsToScreenEx(block_.y, obj_.dpiY, 0, obj_.zoom);
  const int32_t cx = w / 2, cy = bottom - h / 2;
  EXPECT_NEAR(turned[0], 2 * cx - upright[2], 2);
  EXPECT_NEAR(turned[2], 2 * cx - upright[0], 2);
  EXPECT_NEAR(turned[1], 2 * cy - upright[3], 2);
  EXPECT_NEAR(turned[3], 2 * cy - upright[1], 2);
}

// A block of a joining script is spread at its spaces alone, and one
// without a space keeps its own width: spread over every character, the
// letters of an Arabic word stood apart as unjoined marks.
TEST_F(TextBlockSpacing, JoinedLettersStayJoinedWhenTheirBlockIsSpread) {
  obj_.zoom = 100;
  // "marhaba" and "bikum" in their joined forms, as the display-order copy
  // of a right-to-left block holds them.
  const std::u16string word = u"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3", words = word + u" " + u"\uFEE2\uFEDC\uFE91";
  struct Case {
    std::u16string text;
    bool spreads;  // reaches the box's edge
  } cases[] = {{word, false}, {words, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spreads ? "two words" : "one word");
    TextBlockFree(&block_);
    DibFill(holder_.dib, 0xFFFFFF, 255);
    const int32_t box = 300;
    TextRun* run = Draw(c.text, box);
    ASSERT_EQ(run->layout.Count(), c.text.size() * 4);
    auto at = [&](size_t i, int edge) { return run->layout[uint32_t(i) * 4 + uint32_t(edge)]; };
    // Within a word each letter starts where the one before it ends, one
    // own width on.
    for (size_t i = 0; i + 1 < c.text.size(); ++i) {
      if (c.text[i] == u' ' || c.text[i + 1] == u' ') continue;
      uint16_t ch = uint16_t(c.text[i]);
      EXPECT_EQ(at(i, 2), at(i + 1, 0)) << "letter " << i;
      EXPECT_EQ(at(i, 2) - at(i, 0), canvas_.GetCharWidthExact(&ch)) << "letter " << i;
    }
    const int32_t end = at(c.text.size() - 1, 2);
    if (c.spreads)
      EXPECT_NEAR(end, box, 1);
    else
      EXPECT_LT(end, box / 2);
  }
}

// The same through the renderer's own road: a right-to-left block of one
// Arabic word in logical order, shaped and drawn in a box far wider than
// the word, puts its ink in one word's width.
TEST_F(TextBlockSpacing, ARightToLeftWordInAWideBoxIsDrawnAtItsOwnWidth) {
  obj_.zoom = 100;
  const std::u16string logical = u"\u0645\u0631\u062D\u0628\u0627";
  block_.rightToLeft = 1;
  TextBlockAddCharRange(&block_, kLangRtlRun, 0, uint16_t(logical.size() - 1));
  Draw(logical, 400);
  int32_t left = kCanvasWidth, right = -1;
  for (int32_t x = 0; x < kCanvasWidth; ++x)
    if (Ink(x)) left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, 0) << "nothing drawn";
  // Its joined forms side by side, as the display-order copy draws them.
  const std::u16string shown = u"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3";
  int32_t own = 0;
  for (char16_t ch : shown) {
    uint16_t u = uint16_t(ch);
    own += canvas_.GetCharWidthExact(&u);
  }
  EXPECT_LE(right - left + 1, own + 2);
}
