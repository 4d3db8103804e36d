#pragma once
// Engine-heap construction of the PDF layer's objects. They are built in
// place on MemNew blocks and released by their own Destroy(flags) operation,
// never by delete: an error scope may unwind over them.
#include <new>
#include <utility>

#include "runtime/memory/heap.h"

template <class T, class... Args>
T* PdfNew(Args&&... args) {
  void* block = MemNew(sizeof(T));
  if (!block) return nullptr;
  return new (block) T(std::forward<Args>(args)...);
}
