#include "sheet/model/numfmt_locale.h"

namespace {

// A copy: the program-wide data outlives the document whose locale it took.
XlsLocale g_KeywordLocaleCopy;
const XlsLocale* g_KeywordLocale = &g_KeywordLocaleCopy;
const char* g_TimeKeywords[9] = {"hh", "h", "mm", "m", "ss", "s", "AM/PM", "A/P", "AM/PM"};

}  // namespace

const char* XlsLocaleBuiltInCode(const XlsLocale*, int32_t) {
  // Stand-in: every built-in index compiles "General" until the locale's
  // format templates are built.
  return "General";
}

uint8_t XlsLocaleBuiltInFlag(const XlsLocale*, int32_t) { return 0; }
int32_t XlsLocaleCurrencyFlag(const XlsLocale*, int32_t) { return 0; }

void NumFormatKeywordsInit(const XlsLocale* locale) {
  g_KeywordLocaleCopy = locale ? *locale : XlsLocale();
  g_TimeKeywords[8] = g_KeywordLocale->amPmText;
}

const char* NumFormatTimeKeyword(int32_t i) { return i >= 0 && i < 9 ? g_TimeKeywords[i] : ""; }
const char* NumFormatGeneralKeyword() { return "General"; }
uint16_t NumFormatEscapeChar() { return '\\'; }
const XlsLocale* NumFormatCurrentLocale() { return g_KeywordLocale; }
uint16_t NumFormatLocaleDecimal() { return g_KeywordLocale->decimalSeparator; }
