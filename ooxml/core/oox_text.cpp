/*
 * Implements a growable byte string whose writes go through Reserve and then put the closing NUL
 * back. Assign and Append first copy input that points into the text's own block, because growing
 * may move that block. Prepend, Sub and the copies are built on these two. Searches give a
 * position, or -1 when nothing matches.
 */
#include "ooxml/core/oox_text.h"

#include <cstring>

#include "runtime/base/characters.h"
#include "runtime/memory/heap.h"

OoxText& OoxText::operator=(const OoxText& other) {
  if (this != &other) Assign(other.Data(), other.Size());
  return *this;
}

OoxText::~OoxText() { MemFree(data_); }

bool OoxText::Reserve(uint32_t n) {
  // Strictly less, because one byte beyond n is needed for the NUL.
  if (n < capacity_) return true;
  // The limit keeps positions within int32 and the sum below within 32 bits.
  if (n >= 0x7FFFFFF0u) return false;
  // Half as much again is added so that repeated appends seldom reallocate: 20 asks for 31, and 5
  // is raised to 16.
  uint32_t want = n + 1 + (n >> 1);
  if (want < 16) want = 16;
  char* grown = static_cast<char*>(MemRealloc(data_, want));
  if (!grown) return false;
  data_ = grown;
  capacity_ = want;
  return true;
}

bool OoxText::Assign(const char* text) { return Assign(text, text ? uint32_t(std::strlen(text)) : 0); }

bool OoxText::Assign(const char* text, uint32_t n) {
  // A null text is taken as an empty one.
  if (!text) n = 0;
  if (text && data_ && text >= data_ && text < data_ + capacity_) {
    // Taking part of itself.
    OoxText copy(text, n);
    return Assign(copy.Data(), copy.Size());
  }
  if (!Reserve(n)) return false;
  if (n) std::memmove(data_, text, n);
  size_ = n;
  data_[size_] = '\0';
  return true;
}

bool OoxText::Append(const char* text, uint32_t n) {
  if (!text || !n) return true;
  if (data_ && text >= data_ && text < data_ + capacity_) {
    OoxText copy(text, n);
    return Append(copy.Data(), copy.Size());
  }
  // The first test catches a sum that wraps past 32 bits, which would otherwise pass Reserve as a
  // small size.
  if (size_ + n < size_ || !Reserve(size_ + n)) return false;
  std::memcpy(data_ + size_, text, n);
  size_ += n;
  data_[size_] = '\0';
  return true;
}

bool OoxText::Append(const char* text) { return Append(text, text ? uint32_t(std::strlen(text)) : 0); }

bool OoxText::Prepend(const char* text, uint32_t n) {
  // The result is built apart, so text may point into this object.
  OoxText joined(text, n);
  if (!joined.Append(*this)) return false;
  return Assign(joined.Data(), joined.Size());
}

void OoxText::Clear() {
  size_ = 0;
  if (data_) data_[0] = '\0';
}

void OoxText::Erase(uint32_t at, uint32_t n) {
  if (at >= size_) return;
  if (n > size_ - at) n = size_ - at;
  // The extra byte carries the NUL along. Erasing 2 at 1 from "abcdef" moves the four bytes "def"
  // and NUL, leaving "adef".
  std::memmove(data_ + at, data_ + at + n, size_ - at - n + 1);
  size_ -= n;
}

int32_t OoxText::Find(const char* what, uint32_t from) const {
  uint32_t k = uint32_t(std::strlen(what));
  // An empty pattern matches at from itself, as long as that is not past the end.
  if (k == 0) return from <= size_ ? int32_t(from) : -1;
  for (uint32_t i = from; i + k <= size_; i++)
    if (std::memcmp(data_ + i, what, k) == 0) return int32_t(i);
  return -1;
}

int32_t OoxText::FindChar(char c, uint32_t from) const {
  for (uint32_t i = from; i < size_; i++)
    if (data_[i] == c) return int32_t(i);
  return -1;
}

int32_t OoxText::FindLastChar(char c) const {
  // Counts one above the index, since an unsigned counter cannot go below 0 to end the loop.
  for (uint32_t i = size_; i > 0; i--)
    if (data_[i - 1] == c) return int32_t(i - 1);
  return -1;
}

OoxText OoxText::Sub(uint32_t at, uint32_t n) const {
  if (at >= size_) return OoxText();
  // Comparing with what is left avoids at + n, which would wrap for the default n.
  if (n > size_ - at) n = size_ - at;
  return OoxText(data_ + at, n);
}

bool OoxText::StartsWith(const char* prefix) const {
  uint32_t k = uint32_t(std::strlen(prefix));
  return k <= size_ && std::memcmp(Data(), prefix, k) == 0;
}

bool OoxText::EndsWith(const char* suffix) const {
  uint32_t k = uint32_t(std::strlen(suffix));
  return k <= size_ && std::memcmp(Data() + size_ - k, suffix, k) == 0;
}

bool OoxText::Equals(const char* text) const {
  uint32_t k = text ? uint32_t(std::strlen(text)) : 0;
  // Null equals the empty text.
  return k == size_ && (k == 0 || std::memcmp(data_, text, k) == 0);
}

bool OoxText::Equals(const OoxText& t) const {
  return t.size_ == size_ && (size_ == 0 || std::memcmp(data_, t.data_, size_) == 0);
}

bool OoxText::EqualsIgnoreCase(const OoxText& t) const {
  if (t.size_ != size_) return false;
  for (uint32_t i = 0; i < size_; i++)
    if (AsciiToLower(uint8_t(data_[i])) != AsciiToLower(uint8_t(t.data_[i]))) return false;
  return true;
}

void OoxText::ToLowerAscii() {
  for (uint32_t i = 0; i < size_; i++) data_[i] = char(AsciiToLower(uint8_t(data_[i])));
}

void OoxText::FoldBackslashes() {
  for (uint32_t i = 0; i < size_; i++)
    if (data_[i] == '\\') data_[i] = '/';
}

int OoxCompareIgnoreCase(const char* a, const char* b) {
  for (;; a++, b++) {
    int x = AsciiToLower(uint8_t(*a)), y = AsciiToLower(uint8_t(*b));
    if (x != y) return x < y ? -1 : 1;
    // Both bytes are equal here, so a zero means both texts ended together.
    if (!x) return 0;
  }
}
