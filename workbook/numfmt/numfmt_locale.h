#pragma once
// The number-format locale: separators, the currency symbol, the AM/PM
// text, month and weekday names, error texts and the 64 built-in format
// codes, plus the program-wide keywords the compiler reads (the nine time
// keywords, "General" and the escape character).
//
// The viewer only ever builds the English (US) locale, whose descriptor
// and sample steps always give the same values: '.' decimals, ',' groups,
// year-month-day dates with '-', a 12-hour clock with the AM/PM text in
// front, "$" before the amount, 2 currency decimals. The built-in codes
// are kept expanded for those values.
#include <cstdint>

#include "runtime/text/engine_string.h"

constexpr int32_t kXlsBuiltInFormats = 64;

struct XlsLocale {
  uint16_t decimalSeparator = '.';
  uint16_t thousandsSeparator = ',';
  uint16_t dateSeparator = '-';
  uint16_t timeSeparator = ':';
  uint16_t listSeparator = ',';
  const char* currencySymbol = "$";
  const char* amPmText = "AM/PM";
  int32_t dateOrder = 2;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  uint8_t twelveHour = 1;
  uint8_t amPmFirst = 1;
  uint8_t parentheses = 0;
  int32_t builtInCount = kXlsBuiltInFormats;
};

// The expanded code of built-in format i ("General" past the table).
const char* XlsLocaleBuiltInCode(const XlsLocale* locale, int32_t i);
// The built-in (hidden) flag and the currency flag of built-in format i.
uint8_t XlsLocaleBuiltInFlag(const XlsLocale* locale, int32_t i);
int32_t XlsLocaleCurrencyFlag(const XlsLocale* locale, int32_t i);
// The index whose template serves built-in i when its own is empty.
int32_t XlsLocaleBuiltInSubstitute(const XlsLocale* locale, int32_t i);
// The 12 currency built-ins: 5-8, 42, 41, 44, 43, 23-26.
const uint8_t* XlsLocaleCurrencyBuiltIns();
// "#NULL!" .. "#FORMULA!" for codes 1-8, "#ERROR!" otherwise.
const char* XlsLocaleErrorText(int32_t code);
const char* XlsLocaleDayName(int32_t day);      // 0-6 from Sunday
const char* XlsLocaleDayAbbrev(int32_t day);    // 0-6
const char* XlsLocaleMonthName(int32_t month);  // 1-12
const char* XlsLocaleMonthAbbrev(int32_t month);

// Fills the program-wide keyword data from a locale.
void NumFormatKeywordsInit(const XlsLocale* locale);
// The program-wide keyword data.
const char* NumFormatTimeKeyword(int32_t i);  // 0-8
const char* NumFormatGeneralKeyword();
uint16_t NumFormatEscapeChar();
const XlsLocale* NumFormatCurrentLocale();
uint16_t NumFormatLocaleDecimal();
