#pragma once
// Inclusive index ranges kept as pairs of signed 32-bit integers {low, high}
// in a byte buffer (the highlight lists of text runs).
#include <cstdint>

class ByteBuffer;

// 1 when value lies in a pair of the first list, else 2 when it lies in one
// of the second, else 0. Null or empty lists match nothing.
int32_t FindInRangePairs(int32_t value, const ByteBuffer* first, const ByteBuffer* second);
