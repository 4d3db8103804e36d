/*
 * Turns the raw attribute strings of the current element into switches, numbers and font names.
 * The lookups walk the context's array of name and value pointers, and the converters work on the
 * string found there. A missing attribute travels on as null, which each number converter turns
 * into its own default. No state is kept between calls.
 */
#include "docx/props/docx_attributes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"

const char* DocxAttribute(const XmlHandlerContext* c, const char* name) {
  const char** a = c ? c->element.attributes : nullptr;
  // Names sit at even indexes with their values right after, and a null in either place ends the
  // walk.
  for (; a && a[0] && a[1]; a += 2)
    if (std::strcmp(a[0], name) == 0) return a[1];
  return nullptr;
}

const char* DocxFirstAttributeName(const XmlHandlerContext* c) {
  return c && c->element.attributes ? c->element.attributes[0] : nullptr;
}

int DocxOnOff(const XmlHandlerContext* c) {
  const char* v = DocxAttribute(c, "w:val");
  return !(XmlIs(v, "off") || XmlIs(v, "0") || XmlIs(v, "false"));
}

int DocxOnOffFirst(const XmlHandlerContext* c) {
  // With w:val in second place the element counts as on, even if that value is "0".
  if (!XmlIs(DocxFirstAttributeName(c), "w:val")) return 1;
  const char* v = c->element.attributes[1];
  return !(XmlIs(v, "off") || XmlIs(v, "0") || XmlIs(v, "false"));
}

int DocxBoolean(const char* text, int fallback) {
  if (!text) return fallback;
  if (XmlIs(text, "true") || XmlIs(text, "on")) return 1;
  if (XmlIs(text, "false") || XmlIs(text, "off")) return 0;
  // "-3" gives 1, and text without leading digits parses as 0, so it gives 0 rather than fallback.
  return DocxDecimal(text) != 0;
}

int32_t DocxDecimal(const char* text) {
  if (!text) return 0;
  // Read as a 64-bit value and clamped, so that a huge number stays a number.
  long long v = std::strtoll(text, nullptr, 10);
  if (v > 0x7FFFFFFFLL) return 0x7FFFFFFF;
  // The lower limit is one above the int32 minimum, so a result can be negated without overflow,
  // as DocxBoundedDecimal's callers may do with bounds.
  if (v < -0x7FFFFFFFLL) return -0x7FFFFFFF;
  return int32_t(v);
}

int32_t DocxHexadecimal(const char* text) {
  // Like "%x" into a value preset to -1: leading blanks, an optional 0x, then
  // hex digits; anything else leaves -1. Wider values keep their low 32 bits.
  if (!text) return -1;
  while (*text == ' ' || *text == '\t') text++;
  // The prefix is skipped only before a hex digit, so "0x" alone reads as 0, not -1.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(uint8_t(text[2]))) text += 2;
  if (!std::isxdigit(uint8_t(*text))) return -1;
  uint32_t v = 0;
  for (; std::isxdigit(uint8_t(*text)); text++) {
    char ch = *text;
    // Setting bit 0x20 folds case: 'F' becomes 'f', which gives 5 + 10 = 15.
    v = (v << 4) | uint32_t(ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10);
  }
  return int32_t(v);
}

void DocxFontName(const char* utf8, uint16_t out[kDocxFontNameUnits + 1]) {
  // Clearing the extra unit too means every early return leaves an empty name and a full one stays
  // terminated.
  for (int32_t i = 0; i <= kDocxFontNameUnits; i++) out[i] = 0;
  if (!utf8) return;
  int32_t bytes = int32_t(std::strlen(utf8));
  int32_t units = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, nullptr, 0);
  if (units <= 0) return;
  // The whole name is decoded first and cut afterwards: of 40 units the first 32 are kept.
  auto* all = static_cast<uint16_t*>(MemAlloc(size_t(units + 1) * 2));
  if (!all) return;
  int32_t n = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, all, units + 1);
  if (n > kDocxFontNameUnits) n = kDocxFontNameUnits;
  for (int32_t i = 0; i < n; i++) out[i] = all[i];
  MemFree(all);
}

int DocxFontNameEqual(const uint16_t* a, const uint16_t* b) {
  for (int32_t i = 0; i <= kDocxFontNameUnits; i++) {
    if (a[i] != b[i]) return 0;
    if (!a[i]) return 1;
  }
  return 1;
}
