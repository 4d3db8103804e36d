#include <gtest/gtest.h>

#include "runtime/memory/heap.h"

TEST(RuntimeSmoke, AllocatesAndFrees) {
  void* p = MemAlloc(1);
  ASSERT_NE(p, nullptr);
  MemFree(p);
  EXPECT_EQ(MemAlloc(0), nullptr);
}
