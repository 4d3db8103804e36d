#pragma once
// ASCII character classes, number parsing and printing, and small text
// helpers shared by every layer. Only ASCII is classified.
#include <cstdint>

int AsciiToLower(int c);
int AsciiToUpper(int c);
int IsAsciiLetter(int c);
int IsDigitChar(int c);
int IsHexDigitChar(int c);
// The control characters 9 to 13 and the space.
int IsSpaceChar(int c);

// Value of the first run of digits; a '-' anywhere before the digits
// negates it (x-y12 gives -12). Wraps in unsigned 32-bit; 0 for null text.
int32_t ParseDecimalInt(const char* text);
int32_t ParseHexInt(const char* text);

// Writes value (as unsigned 32-bit, after negation when negative is set) in
// the radix, digits 0-9 then a-z, NUL-terminated. A radix outside 2..36
// is taken as 10. The buffer holds at least 34 bytes.
char* IntToCStringSigned(uint32_t value, char* buffer, int32_t radix, int32_t negative);
// Signed for radix 10, unsigned 32-bit otherwise (radix 16 of -1: ffffffff).
char* IntToCString(int32_t value, char* buffer, int32_t radix);

// Backslashes become '/' in place; returns the length (0 for null).
int32_t PathToForwardSlashes(char* path);
// 1 for Arabic (primary 0x0001 and the sixteen sublanguages 0x0401..0x4001),
// Hebrew 0x040D and Farsi 0x0429.
int IsRtlLangId(int32_t id);
// The part behind the last ':' (a ':' at position 0 does not count).
const char* XmlLocalName(const char* name);
