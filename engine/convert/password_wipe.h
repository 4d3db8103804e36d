#pragma once
// Overwrites a secret (a document password) with zeros in a way the
// compiler cannot drop as a dead store.
#include <cstddef>

inline void WipeSecret(void* data, size_t n) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (n--) *p++ = 0;
}
