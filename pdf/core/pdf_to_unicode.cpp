/*
 * Builds tables from character codes to Unicode, looks codes up in them and caches the tables of
 * CID collections. A code with one value sits in the array map, indexed by code; a longer text
 * goes to the list multi, and a 0 in map sends the look-up there. Parsing appends to multi in
 * reading order, so the list must be sorted once parsing is over and before the first look-up.
 * Tables are counted by refs, and the cache holds a reference of its own beside the one each
 * caller gets.
 */
#include "pdf/core/pdf_to_unicode.h"

#include <algorithm>
#include <cstring>

#include "pdf/core/pdf_cmap_tokenizer.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_packed_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kInitialLength = 256;
constexpr uint32_t kGrowthStep = 256;
constexpr int32_t kMultiGrowth = 8;
constexpr int32_t kUnitDigits = 4;
// Multi-unit entries a map may hold: a range of multi-unit entries per
// code cannot grow a map without bound.
constexpr int32_t kMaxMultiEntries = 262144;
// Bounds CMaps that include each other or themselves through usecmap. Depths 0 to 8 are parsed;
// one more level fails the whole parse.
constexpr int32_t kMaxUseDepth = 8;
constexpr uint32_t kCidMemberFirstCapacity = 32768;
constexpr int32_t kCidLineSize = 64;

// Hex digits after the opening byte up to the first non-digit; false
// when the value does not fit 32 bits.
bool HexValue(const char* s, uint32_t* out) {
  uint64_t v = 0;
  for (; *s; s++) {
    int32_t d;
    if (*s >= '0' && *s <= '9') d = *s - '0';
    else if (*s >= 'a' && *s <= 'f') d = *s - 'a' + 10;
    else if (*s >= 'A' && *s <= 'F') d = *s - 'A' + 10;
    else break;
    v = v * 16 + uint64_t(d);
    // Tested after each digit, so v cannot outgrow its 64 bits however long the text is. On
    // failure out keeps its old value; text without digits gives 0 and succeeds.
    if (v > 0xFFFFFFFFu) return false;
  }
  *out = uint32_t(v);
  return true;
}

// Four hex digits at s (may stop early at a non-digit).
uint32_t Unit(const char* s) {
  // The copy stops HexValue after four digits, because the token usually runs on into the next
  // unit or the closing bracket.
  char digits[kUnitDigits + 1];
  int32_t n = 0;
  while (n < kUnitDigits && s[n]) {
    digits[n] = s[n];
    n++;
  }
  digits[n] = 0;
  uint32_t v = 0;
  HexValue(digits, &v);
  return v;
}

bool Bracketed(const char* t, int32_t n) { return n >= 2 && t[0] == '<' && t[n - 1] == '>'; }

PdfCharCodeToUnicode* NewMap(uint32_t length) {
  auto* m = static_cast<PdfCharCodeToUnicode*>(MemAlloc(sizeof(PdfCharCodeToUnicode)));
  m->tag = nullptr;
  m->map = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * length));
  if (!m->map) {
    MemFree(m);
    return nullptr;
  }
  // Zero has to mean "no single value", since the look-up then turns to multi; Cover clears the
  // part it adds for the same reason.
  std::memset(m->map, 0, sizeof(uint32_t) * length);
  m->length = length;
  m->multi = nullptr;
  m->multiCount = m->multiCapacity = 0;
  m->refs = 1;
  return m;
}

// Makes room for code; false when the code is past the limit or the heap
// refuses. The map grows at least twofold so that rising codes do not
// copy it over and over.
bool Cover(PdfCharCodeToUnicode* m, uint32_t code, bool* failed) {
  // Leaves failed alone, which tells the parser to skip this entry and go on; a refused allocation
  // sets failed and ends the parse.
  if (code >= kPdfToUnicodeCodeLimit) return false;
  if (code < m->length) return true;
  // Rounds up to a multiple of 256 above code: with length 256, code 300 gives 512 and code 5000
  // gives 5120. The limit applied below still covers code, which was checked against it.
  uint32_t n = (code + kGrowthStep) & ~(kGrowthStep - 1);
  uint32_t doubled = m->length * 2;
  if (doubled > n) n = doubled;
  if (n > kPdfToUnicodeCodeLimit) n = kPdfToUnicodeCodeLimit;
  auto* grown = static_cast<uint32_t*>(MemRealloc(m->map, sizeof(uint32_t) * n));
  if (!grown) {
    *failed = true;
    return false;
  }
  std::memset(grown + m->length, 0, sizeof(uint32_t) * (n - m->length));
  m->map = grown;
  m->length = n;
  return true;
}

bool ReserveMulti(PdfCharCodeToUnicode* m, int64_t more, bool* failed) {
  int64_t need = int64_t(m->multiCount) + more;
  // Too many entries is a reason to skip, not to fail, so failed stays as it is.
  if (need > kMaxMultiEntries) return false;
  if (need <= m->multiCapacity) return true;
  int64_t cap = int64_t(m->multiCapacity) + kMultiGrowth;
  // A larger request is rounded up to a multiple of 8: from an empty list, 20 entries get room for
  // 24.
  if (cap < need) cap = (need + kMultiGrowth - 1) / kMultiGrowth * kMultiGrowth;
  auto* grown = static_cast<PdfCharCodeToUnicodeMulti*>(
      MemRealloc(m->multi, sizeof(PdfCharCodeToUnicodeMulti) * size_t(cap)));
  if (!grown) {
    *failed = true;
    return false;
  }
  m->multi = grown;
  m->multiCapacity = int32_t(cap);
  return true;
}

// A multi-unit entry from the digits of a bracketed token; the last
// stored unit raised by offset.
void AddMulti(PdfCharCodeToUnicode* m, uint32_t code, const char* token, int32_t n, uint32_t offset) {
  // Does not check the capacity; ReserveMulti must have succeeded for this entry before.
  PdfCharCodeToUnicodeMulti& e = m->multi[m->multiCount++];
  std::memset(&e, 0, sizeof e);
  e.code = code;
  // The brackets are not counted and an incomplete last unit is dropped. "<00660069>" has 10
  // characters and gives two units, 0x66 and 0x69; with offset 1 the second becomes 0x6A.
  int32_t count = (n - 2) / kUnitDigits;
  if (count > kPdfToUnicodeMaxUnits) count = kPdfToUnicodeMaxUnits;
  if (count < 0) count = 0;
  for (int32_t i = 0; i < count; i++) e.units[i] = Unit(token + 1 + i * kUnitDigits);
  if (count > 0) e.units[count - 1] += offset;
  e.count = count;
}

bool ParseText(PdfCharCodeToUnicode* m, const uint8_t* data, uint32_t length, int32_t codeBits, int32_t depth) {
  if (depth > kMaxUseDepth) return false;
  // Length of a source token with its brackets: 4 for 8-bit codes such as "<41>", 6 for 16-bit
  // codes such as "<0041>".
  const int32_t sourceLength = codeBits / 4 + 2;
  PdfMemTokenizer tok;
  PdfMemTokenizerInit(&tok, data, length);
  char t1[kPdfTokenSize], t2[kPdfTokenSize], t3[kPdfTokenSize];
  int32_t n1 = 0, n2 = 0, n3 = 0;
  bool failed = false;
  // t1 holds the token before t2, because the operand comes ahead of its operator, as in "/Name
  // usecmap". Each branch that consumes tokens reads a new t1 before the loop goes on.
  PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
  while (!failed && PdfMemTokenizerNext(&tok, t2, kPdfTokenSize, &n2)) {
    if (std::strcmp(t2, "usecmap") == 0 && t1[0] == '/') {
      uint32_t size = 0;
      uint8_t* member = g_PdfConfig ? PdfConfigReadCMapMember(g_PdfConfig, t1 + 1, &size) : nullptr;
      if (!member) return false;
      // The included CMap writes into the same map, so single values that follow here replace the
      // ones it set.
      bool ok = ParseText(m, member, size, codeBits, depth + 1);
      MemFree(member);
      if (!ok) return false;
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else if (std::strcmp(t2, "beginbfchar") == 0) {
      // The end word is looked for in either place of a pair, so a missing value does not make the
      // loop run past the section.
      while (PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1) && std::strcmp(t1, "endbfchar") != 0 &&
             PdfMemTokenizerNext(&tok, t2, kPdfTokenSize, &n2) && std::strcmp(t2, "endbfchar") != 0) {
        uint32_t code;
        if (n1 != sourceLength || !Bracketed(t1, n1) || !Bracketed(t2, n2) || !HexValue(t1 + 1, &code)) continue;
        if (!Cover(m, code, &failed)) {
          if (failed) break;
          continue;
        }
        if (n2 == kUnitDigits + 2) {
          m->map[code] = Unit(t2 + 1);
        } else {
          // Clears an earlier single value, which would otherwise hide the multi-unit entry from
          // the look-up.
          m->map[code] = 0;
          if (!ReserveMulti(m, 1, &failed)) {
            if (failed) break;
            continue;
          }
          AddMulti(m, code, t2, n2, 0);
        }
      }
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else if (std::strcmp(t2, "beginbfrange") == 0) {
      while (!failed && PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1) && std::strcmp(t1, "endbfrange") != 0 &&
             PdfMemTokenizerNext(&tok, t2, kPdfTokenSize, &n2) && std::strcmp(t2, "endbfrange") != 0 &&
             PdfMemTokenizerNext(&tok, t3, kPdfTokenSize, &n3) && std::strcmp(t3, "endbfrange") != 0) {
        uint32_t a, b;
        if (!Bracketed(t1, n1) || !Bracketed(t2, n2) || !HexValue(t1 + 1, &a) || !HexValue(t2 + 1, &b)) continue;
        // Codes past the limit are cut off, while b keeps the full range for counting array
        // elements.
        uint32_t last = b < kPdfToUnicodeCodeLimit ? b : kPdfToUnicodeCodeLimit - 1;
        if (std::strcmp(t3, "[") == 0) {
          // Even when nothing can be stored the array is still read through, so that its elements
          // are not taken for the next range.
          bool covered = a <= last && Cover(m, last, &failed);
          // One value per code; the array ends at "]" even when it is short.
          char v[kPdfTokenSize];
          int32_t nv = 0;
          bool closed = false;
          // The counter has 64 bits because b may be 0xFFFFFFFF, which a 32-bit counter could not
          // pass.
          for (uint64_t k = a; k <= b; k++) {
            if (!PdfMemTokenizerNext(&tok, v, kPdfTokenSize, &nv)) break;
            if (std::strcmp(v, "]") == 0) {
              closed = true;
              break;
            }
            uint32_t value = 0;
            if (covered && k <= last && nv > 1 && HexValue(v + 1, &value)) m->map[k] = value;
          }
          // An array with one value per code ends the loop before its "]" is read, so the bracket
          // is consumed here.
          if (!closed) PdfMemTokenizerNext(&tok, v, kPdfTokenSize, &nv);
        } else if (Bracketed(t3, n3)) {
          if (a > last || !Cover(m, last, &failed)) continue;
          if (n3 - 2 > kUnitDigits) {
            // Room for the whole range is taken at once, so the range is stored entirely or
            // skipped.
            if (!ReserveMulti(m, int64_t(last) - a + 1, &failed)) continue;
            for (uint32_t k = a; k <= last; k++) {
              m->map[k] = 0;
              // The last unit rises with the code: <10> <12> <00660069> gives 0x66 followed by
              // 0x69, 0x6A and 0x6B.
              AddMulti(m, k, t3, n3, k - a);
            }
          } else {
            uint32_t value = 0;
            HexValue(t3 + 1, &value);
            // For <20> <7E> <0020>, code 0x41 lies 0x21 past the start and maps to 0x41.
            for (uint32_t k = a; k <= last; k++) m->map[k] = value + (k - a);
          }
        }
      }
      PdfMemTokenizerNext(&tok, t1, kPdfTokenSize, &n1);
    } else {
      // Moves the window on by one token; the + 1 takes the terminator along.
      std::memcpy(t1, t2, size_t(n2) + 1);
      n1 = n2;
    }
  }
  return !failed;
}

// Multi-unit entries sorted by code, the first written of a code first, so
// that a look-up is a binary search and not a walk over all of them.
void SortMulti(PdfCharCodeToUnicode* m) {
  std::stable_sort(m->multi, m->multi + m->multiCount,
                   [](const PdfCharCodeToUnicodeMulti& a, const PdfCharCodeToUnicodeMulti& b) { return a.code < b.code; });
}

}  // namespace

PdfCharCodeToUnicode* PdfCharCodeToUnicodeMake8Bit(const uint32_t values[256]) {
  PdfCharCodeToUnicode* m = NewMap(kInitialLength);
  if (m) std::memcpy(m->map, values, sizeof(uint32_t) * kInitialLength);
  return m;
}

bool PdfCharCodeToUnicodeParseText(PdfCharCodeToUnicode* map, const uint8_t* data, uint32_t length,
                                   int32_t codeBits) {
  bool ok = ParseText(map, data, length, codeBits, 0);
  // Runs after a failed parse too, so the entries read up to then can still be looked up. Nested
  // CMaps are covered as well, since they were appended to the same list.
  SortMulti(map);
  return ok;
}

PdfCharCodeToUnicode* PdfCharCodeToUnicodeParseMember(const uint8_t* data, uint32_t length, int32_t codeBits,
                                                      const char* tag) {
  PdfCharCodeToUnicode* m = NewMap(kInitialLength);
  if (!m) return nullptr;
  if (!PdfCharCodeToUnicodeParseText(m, data, length, codeBits)) {
    // The partly filled map is dropped, so a caller gets null and not half a table.
    PdfCharCodeToUnicodeRelease(m);
    return nullptr;
  }
  if (tag) m->tag = PdfStringNewCString(tag);
  return m;
}

PdfCharCodeToUnicode* PdfCharCodeToUnicodeParseCMap(const PdfString* text, int32_t codeBits) {
  return PdfCharCodeToUnicodeParseMember(reinterpret_cast<const uint8_t*>(text->buffer), uint32_t(text->length),
                                         codeBits, nullptr);
}

PdfCharCodeToUnicode* PdfCharCodeToUnicodeFromCidMember(const PdfGlobalParams* params, const char* collection) {
  uint32_t size = 0;
  uint8_t* data = params ? PdfConfigFindCidToUnicodeFile(params, collection, &size) : nullptr;
  if (!data) return nullptr;
  uint32_t capacity = kCidMemberFirstCapacity, count = 0;
  auto* values = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * capacity));
  PdfMemCursor cursor = {data, size};
  char line[kCidLineSize];
  // The line number is the code: if the third line reads 0041, code 2 maps to 0x41. A line whose
  // value does not fit 32 bits stores 0 and still takes its place, so later codes do not shift.
  while (values && count < kPdfToUnicodeCodeLimit && PdfMemReadLine(&cursor, line, kCidLineSize)) {
    if (count == capacity) {
      capacity *= 2;
      auto* grown = static_cast<uint32_t*>(MemRealloc(values, sizeof(uint32_t) * capacity));
      // When growing fails, the values read so far are still used; codes beyond them have no
      // mapping.
      if (!grown) break;
      values = grown;
    }
    uint32_t v = 0;
    HexValue(line, &v);
    values[count++] = v;
  }
  MemFree(data);
  if (!values || count == 0) {
    MemFree(values);
    return nullptr;
  }
  auto* m = static_cast<PdfCharCodeToUnicode*>(MemAlloc(sizeof(PdfCharCodeToUnicode)));
  m->tag = PdfStringNewCString(collection);
  m->map = values;
  // The array may have room for more, but length covers just the lines read, since the rest was
  // not written.
  m->length = count;
  m->multi = nullptr;
  m->multiCount = m->multiCapacity = 0;
  m->refs = 1;
  return m;
}

int32_t PdfCharCodeToUnicodeMap(const PdfCharCodeToUnicode* m, uint32_t code, uint32_t* out, int32_t size) {
  // Returns how many units were written; 0 means that the code has no mapping or that out has no
  // room.
  if (!m || code >= m->length || size <= 0) return 0;
  if (m->map[code]) {
    out[0] = m->map[code];
    return 1;
  }
  const PdfCharCodeToUnicodeMulti* first = m->multi;
  const PdfCharCodeToUnicodeMulti* end = first + m->multiCount;
  // Finds the first entry of the code, so among repeated multi-unit entries the earliest counts,
  // whereas for single values the last one written does.
  const PdfCharCodeToUnicodeMulti* e = std::lower_bound(
      first, end, code, [](const PdfCharCodeToUnicodeMulti& a, uint32_t c) { return a.code < c; });
  if (e == end || e->code != code) return 0;
  // A text longer than out is cut to size units without notice to the caller.
  int32_t n = e->count < size ? e->count : size;
  for (int32_t j = 0; j < n; j++) out[j] = e->units[j];
  return n;
}

void PdfCharCodeToUnicodeAddRef(PdfCharCodeToUnicode* m) { m->refs++; }

void PdfCharCodeToUnicodeRelease(PdfCharCodeToUnicode* m) {
  // Null is accepted, which lets the cache release empty slots. The parts are freed when the last
  // reference goes.
  if (!m || --m->refs > 0) return;
  PdfStringFree(m->tag);
  MemFree(m->map);
  MemFree(m->multi);
  MemFree(m);
}

void PdfCidToUnicodeCacheInit(PdfCidToUnicodeCache* cache) {
  // The slots must be null before the first look-up, because it reads them and releases the last
  // one.
  for (auto*& e : cache->entries) e = nullptr;
}

void PdfCidToUnicodeCacheDestroy(PdfCidToUnicodeCache* cache) {
  for (auto*& e : cache->entries) {
    // Gives up the cache's own reference; a map still held elsewhere lives on.
    PdfCharCodeToUnicodeRelease(e);
    e = nullptr;
  }
}

PdfCharCodeToUnicode* PdfCidToUnicodeCacheGet(PdfCidToUnicodeCache* cache, const PdfGlobalParams* params,
                                              const char* collection) {
  for (int32_t i = 0; i < kPdfCidToUnicodeCacheSize; i++) {
    PdfCharCodeToUnicode* m = cache->entries[i];
    if (m && m->tag && std::strcmp(m->tag->buffer, collection) == 0) {
      // Moves the hit to the front and the ones before it down by one: with A, B, C in the slots,
      // a hit on C leaves C, A, B. The least recently used map thus ends up last.
      for (int32_t j = i; j > 0; j--) cache->entries[j] = cache->entries[j - 1];
      cache->entries[0] = m;
      PdfCharCodeToUnicodeAddRef(m);
      return m;
    }
  }
  PdfCharCodeToUnicode* m = PdfCharCodeToUnicodeFromCidMember(params, collection);
  // Nothing was moved yet, so a failed load does not cost the cache an entry; the next request
  // tries again.
  if (!m) return nullptr;
  // Must come before the shift, which overwrites the last slot.
  PdfCharCodeToUnicodeRelease(cache->entries[kPdfCidToUnicodeCacheSize - 1]);
  for (int32_t j = kPdfCidToUnicodeCacheSize - 1; j > 0; j--) cache->entries[j] = cache->entries[j - 1];
  cache->entries[0] = m;
  // The reference from construction stays with the cache and this one goes to the caller, who has
  // to release it.
  PdfCharCodeToUnicodeAddRef(m);
  return m;
}
