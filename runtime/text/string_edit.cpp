// Copy-on-write editing through growth rule A, and substrings.
#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"
#include "runtime/text/string_internal.h"

using namespace strimpl;

namespace {
constexpr uint16_t kSpace = 0x0020;

uint32_t Length(const EngineString* s) { return uint32_t(s->header->length); }
bool TooLong(uint64_t n) { return n > kStrCapacityMask; }
void NewNullString(EngineString* result) { SetResult(result, nullptr, 0, 0); }

// Copies units that lie in the string's own block aside first, since the
// edit may move or free that block. Null when the copy was refused.
uint16_t* CopyAside(const uint16_t* units, uint32_t count) {
  auto* tmp = static_cast<uint16_t*>(MemAlloc(size_t(count) * 2));
  if (tmp) std::memcpy(tmp, units, size_t(count) * 2);
  return tmp;
}
}  // namespace

// The base of all editing: callers resize first and write only if it succeeds, because afterwards
// the header is unshared and its 8-bit copy is marked stale or absent. Data pointers taken earlier
// may be dead, so they are read again from s->header.
EngineString* StrResize(EngineString* s, uint32_t n) {
  StrHeader* h = s->header;
  uint32_t c = Capacity(h);
  if (h->refs == 1 && c >= n) {
    h->length = int32_t(n);
    MarkStale(h);
    return s;
  }
  // Always at least one step of 50, also for a shared header that was big enough.
  uint64_t cap = uint64_t(c) + 50;
  // Rounds up to whole steps: from capacity 10 to 130 units, cap starts at 60, and (130 - 60 + 49)
  // / 50 gives 2 more steps, so 160.
  if (cap < n) cap += (uint64_t(n) - cap + 49) / 50 * 50;
  if (TooLong(cap)) return nullptr;
  uint16_t* data = AllocUnits(uint32_t(cap));
  if (!data) return nullptr;
  uint32_t keep = Length(s) < n ? Length(s) : n;
  if (keep) std::memcpy(data, h->data, size_t(keep) * 2);
  StrHeader* nh = NewHeader(data, n, uint32_t(cap));
  if (!nh) {
    MemFree(data);
    return nullptr;
  }
  // Comes after the copy, since it may free the old units.
  Drop(h);
  s->header = nh;
  return s;
}

void StrTruncate(EngineString* s, uint32_t n) {
  if (n < Length(s)) StrResize(s, n);
}

uint16_t* StrMakeWritable(EngineString* s, uint32_t i) {
  uint32_t len = Length(s);
  // Resizing to the current length is how a string is unshared: a sole holder keeps its block, a
  // shared one gets a copy.
  if (i < len) return StrResize(s, len) ? s->header->data : nullptr;
  // The 64-bit sum rejects an index of 0xFFFFFFFF, where i + 1 would wrap to 0.
  if (TooLong(uint64_t(i) + 1) || !StrResize(s, i + 1)) return nullptr;
  uint16_t* d = s->header->data;
  // StrResize leaves new units uncleared, so the gap and unit i are zeroed here.
  for (uint32_t k = len; k <= i; ++k) d[k] = 0;
  return d;
}

void StrAppendChar(EngineString* s, uint16_t unit) {
  uint32_t len = Length(s);
  if (StrResize(s, len + 1)) s->header->data[len] = unit;
}

void StrAppendAsciiChar(EngineString* s, uint8_t byte) { StrAppendChar(s, byte); }

void StrAppend(EngineString* s, const EngineString* other) {
  const StrHeader* o = other->header;
  if (o->length == 0) return;
  // Appending a string to itself works: the length is passed by value and StrInsertUnits copies
  // units from its own block aside.
  StrInsertUnits(s, Length(s), o->data, uint32_t(o->length));
}

void StrConcat(EngineString* result, const EngineString* a, const EngineString* b) {
  // The result first shares a's header, so the append sees a count of at least 2 and writes to a
  // new block, leaving a untouched. If b is empty, the result stays a plain reference to a.
  StrAddRef(result, a);
  StrAppend(result, b);
}

void StrPrependChar(EngineString* result, uint16_t unit, const EngineString* other) {
  StrEmpty(result);
  // The shared empty header is held by the global as well as the result, so this moves the result
  // to its own block of 50 units.
  StrAppendChar(result, unit);
  StrAppend(result, other);
}

void StrPlusCString(EngineString* result, const EngineString* s, const char* text) {
  StrAddRef(result, s);
  uint32_t n = text ? uint32_t(std::strlen(text)) : 0;
  uint32_t len = Length(result);
  if (n == 0 || TooLong(uint64_t(len) + n) || !StrResize(result, len + n)) return;
  uint16_t* d = result->header->data + len;
  for (uint32_t i = 0; i < n; ++i) d[i] = uint8_t(text[i]);
}

void StrInsertUnits(EngineString* s, uint32_t index, const uint16_t* units, uint32_t count) {
  if (count == 0 || !units) return;
  if (InOwnBlock(s->header, units)) {
    if (uint16_t* tmp = CopyAside(units, count)) {
      // Recurses only once, because tmp lies outside the string's block.
      StrInsertUnits(s, index, tmp, count);
      MemFree(tmp);
    }
    return;
  }
  uint32_t len = Length(s);
  if (index < len) {
    if (TooLong(uint64_t(len) + count) || !StrResize(s, len + count)) return;
    uint16_t* d = s->header->data;
    // Shifts the tail up to open the gap: inserting 2 units at index 1 of "abcd" moves "bcd" to
    // index 3. The ranges can overlap, hence memmove.
    std::memmove(d + index + count, d + index, size_t(len - index) * 2);
    std::memcpy(d + index, units, size_t(count) * 2);
    return;
  }
  if (TooLong(uint64_t(index) + count) || !StrResize(s, index + count)) return;
  uint16_t* d = s->header->data;
  // With length 3 and index 5, units 3 and 4 become spaces.
  for (uint32_t k = len; k < index; ++k) d[k] = kSpace;
  std::memcpy(d + index, units, size_t(count) * 2);
}

void StrInsert(EngineString* s, uint32_t index, const EngineString* other) {
  StrInsertUnits(s, index, other->header->data, uint32_t(other->header->length));
}

void StrInsertChar(EngineString* s, uint32_t index, uint16_t unit) { StrInsertUnits(s, index, &unit, 1); }

void StrPrepend(EngineString* s, const EngineString* other) { StrInsert(s, 0, other); }

void StrRemove(EngineString* s, uint32_t index, uint32_t n) {
  uint32_t len = Length(s);
  if (index >= len) return;
  // Removing through the end is just a cut. The 64-bit sum lets a huge n mean "all the rest"
  // without wrapping.
  if (uint64_t(index) + n >= len) {
    StrResize(s, index);
    return;
  }
  // Unshares before the units move, or other holders would see the change. The final resize then
  // works in place and needs no allocation.
  if (!StrResize(s, len)) return;
  uint16_t* d = s->header->data;
  // Removing 2 units at index 1 of "abcdef" moves 3 units (6 - 1 - 2) down from index 3, giving
  // "adef" after the resize.
  std::memmove(d + index, d + index + n, size_t(len - index - n) * 2);
  StrResize(s, len - n);
}

void StrReplaceUnits(EngineString* s, uint32_t index, uint32_t count, const uint16_t* units, uint32_t newCount) {
  uint32_t len = Length(s);
  if (count == newCount && uint64_t(index) + count <= len) {
    // A shared block stays alive in its other holders, and an unshared one
    // is not moved, so units in it are still readable after the unsharing.
    if (!StrResize(s, len)) return;
    if (count && units) std::memmove(s->header->data + index, units, size_t(count) * 2);
    return;
  }
  // The copy must be made before the removal, which shifts or frees the units being read.
  if (newCount && InOwnBlock(s->header, units)) {
    if (uint16_t* tmp = CopyAside(units, newCount)) {
      StrReplaceUnits(s, index, count, tmp, newCount);
      MemFree(tmp);
    }
    return;
  }
  // Past the end there is nothing to remove, and the insertion fills the gap with spaces.
  if (index < len) StrRemove(s, index, count);
  StrInsertUnits(s, index, units, newCount);
}

void StrReplace(EngineString* s, uint32_t index, uint32_t count, const EngineString* other) {
  StrReplaceUnits(s, index, count, other->header->data, uint32_t(other->header->length));
}

// Asking for exactly the full length makes a copy; only a larger n shares the source.
void StrLeft(const EngineString* source, EngineString* result, uint32_t n) {
  uint32_t len = Length(source);
  if (len == 0)
    StrEmpty(result);
  else if (n == 0)
    NewNullString(result);
  else if (n > len)
    StrAddRef(result, source);
  else
    StrFromUnits(result, source->header->data, n);
}

void StrRight(const EngineString* source, EngineString* result, uint32_t n) {
  uint32_t len = Length(source);
  if (len == 0) {
    StrEmpty(result);
  } else if (n == 0) {
    NewNullString(result);
  } else {
    // Clamping to the length keeps len - m from going below 0. Even the whole source is copied
    // here, not shared.
    uint32_t m = n < len ? n : len;
    StrFromUnits(result, source->header->data + (len - m), m);
  }
}

void StrMid(const EngineString* source, EngineString* result, uint32_t index, uint32_t n) {
  uint32_t len = Length(source);
  if (len == 0 || index >= len) {
    StrEmpty(result);
  } else if (n == 0) {
    NewNullString(result);
  } else if (index == 0 && n >= len) {
    StrAddRef(result, source);
  } else {
    // Compares with len - index, which is at least 1 here, because index + n could wrap for a
    // large n.
    uint32_t m = n < len - index ? n : len - index;
    StrFromUnits(result, source->header->data + index, m);
  }
}
