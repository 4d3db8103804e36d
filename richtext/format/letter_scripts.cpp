#include "richtext/format/letter_scripts.h"

#include <cstddef>

namespace {

struct Range {
  uint16_t first, last;
};

constexpr Range kAlphabeticLetters[] = {
    {0x0100, 0x02FF},  // Latin Extended-A and -B, IPA, spacing modifiers
    {0x0370, 0x03FF},  // Greek and Coptic
    {0x0400, 0x0588},  // Cyrillic and its supplement, Armenian letters
    {0x10A0, 0x10FF},  // Georgian
    {0x1E00, 0x1FFF},  // Latin Extended Additional, Greek Extended
};

constexpr Range kOtherLatinFontScripts[] = {
    {0x0300, 0x036F},  // combining marks
    {0x0589, 0x08FF},  // Armenian punctuation, Hebrew, Arabic, Syriac, Thaana and their supplements
    {0x0E00, 0x0EFF},  // Thai, Lao
    {0xFB00, 0xFDFF},  // alphabetic presentation forms: Latin and Hebrew ligatures, Arabic forms A
    {0xFE70, 0xFEFF},  // Arabic presentation forms B
};

template <size_t N>
bool InAny(const Range (&ranges)[N], uint16_t code) {
  for (const Range& r : ranges)
    if (code >= r.first && code <= r.last) return true;
  return false;
}

constexpr uint16_t kLastLatin1 = 0xFF;

}  // namespace

bool IsAlphabeticLetter(uint16_t code) { return InAny(kAlphabeticLetters, code); }

bool UsesLatinFont(uint16_t code) {
  return code <= kLastLatin1 || IsAlphabeticLetter(code) || InAny(kOtherLatinFontScripts, code);
}
