#pragma once
// Labels of numbers in the kinds of list levels, pages and note marks:
// 0 decimal, 1 and 2 Roman numerals (upper, lower), 3-8 one character of a
// row (letters, Korean syllables, digits, Korean consonants). Kinds 9 and
// above (127, the bullet, among them) give an empty label.
#include <cstdint>

constexpr int32_t kListLabelCapacity = 128;  // codes, without the terminator

enum : int32_t {
  kLabelDecimal = 0,
  kLabelUpperRoman = 1,
  kLabelLowerRoman = 2,
  kLabelUpperLetter = 3,
  kLabelLowerLetter = 4,
  kLabelKoreanSyllable = 5,
  kLabelDigit = 6,
  kLabelCircled = 7,
  kLabelKoreanConsonant = 8,
  kLabelBullet = 127,
};

// Writes the label into out (at least 129 codes), terminates it and returns its length.
int32_t ListLabelFormat(int32_t value, uint16_t* out, int32_t kind);
