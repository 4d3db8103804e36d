// Construction, references, access, conversion, assignment and comparison.
#include "runtime/text/engine_string.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/text/string_internal.h"

// The pointer owns one reference itself: the header starts with a count of 1, so the first
// StrEmpty raises it to 2.
StrHeader* g_StrSharedEmpty = nullptr;

namespace {
// The shared empty string has no data and no copy, so it needs no heap
// block: a static header survives the heap's release at document close,
// where a heap one would be left dangling.
StrHeader g_sharedEmptyStorage;

// Power-of-two capacities above this no longer fit the capacity field.
constexpr uint32_t kMaxAssignUnits = 1u << 29;

uint16_t Narrowed(uint16_t u) { return (u >> 8) == 0 ? u : 0; }
}  // namespace

namespace strimpl {

// A request for 0 units still gets a one-unit block, so a string of length 0 can have non-null
// data and count as empty, not null. The limit keeps every capacity clear of the stale bit in
// capStale.
uint16_t* AllocUnits(uint32_t n) {
  if (n > kStrCapacityMask) return nullptr;
  return static_cast<uint16_t*>(MemAlloc(size_t(n ? n : 1) * 2));
}

uint16_t* AllocUnitsOrRaise(uint32_t n) {
  uint16_t* p = AllocUnits(n);
  // A refused small block has been through the fatal exit already.
  if (!p && uint64_t(n) * 2 >= kSmallRequestLimit) TnTerminate();
  return p;
}

// The new header takes over data. On null the block still belongs to the caller, who has to free
// it.
StrHeader* NewHeader(uint16_t* data, uint32_t length, uint32_t capacity) {
  auto* h = static_cast<StrHeader*>(MemAlloc(sizeof(StrHeader)));
  if (!h) return nullptr;
  h->refs = 1;
  h->data = data;
  h->narrow = nullptr;
  h->length = int32_t(length);
  h->capStale = capacity;
  return h;
}

// Takes ownership of data even on failure: if no header can be had, the block is freed and the
// result becomes the shared empty string. The old value of result is overwritten, not released.
void SetResult(EngineString* result, uint16_t* data, uint32_t length, uint32_t capacity) {
  if (StrHeader* h = NewHeader(data, length, capacity)) {
    result->header = h;
    return;
  }
  MemFree(data);
  StrEmpty(result);
}

void Drop(StrHeader* h) {
  if (--h->refs != 0) return;
  // The static header must not reach MemFree. Clearing the global makes the next
  // StrCreateSharedEmpty set the header up again with a count of 1.
  if (h == &g_sharedEmptyStorage) {
    if (g_StrSharedEmpty == h) g_StrSharedEmpty = nullptr;
    return;
  }
  MemFree(h->data);
  MemFree(h->narrow);
  MemFree(h);
}

// Tests against the whole capacity, not just the length, and compares integers because ordering
// pointers into unrelated blocks is unspecified in C++. With capacity 4 the range is 8 bytes from
// the start.
bool InOwnBlock(const StrHeader* h, const uint16_t* p) {
  if (!h->data || !p) return false;
  auto start = reinterpret_cast<uintptr_t>(h->data);
  auto at = reinterpret_cast<uintptr_t>(p);
  return at >= start && at < start + uintptr_t(Capacity(h)) * 2;
}

}  // namespace strimpl

using namespace strimpl;

// Construction and references.

StrHeader* StrCreateSharedEmpty() {
  if (!g_StrSharedEmpty) {
    g_sharedEmptyStorage = StrHeader{1, nullptr, nullptr, 0, 0};
    g_StrSharedEmpty = &g_sharedEmptyStorage;
  }
  return g_StrSharedEmpty;
}

// Only the pointer is forgotten. A handle still on the static header can be dropped later, since
// Drop knows that header by its address.
void StrFreeSharedEmpty() { g_StrSharedEmpty = nullptr; }

// Overwrites the handle without releasing it, so a caller replacing a live string must keep the
// old header and drop it, as AssignRuleB does.
void StrEmpty(EngineString* result) {
  StrHeader* h = StrCreateSharedEmpty();
  ++h->refs;
  result->header = h;
}

void StrFromCString(EngineString* result, const char* text) { StrFromCStringN(result, text, -1); }

void StrFromCStringN(EngineString* result, const char* text, int32_t n) {
  uint32_t len = 0;
  if (text) {
    if (n < 0)
      len = uint32_t(std::strlen(text));
    else
      while (len < uint32_t(n) && text[len]) ++len;
  }
  // Empty text gets a header of its own here, unlike StrFromUnits, which hands out the shared one.
  if (len == 0) {
    SetResult(result, nullptr, 0, 0);
    return;
  }
  uint16_t* data = AllocUnitsOrRaise(len);
  if (!data) {
    StrEmpty(result);
    return;
  }
  // The cast stops sign extension where char is signed: 0xE9 becomes 0x00E9, not 0xFFE9.
  for (uint32_t i = 0; i < len; ++i) data[i] = uint8_t(text[i]);
  SetResult(result, data, len, len);
}

void StrFromUnits(EngineString* result, const uint16_t* units, uint32_t count) {
  if (!units && count == 0) {
    StrEmpty(result);
    return;
  }
  // Non-null units with count 0 come through here too and give an empty string with data, not a
  // null one.
  uint16_t* data = AllocUnitsOrRaise(count);
  if (!data) {
    StrEmpty(result);
    return;
  }
  if (units) std::memcpy(data, units, size_t(count) * 2);
  SetResult(result, data, units ? count : 0, count);
}

void StrFromChar(EngineString* result, uint16_t unit) { StrFromUnits(result, &unit, 1); }

void StrWithCapacity(EngineString* result, uint32_t n) {
  if (n == 0)
    StrEmpty(result);
  else
    StrFromUnits(result, nullptr, n);
}

void StrAddRef(EngineString* dst, const EngineString* src) {
  dst->header = src->header;
  ++dst->header->refs;
}

void StrAssign(EngineString* dst, const EngineString* src) {
  StrHeader* h = src->header;
  // Counting up before the drop keeps self-assignment of a sole reference alive: 1 to 2, then back
  // to 1.
  ++h->refs;
  if (dst->header) Drop(dst->header);
  dst->header = h;
}

void StrRelease(EngineString* s) {
  if (s && s->header) Drop(s->header);
}

void StrReleaseHandle(EngineString* s) {
  if (!s || !s->header) return;
  // Read before Drop, which may free the header.
  bool last = s->header->refs == 1;
  Drop(s->header);
  if (last) s->header = nullptr;
}

// Access and conversion.

int32_t StrLength(const EngineString* s) { return s->header->length; }
int StrIsEmpty(const EngineString* s) { return s->header->length == 0; }

uint16_t StrCharAt(const EngineString* s, uint32_t index) {
  const StrHeader* h = s->header;
  return index < uint32_t(h->length) ? h->data[index] : 0;
}

// Builds the 8-bit copy on demand and keeps it in the header, so all handles sharing that header
// share the copy. Edits in place only mark it stale; the next call here replaces it.
const char* StrNarrow(const EngineString* s) {
  StrHeader* h = s->header;
  if (!h->data) return nullptr;
  if (h->narrow && !(h->capStale & kStrNarrowStale)) return h->narrow;
  MemFree(h->narrow);
  h->narrow = NarrowUnits(h->data, uint32_t(h->length));
  // After a refused allocation narrow is null, so the next call tries again.
  if (h->narrow) h->capStale &= ~kStrNarrowStale;
  return h->narrow;
}

const char* StrNarrowData(const EngineString* s) { return StrNarrow(s); }

void StrCopyToShorts(const EngineString* s, int16_t* out, uint32_t n) {
  const StrHeader* h = s->header;
  for (uint32_t i = 0; i < n; ++i) {
    if (i >= uint32_t(h->length)) {
      out[i] = 0;
      return;
    }
    uint16_t u = h->data[i];
    // Sign extension turns 0xE9 into -23, while 0x0141 becomes 0.
    out[i] = u > 0xFF ? 0 : int16_t(int8_t(uint8_t(u)));
  }
}

// With n of 0 or more, exactly n bytes are read, zero bytes included, where StrFromCStringN would
// stop at the first one. A refused block gives null and a length of 0.
uint16_t* WidenCString(const char* text, int32_t* length, int32_t n) {
  uint32_t count = 0;
  if (text) count = n < 0 ? uint32_t(std::strlen(text)) : uint32_t(n);
  uint16_t* block = count ? AllocUnits(count) : nullptr;
  if (block)
    for (uint32_t i = 0; i < count; ++i) block[i] = uint8_t(text[i]);
  if (length) *length = block ? int32_t(count) : 0;
  return block;
}

char* NarrowUnits(const uint16_t* units, uint32_t n) {
  if (!units) return nullptr;
  char* block = static_cast<char*>(MemAlloc(size_t(n) + 1));
  if (!block) return nullptr;
  for (uint32_t i = 0; i < n; ++i) block[i] = char(Narrowed(units[i]));
  block[n] = 0;
  return block;
}

// Assignment.

namespace {
// Growth rule B; fill writes the n new units (the source may lie in the
// old block, which stays alive until the units are in).
template <class Fill>
void AssignRuleB(EngineString* dst, uint32_t n, Fill fill) {
  // Only this branch accepts a handle whose header is null; for n above 0 the destination must
  // already hold a string.
  if (n == 0) {
    StrHeader* old = dst->header;
    if (old && old == g_StrSharedEmpty) return;
    StrEmpty(dst);
    if (old) Drop(old);
    return;
  }
  StrHeader* h = dst->header;
  uint32_t c = Capacity(h);
  // A block of 64 units is reused for 16 units (16 * 4 = 64), but 15 units move to a new block of
  // 16. This frees oversized blocks, and the capacity-4 exception spares the smallest ones.
  if (h->refs == 1 && h->data && c >= n && (uint64_t(n) * 4 >= c || c <= 4)) {
    fill(h->data);
    h->length = int32_t(n);
    MarkStale(h);
    return;
  }
  if (n > kMaxAssignUnits) return;
  uint32_t cap = 4;
  while (cap < n) cap <<= 1;
  uint16_t* data = AllocUnits(cap);
  if (!data) return;
  fill(data);
  StrHeader* nh = NewHeader(data, n, cap);
  if (!nh) {
    MemFree(data);
    return;
  }
  // Dropped only after the new header exists, so a failure above leaves dst intact. Other holders
  // keep the old text.
  Drop(h);
  dst->header = nh;
}
}  // namespace

void StrAssignUnits(EngineString* dst, const uint16_t* units, uint32_t n) {
  AssignRuleB(dst, n, [&](uint16_t* out) {
    // The source may overlap the target when dst is assigned part of its own text in place, hence
    // memmove.
    if (units) std::memmove(out, units, size_t(n) * 2);
  });
}

void StrAssignCStringN(EngineString* dst, const char* text, int32_t n) {
  uint32_t count = 0;
  if (text) count = n < 0 ? uint32_t(std::strlen(text)) : uint32_t(n);
  AssignRuleB(dst, count, [&](uint16_t* out) {
    for (uint32_t i = 0; i < count; ++i) out[i] = uint8_t(text[i]);
  });
}

void StrAssignCString(EngineString* dst, const char* text) { StrAssignCStringN(dst, text, -1); }
void StrAssignChar(EngineString* dst, uint16_t unit) { StrAssignUnits(dst, &unit, 1); }
void StrAssignAsciiChar(EngineString* dst, uint8_t byte) { StrAssignChar(dst, byte); }

// Comparison.

int StrEqual(const EngineString* a, const EngineString* b) {
  const StrHeader* ha = a->header;
  const StrHeader* hb = b->header;
  if (ha == hb) return 1;
  // The negations compare only whether each side has data, which keeps a null string apart from an
  // empty one of equal length.
  if (ha->length != hb->length || !ha->data != !hb->data) return 0;
  return !ha->data || std::memcmp(ha->data, hb->data, size_t(ha->length) * 2) == 0;
}

int StrNotEqual(const EngineString* a, const EngineString* b) { return !StrEqual(a, b); }

int32_t StrCompareUnits(const EngineString* a, const EngineString* b) {
  const StrHeader* ha = a->header;
  const StrHeader* hb = b->header;
  // Two null strings also end here, as both data pointers are null.
  if (ha->data == hb->data) return 0;
  if (!ha->data) return 1;
  if (!hb->data) return -1;
  int32_t n = ha->length < hb->length ? ha->length : hb->length;
  // The order is by code unit, so surrogates (0xD800 to 0xDFFF) sort before U+E000 and above.
  for (int32_t i = 0; i < n; ++i)
    if (ha->data[i] != hb->data[i]) return int32_t(ha->data[i]) - int32_t(hb->data[i]);
  return ha->length - hb->length;
}

int32_t StrCompare(const EngineString* a, const EngineString* b) { return StrCompareUnits(a, b); }

int StrEqualsCString(const EngineString* s, const char* text) {
  const StrHeader* h = s->header;
  // An empty string that has data does not equal "".
  if (!text || !text[0]) return h->data == nullptr;
  if (!h->data) return 0;
  size_t n = std::strlen(text);
  if (size_t(h->length) != n) return 0;
  for (size_t i = 0; i < n; ++i)
    if (h->data[i] != uint8_t(text[i])) return 0;
  return 1;
}

int CStringEqualsStr(const char* text, const EngineString* s) { return StrEqualsCString(s, text); }
int StrNotEqualsCString(const EngineString* s, const char* text) { return !StrEqualsCString(s, text); }
