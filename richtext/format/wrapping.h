#pragma once
// Sums and differences of lengths that come from files wrap in 32 bits, as
// on the handset, instead of overflowing.
#include <cstdint>

inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
