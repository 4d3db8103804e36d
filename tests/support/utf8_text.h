#pragma once
// UTF-8 of code points, for tests that write texts into generated documents
// or compare the text a reader gives back.
#include <cstdint>
#include <string>
#include <vector>

// UTF-8 of one code point of the Basic Multilingual Plane.
inline std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | ((c >> 12) & 0x0F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

inline std::string Utf8(const std::u32string& text) {
  std::string s;
  for (char32_t c : text) s += Utf8(c);
  return s;
}

inline std::string Utf8(const std::vector<uint32_t>& units) {
  std::string s;
  for (uint32_t c : units) s += Utf8(char32_t(c));
  return s;
}
