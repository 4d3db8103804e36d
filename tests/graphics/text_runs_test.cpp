// Text runs in a rectangle: wrapping, Thai breaks, alignment, highlights and
// character boxes, with the UI font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas_test_support.h"
#include "graphics/text/text_runs.h"
#include "runtime/text/engine_string.h"
#include "support/ui_font_scope.h"

namespace {

constexpr int16_t kLineHeight = 18;

class TextRunTest : public CanvasTest {
 protected:
  void SetUp() override {
    if (!font_.ok()) GTEST_SKIP() << "no UI font beside the tests";
    Open(200, 120);
    canvas_.SelectFont(16, 0, 0, 0, 0, 0);
    canvas_.SetTextColorRgb(0, 0, 0);
    boxes_.boxes.Init();
  }
  void TearDown() override {
    if (font_.ok()) boxes_.boxes.Destroy();
    for (EngineString& s : strings_) StrRelease(&s);
    CanvasTest::TearDown();
  }
  const EngineString* Text(const std::u16string& text) {
    EngineString s{};
    StrFromUnits(&s, reinterpret_cast<const uint16_t*>(text.data()), uint32_t(text.size()));
    strings_.push_back(s);
    return &strings_.back();
  }
  int32_t W(char16_t c) { return TextCharWidth(&canvas_, 0, uint16_t(c), 0); }
  TextRunBox Box(int32_t k) { return reinterpret_cast<TextRunBox*>(boxes_.boxes.At(0))[k]; }
  void Draw(const EngineRect& r, uint32_t flags, const EngineString* s,
            const ByteBuffer* first = nullptr, const ByteBuffer* second = nullptr) {
    canvas_.DrawTextRun(&r, flags, s, kLineHeight, 0, first, second, &boxes_);
  }
  int32_t SecondLineTop(const EngineRect& r) { return r.top + kLineHeight + kLineHeight / 3; }

  UiFontScope font_;
  TextRunBoxes boxes_;
  std::vector<EngineString> strings_;
};

TEST_F(TextRunTest, TwoWordsBreakAfterTheSpace) {
  const EngineString* s = Text(u"abc def");
  int32_t overflowInsideSecondWord = W('a') + W('b') + W('c') + W(' ') + W('d') + W('e') / 2;
  EngineRect r{10, 5, 10 + overflowInsideSecondWord, 100};
  EXPECT_EQ(canvas_.CountWrappedLines(&r, kTextRunMultiLine | kTextRunWordWrap, s), 2);
  Draw(r, kTextRunMultiLine | kTextRunWordWrap, s);
  EXPECT_EQ(Box(0).left, 10);
  EXPECT_EQ(Box(0).top, 5);
  EXPECT_EQ(Box(3).top, 5);  // the space ends the first line
  EXPECT_EQ(Box(4).left, 10);
  EXPECT_EQ(Box(4).top, SecondLineTop(r));
  EXPECT_EQ(Box(6).top, SecondLineTop(r));
  EXPECT_EQ(boxes_.all.left, 10);
  EXPECT_EQ(boxes_.all.top, 5);
  EXPECT_EQ(boxes_.all.bottom, Box(6).bottom);
}

TEST_F(TextRunTest, CharacterWrapBreaksBeforeTheFirstCharacterThatDoesNotFit) {
  const EngineString* s = Text(u"abcdef");
  int32_t threeAndAHalf = W('a') + W('b') + W('c') + W('d') / 2;
  EngineRect r{0, 0, threeAndAHalf, 100};
  EXPECT_EQ(canvas_.CountWrappedLines(&r, kTextRunMultiLine, s), 2);
  Draw(r, kTextRunMultiLine, s);
  EXPECT_EQ(Box(2).top, 0);
  EXPECT_EQ(Box(3).left, 0);
  EXPECT_EQ(Box(3).top, SecondLineTop(r));
}

TEST_F(TextRunTest, WithoutMultiLineTheTextOverflows) {
  const EngineString* s = Text(u"abcdef");
  int32_t total = 0;
  for (char16_t c : std::u16string(u"abcdef")) total += W(c);
  EngineRect r{20, 0, 40, 30};
  EXPECT_EQ(canvas_.CountWrappedLines(&r, kTextRunWordWrap, s), 1);
  Draw(r, 0, s);
  EXPECT_EQ(Box(5).top, 0);
  EXPECT_EQ(Box(5).right, 20 + total);  // past the right edge
  Draw(r, kTextRunRight, s);
  EXPECT_EQ(Box(0).left, 40 - total);   // past the left edge
  EXPECT_EQ(Box(5).right, 40);
  Draw(r, kTextRunBottom, s);
  EXPECT_EQ(Box(0).top, 30);            // its top at the bottom edge
}

TEST_F(TextRunTest, ThaiWordBreaksBeforeAConsonantNotAfterIt) {
  // Three consonants each carrying an upper vowel, which takes no room.
  const EngineString* s = Text(u"\u0E01\u0E34\u0E01\u0E34\u0E01\u0E34");
  int32_t ko = W(u'\u0E01');
  ASSERT_GT(ko, 0);
  EngineRect r{0, 0, ko * 5 / 2, 100};
  EXPECT_EQ(canvas_.CountWrappedLines(&r, kTextRunMultiLine | kTextRunWordWrap, s), 2);
  Draw(r, kTextRunMultiLine | kTextRunWordWrap, s);
  EXPECT_EQ(Box(3).top, 0);  // the vowel stays with its consonant
  EXPECT_EQ(Box(4).top, SecondLineTop(r));
  EXPECT_EQ(Box(4).left, 0);
}

TEST_F(TextRunTest, FirstHighlightListWins) {
  auto pairs = [](ByteBuffer* b, int32_t low, int32_t high) {
    b->Init();
    b->Resize(8);
    std::memcpy(b->At(0), &low, 4);
    std::memcpy(b->At(4), &high, 4);
  };
  ByteBuffer first, second;
  pairs(&first, 4, 6);
  pairs(&second, 3, 5);
  const EngineString* s = Text(u"abc    xyz");  // characters 3-6 are spaces
  Draw(EngineRect{0, 0, 200, 40}, 0, s, &first, &second);
  const uint16_t firstColour = uint16_t((189 >> 3) << 11 | (204 >> 2) << 5 | (206 >> 3));
  const uint16_t secondColour = uint16_t((189 >> 3) << 11 | (204 >> 2) << 5 | 0);
  for (int32_t k = 3; k <= 6; ++k) {
    TextRunBox b = Box(k);
    EXPECT_EQ(At(b.left, 1), k == 3 ? secondColour : firstColour) << k;
  }
  EXPECT_EQ(At(Box(7).right + 1, kLineHeight + 2), kWhite);  // below the cells
  first.Destroy();
  second.Destroy();
}

TEST_F(TextRunTest, VerticalEstimateDividesByTheRightEdge) {
  // Centred vertically, the first line sits half the estimated lines above
  // the middle; the estimate is total / right + 1.
  const EngineString* s = Text(u"aaaa aaaa aaaa aaaa aaaa");
  int32_t total = 0;
  for (char16_t c : std::u16string(u"aaaa aaaa aaaa aaaa aaaa")) total += W(c);
  EngineRect r{100, 10, 100 + total / 3, 110};
  Draw(r, kTextRunMultiLine | kTextRunWordWrap | kTextRunMiddle, s);
  int32_t estimate = total / r.right + 1;
  EXPECT_EQ(Box(0).top, r.top + (r.bottom - r.top) / 2 - estimate * kLineHeight / 2);
  EXPECT_EQ(Box(0).left, 100);
}

TEST_F(TextRunTest, RectangleWithRightEdgeZeroDoesNotDivideByZero) {
  const EngineString* s = Text(u"abc def");
  EngineRect r{-40, 0, 0, 50};
  Draw(r, kTextRunMultiLine | kTextRunWordWrap | kTextRunBottom, s);
  EXPECT_EQ(Box(0).top, 50);  // an estimate of one line
  EXPECT_EQ(canvas_.CountWrappedLines(&r, kTextRunMultiLine, Text(u"")), 0);
}

// A run wider than 32,767 pixels in all (a long paragraph of the text
// layout) still wraps: every line within the rectangle, one below another.
TEST_F(TextRunTest, ARunWiderThanSixteenBitsWraps) {
  const int32_t word = W('a') * 4 + W(' ');
  ASSERT_GT(word, 0);
  std::u16string text;
  for (int32_t width = 0; width <= 40000; width += word) text += u"aaaa ";
  const EngineString* s = Text(text);
  const EngineRect r{0, 0, 200, 100};
  const int16_t lines = canvas_.CountWrappedLines(&r, kTextRunMultiLine | kTextRunWordWrap, s);
  EXPECT_GT(lines, 40000 / 200);
  Draw(r, kTextRunMultiLine | kTextRunWordWrap, s);
  const int32_t last = int32_t(text.size()) - 2;
  EXPECT_LE(Box(last).right, r.right);
  EXPECT_EQ(Box(last).top, (lines - 1) * (kLineHeight + kLineHeight / 3));
}

// The line ends a run is broken at are those of the lines it is drawn in:
// after the space of a word wrap, before the character that overflows,
// before a Thai consonant, the whole text without wrapping.
TEST_F(TextRunTest, LineEndsAreThoseOfTheDrawnLines) {
  struct Case {
    std::u16string text;
    uint32_t flags;
    int32_t width;
    std::vector<int32_t> ends;
  };
  const int32_t ko = W(u'\u0E01');
  const Case cases[] = {
      {u"abc def", kTextRunMultiLine | kTextRunWordWrap, W('a') + W('b') + W('c') + W(' ') + W('d') + W('e') / 2,
       {4, 7}},
      {u"abcdef", kTextRunMultiLine, W('a') + W('b') + W('c') + W('d') / 2, {3, 6}},
      {u"abcdef", kTextRunWordWrap, 20, {6}},
      {u"\u0E01\u0E34\u0E01\u0E34\u0E01\u0E34", kTextRunMultiLine | kTextRunWordWrap, ko * 5 / 2, {4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const EngineString* s = Text(c.text);
    ByteBuffer ends;
    ends.Init();
    ASSERT_EQ(TextRunLineEnds(&canvas_, c.flags, s, c.width, &ends), int32_t(c.ends.size()));
    std::vector<int32_t> got(c.ends.size());
    std::memcpy(got.data(), ends.At(0), got.size() * sizeof(int32_t));
    EXPECT_EQ(got, c.ends);
    ends.Destroy();
    // The drawn lines: a line starts where the boxes step down.
    Draw(EngineRect{0, 0, c.width, 100}, c.flags, s);
    std::vector<int32_t> drawn;
    for (int32_t k = 1; k < int32_t(c.text.size()); ++k)
      if (Box(k).top != Box(k - 1).top) drawn.push_back(k);
    drawn.push_back(int32_t(c.text.size()));
    EXPECT_EQ(drawn, c.ends);
  }
  ByteBuffer none;
  none.Init();
  EXPECT_EQ(TextRunLineEnds(&canvas_, kTextRunMultiLine, Text(u""), 100, &none), 0);
  none.Destroy();
}

TEST_F(TextRunTest, TextCharWidthWithoutCanvasKeepsTheWidth) {
  EXPECT_EQ(TextCharWidth(nullptr, 0, 'a', 7), 7);
  EXPECT_EQ(TextCharWidth(&canvas_, 0, 'a', 7), W('a'));
  EXPECT_EQ(TextCharWidth(nullptr, 0x0E01, 0x0E48, 7), 0);  // stacks on its consonant
}

}  // namespace
