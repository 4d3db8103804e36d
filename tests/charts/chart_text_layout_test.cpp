// Text in a rectangle: line breaking, word wrap, justification, measuring,
// on a context whose characters are all 10 pixels wide.
#include <gtest/gtest.h>

#include <string>

#include "charts/drawings/chart_draw_context.h"

namespace {

constexpr int32_t kAdvance = 10;

// The width depends on the count alone, so Lines can pass a null context.
int32_t Fixed(void*, const uint16_t*, int32_t, int32_t count) { return count * kAdvance; }

std::vector<uint16_t> Units(const std::string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// The layout gives half-open ranges of unit positions that leave out the break characters. Units
// turns one byte into one unit, so the same positions cut the std::string.
std::vector<std::string> Lines(const std::string& text, int32_t width, uint32_t flags) {
  std::vector<uint16_t> u = Units(text);
  int32_t widest = 0;
  std::vector<std::string> out;
  for (const ChartTextLine& l : ChartLayoutText(u.data(), int32_t(u.size()), width, flags, Fixed, nullptr, &widest))
    out.push_back(text.substr(size_t(l.start), size_t(l.end - l.start)));
  return out;
}

TEST(ChartTextLayoutTest, Lines) {
  struct Case {
    std::string text;
    int32_t characters;
    uint32_t flags;
    std::vector<std::string> want;
  };
  // The first two rows differ only in flag bit 0x100: in 40 pixels the 50-pixel text breaks at its
  // space with the bit and runs on without it. A word too long for the line is cut between
  // characters, a carriage return with its line feed is one break, a break at the end adds no
  // empty line, and a width of zero still puts one character on each line.
  const Case cases[] = {
      {"ab cd", 4, 0x101, {"ab", "cd"}},
      {"ab cd", 4, 0x001, {"ab cd"}},
      {"abcdefgh", 3, 0x100, {"abc", "def", "gh"}},
      {"a\r\n\nb", 10, 0x100, {"a", "", "b"}},
      {"a\n", 10, 0x100, {"a"}},
      {"one two three", 9, 0x100, {"one two", "three"}},
      {"xy", 0, 0x100, {"x", "y"}},
      {"\r\rb", -1, 0x100, {"", "", "b"}},  // a width below zero: empty lines are not divided by
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.characters * kAdvance, c.flags), c.want) << c.text;
}

// Characters 10 pixels wide; the runs it draws are recorded.
class FixedContext : public ChartDrawContext {
 public:
  FixedContext() : ChartDrawContext(nullptr, nullptr) { lineHeight = 12; }
  int32_t MeasureRun(const uint16_t*, int32_t, int32_t count) override { return count * kAdvance; }
  void DrawRun(const uint16_t* text, int32_t start, int32_t count, int32_t x, int32_t y) override {
    runs.push_back(Run{std::string(text + start, text + start + count), x, y});
  }
  struct Run {
    std::string text;
    int32_t x, y;
  };
  std::vector<Run> runs;
};

TEST(ChartTextLayoutTest, JustifiesEveryLineButTheLast) {
  FixedContext c;
  std::vector<uint16_t> u = Units("ab c d e f");
  EngineRect r{0, 0, 59, 200};  // 60 pixels: six characters
  // The words of the first line fill 40 of the 60 pixels, which leaves 10 for each gap: "ab" ends
  // at 20, "c" runs from 30 to 40, "d" from 50 to 60. Each word of a justified line is a run of
  // its own.
  c.DrawTextInRect(u.data(), int32_t(u.size()), &r, kTextMultiLine | kTextJustify | 1);
  // "ab c d" spreads its two gaps over the width; "e f" is the last line.
  ASSERT_EQ(c.runs.size(), 4u);
  EXPECT_EQ(c.runs[0].text, "ab");
  EXPECT_EQ(c.runs[0].x, 0);
  EXPECT_EQ(c.runs[1].text, "c");
  EXPECT_EQ(c.runs[1].x, 30);
  EXPECT_EQ(c.runs[2].text, "d");
  EXPECT_EQ(c.runs[2].x, 50);
  EXPECT_EQ(c.runs[3].text, "e f");
  EXPECT_EQ(c.runs[3].x, 0);
  EXPECT_EQ(c.runs[3].y, 12);
}

TEST(ChartTextLayoutTest, AlignmentAndVerticalCentre) {
  FixedContext c;
  std::vector<uint16_t> u = Units("abc");
  EngineRect r{0, 0, 100, 100};
  // The text is 30 by 12 pixels, so right alignment starts it at 100 - 30 = 70.
  c.DrawTextInRect(u.data(), int32_t(u.size()), &r, kTextAlignRight | kTextVerticalCentre);
  ASSERT_EQ(c.runs.size(), 1u);
  EXPECT_EQ(c.runs[0].x, 70);
  EXPECT_EQ(c.runs[0].y, 50 - 6);
  c.runs.clear();
  c.DrawTextInRect(u.data(), int32_t(u.size()), &r, kTextAlignCentre | kTextVerticalBottom);
  EXPECT_EQ(c.runs[0].x, 50 - 15);
  EXPECT_EQ(c.runs[0].y, 100 - 12);
}

TEST(ChartTextLayoutTest, MeasureOnlySetsTheBottomAndRight) {
  FixedContext c;
  std::vector<uint16_t> u = Units("a\nbb\nccc");
  // The origin is not zero, so the results show the measured size being added to left and top: 36
  // for three lines, 30 for "ccc".
  EngineRect r{10, 20, 200, 300};
  c.DrawTextInRect(u.data(), int32_t(u.size()), &r, kTextMultiLine | kTextMeasureOnly | kTextMeasureWidth);
  EXPECT_EQ(r.bottom, 20 + 3 * 12);
  EXPECT_EQ(r.right, 10 + 30);
  EXPECT_TRUE(c.runs.empty());
}

TEST(ChartTextLayoutTest, ClampIntLimits) {
  // The value stands between its lower and upper limit in the argument list.
  EXPECT_EQ(ClampInt(0, 5, 3), 3);
  EXPECT_EQ(ClampInt(0, -2, 3), 0);
  EXPECT_EQ(ClampInt(0, 2, 3), 2);
}

}  // namespace
