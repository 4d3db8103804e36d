// UTF-8 texts into engine strings.
#include "runtime/text/string_utf8.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"

namespace {

// Texts up to this many bytes convert through a stack buffer.
constexpr int32_t kStackUnits = 256;

}  // namespace

void StrAppendUtf8(EngineString* out, const char* text) {
  if (!text || !*text) return;
  int32_t bytes = int32_t(std::strlen(text));
  uint16_t local[kStackUnits];
  // A UTF-8 text never has more UTF-16 units than bytes.
  int32_t capacity = bytes + 1;
  uint16_t* units = capacity <= kStackUnits ? local : static_cast<uint16_t*>(MemAlloc(size_t(capacity) * 2));
  if (!units) return;
  int32_t n = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(text), bytes, units, capacity);
  if (n > 0) StrInsertUnits(out, uint32_t(StrLength(out)), units, uint32_t(n));
  if (units != local) MemFree(units);
}

void StrFromUtf8(EngineString* out, const char* text) {
  StrEmpty(out);
  StrAppendUtf8(out, text);
}
