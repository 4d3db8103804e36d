/*
 * Checks the 16-bit text builder: space trimming, number formatting, capacity growth, and editing
 * at and beyond the ends of the text. Most cases append to a fresh builder and compare its units
 * as a narrow string. The last test edits one builder step by step, so each expectation there
 * depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "workbook/model/wide_text_builder.h"

namespace {

// Narrows each unit to a char, so it suits only texts whose units fit in one byte.
std::string Text(const WideTextBuilder& b) {
  std::string s;
  for (int32_t i = 0; i < b.length; i++) s += char(b.Units()[i]);
  return s;
}

struct Builder {
  Builder() { b.Init(); }
  ~Builder() { b.Destroy(); }
  WideTextBuilder b;
};

TEST(WideTextTest, RemoveSpacesCollapsesRunsAndTrimsBothEnds) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {{"  a   b  ", "a b"}, {"     ", ""}, {"x", "x"}, {"a  b c   d", "a b c d"}, {"", ""}};
  for (const auto& c : kCases) {
    Builder t;
    t.b.AppendCString(c.in);
    t.b.RemoveSpaces();
    EXPECT_EQ(Text(t.b), c.out) << "'" << c.in << "'";
  }
}

TEST(WideTextTest, DecimalTexts) {
  // The digit count leaves out the sign, so -7 padded to 2 is "-07", and it is a minimum: 123
  // padded to 2 keeps all its digits. INT_MIN is listed because its negation does not fit in 32
  // bits.
  const struct {
    int32_t value, digits;
    bool padded;
    const char* out;
  } kCases[] = {{0, 0, false, "0"},       {-45, 0, false, "-45"},     {INT_MIN, 0, false, "-2147483648"},
                {7, 3, true, "007"},      {-7, 2, true, "-07"},       {123, 2, true, "123"},
                {0, 1, true, "0"},        {-1234, 6, true, "-001234"}};
  for (const auto& c : kCases) {
    Builder t;
    if (c.padded)
      t.b.AppendIntPadded(c.value, c.digits);
    else
      t.b.AppendInt(c.value);
    EXPECT_EQ(Text(t.b), c.out) << c.value;
  }
}

TEST(WideTextTest, WholeNumbersKeepEveryDigit) {
  const struct {
    double value;
    const char* out;
  } kCases[] = {{5e9, "5000000000"}, {12, "12"}, {-3e9, "-3000000000"}, {1000000000007.0, "1000000000007"}};
  for (const auto& c : kCases) {
    Builder t;
    t.b.AppendWholeNumber(c.value);
    EXPECT_EQ(Text(t.b), c.out);
  }
}

TEST(WideTextTest, GrowthRule) {
  Builder t;
  const uint16_t digits[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // Assigning allocates exactly what is needed, while appending to a full buffer leaves spare
  // room: 10 units grow to 50, and an empty buffer to 25.
  t.b.AssignUnits(digits, 10);
  EXPECT_EQ(t.b.CapacityChars(), 10);
  t.b.AppendChar('x');
  EXPECT_EQ(t.b.CapacityChars(), 50);
  WideTextBuilder empty;
  empty.Init();
  empty.AssignUnits(nullptr, 0);
  EXPECT_EQ(empty.CapacityChars(), 0);
  empty.AppendChar('a');
  EXPECT_EQ(empty.CapacityChars(), 25);
  empty.Destroy();
}

TEST(WideTextTest, ReadingAndEditing) {
  Builder t;
  t.b.AppendCString("abc");
  EXPECT_EQ(t.b.CharAt(3), 0);
  EXPECT_EQ(t.b.CharAt(-1), 0);
  t.b.AppendChar(0x100);
  EXPECT_EQ(t.b.LastChar(), 0);
  t.b.AppendCode(0x141);
  EXPECT_EQ(t.b.Units()[4], 0x41);
  Builder other;
  other.b.AppendCString("XY");
  // Start 99 lies past the 5 units present, so nothing is replaced and "XY" lands at the end, at
  // index 5.
  t.b.ReplaceWith(99, 5, other.b);
  EXPECT_EQ(t.b.length, 7);
  EXPECT_EQ(t.b.Units()[5], 'X');
  t.b.Reverse(0, 3);
  EXPECT_EQ(t.b.Units()[0], 'c');
  t.b.Remove(0, 4);
  EXPECT_EQ(Text(t.b), "AXY");
  t.b.InsertRepeated('-', 1, 2);
  EXPECT_EQ(Text(t.b), "A--XY");
  EngineString empty;
  StrEmpty(&empty);
  Builder none;
  EXPECT_EQ(none.b.EqualsString(empty), 1);  // releases the string
  EngineString ab;
  StrFromCString(&ab, "ab");
  Builder range;
  EngineString held;
  // The by-value call gets a reference of its own; only ab is released below, and it must stay
  // usable until then.
  StrAddRef(&held, &ab);
  range.b.AppendStringRange(held, 1, 3);  // past the end: U+0000
  EXPECT_EQ(range.b.length, 3);
  EXPECT_EQ(range.b.Units()[0], 'b');
  EXPECT_EQ(range.b.Units()[2], 0);
  EXPECT_EQ(range.b.EqualsStringRef(&ab), 0);
  StrRelease(&ab);
}

}  // namespace
