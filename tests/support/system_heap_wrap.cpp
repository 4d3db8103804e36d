// Engine-heap blocks taken from the system allocator instead (the linker
// redirects MemAlloc, MemFree and MemRealloc here; see pl_use_system_heap), so
// that AddressSanitizer checks every block on its own: inside the pooled heap
// an overrun of one block lands in the next and goes unseen. Blocks the pooled
// heap handed out before still go back to it.
//
// A program built with PL_SYSTEM_HEAP_LIMIT (the fuzz harnesses) also refuses
// requests that would take the bytes it holds past that limit, as the pooled
// heaps refuse at their fixed sizes: a size read from a damaged file then
// fails its allocation as in the product, instead of taking gigabytes and the
// fuzzer's time. The count is of the allocator's usable sizes, so the limit
// holds to within its rounding.
#include <malloc.h>

#include <atomic>
#include <cstdlib>

#include "runtime/memory/heap.h"

namespace {

constexpr size_t kMaxBlock = 0x7FFFFFF0;
#ifdef PL_SYSTEM_HEAP_LIMIT
constexpr size_t kHeldLimit = PL_SYSTEM_HEAP_LIMIT;
#else
constexpr size_t kHeldLimit = SIZE_MAX;
#endif

std::atomic<size_t> g_held{0};

bool Fits(size_t more) { return more <= kHeldLimit - g_held.load(std::memory_order_relaxed); }
size_t Usable(void* p) { return malloc_usable_size(p); }

void* Allocate(size_t n) {
  if (!Fits(n)) return nullptr;
  void* p = std::malloc(n);
  if (p) g_held.fetch_add(Usable(p), std::memory_order_relaxed);
  return p;
}

void Release(void* p) {
  g_held.fetch_sub(Usable(p), std::memory_order_relaxed);
  std::free(p);
}

void* Resize(void* p, size_t n) {
  const size_t before = Usable(p);
  if (n > before && !Fits(n - before)) return nullptr;
  void* q = std::realloc(p, n);
  if (!q) return nullptr;
  g_held.fetch_sub(before, std::memory_order_relaxed);
  g_held.fetch_add(Usable(q), std::memory_order_relaxed);
  return q;
}

}  // namespace

// The linker names of MemFree(void*) and MemRealloc(void*, size_t).
extern "C" {
void __real__Z7MemFreePv(void* p);
void* __real__Z10MemReallocPvm(void* p, size_t n);

void* __wrap__Z8MemAllocm(size_t n) {
  if (n == 0 || n > kMaxBlock) return nullptr;
  return Allocate(n);
}
void __wrap__Z7MemFreePv(void* p) {
  if (!p) return;
  if (MemPoolFind(p)) {
    __real__Z7MemFreePv(p);
    return;
  }
  Release(p);
}
void* __wrap__Z10MemReallocPvm(void* p, size_t n) {
  if (p && MemPoolFind(p)) return __real__Z10MemReallocPvm(p, n);
  if (n == 0) {
    if (p) Release(p);
    return nullptr;
  }
  if (n > kMaxBlock) return nullptr;
  return p ? Resize(p, n) : Allocate(n);
}
}
