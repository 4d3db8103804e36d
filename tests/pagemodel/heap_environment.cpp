// The suite runs with an engine heap in place; page-model allocations are
// redirected to the system allocator (see CMakeLists.txt) while blocks that
// the engine heap handed out still go back to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/engine_heap_scope.h"

// The linker names of MemAlloc(size_t), MemFree(void*), MemRealloc(void*, size_t).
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

namespace {
class HeapEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { scope_.emplace(); }
  void TearDown() override { scope_.reset(); }

 private:
  std::optional<EngineHeapScope> scope_;
};

[[maybe_unused]] ::testing::Environment* const g_heapEnvironment =
    ::testing::AddGlobalTestEnvironment(new HeapEnvironment);
}  // namespace
