#pragma once
// Header and block helpers shared by the string modules (not an interface).
#include <cstdint>

#include "runtime/text/engine_string.h"

namespace strimpl {

inline uint32_t Capacity(const StrHeader* h) { return h->capStale & kStrCapacityMask; }
inline void MarkStale(StrHeader* h) { h->capStale |= kStrNarrowStale; }

// A block of n units (at least one, so that an empty string with data has a
// block); null when the heap refuses it or n is beyond any capacity.
uint16_t* AllocUnits(uint32_t n);
// As AllocUnits, but a refused block raises out of memory as construction
// does. Null only when the raise returns (a print job tests every block).
uint16_t* AllocUnitsOrRaise(uint32_t n);
// A fresh header {1, data, no copy, length, capacity}; null when refused.
StrHeader* NewHeader(uint16_t* data, uint32_t length, uint32_t capacity);
// Stores a fresh header into the result, or the shared empty string when
// the header could not be had (data is then released).
void SetResult(EngineString* result, uint16_t* data, uint32_t length, uint32_t capacity);
// One reference less; frees data, copy and header at 0.
void Drop(StrHeader* h);
// Whether p lies within the header's data block (its whole capacity).
bool InOwnBlock(const StrHeader* h, const uint16_t* p);

}  // namespace strimpl
