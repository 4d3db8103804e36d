// Engine-heap blocks taken from the system allocator instead (the linker
// redirects MemAlloc, MemFree and MemRealloc here; see pl_use_system_heap), so
// that AddressSanitizer checks every block on its own: inside the pooled heap
// an overrun of one block lands in the next and goes unseen. Blocks the pooled
// heap handed out before still go back to it.
#include <cstdlib>

#include "runtime/memory/heap.h"

// The linker names of MemFree(void*) and MemRealloc(void*, size_t).
extern "C" {
void __real__Z7MemFreePv(void* p);
void* __real__Z10MemReallocPvm(void* p, size_t n);

void* __wrap__Z8MemAllocm(size_t n) {
  if (n == 0 || n > 0x7FFFFFF0) return nullptr;
  return std::malloc(n);
}
void __wrap__Z7MemFreePv(void* p) {
  if (!p) return;
  if (MemPoolFind(p)) {
    __real__Z7MemFreePv(p);
    return;
  }
  std::free(p);
}
void* __wrap__Z10MemReallocPvm(void* p, size_t n) {
  if (p && MemPoolFind(p)) return __real__Z10MemReallocPvm(p, n);
  if (n == 0) {
    std::free(p);
    return nullptr;
  }
  if (n > 0x7FFFFFF0) return nullptr;
  return std::realloc(p, n);
}
}
