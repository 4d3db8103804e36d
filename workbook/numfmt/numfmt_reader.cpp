/*
 * Scans 16-bit text held in the reader's own buffer, matching keywords and reading integers, hex
 * and decimal numbers. A Set method copies the text in and sets length and position. The Match and
 * Read methods work from position and return 1 after moving past what they took, or 0 with
 * position where it was. Results land in fields: mark for the start of a matched keyword, integer
 * and number for values read. A later call overwrites them, so take them before reading on.
 */
#include "workbook/numfmt/numfmt_reader.h"

#include <cmath>
#include <cstring>

#include "workbook/numfmt/numfmt_locale.h"
#include "workbook/model/wide_text_builder.h"

int IsAsciiDigit(uint16_t u) { return u >= '0' && u <= '9'; }
// Case is folded first, so a unit above 0x7F also counts if StrCharToUpper brings it into A-Z.
int IsAsciiAlnum(uint16_t u) {
  uint16_t up = StrCharToUpper(u);
  return IsAsciiDigit(u) || (up >= 'A' && up <= 'Z');
}
int IsWordChar(uint16_t u) { return IsAsciiAlnum(u) || u == '_'; }

namespace {

double ScaleByPowerOfTen(double x, int32_t n) {
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                   1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                                   1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31};
  if (n >= 0 && n <= 31) return x * kPowers[n];
  // Dividing by a whole power avoids the extra rounding of 0.1 or 0.001, which binary cannot hold
  // exactly: 25 with n = -3 is 25 / 1000.
  if (n < 0 && n >= -31) return x / kPowers[-n];
  return x * std::pow(10.0, double(n));
}

}  // namespace

void NumFormatReader::Init() {
  DynArray::Init();
  number = 0;
  mark = integer = length = position = 0;
  loaded = grouping = leftAligned = 0;
  placeholders = 0;
}

void NumFormatReader::SetUnits(const uint16_t* units, int32_t n) {
  if (n < 0) n = 0;
  // Sizes are in bytes, two per unit. The buffer is not shrunk for a shorter text, so length marks
  // the end, not Size().
  if (Size() < 2 * n) Resize(2 * n);
  if (n) std::memmove(Data(), units, size_t(n) * 2);
  length = n;
  position = 0;
}

void NumFormatReader::SetCString(const char* text) {
  int32_t n = int32_t(std::strlen(text));
  if (Size() < 2 * n) Resize(2 * n);
  auto* u = reinterpret_cast<uint16_t*>(Data());
  // Going through uint8_t prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (int32_t i = 0; i < n; i++) u[i] = uint8_t(text[i]);
  length = n;
  position = 0;
}

void NumFormatReader::SetText(const WideTextBuilder& text) { SetUnits(text.Units(), text.length); }

// Copies the whole string and limits reading by position and length. len is an end index from the
// start of the string, not a count from pos: pos 2 with len 5 leaves three units.
void NumFormatReader::SetTextRange(const EngineString* s, int32_t pos, int32_t len) {
  int32_t n = s && s->header ? StrLength(s) : 0;
  SetUnits(n ? StrData(s) : nullptr, n);
  position = pos;
  length = len < n ? len : n;
}

void NumFormatReader::SetTextFromString(const EngineString* s) {
  int32_t n = s && s->header ? StrLength(s) : 0;
  // Once loaded, a text that fits is copied straight into the buffer; both paths end with the same
  // length and position.
  if (loaded && Size() >= 2 * n) {
    if (n) std::memmove(Data(), StrData(s), size_t(n) * 2);
    length = n;
    position = 0;
    return;
  }
  SetTextRange(s, 0, n);
  loaded = 1;
}

int NumFormatReader::MatchChar(uint16_t unit) {
  if (AtEnd() || Peek() != unit) return 0;
  ++position;
  return 1;
}

// Returns an index from the start of the text, not from position, and does not move.
int32_t NumFormatReader::FindChar(uint16_t unit) const {
  for (int32_t i = position < 0 ? 0 : position; i < length; i++)
    if (CharAt(i) == unit) return i;
  return -1;
}

// Ignores case, and moves only when all n units agree. An empty keyword does not match.
int NumFormatReader::MatchKeywordUnits(const uint16_t* units, int32_t n) {
  if (n <= 0 || Remaining() < n) return 0;
  for (int32_t i = 0; i < n; i++)
    if (StrCharToUpper(CharAt(position + i)) != StrCharToUpper(units[i])) return 0;
  mark = position;
  position += n;
  return 1;
}

int NumFormatReader::MatchKeyword(const char* keyword) {
  uint16_t units[64];
  int32_t n = 0;
  for (; keyword[n] && n < 64; n++) units[n] = uint8_t(keyword[n]);
  return MatchKeywordUnits(units, n);
}

int NumFormatReader::MatchText(const WideTextBuilder& text) { return MatchKeywordUnits(text.Units(), text.length); }

int NumFormatReader::MatchWord(const char* keyword) {
  int32_t n = int32_t(std::strlen(keyword));
  if (n == 0) return 0;
  // The boundary matters only if the keyword ends in a word character: "h" is refused before
  // another "h", while one ending in "]" may be followed by a letter.
  if (IsWordChar(CharAt(position + n)) && IsWordChar(uint8_t(keyword[n - 1]))) return 0;
  return MatchKeyword(keyword);
}

int NumFormatReader::ReadInt() {
  int32_t start = position;
  bool negative = false;
  if (Peek() == '+' || Peek() == '-') negative = Next() == '-';
  if (!IsAsciiDigit(Peek())) {
    position = start;
    return 0;
  }
  // Unsigned arithmetic makes overflow wrap instead of being undefined: 4294967297 reads as 1.
  // Callers get no overflow signal.
  uint32_t v = 0;
  while (IsAsciiDigit(Peek())) v = v * 10 + uint32_t(Next() - '0');
  integer = int32_t(negative ? 0u - v : v);
  return 1;
}

int NumFormatReader::ReadHex() {
  int32_t start = position;
  uint32_t v = 0;
  for (;;) {
    uint16_t u = Peek();
    int d;
    if (u >= '0' && u <= '9')
      d = u - '0';
    else if (u >= 'A' && u <= 'F')
      d = u - 'A' + 10;
    else if (u >= 'a' && u <= 'f')
      d = u - 'a' + 10;
    else
      break;
    v = v * 16 + uint32_t(d);
    ++position;
  }
  // Written even when no digit was found, leaving 0; FFFFFFFF becomes -1.
  integer = int32_t(v);
  return position > start;
}

int NumFormatReader::ReadHexInRange(int32_t low, int32_t high) {
  int32_t start = position;
  if (!ReadHex() || integer < low || integer > high) {
    // Only position is restored; integer keeps the refused value.
    position = start;
    return 0;
  }
  return 1;
}

// Works on a local index and stores number and position only at the end, so a failure changes
// neither. With d as '.', "0.0250" drops its last zero, gathers value 25 and exponent -3, and
// gives 0.025.
int NumFormatReader::ReadNumber(uint16_t d) {
  int32_t p = position;
  while (CharAt(p) == ' ' || CharAt(p) == '\t') ++p;
  double sign = 1;
  if (CharAt(p) == '-' || CharAt(p) == '+') {
    if (CharAt(p) == '-') sign = -1;
    ++p;
  }
  if (!IsAsciiDigit(CharAt(p)) && !(CharAt(p) == d && IsAsciiDigit(CharAt(p + 1)))) return 0;
  while (CharAt(p) == '0') ++p;
  double value = 0;
  int32_t significant = 0, exponent = 0;
  for (; IsAsciiDigit(CharAt(p)); ++p) {
    // A double needs no more than 17 significant digits; further integer digits only raise the
    // exponent, and further decimals are dropped.
    if (significant < 17) {
      value = value * 10 + (CharAt(p) - '0');
      ++significant;
    } else {
      ++exponent;
    }
  }
  if (CharAt(p) == d) {
    ++p;
    int32_t end = p;
    while (IsAsciiDigit(CharAt(end))) ++end;
    int32_t last = end;
    while (last > p && CharAt(last - 1) == '0') --last;  // trailing zeros say nothing
    for (int32_t i = p; i < last && significant < 17; i++) {
      int dig = CharAt(i) - '0';
      // Zeros right after the point shift the exponent without using up significant digits.
      if (significant == 0 && dig == 0) {
        --exponent;
        continue;
      }
      value = value * 10 + dig;
      ++significant;
      --exponent;
    }
    p = end;
  }
  if (CharAt(p) == 'E' || CharAt(p) == 'e') {
    int32_t q = p + 1;
    int32_t esign = 1;
    if (CharAt(q) == '+' || CharAt(q) == '-') {
      if (CharAt(q) == '-') esign = -1;
      ++q;
    }
    if (!IsAsciiDigit(CharAt(q))) return 0;
    int32_t e = 0;
    // Digits stop counting once e reaches 100000, so a long exponent cannot overflow the integer,
    // but they are still consumed.
    for (; IsAsciiDigit(CharAt(q)); ++q)
      if (e < 100000) e = e * 10 + (CharAt(q) - '0');
    exponent += esign * e;
    p = q;
  }
  uint16_t after = CharAt(p);
  // Refuses the whole number when what follows shows it is part of something else, as in "12:30",
  // "1.2.3" or "5h".
  if ((after < 0x80 && IsAsciiAlnum(after) && !IsAsciiDigit(after)) || after == d || after == '!' ||
      after == '\\' || after == ':')
    return 0;
  double result = sign * ScaleByPowerOfTen(value, exponent);
  if (!std::isfinite(result)) return 0;
  number = result;
  position = p;
  return 1;
}

int NumFormatReader::ReadNumberLocale(int32_t flags) {
  // Only the low byte of flags selects the locale's decimal separator; 0x100 still means '.'.
  return ReadNumber((flags & 0xFF) ? NumFormatLocaleDecimal() : uint16_t('.'));
}

// Copies from position to length without consuming it; at or past the end the result is built from
// zero units.
void NumFormatReader::RestAsString(EngineString* out) const {
  int32_t start = position < 0 ? 0 : position;
  int32_t n = length - start;
  StrFromUnits(out, n > 0 ? reinterpret_cast<const uint16_t*>(Data()) + start : nullptr, uint32_t(n > 0 ? n : 0));
}
