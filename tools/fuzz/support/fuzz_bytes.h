#pragma once
// A fuzz input read front to back; past its end every read gives 0, so a
// harness can take what it needs without counting.
#include <cstddef>
#include <cstdint>

struct FuzzBytes {
  const uint8_t* p;
  size_t n;

  uint8_t U8() { return n ? (n--, *p++) : 0; }
  int32_t S16() { return int16_t(U8() | (U8() << 8)); }
  // width bytes, little-endian.
  uint32_t Take(int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; i++) v |= uint32_t(U8()) << (8 * i);
    return v;
  }
  bool More() const { return n > 0; }
};
