#pragma once
// Roman numerals of counts (list labels, page numbers, slide bullets):
// thousands as repeated M, then hundreds, tens and units in subtractive
// form (1994 is MCMXCIV). The numerals end at 3999; callers differ in what
// a value outside 1..3999 becomes, so that is a parameter.
#include <cstdint>

enum class RomanCase { kUpper, kLower };

// What a value outside 1..3999 is written as.
enum class RomanOutOfRange {
  kClamp,    // below 1 "0", above 3999 as 3999 (MMMCMXCIX)
  kDecimal,  // its decimal digits, a minus sign before negative values
};

constexpr int32_t kRomanNumeralLargest = 3999;
// Room for the longest text either way (MMMDCCCLXXXVIII, or -2147483648)
// and its terminator.
constexpr int32_t kRomanNumeralTextSize = 16;

// Writes value into out (capacity bytes, terminator included; what does
// not fit is left out) and returns the characters written.
int32_t RomanNumeralText(int32_t value, RomanCase letterCase, RomanOutOfRange outside, char* out, int32_t capacity);
