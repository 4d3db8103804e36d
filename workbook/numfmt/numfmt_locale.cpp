/*
 * Serves the fixed English tables of built-in format codes, error texts and day and month names,
 * and holds the keyword state shared by the whole program. Table lookups change nothing; an index
 * without a template of its own is first mapped to one that has text. NumFormatKeywordsInit is the
 * one writer of the shared state: it copies the locale and refreshes the last time keyword. The
 * escape, decimal and locale getters read that copy until the next call, with no locking around
 * it.
 */
#include "workbook/numfmt/numfmt_locale.h"

#include <cstring>

namespace {

// A copy: the program-wide data outlives the document whose locale it took.
XlsLocale g_KeywordLocaleCopy;
// Points at the copy from the start, so the getters give the default locale even before
// NumFormatKeywordsInit has run.
const XlsLocale* g_KeywordLocale = &g_KeywordLocaleCopy;
// Slot 8 starts out equal to slot 6 and is replaced by the locale's own AM/PM text.
const char* g_TimeKeywords[9] = {"hh", "h", "mm", "m", "ss", "s", "AM/PM", "A/P", "AM/PM"};

// The built-in templates expanded with the locale's values; null entries
// are served by their substitute.
const char* const kBuiltIns[kXlsBuiltInFormats] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0;\\-\"$\"#,##0",
    "\"$\"#,##0;[Red]\\-\"$\"#,##0",
    "\"$\"#,##0.00;\\-\"$\"#,##0.00",
    "\"$\"#,##0.00;[Red]\\-\"$\"#,##0.00",
    "0%",
    "0.00%",
    "0.00E+00",
    "#\\ ?/?",
    "#\\ ?\?/?\?",
    "yy/mm/dd",
    "d/mmm/yy",
    "d/mmm",
    "mmm/yy",
    "AM/PM\\ h:mm",
    "AM/PM\\ h:mm:ss",
    "h:mm",
    "h:mm:ss",
    "yy/mm/dd\\ h:mm",
    "\\$#,##0_);\\(\\$#,##0\\)",
    "\\$#,##0_);[Red]\\(\\$#,##0\\)",
    "\\$#,##0.00_);\\(\\$#,##0.00\\)",
    "\\$#,##0.00_);[Red]\\(\\$#,##0.00\\)",
    nullptr,
    nullptr,
    nullptr,
    "m\\/d\\/yy",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "#,##0;\\-#,##0",
    "#,##0;[Red]\\-#,##0",
    "#,##0.00;\\-#,##0.00",
    "#,##0.00;[Red]\\-#,##0.00",
    "_-* #,##0_-;_-* \\-#,##0_-;_-* \"-\"_-;_-* @_-",
    "_-\"$\"* #,##0_-;_-\"$\"* \\-#,##0_-;_-\"$\"* \"-\"_-;_-* @_-",
    "_-* #,##0.00_-;_-* \\-#,##0.00_-;_-* \"-\"_-;_-* @_-",
    "_-\"$\"* #,##0.00_-;_-\"$\"* \\-#,##0.00_-;_-\"$\"* \"-\"_-;_-* @_-",
    "mm:ss",
    "[h]:mm:ss",
    "mm:ss.0",
    "##0.0E+0",
    "@",
};

const char* const kErrors[9] = {"#ERROR!", "#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                "#NAME?",  "#NUM!",  "#N/A",    "#FORMULA!"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDayAbbrevs[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthAbbrevs[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const uint8_t kCurrencyBuiltIns[12] = {5, 6, 7, 8, 42, 41, 44, 43, 23, 24, 25, 26};

// Built-in 23 (or 25) with each \$ written as "$".
bool SameAsQuotedDollar(const char* plain, const char* escaped) {
  char buffer[96];
  size_t n = 0;
  // One pass can write three characters, so the bound keeps room for them and the closing zero.
  for (const char* p = escaped; *p && n + 4 < sizeof buffer; ++p) {
    if (p[0] == '\\' && p[1] == '$') {
      buffer[n++] = '"';
      buffer[n++] = '$';
      buffer[n++] = '"';
      ++p;
    } else {
      buffer[n++] = *p;
    }
  }
  buffer[n] = 0;
  return std::strcmp(plain, buffer) == 0;
}

}  // namespace

// Sends each null template to one with text, so a single mapping is enough. 32 and 33 follow the
// clock: 18 and 19 with AM/PM, 20 and 21 without; a null locale counts as twelve-hour. An index
// with its own template comes back unchanged.
int32_t XlsLocaleBuiltInSubstitute(const XlsLocale* locale, int32_t n) {
  if ((n >= 27 && n <= 29) || (n >= 34 && n <= 36) || (n >= 50 && n <= 54) || (n >= 59 && n <= 63)) return 0;
  if (n == 31 || (n >= 55 && n <= 58)) return 14;
  bool twelve = !locale || locale->twelveHour;
  if (n == 32) return twelve ? 18 : 20;
  if (n == 33) return twelve ? 19 : 21;
  return n;
}

const char* XlsLocaleBuiltInCode(const XlsLocale* locale, int32_t i) {
  if (i < 0 || i >= kXlsBuiltInFormats) return "General";
  const char* code = kBuiltIns[i];
  if (!code) code = kBuiltIns[XlsLocaleBuiltInSubstitute(locale, i)];
  return code ? code : "General";
}

uint8_t XlsLocaleBuiltInFlag(const XlsLocale* locale, int32_t n) {
  if ((n >= 27 && n <= 29) || (n >= 31 && n <= 36) || (n >= 50 && n <= 63)) return 1;
  // Built-in 23 has _) after its first #,##0 where built-in 5 has a semicolon, so with these
  // templates the result is 0; 25 differs from 7 in the same way.
  if (n == 23 || n == 24) return SameAsQuotedDollar(XlsLocaleBuiltInCode(locale, 5), kBuiltIns[23]);
  if (n == 25 || n == 26) return SameAsQuotedDollar(XlsLocaleBuiltInCode(locale, 7), kBuiltIns[25]);
  // Template 30 puts the month first, so it is flagged just for that date order; the default order
  // 2 and a null locale give 0.
  if (n == 30) return locale && locale->dateOrder == 0;
  return 0;
}

int32_t XlsLocaleCurrencyFlag(const XlsLocale*, int32_t n) {
  // Wider than kCurrencyBuiltIns: 37-40 count too, though their templates hold no symbol.
  return (n >= 5 && n <= 8) || (n >= 23 && n <= 26) || (n >= 37 && n <= 44);
}

const uint8_t* XlsLocaleCurrencyBuiltIns() { return kCurrencyBuiltIns; }
const char* XlsLocaleErrorText(int32_t code) { return code >= 1 && code <= 8 ? kErrors[code] : kErrors[0]; }
const char* XlsLocaleDayName(int32_t d) { return d >= 0 && d < 7 ? kDays[d] : ""; }
const char* XlsLocaleDayAbbrev(int32_t d) { return d >= 0 && d < 7 ? kDayAbbrevs[d] : ""; }
// Months count from 1 but the table from 0. Out of range gives an empty text rather than null, as
// for days.
const char* XlsLocaleMonthName(int32_t m) { return m >= 1 && m <= 12 ? kMonths[m - 1] : ""; }
const char* XlsLocaleMonthAbbrev(int32_t m) { return m >= 1 && m <= 12 ? kMonthAbbrevs[m - 1] : ""; }

void NumFormatKeywordsInit(const XlsLocale* locale) {
  // The copy is shallow: the currency and AM/PM texts are shared by pointer and must outlive its
  // use. Null restores the defaults.
  g_KeywordLocaleCopy = locale ? *locale : XlsLocale();
  // Has to follow the copy, because it reads the new text through g_KeywordLocale.
  g_TimeKeywords[8] = g_KeywordLocale->amPmText;
}

const char* NumFormatTimeKeyword(int32_t i) { return i >= 0 && i < 9 ? g_TimeKeywords[i] : ""; }
const char* NumFormatGeneralKeyword() { return "General"; }
// A currency symbol starting with a backslash would clash with the usual escape, so '!' takes its
// place. The symbol pointer must not be null.
uint16_t NumFormatEscapeChar() { return g_KeywordLocale->currencySymbol[0] == '\\' ? '!' : '\\'; }
const XlsLocale* NumFormatCurrentLocale() { return g_KeywordLocale; }
uint16_t NumFormatLocaleDecimal() { return g_KeywordLocale->decimalSeparator; }
