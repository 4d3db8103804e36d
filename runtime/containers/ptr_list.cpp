/*
 * Appends pointers to a heap block that starts with 8 slots and is enlarged when full.
 */
#include "runtime/containers/ptr_list.h"

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

void PtrList::Init() {
  items = static_cast<void**>(MemNew(8 * sizeof(void*)));
  capacity = 8;
  count = 0;
  increment = 0;
}

void PtrList::Append(void* p) {
  if (count >= capacity) {
    // Init leaves increment 0, so capacity goes 8, 16, 32; with increment 5 it goes 8, 13, 18.
    int64_t grown = increment > 0 ? int64_t(capacity) + increment : int64_t(capacity) * 2;
    if (grown > INT32_MAX) grown = INT32_MAX;
    // At INT32_MAX no growth is possible, which takes the refusal path.
    void** q = grown > capacity ? static_cast<void**>(MemResize(items, size_t(grown) * sizeof(void*)))
                                : nullptr;
    if (!q) {
      TnTerminate();  // a refused growth; the pointer is not stored
      return;
    }
    items = q;
    capacity = int32_t(grown);
  }
  items[count++] = p;
}

void PtrList::Destroy() {
  MemDelete(items);
  items = nullptr;
  capacity = 0;
  count = 0;
}
