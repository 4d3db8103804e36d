// Code-page conversion hooks: UTF-8 and the ANSI code page to and from UTF-16.
#include <cstring>

#include "runtime/text/code_pages.h"

#include "runtime/port/port.h"
#include "runtime/state/runtime_hooks.h"

namespace {

constexpr uint16_t kReplacement = 0xFFFD;

bool IsCp949Trail(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x81 && b <= 0xFE);
}

// Appends one unit, or only counts it when out is null; false on overflow.
bool Put(uint16_t* out, int32_t capacity, int32_t* used, uint16_t unit) {
  if (out) {
    if (*used >= capacity) return false;
    out[*used] = unit;
  }
  ++*used;
  return true;
}

// Decodes one well-formed UTF-8 sequence at s (n bytes left); returns its
// length and the code point, or 0 for a malformed sequence.
int DecodeUtf8(const uint8_t* s, size_t n, uint32_t* cp) {
  uint8_t a = s[0];
  int len;
  uint32_t v;
  if (a < 0x80) { *cp = a; return 1; }
  if (a >= 0xC2 && a <= 0xDF) { len = 2; v = a & 0x1F; }
  else if (a >= 0xE0 && a <= 0xEF) { len = 3; v = a & 0x0F; }
  else if (a >= 0xF0 && a <= 0xF4) { len = 4; v = a & 0x07; }
  else return 0;
  if (size_t(len) > n) return 0;
  for (int i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (s[i] & 0x3F);
  }
  if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
      (v >= 0xD800 && v <= 0xDFFF))
    return 0;
  *cp = v;
  return len;
}
}  // namespace

int32_t PortUtf8ToWide(const char* text, int32_t capacity, uint16_t* out) {
  if (!text || capacity < 0 || (capacity > 0 && !out)) return 0;
  if (capacity == 0) out = nullptr;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  size_t n = std::strlen(text);
  int32_t used = 0;
  for (size_t i = 0; i < n;) {
    uint32_t cp = 0;
    int len = DecodeUtf8(s + i, n - i, &cp);
    if (len == 0) {  // a malformed byte becomes one replacement character
      if (!Put(out, capacity, &used, kReplacement)) return 0;
      ++i;
      continue;
    }
    i += size_t(len);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      if (!Put(out, capacity, &used, uint16_t(0xD800 | (cp >> 10))) ||
          !Put(out, capacity, &used, uint16_t(0xDC00 | (cp & 0x3FF))))
        return 0;
    } else if (!Put(out, capacity, &used, uint16_t(cp))) {
      return 0;
    }
  }
  return used;
}

int32_t PortAcpToWide(const char* text, int32_t capacity, uint16_t* out) {
  if (!text || capacity < 0 || (capacity > 0 && !out)) return 0;
  if (capacity == 0) out = nullptr;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  size_t n = std::strlen(text);
  int32_t used = 0;
  for (size_t i = 0; i < n;) {
    uint8_t a = s[i];
    uint16_t unit = 0;
    if (a < 0x80) {
      unit = a;
      i += 1;
    } else if (a >= 0x81 && a <= 0xFE && i + 1 < n && IsCp949Trail(s[i + 1])) {
      unit = g_RuntimeHooks.acpDecode ? g_RuntimeHooks.acpDecode(uint16_t(a << 8 | s[i + 1])) : 0;
      i += 2;
    } else {
      unit = g_RuntimeHooks.acpDecode ? g_RuntimeHooks.acpDecode(a) : 0;
      i += 1;
    }
    // A code the table does not know yields nothing.
    if (unit != 0 && !Put(out, capacity, &used, unit)) return 0;
  }
  return used;
}

char** PortWideToNarrow(char** holder, const uint16_t* text, uint32_t codePage) {
  if (!holder) return holder;
  PortNarrowBufferFree(holder);
  if (!text) return holder;
  size_t units = 0;
  while (text[units]) ++units;
  // At most three bytes per unit in either code page, plus the terminator.
  char* buf = static_cast<char*>(PortMalloc(units * 3 + 1));
  if (!buf) return holder;
  size_t o = 0;
  for (size_t i = 0; i < units; ++i) {
    uint32_t u = text[i];
    if (codePage == kCodePageUtf8) {
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
        ++i;
      } else if (u >= 0xD800 && u <= 0xDFFF) {
        u = kReplacement;
      }
      if (u < 0x80) {
        buf[o++] = char(u);
      } else if (u < 0x800) {
        buf[o++] = char(0xC0 | (u >> 6));
        buf[o++] = char(0x80 | (u & 0x3F));
      } else if (u < 0x10000) {
        buf[o++] = char(0xE0 | (u >> 12));
        buf[o++] = char(0x80 | ((u >> 6) & 0x3F));
        buf[o++] = char(0x80 | (u & 0x3F));
      } else {  // four bytes for two units: still within three per unit
        buf[o++] = char(0xF0 | (u >> 18));
        buf[o++] = char(0x80 | ((u >> 12) & 0x3F));
        buf[o++] = char(0x80 | ((u >> 6) & 0x3F));
        buf[o++] = char(0x80 | (u & 0x3F));
      }
    } else {
      uint16_t code = u < 0x80 ? uint16_t(u) : (g_RuntimeHooks.acpEncode ? g_RuntimeHooks.acpEncode(uint16_t(u)) : 0);
      if (code == 0) code = '?';
      if (code >= 0x100) buf[o++] = char(code >> 8);
      buf[o++] = char(code & 0xFF);
    }
  }
  buf[o] = '\0';
  // Hand out exactly the converted length plus one byte.
  char* exact = static_cast<char*>(PortMalloc(o + 1));
  if (exact) {
    std::memcpy(exact, buf, o + 1);
    PortFree(buf);
    buf = exact;
  }
  *holder = buf;
  return holder;
}

void PortNarrowBufferFree(char** holder) {
  if (holder && *holder) {
    PortFree(*holder);
    *holder = nullptr;
  }
}

int32_t AcpToWide(const char* text, int32_t capacity, uint16_t* out) {
  return PortAcpToWide(text, capacity, out);
}

int32_t Utf8ToWide(const char* text, int32_t capacity, uint16_t* out) {
  return PortUtf8ToWide(text, capacity, out);
}
