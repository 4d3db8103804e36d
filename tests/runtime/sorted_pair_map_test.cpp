#include "runtime/containers/sorted_pair_map.h"

#include <gtest/gtest.h>

namespace {

TEST(SortedPairMap, KeepsKeysInOrderAndRejectsPresentKeysPastTheLinearLimit) {
  SortedPairMap m;
  SortedPairMapInit(&m, 4, 4);
  for (uint32_t k = 50; k > 25; k--) ASSERT_TRUE(SortedPairMapInsert(&m, k * 3, k));  // 25 pairs
  EXPECT_EQ(m.pairCount, 25);
  EXPECT_FALSE(SortedPairMapInsert(&m, 90, 1));  // binary search now
  EXPECT_TRUE(SortedPairMapInsert(&m, 91, 7));
  EXPECT_EQ(SortedPairMapGet(&m, 91), 7u);
  EXPECT_EQ(SortedPairMapGet(&m, 90), 30u);
  EXPECT_EQ(SortedPairMapGet(&m, 92), 0u);
  uint32_t previous = 0;
  int32_t n = 0;
  for (uint32_t v = SortedPairMapFirst(&m); v; v = SortedPairMapNext(&m)) {
    const uint32_t key = BlockedListCurrent(&m.list);
    EXPECT_GT(key, previous);
    previous = key;
    n++;
  }
  EXPECT_EQ(n, 26);
  int32_t at = 0;
  EXPECT_EQ(SortedPairMapFind(&m, 1, &at), -1);
  EXPECT_EQ(at, 0);
  EXPECT_EQ(SortedPairMapSet(&m, 91, 8), 7u);
  SortedPairMapFree(&m);
}

}  // namespace
