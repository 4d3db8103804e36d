#pragma once
// OwningPtrArray: a PtrArray that stores the items it is given as they are
// (no duplicate made). Its virtual operations keep PtrArray's slot order:
// Count, Clear, deleting destructor, DuplicateItem (the pointer itself),
// DeleteItem (frees only with the owns flag), ItemsDiffer (pointer compare).
//
// Two ways to make one usable: Init gives an owning array (the word reader's
// tables, which free their items through it); InitUnowned leaves the owns flag
// clear, as the slide model's lists do: their holders delete the items through
// each item's own destructor before they empty the list.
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
  void InitUnowned() { PtrArray::Init(); }
  void* DuplicateItem(void* item) override { return item; }
  // Clear (every slot through DeleteItem), then the array's own Destroy.
  void Dispose(int32_t flags) override;
  // Releases every slot the OwningPtrArray way whatever a subclass's table
  // says (items freed only with the owns flag), then frees the slot block.
  void Destroy() { PtrArray::Destroy(); }
  // Appends an item at the end (size + 1); 0 when the slots could not grow.
  int Append(void* item);
  // Inserts an item at index (0..size), moving later slots up by one.
  int InsertAt(int32_t index, void* item);
};

// The used length is first cut to a multiple of 4, then grows by 4; the value
// is read through the pointer. The new slot, or null when the array could not grow.
int32_t* DynArrayAppendInt(DynArray* array, const int32_t* value);
