/*
 * Converts text between KSC-5601 bytes, zero-terminated 16-bit codes and EngineString, and holds
 * the copy, compare and lower-case helpers that go with them. The 16-bit code of a double-byte
 * character is its two bytes put together, so no mapping table is involved. The functions that
 * write through an out or dst pointer take no capacity: the caller provides room for the result
 * and its terminator.
 */
#include "richtext/format/wide_strings.h"

namespace {

constexpr uint8_t kLeadByteMin = 0x81;
constexpr int32_t kNarrowCharLimit = 31;

// A trail byte can be an ASCII letter, so pairs must be recognised before any case folding.
bool IsTrailByte(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x81 && b <= 0xFE);
}

uint16_t LowerAscii(uint16_t c) { return (c >= 'A' && c <= 'Z') ? uint16_t(c + 32) : c; }

}  // namespace

int32_t KscToWide(uint16_t* out, const uint8_t* in) {
  if (!in || !in[0]) return 0;
  int32_t n = 0;
  for (int32_t i = 0; in[i];) {
    uint8_t b = in[i];
    // 0xB0 0xA1 becomes 0xB0A1. A lead byte right before the terminator has no partner and is
    // stored as a single code, which keeps i from stepping over the end.
    if (b > 128 && in[i + 1]) {
      out[n++] = uint16_t(b * 256 + in[i + 1]);
      i += 2;
    } else if (b == '\r' && in[i + 1] == '\n') {
      out[n++] = '\n';
      i += 2;
    } else {
      out[n++] = b;
      i++;
    }
  }
  out[n] = 0;
  return n;
}

int32_t WideToKsc(const uint16_t* in, uint8_t* out) {
  if (!in) return 0;
  int32_t n = 0;
  for (; *in; in++) {
    uint16_t c = *in;
    if (c >= 256) {
      out[n++] = uint8_t(c >> 8);
      out[n++] = uint8_t(c);
    } else if (c == '\n') {
      out[n++] = '\r';
      out[n++] = '\n';
    } else if (c & 0x80) {
      // Written as a byte, such a code would read back as a lead byte and swallow the one after
      // it.
      out[n++] = ' ';
    } else {
      out[n++] = uint8_t(c);
    }
  }
  out[n] = 0;
  return n;
}

int32_t WideLength(const uint16_t* s) {
  int32_t n = 0;
  while (s[n]) n++;
  return n;
}

uint16_t* WideCopy(uint16_t* dst, const uint16_t* src) {
  int32_t i = 0;
  for (; src[i]; i++) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

uint16_t* WideCopyN(uint16_t* dst, const uint16_t* src, int32_t n) {
  // Copies n codes without stopping at a zero, so src must hold n and dst n + 1. A negative n
  // gives an empty string.
  for (int32_t i = 0; i < n; i++) dst[i] = src[i];
  dst[n < 0 ? 0 : n] = 0;
  return dst;
}

int32_t WideCopyCount(uint16_t* dst, const uint16_t* src) {
  if (!src || !src[0]) return 0;
  WideCopy(dst, src);
  return WideLength(dst);
}

int WideCompare(const uint16_t* a, const uint16_t* b) {
  for (;; a++, b++) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}

void WideAppend(uint16_t* dst, const uint16_t* src) {
  if (!src || !src[0]) return;
  WideCopy(dst + WideLength(dst), src);
}

void WideToLowerAscii(uint16_t* s) {
  for (; *s; s++) *s = LowerAscii(*s);
}

int32_t StrToWide(const EngineString* str, uint16_t* out) {
  if (!out) return 0;
  int32_t n = StrLength(str);
  const uint16_t* units = n ? StrData(str) : nullptr;
  for (int32_t i = 0; i < n; i++) out[i] = units[i];
  out[n] = 0;
  return n;
}

int32_t WideToBytes(const uint16_t* s, uint8_t* out) {
  int32_t n = 0;
  for (; s[n]; n++) {
    out[2 * n] = uint8_t(s[n]);
    out[2 * n + 1] = uint8_t(s[n] >> 8);
  }
  out[2 * n] = 0;
  out[2 * n + 1] = 0;
  return n;
}

int IsPrintableAscii(uint16_t c) { return c >= 33 && c <= 127; }

void KscLowerAscii(uint8_t* s) {
  while (*s) {
    // In 0x81 0x41 the second byte is a trail byte, not 'A', and must stay. Zero is no trail byte,
    // so the step of two cannot pass the terminator.
    if (*s >= kLeadByteMin && *s != 0xFF && IsTrailByte(s[1])) {
      s += 2;
      continue;
    }
    *s = uint8_t(LowerAscii(*s));
    s++;
  }
}

int AsciiCompareNoCase(const char* a, const char* b) {
  for (;; a++, b++) {
    int ca = LowerAscii(uint8_t(*a));
    int cb = LowerAscii(uint8_t(*b));
    // Equal and zero means both strings ended together. A string that is a prefix of the other
    // meets its 0 first and compares lower.
    if (ca != cb || !ca) return ca - cb;
  }
}

int NarrowToStr31(const uint8_t* bytes, EngineString* str) {
  // Has no slot for a terminator, as the count is passed along with the units. A double-byte pair
  // fills one slot.
  uint16_t units[kNarrowCharLimit];
  int32_t n = 0;
  for (int32_t i = 0; bytes[i] && n < kNarrowCharLimit;) {
    if ((bytes[i] & 0x80) && bytes[i + 1]) {
      units[n++] = uint16_t(bytes[i] * 256 + bytes[i + 1]);
      i += 2;
    } else {
      units[n++] = bytes[i++];
    }
  }
  StrAssignUnits(str, units, uint32_t(n));
  return n > 0;
}

void* ArrayFindFirst(void* context, void* base, int32_t count, int32_t size,
                     int (*predicate)(void* context, void* record)) {
  uint8_t* p = static_cast<uint8_t*>(base);
  for (int32_t i = 0; i < count; i++, p += size)
    if (predicate(context, p) == 0) return p;
  return nullptr;
}
