/*
 * Searches, counts and compares 16-bit units, either exactly or with ASCII case folded. The string
 * functions turn their handles into Text views and hand them to FindForward or FindBackward, which
 * slide a window over the text and keep a running sum of its low bytes, so that the full
 * comparison runs just where the sums agree. Word searches then test the neighbours of the one
 * hit, and counting repeats the forward search. 8-bit needles are widened to units first.
 */
#include "runtime/text/string_search.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/base/characters.h"

namespace {

// The high byte is tested so that a unit such as U+0141, whose low byte is that of 'A', is not
// folded.
uint16_t Fold(uint16_t u) { return (u >> 8) == 0 ? uint16_t(AsciiToLower(u)) : u; }

// A borrowed view: it holds no reference, so it is valid only while the string keeps its header
// data.
struct Text {
  const uint16_t* units;
  int32_t length;
};

Text Of(const EngineString* s) { return Text{s->header->data, s->header->length}; }

uint32_t LowByte(uint16_t u, int exact) { return (exact ? u : Fold(u)) & 0xFF; }

int32_t Compare(const uint16_t* a, const uint16_t* b, int32_t n, int exact) {
  return exact ? UnitsCompare(a, b, uint32_t(n)) : UnitsCompareNoCase(a, b, uint32_t(n));
}

// Equal runs have equal sums, so differing sums rule a window out. Equal sums prove nothing: "ab"
// and "ba" agree, hence the comparison in the callers.
uint32_t Sum(const uint16_t* u, int32_t n, int exact) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += LowByte(u[i], exact);
  return sum;
}

// The low bytes of the window and of the needle are summed; only windows
// with the needle's sum are compared in full.
int32_t FindForward(Text t, const uint16_t* needle, int32_t n, int32_t start, int exact) {
  if (start < 0) start += t.length;
  // Subtracting from the length avoids the overflow that start + n could have. A refused Widened
  // needle, with length INT32_MAX, ends here before its null units are read.
  if (start < 0 || start > t.length || t.length - start < n) return -1;
  if (n == 0) return start;
  uint32_t want = Sum(needle, n, exact);
  uint32_t have = Sum(t.units + start, n, exact);
  for (int32_t pos = start;; ++pos) {
    if (have == want && Compare(t.units + pos, needle, n, exact) == 0) return pos;
    // Must come before the sum is moved on, because at the last position units[pos + n] lies past
    // the text.
    if (pos >= t.length - n) return -1;
    // The unit entering on the right is added and the one leaving on the left taken off: "abc" to
    // "bcd" is 294 + 100 - 97 = 297. A negative difference wraps in unsigned arithmetic and still
    // adds up correctly.
    have += LowByte(t.units[pos + n], exact) - LowByte(t.units[pos], exact);
  }
}

int32_t FindBackward(Text t, const uint16_t* needle, int32_t n, int32_t start, int exact) {
  if (start < 0) start += t.length;
  if (start < 0 || start > t.length || n > t.length) return -1;
  // The window must fit, so a start near the end is pulled back: length 10, needle 3 and start 9
  // begin at 7. A start beyond the length was already refused above.
  int32_t pos = start < t.length - n ? start : t.length - n;
  if (n == 0) return pos;
  uint32_t want = Sum(needle, n, exact);
  uint32_t have = Sum(t.units + pos, n, exact);
  for (;; --pos) {
    if (have == want && Compare(t.units + pos, needle, n, exact) == 0) return pos;
    if (pos == 0) return -1;
    have += LowByte(t.units[pos - 1], exact) - LowByte(t.units[pos + n - 1], exact);
  }
}

// The table's first three units are stored byte-swapped in the original
// list (U+5B00, U+0900, U+0D0A); here they are read as meant: '[', tab and
// line feed.
constexpr uint16_t kWordDelimiters[39] = {
    0x005B, 0x0009, 0x000A, 0x000D, 0x0020, 0x007E, 0x005C, 0x0060, 0x0021, 0x0040,
    0x0023, 0x0024, 0x0025, 0x005E, 0x0026, 0x002A, 0x0028, 0x0029, 0x002D, 0x005F,
    0x002B, 0x003D, 0x007C, 0x005C, 0x007B, 0x007D, 0x005B, 0x005D, 0x003B, 0x003A,
    0x0027, 0x0022, 0x003C, 0x003E, 0x003F, 0x002C, 0x002E, 0x002F, 0x005D,
};

bool Bounded(Text t, int32_t at, int32_t n, bool backward) {
  // The tests for index 0 come first and keep units[at - 1] from reading before the text.
  bool left = at == 0 || (backward && at == 1) || IsStrWordDelimiter(t.units[at - 1]);
  bool right = at + n >= t.length || IsStrWordDelimiter(t.units[at + n]);
  return left && right;
}

// Widened 8-bit needles: on the stack when short.
struct Widened {
  uint16_t local[128];
  uint16_t* units = local;
  int32_t length = 0;
  explicit Widened(const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    // Exactly 128 bytes still fit the local array, as no terminator is stored.
    if (n > sizeof local / sizeof local[0]) {
      units = WidenCString(text, &length, int32_t(n));
      // A refused copy matches nothing (an empty needle would match anywhere).
      if (!units) length = INT32_MAX;
      return;
    }
    // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (size_t i = 0; i < n; ++i) local[i] = uint8_t(text[i]);
    length = int32_t(n);
  }
  ~Widened() {
    if (units != local) MemFree(units);
  }
  // Copying is barred because units points into the object itself or at a block the destructor
  // frees.
  Widened(const Widened&) = delete;
  Widened& operator=(const Widened&) = delete;
};

int32_t CountUnits(Text t, const uint16_t* needle, int32_t n, int exact) {
  if (!t.units) return 0;
  int32_t count = 0;
  // Moving on by one unit counts overlaps: "aa" occurs twice in "aaa". The test against the length
  // ends the loop for an empty needle, which is found at each start, so "abc" counts 3.
  for (int32_t pos = FindForward(t, needle, n, 0, exact); pos >= 0 && pos < t.length;
       pos = FindForward(t, needle, n, pos + 1, exact))
    ++count;
  return count;
}

}  // namespace

int IsStrWordDelimiter(uint16_t unit) {
  for (uint16_t d : kWordDelimiters)
    if (d == unit) return 1;
  return 0;
}

int32_t StrFindChar(const EngineString* s, uint16_t unit, int32_t start, int exact) {
  Text t = Of(s);
  if (start < 0) start += t.length;
  // A start still negative would read before the units.
  if (start < 0 || start >= t.length) return -1;
  uint16_t want = exact ? unit : Fold(unit);
  for (int32_t i = start; i < t.length; ++i)
    if ((exact ? t.units[i] : Fold(t.units[i])) == want) return i;
  return -1;
}

int32_t StrFindAsciiChar(const EngineString* s, uint8_t byte, int32_t start, int exact) {
  return StrFindChar(s, byte, start, exact);
}

int32_t StrFind(const EngineString* s, const EngineString* needle, int32_t start, int exact) {
  Text n = Of(needle);
  return FindForward(Of(s), n.units, n.length, start, exact);
}

int32_t StrFindCString(const EngineString* s, const char* needle, int32_t start) {
  // A null needle becomes an empty one and is therefore found at start.
  Widened w(needle);
  return FindForward(Of(s), w.units, w.length, start, 1);
}

int32_t StrFindLast(const EngineString* s, const EngineString* needle, int32_t start, int exact) {
  Text n = Of(needle);
  return FindBackward(Of(s), n.units, n.length, start, exact);
}

int32_t StrFindLastChar(const EngineString* s, uint16_t unit, int32_t start, int exact) {
  // The unit serves as a needle of length 1, so a start equal to the length looks from the last
  // unit, while an empty text gives -1.
  return FindBackward(Of(s), &unit, 1, start, exact);
}

int32_t StrFindLastAsciiChar(const EngineString* s, uint8_t byte, int32_t start, int exact) {
  return StrFindLastChar(s, byte, start, exact);
}

int32_t StrFindWord(const EngineString* s, const EngineString* needle, int32_t start, int exact) {
  Text t = Of(s), n = Of(needle);
  int32_t at = FindForward(t, n.units, n.length, start, exact);
  return at >= 0 && Bounded(t, at, n.length, false) ? at : -1;
}

int32_t StrFindLastWord(const EngineString* s, const EngineString* needle, int32_t start, int exact) {
  Text t = Of(s), n = Of(needle);
  int32_t at = FindBackward(t, n.units, n.length, start, exact);
  return at >= 0 && Bounded(t, at, n.length, true) ? at : -1;
}

int32_t StrCountChar(const EngineString* s, uint16_t unit, int exact) {
  Text t = Of(s);
  if (!t.units) return 0;
  uint16_t want = exact ? unit : Fold(unit);
  int32_t count = 0;
  for (int32_t i = 0; i < t.length; ++i)
    if ((exact ? t.units[i] : Fold(t.units[i])) == want) ++count;
  return count;
}

int32_t StrCount(const EngineString* s, const EngineString* needle, int exact) {
  Text n = Of(needle);
  return CountUnits(Of(s), n.units, n.length, exact);
}

int32_t StrCountCString(const EngineString* s, const char* needle, int exact) {
  Widened w(needle);
  return CountUnits(Of(s), w.units, w.length, exact);
}

int32_t UnitsCompare(const uint16_t* a, const uint16_t* b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return int32_t(a[i]) - int32_t(b[i]);
  return 0;
}

int32_t UnitsCompareNoCase(const uint16_t* a, const uint16_t* b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return int32_t(x) - int32_t(y);
  }
  return 0;
}
