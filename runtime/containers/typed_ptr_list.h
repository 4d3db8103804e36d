#pragma once
// A growable list of typed pointers on the engine heap (the workbook model's
// fonts, formats, sheets, rows and cells, the readers' handler lists). The
// list does not own what it points to; the owner deletes the items before
// Free.
#include <cstdint>
#include <cstring>

#include "runtime/memory/heap.h"

template <class T>
class TypedPtrList {
 public:
  void Init() {
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }
  int32_t Count() const { return count_; }
  // The item at i, or null outside the list.
  T* At(int32_t i) const { return i >= 0 && i < count_ ? items_[i] : nullptr; }
  void Set(int32_t i, T* item) {
    if (i >= 0 && i < count_) items_[i] = item;
  }
  // Makes the list at least n long (new slots null); false when a large
  // block was refused.
  bool Grow(int32_t n) {
    if (n <= count_) return true;
    if (n > capacity_) {
      int64_t want = int64_t(capacity_) + capacity_ / 2 + 8;
      if (want < n) want = n;
      if (want > 0x10000000) return false;
      auto* grown = static_cast<T**>(MemAlloc(size_t(want) * sizeof(T*)));
      if (!grown) return false;
      if (count_) std::memcpy(grown, items_, size_t(count_) * sizeof(T*));
      MemFree(items_);
      items_ = grown;
      capacity_ = int32_t(want);
    }
    std::memset(items_ + count_, 0, size_t(n - count_) * sizeof(T*));
    count_ = n;
    return true;
  }
  bool Append(T* item) {
    if (!Grow(count_ + 1)) return false;
    items_[count_ - 1] = item;
    return true;
  }
  // Drops slot i, moving the later ones down.
  void RemoveAt(int32_t i) {
    if (i < 0 || i >= count_) return;
    std::memmove(items_ + i, items_ + i + 1, size_t(count_ - i - 1) * sizeof(T*));
    --count_;
  }
  // Shortens the list to n slots (the dropped items are the caller's).
  void Truncate(int32_t n) {
    if (n >= 0 && n < count_) count_ = n;
  }
  void Free() {
    MemFree(items_);
    Init();
  }

 private:
  T** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
