/*
 * Lets zlib allocate from the engine heap.
 */
#include "runtime/io/zlib_heap.h"

#include <cstdint>

#include "runtime/memory/heap.h"

voidpf ZlibHeapAlloc(voidpf, uInt items, uInt size) {
  // Multiplied in 64 bits, so large products cannot wrap.
  uint64_t n = uint64_t(items) * size;
  if (n == 0 || n > INT32_MAX) return Z_NULL;
  return MemAlloc(size_t(n));
}

void ZlibHeapFree(voidpf, voidpf address) { MemFree(address); }
