// Right-to-left spans as the page drawers record them while appending a
// block's characters: by the letters, numbers and neutrals themselves.
#include "pagemodel/records/direction_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagemodel/records/text_block.h"

namespace {

// Both ends are inclusive unit indices: "ABC 123 DEF" has 11 units, so one span over all of it is
// {0, 10}.
struct Span {
  uint16_t first, last;
};

struct Recorded {
  std::vector<Span> spans;
  bool rightToLeft;
};

// 'A'..'F' in the text stand for Hebrew letters.
Recorded Record(const std::u16string& text, bool paragraphRtl, bool afterLeftToRight = false) {
  TextBlockRecord block;
  TextRun* run = TextBlockAddRun(&block);
  DirectionSpans spans;
  spans.Start(&block, paragraphRtl, afterLeftToRight);
  uint16_t at = 0;
  for (char16_t c : text) {
    // Only 'A' to 'F' are mapped, 'C' becoming 0x05D2 for instance. Other capitals stay Latin,
    // which is why the table can use "None" and "Hello" as left-to-right words.
    const auto unit = uint16_t(c >= u'A' && c <= u'F' ? 0x05D0 + (c - u'A') : c);
    // The unit goes into the run before Add gets its index, so the block already holds the
    // character being classified.
    run->chars.Append(unit);
    spans.Add(unit, at++);
  }
  // Spans and the flag are read only after Finish, because a text such as "ABC 123 DEF" ends with
  // its span still open.
  spans.Finish();
  Recorded r{{}, block.rightToLeft != 0};
  for (const CharSpan& s : block.spans) {
    EXPECT_TRUE(IsRtlSpanLanguage(s.langId));
    r.spans.push_back({s.first, s.last});
  }
  return r;
}

// In "1 None AB" the digit and its space give {0, 1}, Latin fills 2 to 5, and the space at 6 joins
// the letters as {6, 8}. The block flag needs both a right-to-left paragraph and a span: Latin
// alone leaves it false.
TEST(DirectionSpans, LettersNumbersAndNeutralsDecide) {
  const struct {
    const char* name;
    std::u16string text;
    bool paragraphRtl, afterLeftToRight;
    std::vector<Span> spans;
    bool rightToLeft;
  } cases[] = {
      {"number between words", u"ABC 123 DEF", false, false, {{0, 10}}, false},
      {"neutrals before Latin take the paragraph's side", u"AB, cd", false, false, {{0, 1}}, false},
      {"the same in a right-to-left paragraph", u"AB, cd", true, false, {{0, 3}}, true},
      {"neutrals before a span in a right-to-left paragraph", u"ab, CD", true, false, {{2, 5}}, true},
      {"a closing bracket the span opened", u"AB (CD)", false, false, {{0, 6}}, false},
      {"brackets around Latin text stay with it", u"xy (ab) CD", true, false, {{7, 9}}, true},
      {"a number first opens a span", u"1 None AB", true, false, {{0, 1}, {6, 8}}, true},
      {"a number after Latin on an earlier line does not", u"3.0<http", true, true, {}, false},
      {"Latin alone", u"Hello world", true, false, {}, false},
      {"neutrals alone", u"- (?) ...", true, false, {}, false},
      {"direction marks are neutrals", u"\u202B\u202BAB\u202C x \u202C", false, false, {{2, 3}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Recorded r = Record(c.text, c.paragraphRtl, c.afterLeftToRight);
    EXPECT_EQ(r.rightToLeft, c.rightToLeft);
    // A fatal check, since the loop below indexes both vectors by the expected size.
    ASSERT_EQ(r.spans.size(), c.spans.size());
    for (size_t i = 0; i < c.spans.size(); i++) {
      EXPECT_EQ(r.spans[i].first, c.spans[i].first) << i;
      EXPECT_EQ(r.spans[i].last, c.spans[i].last) << i;
    }
  }
}

// A line end inside a block ends the open span; the next one starts after it.
TEST(DirectionSpans, ALineEndEndsTheSpan) {
  TextBlockRecord block;
  DirectionSpans spans;
  spans.Start(&block, true);
  spans.Add(0x05D0, 0);
  spans.Add(' ', 1);
  EXPECT_TRUE(spans.InSpan());
  // Break takes the index of the next line's first unit. The space at 1 stays in the first span,
  // as the paragraph is right-to-left.
  spans.Break(2);
  EXPECT_FALSE(spans.InSpan());
  spans.Add(0x05D1, 2);
  spans.Finish();
  ASSERT_EQ(block.spans.Count(), 2u);
  EXPECT_EQ(block.spans[0].last, 1);
  EXPECT_EQ(block.spans[1].first, 2);
  EXPECT_EQ(block.spans[1].last, 2);
  // Characters added without a block change nothing.
  DirectionSpans none;
  none.Add(0x05D0, 0);
  none.Finish();
  EXPECT_FALSE(none.InSpan());
}

}  // namespace
