/*
 * Stores each pointer as raw bytes at the end of a byte array.
 */
#include "richtext/table/pointer_list.h"

#include <cstring>

int PointerList::Append(void* p) {
  const int32_t used = items.Size();
  if (!items.Resize(used + int32_t(sizeof(void*)))) return 0;
  std::memcpy(items.Data() + used, &p, sizeof(void*));
  return 1;
}
