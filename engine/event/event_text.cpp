/*
 * Measures and copies fixed-size text fields without reading past their end.
 */
#include "engine/event/event_text.h"

#include <cstring>

int FieldTextLength(const char* field, size_t size) {
  const void* nul = std::memchr(field, 0, size);
  return nul ? static_cast<int>(static_cast<const char*>(nul) - field) : -1;
}

void CopyPathWithSlashes(char* dst, const char* src, size_t size) {
  size_t i = 0;
  for (; i + 1 < size && src[i]; ++i) dst[i] = src[i] == '\\' ? '/' : src[i];
  // The loop stops by size - 1, so for a non-zero size a zero byte ends the copy.
  std::memset(dst + i, 0, size - i);
}
