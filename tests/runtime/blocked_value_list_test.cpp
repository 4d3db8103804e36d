#include "runtime/containers/blocked_value_list.h"

#include <gtest/gtest.h>

namespace {

struct ListScope {
  BlockedList l;
  ListScope(int32_t max, int32_t initial, int32_t growth) { BlockedListInit(&l, max, initial, growth); }
  ~ListScope() { BlockedListFree(&l); }
};

TEST(BlockedList, InsertingAtTheEndOfAFullBlockChainsAOneValueBlock) {
  ListScope s(4, 4, 4);
  for (uint32_t v = 1; v <= 4; v++) ASSERT_TRUE(BlockedListInsert(&s.l, v, int32_t(v - 1)));
  ASSERT_EQ(BlockedListBlockCount(&s.l), 1);
  ASSERT_TRUE(BlockedListInsert(&s.l, 5, 4));
  EXPECT_EQ(BlockedListBlockCount(&s.l), 2);
  EXPECT_EQ(s.l.last->count, 1);
  EXPECT_EQ(s.l.first->count, 4);
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(BlockedListGetAt(&s.l, i), uint32_t(i + 1));
}

TEST(BlockedList, InsertingAtIndexZeroOfAFullBlockChainsOneBefore) {
  ListScope s(4, 4, 4);
  for (uint32_t v = 1; v <= 4; v++) BlockedListInsert(&s.l, v, 99);
  ASSERT_TRUE(BlockedListInsert(&s.l, 0, 0));
  EXPECT_EQ(BlockedListBlockCount(&s.l), 2);
  EXPECT_EQ(s.l.first->count, 1);
  EXPECT_EQ(BlockedListGetAt(&s.l, 0), 0u);
  EXPECT_EQ(BlockedListGetAt(&s.l, 4), 4u);
}

TEST(BlockedList, InsertingInTheMiddleOfAFullBlockSplitsItAndKeepsTheOrder) {
  ListScope s(8, 8, 2);
  for (uint32_t v = 0; v < 8; v++) BlockedListInsert(&s.l, v * 10, 99);
  BlockedListSeek(&s.l, 6);
  ASSERT_TRUE(BlockedListInsert(&s.l, 25, 3));
  ASSERT_TRUE(BlockedListInsert(&s.l, 65, 8));
  const uint32_t want[] = {0, 10, 20, 25, 30, 40, 50, 60, 65, 70};
  for (int32_t i = 0; i < 10; i++) EXPECT_EQ(BlockedListGetAt(&s.l, i), want[i]) << i;
  // The cursor followed its value.
  EXPECT_EQ(BlockedListCurrent(&s.l), 60u);
}

TEST(BlockedList, RemovingTheOnlyValueLeavesCursorMinusOneAndKeepsTheBlock) {
  ListScope s(16, 4, 4);
  BlockedListInsert(&s.l, 7, 0);
  BlockedListBlock* kept = s.l.first;
  EXPECT_EQ(BlockedListRemoveAt(&s.l, 0), 7u);
  EXPECT_EQ(BlockedListCursorIndex(&s.l), -1);
  EXPECT_EQ(BlockedListCurrent(&s.l), 0u);
  ASSERT_TRUE(BlockedListInsert(&s.l, 8, 0));
  EXPECT_EQ(s.l.first, kept);
  EXPECT_EQ(BlockedListGetAt(&s.l, 0), 8u);
}

TEST(BlockedList, ReadsPastTheEndGiveZero) {
  ListScope s(16, 4, 4);
  BlockedListInsert(&s.l, 3, 0);
  EXPECT_EQ(BlockedListGetAt(&s.l, 1), 0u);
  EXPECT_EQ(BlockedListRemoveAt(&s.l, 5), 0u);
  EXPECT_EQ(BlockedListSetAt(&s.l, 9, 2), 0u);
  EXPECT_EQ(BlockedListGetAt(&s.l, 0), 3u);
}

TEST(BlockedList, ACapacityAboveTheLimitGivesBlocksOf16368) {
  ListScope s(20000, 16, 16);
  EXPECT_EQ(s.l.maxCapacity, 16368);
  ListScope small(1, 1, 1);
  EXPECT_EQ(small.l.maxCapacity, 4);
}

TEST(BlockedList, ManyInsertsAndRemovalsKeepTheValues) {
  ListScope s(8, 4, 2);
  for (uint32_t v = 0; v < 100; v++) ASSERT_TRUE(BlockedListInsert(&s.l, v, int32_t(v / 2)));
  EXPECT_EQ(s.l.count, 100);
  // Every value is there once.
  int seen[100] = {};
  for (int32_t i = 0; i < 100; i++) seen[BlockedListGetAt(&s.l, i)]++;
  for (int v : seen) EXPECT_EQ(v, 1);
  for (int32_t i = 0; i < 100; i++) BlockedListRemoveAt(&s.l, 0);
  EXPECT_EQ(s.l.count, 0);
}

}  // namespace
