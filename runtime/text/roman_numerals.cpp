/*
 * Builds the text of a number by appending table entries digit by digit through a small bounded
 * writer, which cuts off what does not fit and always leaves room for the terminator. Out-of-range
 * values are settled first, as decimal digits, "0" or the largest numeral.
 */
#include "runtime/text/roman_numerals.h"

#include <cstdio>

namespace {

const char* const kHundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
const char* const kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
const char* const kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};

struct Text {
  char* out;
  int32_t capacity;
  int32_t length = 0;

  void Put(const char* part, RomanCase letterCase) {
    // One byte stays free for End: with capacity 5, at most 4 characters go in.
    for (; *part && length + 1 < capacity; part++) {
      char c = *part;
      if (letterCase == RomanCase::kLower && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      out[length++] = c;
    }
  }
  int32_t End() {
    out[length] = 0;
    return length;
  }
};

}  // namespace

int32_t RomanNumeralText(int32_t value, RomanCase letterCase, RomanOutOfRange outside, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return 0;
  Text text{out, capacity};
  if (value < 1 || value > kRomanNumeralLargest) {
    if (outside == RomanOutOfRange::kDecimal) {
      char digits[kRomanNumeralTextSize];
      std::snprintf(digits, sizeof digits, "%d", value);
      text.Put(digits, RomanCase::kUpper);
      return text.End();
    }
    if (value < 1) {
      text.Put("0", RomanCase::kUpper);
      return text.End();
    }
    value = kRomanNumeralLargest;
  }
  for (int32_t m = value / 1000; m > 0; m--) text.Put("M", letterCase);
  // For 1994 the digits 9, 9 and 4 pick "CM", "XC" and "IV".
  text.Put(kHundreds[value / 100 % 10], letterCase);
  text.Put(kTens[value / 10 % 10], letterCase);
  text.Put(kUnits[value % 10], letterCase);
  return text.End();
}
