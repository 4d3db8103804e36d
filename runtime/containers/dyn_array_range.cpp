/*
 * Moves the items after the range down over it, then cuts the array's length.
 */
#include "runtime/containers/dyn_array_range.h"

#include <cstring>

void DynArrayRemoveRange(DynArray* array, int32_t index, int32_t count) {
  int32_t n = array->Count<uint32_t>();
  if (index < 0 || count <= 0 || index >= n) return;
  // 10 items, index 8, count 5: count becomes 2.
  if (count > n - index) count = n - index;
  uint8_t* base = array->Data();
  std::memmove(base + 4 * index, base + 4 * (index + count), size_t(n - index - count) * 4);
  array->Resize(4 * (n - count));
}
