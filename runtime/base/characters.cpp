/*
 * Classifies ASCII characters by plain range checks, independent of any locale, and adds integer
 * parsing and printing and small helpers for paths, language ids and XML names.
 */
#include "runtime/base/characters.h"

int AsciiToLower(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
int AsciiToUpper(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
int IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int IsDigitChar(int c) { return c >= '0' && c <= '9'; }
int IsHexDigitChar(int c) {
  return IsDigitChar(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int IsSpaceChar(int c) { return (c >= 9 && c <= 13) || c == 32; }

namespace {
int HexValue(int c) {
  if (c <= '9') return c - '0';
  // Expects a hex digit. Setting bit 0x20 folds upper case to lower, so 'B' (0x42) becomes 'b'
  // (0x62) and gives 11.
  return (c | 0x20) - 'a' + 10;
}

int32_t ParseRun(const char* text, int hex) {
  if (!text) return 0;
  int negative = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (;; ++p) {
    if (*p == 0) return 0;
    // Anything before the first digit is skipped, and the run ends at the first character that is
    // no digit: "0x1F" read as hex gives 0, since the run stops at 'x'.
    if (hex ? IsHexDigitChar(*p) : IsDigitChar(*p)) break;
    if (*p == '-') negative = 1;
  }
  uint32_t v = 0;
  if (hex) {
    for (; IsHexDigitChar(*p); ++p) v = v * 16 + uint32_t(HexValue(*p));
  } else {
    for (; IsDigitChar(*p); ++p) v = v * 10 + uint32_t(*p - '0');
  }
  return int32_t(negative ? 0u - v : v);
}
}  // namespace

int32_t ParseDecimalInt(const char* text) { return ParseRun(text, 0); }
int32_t ParseHexInt(const char* text) { return ParseRun(text, 1); }

char* IntToCStringSigned(uint32_t value, char* buffer, int32_t radix, int32_t negative) {
  // Radix 0 would divide by zero and radix 1 never reach a zero quotient.
  if (radix < 2 || radix > 36) radix = 10;
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char* p = buffer;
  if (negative) {
    *p++ = '-';
    // Turns the two's complement bits into the magnitude: -5 arrives as 4294967291 and becomes 5.
    // The lowest int32_t also works, giving 2147483648.
    value = 0u - value;
  }
  char* first = p;
  // Tests after the first pass, so that 0 still prints one digit.
  do {
    *p++ = kDigits[value % uint32_t(radix)];
    value /= uint32_t(radix);
  } while (value != 0);
  *p-- = 0;
  // Digits were written lowest first, so they are swapped end for end: 26 in radix 16 goes from
  // "a1" to "1a". The sign lies before first and stays in place.
  while (first < p) {
    char t = *first;
    *first++ = *p;
    *p-- = t;
  }
  return buffer;
}

char* IntToCString(int32_t value, char* buffer, int32_t radix) {
  if (radix == 10 && value < 0) return IntToCStringSigned(uint32_t(value), buffer, radix, 1);
  return IntToCStringSigned(uint32_t(value), buffer, radix, 0);
}

int32_t PathToForwardSlashes(char* path) {
  if (!path) return 0;
  int32_t n = 0;
  for (; path[n]; ++n)
    if (path[n] == '\\') path[n] = '/';
  return n;
}

int IsRtlLangId(int32_t id) {
  if (id == 0x0001 || id == 0x040D || id == 0x0429) return 1;
  // The low ten bits hold the primary language: 0x0801 leaves 0x001 and is accepted.
  return (id & 0x3FF) == 0x001 && id >= 0x0401 && id <= 0x4001;
}

const char* XmlLocalName(const char* name) {
  if (!name || !name[0]) return name;
  // With no later ':' the whole name is returned; "a:b:c" gives "c" and "a:" gives an empty
  // string.
  const char* local = name;
  for (const char* p = name + 1; *p; ++p)
    if (*p == ':') local = p + 1;
  return local;
}
