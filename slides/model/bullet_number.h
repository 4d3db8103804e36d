#pragma once
// The text of an auto-numbered bullet: a list number in one of the
// presentation formats' numbering schemes ("1.", "a)", "(iv)", ...).
#include <cstdint>

// The schemes, numbered as the binary presentation format stores them.
enum : int32_t {
  kQbNumberAlphaLowerPeriod = 0,   // a.
  kQbNumberAlphaUpperPeriod = 1,   // A.
  kQbNumberArabicParenRight = 2,   // 1)
  kQbNumberArabicPeriod = 3,       // 1.
  kQbNumberRomanLowerParenBoth = 4,  // (i)
  kQbNumberRomanLowerParenRight = 5, // i)
  kQbNumberRomanLowerPeriod = 6,   // i.
  kQbNumberRomanUpperPeriod = 7,   // I.
  kQbNumberAlphaLowerParenBoth = 8,  // (a)
  kQbNumberAlphaLowerParenRight = 9, // a)
  kQbNumberAlphaUpperParenBoth = 10, // (A)
  kQbNumberAlphaUpperParenRight = 11, // A)
  kQbNumberArabicParenBoth = 12,   // (1)
  kQbNumberArabicPlain = 13,       // 1
  kQbNumberRomanUpperParenBoth = 14, // (I)
  kQbNumberRomanUpperParenRight = 15, // I)
};

constexpr int32_t kQbBulletNumberMaxUnits = 24;

// Writes the number's text in the scheme into out (not terminated) and
// returns its length. Schemes outside the table are written as "1.";
// numbers below 1 count as 1; letters go on as "z", "aa", "ab", ... and
// Roman numerals above 3999 are written in digits.
int32_t QbBulletNumberText(int32_t scheme, int32_t number, uint16_t out[kQbBulletNumberMaxUnits]);
