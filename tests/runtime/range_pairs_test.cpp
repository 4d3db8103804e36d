// Highlight range lists.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "runtime/containers/byte_buffer.h"
#include "runtime/state/range_pairs.h"

namespace {

// Initialises the buffer and lays the values end to end as 32-bit integers, two to a range: {4, 6,
// 20, 20} takes 16 bytes and means 4..6 and 20..20. The caller must destroy the buffer.
void SetPairs(ByteBuffer* b, std::initializer_list<int32_t> values) {
  b->Init();
  ASSERT_EQ(b->Resize(int32_t(values.size() * 4)), 1);
  int32_t i = 0;
  for (int32_t v : values) std::memcpy(b->At(4 * i++), &v, 4);
}

TEST(FindInRangePairs, FirstListWinsAndEdgesAreInclusive) {
  ByteBuffer first, second, empty;
  SetPairs(&first, {4, 6, 20, 20});
  SetPairs(&second, {3, 5, -2, -1});
  empty.Init();
  struct Case {
    int32_t value, expected;
  };
  // 4 and 5 lie in both lists and give 1; 3 is only in the second.
  const Case cases[] = {{3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {20, 1}, {-1, 2}, {-3, 0}, {19, 0}};
  for (const Case& c : cases) EXPECT_EQ(FindInRangePairs(c.value, &first, &second), c.expected) << c.value;
  EXPECT_EQ(FindInRangePairs(4, &empty, &empty), 0);
  // A null list is treated like an empty one.
  EXPECT_EQ(FindInRangePairs(4, nullptr, &second), 2);
  first.Destroy();
  second.Destroy();
  empty.Destroy();
}

}  // namespace
