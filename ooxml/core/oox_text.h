#pragma once
// 8-bit text of the package layer: part names, relationship Ids, types and
// targets, held one byte per character exactly as the part wrote them (UTF-8
// is not decoded), so names round-trip unchanged and compare bytewise. The
// bytes live on the engine heap; a refused block leaves the text as it was.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

class OoxText : public EngineHeapObject {
 public:
  OoxText() = default;
  explicit OoxText(const char* text) { Assign(text); }
  OoxText(const char* text, uint32_t n) { Assign(text, n); }
  OoxText(const OoxText& other) { Assign(other.Data(), other.Size()); }
  OoxText& operator=(const OoxText& other);
  ~OoxText();

  // NUL-terminated; never null.
  const char* Data() const { return data_ ? data_ : ""; }
  uint32_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  char At(uint32_t i) const { return i < size_ ? data_[i] : '\0'; }
  char Last() const { return size_ ? data_[size_ - 1] : '\0'; }

  bool Assign(const char* text);
  bool Assign(const char* text, uint32_t n);
  bool Append(const char* text, uint32_t n);
  bool Append(const char* text);
  bool Append(const OoxText& t) { return Append(t.Data(), t.Size()); }
  bool Append(char c) { return Append(&c, 1); }
  bool Prepend(const char* text, uint32_t n);
  void Clear();
  // Removes n bytes from position at (clipped to the text).
  void Erase(uint32_t at, uint32_t n);

  // Position of the first occurrence at or after from, -1 when none.
  int32_t Find(const char* what, uint32_t from = 0) const;
  int32_t FindChar(char c, uint32_t from = 0) const;
  int32_t FindLastChar(char c) const;
  OoxText Sub(uint32_t at, uint32_t n = 0xFFFFFFFFu) const;
  bool StartsWith(const char* prefix) const;
  bool EndsWith(const char* suffix) const;

  bool Equals(const char* text) const;
  bool Equals(const OoxText& t) const;
  bool EqualsIgnoreCase(const OoxText& t) const;  // ASCII letters only
  void ToLowerAscii();
  // Every '\' becomes '/'.
  void FoldBackslashes();

 private:
  bool Reserve(uint32_t n);
  char* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

// Byte comparison of two C texts with ASCII letters folded; 0 when equal.
int OoxCompareIgnoreCase(const char* a, const char* b);
