// Roman numerals in both cases and both rules for values outside 1..3999.
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/roman_numerals.h"

namespace {

// Formats into a buffer of the full numeral size. The returned length leaves out the terminator,
// so the character at that index must be zero.
std::string Roman(int32_t value, RomanCase letterCase, RomanOutOfRange outside) {
  char out[kRomanNumeralTextSize];
  const int32_t n = RomanNumeralText(value, letterCase, outside, out, sizeof out);
  EXPECT_EQ(out[n], 0);
  return out;
}

TEST(RomanNumerals, CasesAndValuesOutsideTheNumerals) {
  constexpr RomanCase kUp = RomanCase::kUpper;
  constexpr RomanCase kLow = RomanCase::kLower;
  constexpr RomanOutOfRange kClamp = RomanOutOfRange::kClamp;
  constexpr RomanOutOfRange kDecimal = RomanOutOfRange::kDecimal;
  // The numerals include the subtractive pairs: 1994 is M + CM + XC + IV. The lowest 32-bit value
  // is in the table because its magnitude doesn't fit the type, so plain negation could not give
  // its digits.
  struct Case {
    int32_t value;
    RomanCase letterCase;
    RomanOutOfRange outside;
    const char* text;
  } cases[] = {
      {1, kUp, kClamp, "I"},
      {4, kLow, kClamp, "iv"},
      {9, kLow, kDecimal, "ix"},
      {14, kUp, kDecimal, "XIV"},
      {1994, kUp, kClamp, "MCMXCIV"},
      {1994, kLow, kClamp, "mcmxciv"},
      {3888, kUp, kClamp, "MMMDCCCLXXXVIII"},  // the longest numeral
      {3999, kUp, kDecimal, "MMMCMXCIX"},
      // Lists and page numbers stop at the last numeral and show nothing below 1 as "0".
      {4000, kUp, kClamp, "MMMCMXCIX"},
      {2147483647, kLow, kClamp, "mmmcmxcix"},
      {0, kUp, kClamp, "0"},
      {-3, kLow, kClamp, "0"},
      // Slide bullets go on in digits.
      {4000, kUp, kDecimal, "4000"},
      {0, kLow, kDecimal, "0"},
      {-2147483647 - 1, kUp, kDecimal, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(Roman(c.value, c.letterCase, c.outside), c.text) << c.value;
}

TEST(RomanNumerals, WritesWhatFitsAndAlwaysTerminates) {
  // Filled with x so that a missing terminator would show.
  char out[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold three characters and the zero. The result is the length written, 3, not the 15
  // that the whole numeral needs.
  EXPECT_EQ(RomanNumeralText(3888, RomanCase::kUpper, RomanOutOfRange::kClamp, out, sizeof out), 3);
  EXPECT_STREQ(out, "MMM");
  EXPECT_EQ(RomanNumeralText(12345, RomanCase::kUpper, RomanOutOfRange::kDecimal, out, sizeof out), 3);
  EXPECT_STREQ(out, "123");
  // A size of 1 has room for the terminator alone.
  EXPECT_EQ(RomanNumeralText(7, RomanCase::kUpper, RomanOutOfRange::kClamp, out, 1), 0);
  EXPECT_STREQ(out, "");
  // With a null buffer or a size of 0 nothing can be written, not even the terminator, and the
  // result is 0.
  EXPECT_EQ(RomanNumeralText(7, RomanCase::kUpper, RomanOutOfRange::kClamp, nullptr, 8), 0);
  EXPECT_EQ(RomanNumeralText(7, RomanCase::kUpper, RomanOutOfRange::kClamp, out, 0), 0);
}

}  // namespace
