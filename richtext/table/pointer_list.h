#pragma once
// A growing list of pointers it does not own, kept in a DynArray: the cells
// and frames that the table operations collect along a line.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

class PointerList {
 public:
  void Init() { items.Init(); }
  void Destroy() { items.Destroy(); }
  // 0 when the list could not grow.
  int Append(void* p);
  void Clear() { items.Resize(0); }
  int32_t Count() const { return items.Size() / int32_t(sizeof(void*)); }
  template <class T>
  T* At(int32_t i) const {
    return static_cast<T*>(reinterpret_cast<void**>(items.Data())[i]);
  }

  DynArray items;
};
