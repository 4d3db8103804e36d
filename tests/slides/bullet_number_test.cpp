// The text of auto-numbered bullets in each numbering scheme.
#include <gtest/gtest.h>

#include <string>

#include "slides/model/bullet_number.h"

namespace {

// The scheme's function returns a count, and just that many units are read. Narrowing each to char
// loses nothing because the expected texts are ASCII.
std::string NumberText(int32_t scheme, int32_t number) {
  uint16_t units[kQbBulletNumberMaxUnits];
  const int32_t n = QbBulletNumberText(scheme, number, units);
  std::string out;
  for (int32_t i = 0; i < n; i++) out += char(units[i]);
  return out;
}

TEST(BulletNumber, EverySchemeFramesItsNumber) {
  // The numbers sit where a scheme can go wrong: 26 and 27 are the last single letter and the
  // first pair, and 4, 9, 14 and 1994 need Roman subtraction.
  struct Case {
    int32_t scheme;
    int32_t number;
    const char* text;
  } cases[] = {
      {kQbNumberAlphaLowerPeriod, 1, "a."},       {kQbNumberAlphaUpperPeriod, 3, "C."},
      {kQbNumberArabicParenRight, 9, "9)"},       {kQbNumberArabicPeriod, 12, "12."},
      {kQbNumberRomanLowerParenBoth, 4, "(iv)"},  {kQbNumberRomanLowerParenRight, 9, "ix)"},
      {kQbNumberRomanLowerPeriod, 1994, "mcmxciv."}, {kQbNumberRomanUpperPeriod, 14, "XIV."},
      {kQbNumberAlphaLowerParenBoth, 2, "(b)"},   {kQbNumberAlphaLowerParenRight, 3, "c)"},
      {kQbNumberAlphaUpperParenBoth, 26, "(Z)"},  {kQbNumberAlphaUpperParenRight, 27, "AA)"},
      {kQbNumberArabicParenBoth, 7, "(7)"},       {kQbNumberArabicPlain, 40, "40"},
      {kQbNumberRomanUpperParenBoth, 3999, "(MMMCMXCIX)"}, {kQbNumberRomanUpperParenRight, 5, "V)"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.scheme, c.number), c.text) << c.scheme << " " << c.number;
}

TEST(BulletNumber, EdgesOfTheRanges) {
  // Letters go on past z; Roman numerals end at 3999; unknown schemes and
  // numbers below 1 fall back.
  EXPECT_EQ(NumberText(kQbNumberAlphaLowerPeriod, 52), "az.");
  // One and two letters cover 26 + 26 * 26 = 702 numbers, so 703 is the first with three.
  EXPECT_EQ(NumberText(kQbNumberAlphaLowerPeriod, 703), "aaa.");
  // The digits change to Arabic, but the scheme's period stays.
  EXPECT_EQ(NumberText(kQbNumberRomanUpperPeriod, 4000), "4000.");
  // An unknown scheme on either side of the range is written as Arabic with a period.
  EXPECT_EQ(NumberText(-1, 5), "5.");
  EXPECT_EQ(NumberText(40, 5), "5.");
  EXPECT_EQ(NumberText(kQbNumberArabicPeriod, 0), "1.");
  EXPECT_EQ(NumberText(kQbNumberArabicPeriod, -7), "1.");
  EXPECT_EQ(NumberText(kQbNumberArabicPlain, 2147483647), "2147483647");
  // Letters have no zero, so one is taken off before each division: 2147483646 leaves 22 modulo
  // 26, which is the final W. Seven letters and two brackets need 9 units in the buffer.
  EXPECT_EQ(NumberText(kQbNumberAlphaUpperParenBoth, 2147483647), "(FXSHRXW)");
}

}  // namespace
