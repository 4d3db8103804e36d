#pragma once
// Page-model objects live on the engine heap: class-level new/delete route
// every allocation of a derived class through MemAlloc/MemFree.
#include <cstddef>
#include <new>

#include "runtime/memory/heap.h"

struct EngineHeapObject {
  // noexcept: a refused (large) request makes the new-expression give null
  // instead of constructing into nothing; small requests never fail here.
  static void* operator new(size_t n) noexcept { return MemAlloc(n); }
  static void operator delete(void* p) noexcept { MemFree(p); }
  static void* operator new[](size_t) = delete;
  static void operator delete[](void*) = delete;
};
