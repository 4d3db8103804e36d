#pragma once
// EngineString: reference-counted UTF-16 text behind a one-word handle.
//
// Copies share one header and its units until somebody writes; the writer
// then gets a header of its own (copy-on-write). Operations take handles by
// address; an operation that produces a string writes a new reference into
// a result handle that the caller then owns (result handles need not hold
// anything before). Units are host-order 16-bit values, not terminated.
//
// A header whose data is null is a null string; one with data and length 0
// an empty string. Both have length 0, but equality, ordering and the 8-bit
// copy tell them apart. One program-wide null header, the shared empty
// string, stands for "nothing" wherever an operation gives it.
//
// Two growth rules:
//  A (editing, StrResize): reuse an unshared block that is big enough; else
//    grow the capacity in steps of 50 units (at least one step).
//  B (StrAssignUnits): reuse an unshared block that is big enough and at
//    most four times too big (or of capacity 4 or less); else the smallest
//    power of two that holds the units, at least 4.
//
// Reference counts are plain integers: strings are used under the
// scheduler's run lock only.
#include <cstdint>

// The header is 20 bytes on the handset; here the two pointers are native,
// so it is 32 bytes. Only the figures below (counts, lengths, capacities)
// are observable.
struct StrHeader {
  int32_t refs;        // handles pointing here
  uint16_t* data;      // the units, or null for a null string
  char* narrow;        // cached 8-bit copy (0-terminated), or null
  int32_t length;      // units in use
  uint32_t capStale;   // bits 0-29 capacity in units; bit 30: narrow is stale
};

struct EngineString {
  StrHeader* header;
};

constexpr uint32_t kStrCapacityMask = 0x3FFFFFFF;
constexpr uint32_t kStrNarrowStale = 0x40000000;

// The shared empty string; null until first use.
extern StrHeader* g_StrSharedEmpty;

// Construction and references.
void StrEmpty(EngineString* result);
// Widened byte by byte (0xE9 becomes U+00E9); null or empty text gives a
// new null string. Capacity equals the length.
void StrFromCString(EngineString* result, const char* text);
// At most n bytes (n < 0: up to the terminator), stopping at a 0 byte.
void StrFromCStringN(EngineString* result, const char* text, int32_t n);
// units null and count 0: the shared empty string. Else count units of
// capacity, copied when given (length count), else length 0. A refused
// block raises out of memory.
void StrFromUnits(EngineString* result, const uint16_t* units, uint32_t count);
void StrFromChar(EngineString* result, uint16_t unit);
void StrWithCapacity(EngineString* result, uint32_t n);
void StrAddRef(EngineString* dst, const EngineString* src);
// Self-assignment is safe.
void StrAssign(EngineString* dst, const EngineString* src);
// One reference less (freed at 0); the handle keeps its value.
void StrRelease(EngineString* s);
// As StrRelease; nothing for a null handle; nulls the handle when freed.
void StrReleaseHandle(EngineString* s);
StrHeader* StrCreateSharedEmpty();
// At engine shutdown, whatever its count.
void StrFreeSharedEmpty();

// Access and conversion.
int32_t StrLength(const EngineString* s);
int StrIsEmpty(const EngineString* s);
inline const uint16_t* StrData(const EngineString* s) { return s->header->data; }
// 0 at or past the end.
uint16_t StrCharAt(const EngineString* s, uint32_t index);
// The cached 8-bit copy: one byte per unit, a unit above U+00FF giving a 0
// byte (so the copy read as C text ends there). Null for a null string.
// Valid until the header changes or dies.
const char* StrNarrow(const EngineString* s);
const char* StrNarrowData(const EngineString* s);
// Units 0..n-1 as 16-bit values: above U+00FF gives 0, U+0080-U+00FF their
// byte sign-extended; at the end of the string one 0 is written and the
// copy stops.
void StrCopyToShorts(const EngineString* s, int16_t* out, uint32_t n);
// Heap blocks (MemFree them): the widened units of n bytes (n < 0: up to
// the terminator), null for 0 units; the narrowed units plus a 0 byte.
uint16_t* WidenCString(const char* text, int32_t* length, int32_t n);
char* NarrowUnits(const uint16_t* units, uint32_t n);

// Assignment (growth rule B). A refused block leaves the destination as it was.
void StrAssignUnits(EngineString* dst, const uint16_t* units, uint32_t n);
// Null text or 0 bytes: the shared empty string. n < 0: up to the terminator.
void StrAssignCStringN(EngineString* dst, const char* text, int32_t n);
void StrAssignCString(EngineString* dst, const char* text);
void StrAssignChar(EngineString* dst, uint16_t unit);
void StrAssignAsciiChar(EngineString* dst, uint8_t byte);

// Editing (copy-on-write, growth rule A). A refused large block leaves the
// string unchanged and the operation does nothing further.
// Sets the length to n; units beyond the old length are not cleared.
// Returns s, or null when refused.
EngineString* StrResize(EngineString* s, uint32_t n);
void StrTruncate(EngineString* s, uint32_t n);
// Before writing unit i directly: unshares; past the end grows to i + 1
// units with zeros. Returns the units, or null when refused.
uint16_t* StrMakeWritable(EngineString* s, uint32_t i);
void StrAppendChar(EngineString* s, uint16_t unit);
void StrAppendAsciiChar(EngineString* s, uint8_t byte);
void StrAppend(EngineString* s, const EngineString* other);
void StrConcat(EngineString* result, const EngineString* a, const EngineString* b);
void StrPrependChar(EngineString* result, uint16_t unit, const EngineString* other);
void StrPlusCString(EngineString* result, const EngineString* s, const char* text);
// Past the end, the gap is filled with spaces. The units may lie in the
// string's own block.
void StrInsertUnits(EngineString* s, uint32_t index, const uint16_t* units, uint32_t count);
void StrInsert(EngineString* s, uint32_t index, const EngineString* other);
void StrInsertChar(EngineString* s, uint32_t index, uint16_t unit);
void StrPrepend(EngineString* s, const EngineString* other);
void StrRemove(EngineString* s, uint32_t index, uint32_t n);
void StrReplaceUnits(EngineString* s, uint32_t index, uint32_t count, const uint16_t* units, uint32_t newCount);
void StrReplace(EngineString* s, uint32_t index, uint32_t count, const EngineString* other);
// Substrings: the shared empty string for an empty source (and for StrMid
// from past the end), a new null string for n = 0, a new reference to the
// source where the whole of it is asked for (StrLeft with n above the
// length, StrMid from 0), else a copy.
void StrLeft(const EngineString* source, EngineString* result, uint32_t n);
void StrRight(const EngineString* source, EngineString* result, uint32_t n);
void StrMid(const EngineString* source, EngineString* result, uint32_t index, uint32_t n);

// Comparison. A null string and an empty string with data are not equal.
int StrEqual(const EngineString* a, const EngineString* b);
int StrNotEqual(const EngineString* a, const EngineString* b);
// 0 for one shared block; a without data after b with data (1) and the
// reverse (-1); else the first differing units' difference, else the
// length difference.
int32_t StrCompareUnits(const EngineString* a, const EngineString* b);
int32_t StrCompare(const EngineString* a, const EngineString* b);
// Against widened 8-bit text; null or empty text equals only strings
// without data.
int StrEqualsCString(const EngineString* s, const char* text);
int CStringEqualsStr(const char* text, const EngineString* s);
int StrNotEqualsCString(const EngineString* s, const char* text);
