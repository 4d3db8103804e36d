/*
 * Turns a list number and a scheme index into 16-bit text such as "(iv)" or "12.". The scheme
 * picks a numeral style and a frame, and the opening bracket, numeral and closing mark go in that
 * order through one Writer over the caller's buffer. The result is the count of units written; no
 * terminating zero is added.
 */
#include "slides/model/bullet_number.h"

#include "runtime/text/roman_numerals.h"

namespace {

enum class Style { kArabic, kAlphaLower, kAlphaUpper, kRomanLower, kRomanUpper };
enum class Frame { kPeriod, kParenRight, kParenBoth, kPlain };

struct Scheme {
  Style style;
  Frame frame;
};

// The scheme number is the index into this table, so the row order must stay: 0 gives "a.", 2
// gives "1)", 13 a bare "1".
constexpr Scheme kSchemes[] = {
    {Style::kAlphaLower, Frame::kPeriod},     {Style::kAlphaUpper, Frame::kPeriod},
    {Style::kArabic, Frame::kParenRight},     {Style::kArabic, Frame::kPeriod},
    {Style::kRomanLower, Frame::kParenBoth},  {Style::kRomanLower, Frame::kParenRight},
    {Style::kRomanLower, Frame::kPeriod},     {Style::kRomanUpper, Frame::kPeriod},
    {Style::kAlphaLower, Frame::kParenBoth},  {Style::kAlphaLower, Frame::kParenRight},
    {Style::kAlphaUpper, Frame::kParenBoth},  {Style::kAlphaUpper, Frame::kParenRight},
    {Style::kArabic, Frame::kParenBoth},      {Style::kArabic, Frame::kPlain},
    {Style::kRomanUpper, Frame::kParenBoth},  {Style::kRomanUpper, Frame::kParenRight},
};
constexpr int32_t kSchemeCount = int32_t(sizeof kSchemes / sizeof kSchemes[0]);
constexpr int32_t kLetters = 26;

struct Writer {
  uint16_t* out;
  int32_t n = 0;
  void Put(uint16_t c) {
    // Units past the buffer's capacity are dropped, so n stays a true count.
    if (n < kQbBulletNumberMaxUnits) out[n++] = c;
  }
};

void Digits(Writer* w, int32_t v) {
  char rev[12];
  int32_t k = 0;
  // Digits come out lowest first and are written back in reverse.
  do {
    rev[k++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0 && k < 12);
  while (k > 0) w->Put(uint16_t(rev[--k]));
}

// 1 a, 26 z, 27 aa: letters as a numeral without a zero.
void Letters(Writer* w, int32_t v, uint16_t a) {
  char rev[12];
  int32_t k = 0;
  while (v > 0 && k < 12) {
    // Stepping down first makes the remainder 0 to 25: 28 becomes 27, giving b and carrying 1,
    // which gives a, so "ab".
    v--;
    rev[k++] = char(v % kLetters);
    v /= kLetters;
  }
  while (k > 0) w->Put(uint16_t(a + rev[--k]));
}

// Numbers past the last Roman numeral are written in digits.
void Roman(Writer* w, int32_t v, RomanCase letterCase) {
  char text[kRomanNumeralTextSize];
  RomanNumeralText(v, letterCase, RomanOutOfRange::kDecimal, text, sizeof text);
  for (const char* p = text; *p; p++) w->Put(uint16_t(*p));
}

}  // namespace

int32_t QbBulletNumberText(int32_t scheme, int32_t number, uint16_t out[kQbBulletNumberMaxUnits]) {
  const Scheme s = scheme >= 0 && scheme < kSchemeCount ? kSchemes[scheme] : kSchemes[kQbNumberArabicPeriod];
  // Below 1, Letters would write nothing and Digits would form wrong characters from negative
  // remainders.
  if (number < 1) number = 1;
  Writer w{out};
  if (s.frame == Frame::kParenBoth) w.Put('(');
  switch (s.style) {
    case Style::kArabic: Digits(&w, number); break;
    case Style::kAlphaLower: Letters(&w, number, 'a'); break;
    case Style::kAlphaUpper: Letters(&w, number, 'A'); break;
    case Style::kRomanLower:
    case Style::kRomanUpper:
      Roman(&w, number, s.style == Style::kRomanUpper ? RomanCase::kUpper : RomanCase::kLower);
      break;
  }
  if (s.frame == Frame::kPeriod) w.Put('.');
  else if (s.frame == Frame::kParenRight || s.frame == Frame::kParenBoth) w.Put(')');
  return w.n;
}
