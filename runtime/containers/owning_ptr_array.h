#pragma once
// OwningPtrArray: a PtrArray that stores the items it is given as they are
// (no duplicate made) and owns them. Tables of the readers derive from it and
// override only the deleting destructor and DeleteItem.
//
// DynArrayAppendInt: appends one 32-bit value to a DynArray.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/containers/ptr_array.h"

class OwningPtrArray : public PtrArray {
 public:
  void Init() {
    PtrArray::Init();
    owns = 1;
  }
  void* DuplicateItem(void* item) override { return item; }
  void Dispose(int32_t flags) override;
  // Appends an item at the end (size + 1); 0 when the slots could not grow.
  int Append(void* item);
  // Inserts an item at index (0..size), moving later slots up by one.
  int InsertAt(int32_t index, void* item);
};

// The new slot (the used length grows by 4), or null when the array could not grow.
int32_t* DynArrayAppendInt(DynArray* array, const int32_t* value);
