/*
 * Stores items in a PtrArray by growing it one slot and then calling Set.
 */
#include "runtime/containers/owning_ptr_array.h"

#include <cstring>

#include "runtime/memory/heap.h"

void OwningPtrArray::Dispose(int32_t flags) {
  Clear();
  Destroy();
  if (flags & 1) MemFree(this);
}

int OwningPtrArray::Append(void* item) {
  int32_t at = size;
  if (!Resize(at + 1)) return 0;
  return Set(at, item);
}

int OwningPtrArray::InsertAt(int32_t index, void* item) {
  if (index < 0 || index > size) return 0;
  int32_t old = size;
  if (!Resize(old + 1)) return 0;
  std::memmove(items + index + 1, items + index, size_t(old - index) * sizeof(void*));
  // After the move this slot still holds the pointer now at index + 1; Set would delete it.
  items[index] = nullptr;
  return Set(index, item);
}

int32_t* DynArrayAppendInt(DynArray* array, const int32_t* value) {
  // 10 used bytes count as 8; the value lands at offset 8.
  int32_t used = array->Size() & ~int32_t(3);
  if (!array->Resize(used + 4)) return nullptr;
  int32_t* slot = reinterpret_cast<int32_t*>(array->At(used));
  *slot = *value;
  return slot;
}
