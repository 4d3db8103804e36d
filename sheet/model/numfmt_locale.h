#pragma once
// The number-format locale as the compiler reads it: separators, the
// currency symbol, the AM/PM text and the program-wide keywords (the nine
// time keywords, "General" and the escape character).
//
// Stand-in: the locale and its 64 built-in format codes are not built yet;
// XlsLocale holds the invariant English values, and every built-in format
// index compiles "General" (XlsLocaleBuiltInCode).
#include <cstdint>

#include "runtime/text/engine_string.h"

constexpr int32_t kXlsBuiltInFormats = 64;

struct XlsLocale {
  uint16_t decimalSeparator = '.';
  uint16_t thousandsSeparator = ',';
  uint16_t dateSeparator = '-';
  uint16_t timeSeparator = ':';
  const char* currencySymbol = "$";
  const char* amPmText = "AM/PM";
  int32_t builtInCount = kXlsBuiltInFormats;
};

// The built-in format code i and its flags (stand-in: "General", 0, 0).
const char* XlsLocaleBuiltInCode(const XlsLocale* locale, int32_t i);
uint8_t XlsLocaleBuiltInFlag(const XlsLocale* locale, int32_t i);
int32_t XlsLocaleCurrencyFlag(const XlsLocale* locale, int32_t i);

// Fills the program-wide keyword data from a locale.
void NumFormatKeywordsInit(const XlsLocale* locale);
// The program-wide keyword data.
const char* NumFormatTimeKeyword(int32_t i);  // 0-8
const char* NumFormatGeneralKeyword();
uint16_t NumFormatEscapeChar();
const XlsLocale* NumFormatCurrentLocale();
uint16_t NumFormatLocaleDecimal();
