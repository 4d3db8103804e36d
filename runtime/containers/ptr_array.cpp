/*
 * Keeps an array of item pointers whose storing and deleting go through the virtual DuplicateItem
 * and DeleteItem. Set, RemoveAt and Resize adjust nonNull with each slot they fill or empty. Clear
 * and Destroy share ClearWith and differ only in how items are deleted.
 */
#include "runtime/containers/ptr_array.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

void PtrArrayBase::Dispose(int32_t flags) {
  if (flags & 1) MemFree(this);
}

void PtrArrayBase::DeleteItem(void*) {}

void PtrArray::DeleteItem(void* item) {
  if (owns) MemFree(item);
}

void PtrArray::Init() {
  owns = 0;
  items = nullptr;
  size = 0;
  nonNull = 0;
  capacity = 0;
}

void PtrArray::Delete(void* item, bool defaultDelete) {
  // The qualified call bypasses virtual dispatch, so a subclass's DeleteItem is not reached.
  if (defaultDelete)
    PtrArray::DeleteItem(item);
  else
    DeleteItem(item);
}

void PtrArray::ClearWith(bool defaultDelete) {
  if (items) {
    for (int32_t i = 0; i < size; i++) {
      void* item = items[i];
      if (item) {
        // The slot is emptied before the deletion, so code run by DeleteItem no longer finds the
        // item here.
        items[i] = nullptr;
        Delete(item, defaultDelete);
      }
    }
    MemFree(items);
  }
  items = nullptr;
  size = 0;
  nonNull = 0;
  capacity = 0;
}

void PtrArray::Clear() { ClearWith(false); }

void PtrArray::Destroy() { ClearWith(true); }

void PtrArray::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

void PlainPtrArray::Dispose(int32_t flags) {
  PlainPtrArrayDestroy(this);
  if (flags & 1) MemFree(this);
}

void PlainPtrArrayDestroy(PlainPtrArray* a) {
  // Clear deletes through the virtual DeleteItem; Destroy then finds no slots left.
  a->Clear();
  a->Destroy();
}

int PtrArray::Set(int32_t index, void* item) {
  if (index < 0 || index >= size) return 0;
  // The old item goes first, so a null duplicate leaves the slot empty.
  void* old = items[index];
  if (old) {
    items[index] = nullptr;
    nonNull--;
    DeleteItem(old);
  }
  if (!item) return 1;
  void* dup = DuplicateItem(item);
  if (!dup) return 0;
  items[index] = dup;
  nonNull++;
  return 1;
}

// The slot itself stays: size is unchanged and later items do not move.
int PtrArray::RemoveAt(int32_t index) {
  if (index < 0 || index >= size) return 0;
  void* old = items[index];
  if (old) {
    items[index] = nullptr;
    nonNull--;
    DeleteItem(old);
  }
  return 1;
}

int PtrArray::Resize(int32_t n) {
  if (n < 0) return 0;
  if (n == size) return 1;
  if (items && n < size) {
    for (int32_t i = n; i < size; i++) {
      void* item = items[i];
      if (item) {
        items[i] = nullptr;
        nonNull--;
        DeleteItem(item);
      }
    }
  }
  if (n == 0) {
    MemFree(items);
    items = nullptr;
    size = 0;
    nonNull = 0;
    capacity = 0;
    return 1;
  }
  if (!items) {
    // A first request for 1 slot allocates 51; the next allocation comes at 52 and gives 102.
    int64_t slots = int64_t(n) + 50;
    void** p = static_cast<void**>(MemAlloc(size_t(slots) * sizeof(void*)));
    if (!p) return 0;
    std::memset(p, 0, size_t(slots) * sizeof(void*));
    items = p;
    capacity = int32_t(slots);
    size = 0;
    nonNull = 0;
  } else if (n > capacity) {
    int64_t slots = int64_t(n) + 50;
    void** p = static_cast<void**>(MemAlloc(size_t(slots) * sizeof(void*)));
    if (!p) {
      TnTerminate();
      return 0;
    }
    // Zeroing the spare slots lets a later growth within capacity just raise size.
    std::memset(p, 0, size_t(slots) * sizeof(void*));
    std::memcpy(p, items, size_t(size) * sizeof(void*));
    MemFree(items);
    items = p;
    capacity = int32_t(slots);
  }
  size = n;
  return 1;
}
