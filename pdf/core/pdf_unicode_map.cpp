/*
 * Turns Unicode values into the bytes of an output encoding. A map works through a function, or
 * through sorted ranges backed by a list of exceptions; PdfUnicodeMapEncode picks the way.
 * Resident maps point at constant tables, while member maps are parsed from text lines, sorted,
 * and own their memory. Reference counts decide when a member map is freed: the cache holds one
 * reference for each entry and hands a further one to the caller, who must release it.
 */
#include "pdf/core/pdf_unicode_map.h"

#include <algorithm>
#include <cstring>

#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_packed_file.h"
#include "runtime/memory/heap.h"

namespace {
constexpr uint32_t kMaxUnicode = 0x10FFFF;
constexpr int32_t kMemberLineSize = 256;
// A code of ten digits is five bytes, too long for the 32-bit code of a range, so from this length
// on a code is kept as an exception.
constexpr size_t kExceptionCodeDigits = 10;
constexpr int32_t kMaxRangeBytes = 4;
constexpr int32_t kFirstRanges = 8;
constexpr int32_t kExceptionGrowth = 16;
constexpr int32_t kMaxTokens = 3;
}  // namespace

// Unicode range, first code, byte count.
const PdfUnicodeRange kLatin1Ranges[] = {
    {0x000A, 0x000A, 0x0A, 1},     {0x000C, 0x000D, 0x0C, 1},     {0x0020, 0x007E, 0x20, 1},
    {0x00A0, 0x00A0, 0x20, 1},     {0x00A1, 0x00AC, 0xA1, 1},     {0x00AE, 0x00FF, 0xAE, 1},
    {0x010C, 0x010C, 0x43, 1},     {0x010D, 0x010D, 0x63, 1},     {0x0131, 0x0131, 0x69, 1},
    {0x0141, 0x0141, 0x4C, 1},     {0x0142, 0x0142, 0x6C, 1},     {0x0152, 0x0152, 0x4F45, 2},
    {0x0153, 0x0153, 0x6F65, 2},   {0x0160, 0x0160, 0x53, 1},     {0x0161, 0x0161, 0x73, 1},
    {0x0178, 0x0178, 0x59, 1},     {0x017D, 0x017D, 0x5A, 1},     {0x017E, 0x017E, 0x7A, 1},
    {0x02C6, 0x02C6, 0x5E, 1},     {0x02DA, 0x02DA, 0xB0, 1},     {0x02DC, 0x02DC, 0x7E, 1},
    {0x2013, 0x2013, 0xAD, 1},     {0x2014, 0x2014, 0x2D2D, 2},   {0x2018, 0x2018, 0x60, 1},
    {0x2019, 0x2019, 0x27, 1},     {0x201A, 0x201A, 0x2C, 1},     {0x201C, 0x201C, 0x22, 1},
    {0x201D, 0x201D, 0x22, 1},     {0x201E, 0x201E, 0x2C2C, 2},   {0x2022, 0x2022, 0xB7, 1},
    {0x2026, 0x2026, 0x2E2E2E, 3}, {0x2039, 0x2039, 0x3C, 1},     {0x203A, 0x203A, 0x3E, 1},
    {0x2044, 0x2044, 0x2F, 1},     {0x2122, 0x2122, 0x544D, 2},   {0x2212, 0x2212, 0x2D, 1},
    {0xF6F9, 0xF6F9, 0x4C, 1},     {0xF6FA, 0xF6FA, 0x4F45, 2},   {0xF6FC, 0xF6FC, 0xB0, 1},
    {0xF6FD, 0xF6FD, 0x53, 1},     {0xF6FE, 0xF6FE, 0x7E, 1},     {0xF6FF, 0xF6FF, 0x5A, 1},
    {0xF721, 0xF721, 0x21, 1},     {0xF724, 0xF724, 0x24, 1},     {0xF726, 0xF726, 0x26, 1},
    {0xF730, 0xF739, 0x30, 1},     {0xF73F, 0xF73F, 0x3F, 1},     {0xF761, 0xF77A, 0x41, 1},
    {0xF7A1, 0xF7A2, 0xA1, 1},     {0xF7BF, 0xF7BF, 0xBF, 1},     {0xF7E0, 0xF7F6, 0xC0, 1},
    {0xF7F8, 0xF7FE, 0xD8, 1},     {0xF7FF, 0xF7FF, 0x59, 1},     {0xFB00, 0xFB00, 0x6666, 2},
    {0xFB01, 0xFB01, 0x6669, 2},   {0xFB02, 0xFB02, 0x666C, 2},   {0xFB03, 0xFB03, 0x666669, 3},
    {0xFB04, 0xFB04, 0x66666C, 3},
};
// Counted here because the header declares the table without a bound, so sizeof would not work on
// it elsewhere.
const int32_t kLatin1RangeCount = int32_t(sizeof kLatin1Ranges / sizeof kLatin1Ranges[0]);

// 7-bit output: ASCII itself and plain spellings of the Latin-1 letters and signs.
const PdfUnicodeRange kAscii7Ranges[] = {
    {0x000A, 0x000A, 0x0A, 1},   {0x000C, 0x000D, 0x0C, 1},   {0x0020, 0x007F, 0x20, 1},
    {0x00A0, 0x00A0, 0x20, 1},   {0x00A9, 0x00A9, 0x286329, 3}, {0x00AE, 0x00AE, 0x285229, 3},
    {0x00C0, 0x00C5, 0x41, 0},   {0x00C6, 0x00C6, 0x4145, 2}, {0x00C7, 0x00C7, 0x43, 1},
    {0x00C8, 0x00CB, 0x45, 0},   {0x00CC, 0x00CF, 0x49, 0},   {0x00D1, 0x00D1, 0x4E, 1},
    {0x00D2, 0x00D6, 0x4F, 0},   {0x00D9, 0x00DC, 0x55, 0},   {0x00DD, 0x00DD, 0x59, 1},
    {0x00DF, 0x00DF, 0x7373, 2}, {0x00E0, 0x00E5, 0x61, 0},   {0x00E6, 0x00E6, 0x6165, 2},
    {0x00E7, 0x00E7, 0x63, 1},   {0x00E8, 0x00EB, 0x65, 0},   {0x00EC, 0x00EF, 0x69, 0},
    {0x00F1, 0x00F1, 0x6E, 1},   {0x00F2, 0x00F6, 0x6F, 0},   {0x00F9, 0x00FC, 0x75, 0},
    {0x00FD, 0x00FD, 0x79, 1},   {0x00FF, 0x00FF, 0x79, 1},   {0x2013, 0x2013, 0x2D, 1},
    {0x2014, 0x2014, 0x2D2D, 2}, {0x2018, 0x2019, 0x27, 0},   {0x201C, 0x201D, 0x22, 0},
    {0x2026, 0x2026, 0x2E2E2E, 3}, {0x2122, 0x2122, 0x544D, 2}, {0x2212, 0x2212, 0x2D, 1},
    {0xFB01, 0xFB01, 0x6669, 2}, {0xFB02, 0xFB02, 0x666C, 2},
};
const int32_t kAscii7RangeCount = int32_t(sizeof kAscii7Ranges / sizeof kAscii7Ranges[0]);

// The Symbol font encoding: ASCII punctuation and digits, Greek letters.
const PdfUnicodeRange kSymbolRanges[] = {
    {0x0020, 0x0021, 0x20, 1}, {0x0023, 0x0023, 0x23, 1}, {0x0025, 0x0026, 0x25, 1},
    {0x0028, 0x0029, 0x28, 1}, {0x002B, 0x002C, 0x2B, 1}, {0x002E, 0x003F, 0x2E, 1},
    {0x005B, 0x005B, 0x5B, 1}, {0x005D, 0x005D, 0x5D, 1}, {0x005F, 0x005F, 0x5F, 1},
    {0x007B, 0x007D, 0x7B, 1}, {0x0391, 0x0392, 0x41, 1}, {0x0393, 0x0393, 0x47, 1},
    {0x0394, 0x0394, 0x44, 1}, {0x0395, 0x0395, 0x45, 1}, {0x0396, 0x0396, 0x5A, 1},
    {0x0397, 0x0397, 0x48, 1}, {0x0398, 0x0398, 0x51, 1}, {0x0399, 0x0399, 0x49, 1},
    {0x039A, 0x039D, 0x4B, 1}, {0x039E, 0x039E, 0x58, 1}, {0x039F, 0x03A0, 0x4F, 1},
    {0x03A1, 0x03A1, 0x52, 1}, {0x03A3, 0x03A5, 0x53, 1}, {0x03A6, 0x03A6, 0x46, 1},
    {0x03A7, 0x03A7, 0x43, 1}, {0x03A8, 0x03A8, 0x59, 1}, {0x03A9, 0x03A9, 0x57, 1},
    {0x03B1, 0x03B2, 0x61, 1}, {0x03B3, 0x03B3, 0x67, 1}, {0x03B4, 0x03B4, 0x64, 1},
    {0x03B5, 0x03B5, 0x65, 1}, {0x03B6, 0x03B6, 0x7A, 1}, {0x03B7, 0x03B7, 0x68, 1},
    {0x03B8, 0x03B8, 0x71, 1}, {0x03B9, 0x03B9, 0x69, 1}, {0x03BA, 0x03BD, 0x6B, 1},
    {0x03BE, 0x03BE, 0x78, 1}, {0x03BF, 0x03C0, 0x6F, 1}, {0x03C1, 0x03C1, 0x72, 1},
    {0x03C3, 0x03C5, 0x73, 1}, {0x03C6, 0x03C6, 0x66, 1}, {0x03C7, 0x03C7, 0x63, 1},
    {0x03C8, 0x03C8, 0x79, 1}, {0x03C9, 0x03C9, 0x77, 1}, {0x2200, 0x2200, 0x22, 1},
    {0x2203, 0x2203, 0x24, 1}, {0x220B, 0x220B, 0x27, 1}, {0x2212, 0x2212, 0x2D, 1},
    {0x2217, 0x2217, 0x2A, 1}, {0x2245, 0x2245, 0x40, 1}, {0x22A5, 0x22A5, 0x5E, 1},
};
const int32_t kSymbolRangeCount = int32_t(sizeof kSymbolRanges / sizeof kSymbolRanges[0]);

// Sorted by Unicode value, not by output code: 0x2776 to 0x2794 give 0xB6 to 0xD4, and the code
// after that, 0xD5, belongs to 0x2192 near the top.
const PdfUnicodeRange kZapfDingbatsRanges[] = {
    {0x0020, 0x0020, 0x20, 1}, {0x2192, 0x2192, 0xD5, 1}, {0x2460, 0x2469, 0xAC, 1},
    {0x2776, 0x2794, 0xB6, 1},
};
const int32_t kZapfDingbatsRangeCount =
    int32_t(sizeof kZapfDingbatsRanges / sizeof kZapfDingbatsRanges[0]);

// Keeps the pointers it is given, so the name and the table must outlive the map. The ranges must
// already be in ascending order without overlap, because nothing sorts them here as the parser
// does for members.
void PdfUnicodeMapInitResident(PdfUnicodeMap* map, const char* name, const PdfUnicodeRange* ranges,
                               int32_t count) {
  *map = {name, ranges, count, nullptr, 0, 1, nullptr, 0, 0};
}

// Function maps are marked as Unicode output and have no ranges; the encoder calls the function
// before it looks at any table.
void PdfUnicodeMapInitFunction(PdfUnicodeMap* map, const char* name,
                               PdfUnicodeEncodeFunction function) {
  *map = {name, nullptr, 0, function, 1, 1, nullptr, 0, 0};
}

void PdfUnicodeMapAddRef(PdfUnicodeMap* map) { map->refs++; }

void PdfUnicodeMapRelease(PdfUnicodeMap* map) {
  // Null is accepted, which lets the cache release empty entries. The count drops for resident
  // maps too, but reaching zero frees nothing there.
  if (!map || --map->refs > 0 || !map->fromMember) return;
  // Resident maps live in the configuration; member maps are freed here.
  MemFree(const_cast<char*>(map->name));
  // The fields are const for the sake of the resident tables; in a member map they point at heap
  // blocks made by the parser.
  MemFree(const_cast<PdfUnicodeRange*>(map->ranges));
  MemFree(const_cast<PdfUnicodeMapException*>(map->exceptions));
  MemFree(map);
}

int32_t PdfUnicodeMapEncode(const PdfUnicodeMap* map, uint32_t u, char* buffer, int32_t size) {
  if (map->function) return map->function(u, buffer, size);
  // Below the first range the map has nothing, exceptions included.
  if (map->rangeCount > 0 && u < map->ranges[0].start) return 0;
  // A binary search with both ends inclusive, which relies on sorted ranges. With no ranges hi
  // starts at -1, the loop is skipped and the exceptions are still tried.
  int32_t lo = 0, hi = map->rangeCount - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    const PdfUnicodeRange& r = map->ranges[mid];
    if (u < r.start) {
      hi = mid - 1;
    } else if (u > r.end) {
      lo = mid + 1;
    } else {
      // Byte count 0: every value of the range gives the same one byte.
      if (r.bytes == 0) {
        // In the 7-bit table 0x00C0 to 0x00C5 all give 0x41, so the accented capitals come out as
        // a plain A.
        if (size < 1) return 0;
        buffer[0] = char(r.code);
        return 1;
      }
      if (size < r.bytes) return 0;
      // One-byte codes count up along the range: in the Latin-1 table 0xF733 gives 0x30 + 3 =
      // 0x33. Member ranges count up at any width, so a line "3000 30ff 8140" sends 0x3002 to
      // 0x8142. A longer resident code is used as it stands.
      uint32_t code = r.code + (r.bytes == 1 || map->fromMember ? u - r.start : 0);
      // High byte first: 0x0152 has code 0x4F45 in two bytes, so the shifts are 8 and 0 and the
      // output is 0x4F, 0x45.
      for (int32_t i = 0; i < r.bytes; i++) buffer[i] = char(code >> (8 * (r.bytes - 1 - i)));
      return r.bytes;
    }
  }
  // Exceptions stay in the order of the member's lines and are scanned one by one, so the first
  // entry for a value wins.
  for (int32_t i = 0; i < map->exceptionCount; i++) {
    const PdfUnicodeMapException& e = map->exceptions[i];
    if (e.unicode != u) continue;
    if (size < e.count) return 0;
    std::memcpy(buffer, e.bytes, size_t(e.count));
    return e.count;
  }
  return 0;
}

namespace {

// Takes a length because the tokens are not terminated inside their line. Reading stops at the
// first character that is not a hex digit, and no digits give 0.
uint32_t Hex(const char* s, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; i++) {
    char c = s[i];
    int32_t d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) break;
    v = v * 16 + uint32_t(d);
  }
  return v;
}

}  // namespace

// Copies the name and keeps no pointer into data, so the caller may free both afterwards. Lines
// that do not fit are skipped rather than failing the parse, so a member without usable lines
// gives a map with no entries.
PdfUnicodeMap* PdfUnicodeMapParseMember(const char* name, const uint8_t* data, uint32_t size) {
  auto* map = static_cast<PdfUnicodeMap*>(MemAlloc(sizeof(PdfUnicodeMap)));
  *map = {};
  map->name = MemStrDup(name);
  map->refs = 1;
  map->fromMember = 1;
  PdfUnicodeRange* ranges = nullptr;
  PdfUnicodeMapException* exceptions = nullptr;
  int32_t rangeCapacity = 0, exceptionCapacity = 0;
  PdfMemCursor cursor = {data, size};
  char line[kMemberLineSize];
  while (PdfMemReadLine(&cursor, line, kMemberLineSize)) {
    const char* tokens[kMaxTokens];
    size_t lengths[kMaxTokens];
    int32_t n = 0;
    // Runs on to a fourth token, which is counted but not stored, so that a line with too many
    // tokens is rejected below instead of being read as its first three.
    for (char* p = line; *p && n <= kMaxTokens;) {
      while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') p++;
      if (!*p) break;
      char* start = p;
      while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') p++;
      if (n < kMaxTokens) {
        tokens[n] = start;
        lengths[n] = size_t(p - start);
      }
      n++;
    }
    if (n < 2 || n > kMaxTokens) continue;
    // The code is the last token in both line forms.
    const char* code = tokens[n - 1];
    size_t codeLength = lengths[n - 1];
    uint32_t first = Hex(tokens[0], lengths[0]);
    if (codeLength < kExceptionCodeDigits) {
      // The written length sets the byte count, so leading zeros matter: "41" is one byte, "0041"
      // is two.
      int32_t bytes = int32_t(codeLength / 2);
      // A single digit would make a count of 0, which the encoder reads as one shared byte for the
      // whole range.
      if (bytes < 1 || bytes > kMaxRangeBytes) continue;
      if (map->rangeCount == rangeCapacity) {
        rangeCapacity = rangeCapacity ? rangeCapacity * 2 : kFirstRanges;
        ranges = static_cast<PdfUnicodeRange*>(MemRealloc(ranges, sizeof(PdfUnicodeRange) * size_t(rangeCapacity)));
      }
      // A line of two tokens becomes a range of one value.
      uint32_t last = n == 3 ? Hex(tokens[1], lengths[1]) : first;
      ranges[map->rangeCount++] = {first, last, Hex(code, codeLength), bytes};
    } else if (n == 2) {
      // Long codes are taken just for single values; a three-token line with such a code is
      // skipped.
      if (map->exceptionCount == exceptionCapacity) {
        exceptionCapacity += kExceptionGrowth;
        exceptions = static_cast<PdfUnicodeMapException*>(
            MemRealloc(exceptions, sizeof(PdfUnicodeMapException) * size_t(exceptionCapacity)));
      }
      PdfUnicodeMapException& e = exceptions[map->exceptionCount++];
      e = {};
      e.unicode = first;
      int32_t count = int32_t(codeLength / 2);
      // Forty digits make twenty bytes, of which the first sixteen are kept, as that is all the
      // entry's array holds.
      if (count > kPdfUnicodeExceptionBytes) count = kPdfUnicodeExceptionBytes;
      // Decoded two digits at a time, since the whole code would overflow the 32-bit result of
      // Hex.
      for (int32_t i = 0; i < count; i++) e.bytes[i] = uint8_t(Hex(code + 2 * i, 2));
      e.count = count;
    }
  }
  // The look-up is a binary search: the ranges go in order of their first value.
  std::sort(ranges, ranges + map->rangeCount,
            [](const PdfUnicodeRange& a, const PdfUnicodeRange& b) { return a.start < b.start; });
  // Handed over only now, because growing the arrays may have moved them.
  map->ranges = ranges;
  map->exceptions = exceptions;
  return map;
}

PdfUnicodeMap* PdfUnicodeMapFromMember(const PdfGlobalParams* params, const char* name) {
  uint32_t size = 0;
  // Without a configuration there is nowhere to look, and the result is null just as for an
  // encoding with no member.
  uint8_t* data = params ? PdfConfigFindUnicodeMapFile(params, name, &size) : nullptr;
  if (!data) return nullptr;
  PdfUnicodeMap* map = PdfUnicodeMapParseMember(name, data, size);
  MemFree(data);
  return map;
}

void PdfUnicodeMapCacheInit(PdfUnicodeMapCache* cache) {
  for (PdfUnicodeMap*& e : cache->entries) e = nullptr;
}

// Drops the cache's own references; a map that a caller still holds lives on until that caller
// releases it.
void PdfUnicodeMapCacheDestroy(PdfUnicodeMapCache* cache) {
  for (PdfUnicodeMap*& e : cache->entries) {
    PdfUnicodeMapRelease(e);
    e = nullptr;
  }
}

PdfUnicodeMap* PdfUnicodeMapCacheGet(PdfUnicodeMapCache* cache, const PdfGlobalParams* params, const char* name) {
  for (int32_t i = 0; i < kPdfUnicodeMapCacheSize; i++) {
    PdfUnicodeMap* m = cache->entries[i];
    if (m && std::strcmp(m->name, name) == 0) {
      // Moves the hit to the front and the entries before it down by one: A, B, C, D becomes C, A,
      // B, D when C is asked for.
      for (int32_t j = i; j > 0; j--) cache->entries[j] = cache->entries[j - 1];
      cache->entries[0] = m;
      PdfUnicodeMapAddRef(m);
      return m;
    }
  }
  PdfUnicodeMap* m = PdfUnicodeMapFromMember(params, name);
  // A failed load leaves the cache as it was and is not remembered, so the next request looks
  // again.
  if (!m) return nullptr;
  // The least recently used entry must be released before the shift overwrites its pointer. It is
  // null while the cache is filling up.
  PdfUnicodeMapRelease(cache->entries[kPdfUnicodeMapCacheSize - 1]);
  for (int32_t j = kPdfUnicodeMapCacheSize - 1; j > 0; j--) cache->entries[j] = cache->entries[j - 1];
  cache->entries[0] = m;
  // The parser's single reference stays with the cache; this second one is the caller's.
  PdfUnicodeMapAddRef(m);
  return m;
}

// Writes one to four bytes, or nothing when the value is past 0x10FFFF or the buffer is too short.
int32_t UnicodeMapEncodeUtf8(uint32_t u, char* buffer, int32_t size) {
  int32_t n = u <= 0x7F ? 1 : u <= 0x7FF ? 2 : u <= 0xFFFF ? 3 : u <= kMaxUnicode ? 4 : 0;
  if (n == 0 || size < n) return 0;
  if (n == 1) {
    buffer[0] = char(u);
    return 1;
  }
  // Indexed by the byte count; the single-byte case has already returned.
  static const uint8_t kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Filled from the back, six bits at a time. For 0x20AC the last byte is 0xAC, the middle one
  // 0x82, and the 2 left over joins 0xE0 to make 0xE2.
  for (int32_t i = n - 1; i > 0; i--) {
    buffer[i] = char(0x80 | (u & 0x3F));
    u >>= 6;
  }
  buffer[0] = char(kLead[n] | u);
  return n;
}

// Two bytes, high byte first: 0x20AC gives 0x20, 0xAC. Values above 0xFFFF give 0 because no
// surrogate pairs are made.
int32_t UnicodeMapEncodeUcs2(uint32_t u, char* buffer, int32_t size) {
  if (u > 0xFFFF || size < 2) return 0;
  buffer[0] = char(u >> 8);
  buffer[1] = char(u);
  return 2;
}
