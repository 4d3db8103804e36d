// Range-pair lookup for highlight lists.
#include "runtime/state/range_pairs.h"

#include <cstring>

#include "runtime/containers/byte_buffer.h"

namespace {

constexpr int32_t kPairBytes = 8;

bool InAnyPair(int32_t value, const ByteBuffer* list) {
  if (!list) return false;
  // The division drops an incomplete pair at the end: 20 bytes give 2 pairs.
  int32_t pairs = list->Size() / kPairBytes;
  for (int32_t i = 0; i < pairs; ++i) {
    int32_t range[2];
    // Copied out because the byte buffer need not be aligned for int32_t. The pair {3, 7} matches
    // 3 and 7 but not 8.
    std::memcpy(range, list->At(i * kPairBytes), sizeof range);
    if (value >= range[0] && value <= range[1]) return true;
  }
  return false;
}

}  // namespace

int32_t FindInRangePairs(int32_t value, const ByteBuffer* first, const ByteBuffer* second) {
  if (InAnyPair(value, first)) return 1;
  if (InAnyPair(value, second)) return 2;
  return 0;
}
