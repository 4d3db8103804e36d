#include "richtext/list/list_label.h"

#include <cstdio>

#include "runtime/text/roman_numerals.h"

namespace {

struct LabelRow {
  int32_t radix;
  bool zeroBased;
  const char16_t* chars;
  int32_t stored;  // characters in chars (radix, or fewer)
};

// Rows by kind. Kind 6 is the last decimal digit of the number (its row
// starts at '0', so 1 reads "1"). Kind 7 counts one to fifteen; its row has
// the nine digits, and 10 to 15 are written as their decimal numbers.
const LabelRow kRows[] = {
    {10, true, u"0123456789", 10},
    {10, false, u"\u2160\u2161\u2162\u2163\u2164\u2165\u2166\u2167\u2168\u2169", 10},
    {10, false, u"\u2170\u2171\u2172\u2173\u2174\u2175\u2176\u2177\u2178\u2179", 10},
    {26, false, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26},
    {26, false, u"abcdefghijklmnopqrstuvwxyz", 26},
    {14, false, u"가나다라마바사아자차카타파하", 14},
    {10, true, u"0123456789", 10},
    {15, false, u"123456789", 9},
    {14, false, u"\u3131\u3134\u3137\u3139\u3141\u3142\u3145\u3147\u3148\u314A\u314B\u314C\u314D\u314E", 14},
};
constexpr int32_t kRowCount = int32_t(sizeof(kRows) / sizeof(kRows[0]));

int32_t Put(uint16_t* buf, int32_t n, const char* text) {
  for (; *text && n < kListLabelCapacity; text++) buf[n++] = uint16_t(uint8_t(*text));
  return n;
}

// Values below 1 read "0" and values above 3999 as 3999.
int32_t Roman(int32_t value, uint16_t* buf, RomanCase letterCase) {
  char text[kRomanNumeralTextSize];
  RomanNumeralText(value, letterCase, RomanOutOfRange::kClamp, text, sizeof text);
  return Put(buf, 0, text);
}

int32_t RowCharacter(int32_t value, uint16_t* buf, const LabelRow& row) {
  if (value < 1) return 0;
  int32_t q = value / row.radix;
  int32_t r = value % row.radix;
  int32_t index = row.zeroBased ? r : (r == 0 && q > 0 ? row.radix - 1 : r - 1);
  if (index < 0) return 0;
  if (index >= row.stored) {
    char digits[12];  // any int32_t
    std::snprintf(digits, sizeof digits, "%d", index + 1);
    return Put(buf, 0, digits);
  }
  buf[0] = uint16_t(row.chars[index]);
  return 1;
}

}  // namespace

int32_t ListLabelFormat(int32_t value, uint16_t* out, int32_t kind) {
  uint16_t buf[kListLabelCapacity] = {};
  int32_t n = 0;
  if (kind == kLabelDecimal) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    n = Put(buf, 0, digits);
  } else if (kind == kLabelUpperRoman || kind == kLabelLowerRoman) {
    n = Roman(value, buf, kind == kLabelLowerRoman ? RomanCase::kLower : RomanCase::kUpper);
  } else if (kind >= kLabelUpperLetter && kind < kRowCount) {
    n = RowCharacter(value, buf, kRows[kind]);
  }
  for (int32_t i = 0; i < n; i++) out[i] = buf[i];
  out[n] = 0;
  return n;
}
