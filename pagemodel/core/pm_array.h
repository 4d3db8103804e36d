#pragma once
// PmArray<T>: the typed growable list behind every list of the page model
// (records, pages, styles, strings, blobs, characters, marks). Elements are
// plain values or pointers; growth allocates 100 bytes beyond the request,
// as the engine's byte buffers do, and new entries always read as zero.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/memory/heap.h"

template <class T>
class PmArray {
  static_assert(std::is_trivially_copyable_v<T>, "PmArray holds plain values");

 public:
  PmArray() = default;
  PmArray(const PmArray&) = delete;
  PmArray& operator=(const PmArray&) = delete;
  ~PmArray() { MemFree(data_); }

  uint32_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  T* Data() { return data_; }
  const T* Data() const { return data_; }
  T& operator[](uint32_t i) { return data_[i]; }
  const T& operator[](uint32_t i) const { return data_[i]; }
  T* At(uint32_t i) { return i < count_ ? data_ + i : nullptr; }
  const T* At(uint32_t i) const { return i < count_ ? data_ + i : nullptr; }

  // Sets the count to n; entries past the old count are zero. Returns false
  // (and changes nothing) when the heap refuses the block.
  bool Resize(uint32_t n) {
    if (n == count_) return true;
    if (n == 0) {
      MemFree(data_);
      data_ = nullptr;
      count_ = capacity_ = 0;
      return true;
    }
    if (n > capacity_) {
      size_t bytes = size_t(n) * sizeof(T) + 100;
      T* grown = static_cast<T*>(MemRealloc(data_, bytes));
      if (!grown) return false;
      data_ = grown;
      capacity_ = uint32_t((bytes) / sizeof(T));
    }
    if (n > count_) std::memset(static_cast<void*>(data_ + count_), 0, size_t(n - count_) * sizeof(T));
    count_ = n;
    return true;
  }

  // Appends one entry; false when the list cannot grow.
  bool Append(const T& v) {
    if (!Resize(count_ + 1)) return false;
    data_[count_ - 1] = v;
    return true;
  }

  // Removes n entries at index i, moving the rest down.
  void RemoveRange(uint32_t i, uint32_t n) {
    if (i >= count_) return;
    if (n > count_ - i) n = count_ - i;
    std::memmove(static_cast<void*>(data_ + i), data_ + i + n, size_t(count_ - i - n) * sizeof(T));
    count_ -= n;
  }

  void Clear() { Resize(0); }

  // Exchanges contents with another list (no allocation).
  void Swap(PmArray& o) {
    T* d = data_; data_ = o.data_; o.data_ = d;
    uint32_t c = count_; count_ = o.count_; o.count_ = c;
    c = capacity_; capacity_ = o.capacity_; o.capacity_ = c;
  }

  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

 private:
  T* data_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};
