/*
 * Runs DynArrayRemoveRange over a table of index and count pairs and compares what is left, item
 * by item. Each case gets a fresh array of 10 to 14, so no removal affects the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/containers/dyn_array_range.h"

namespace {

struct Array {
  explicit Array(int n) {
    a.Init();
    // Resize takes bytes while Item and Count work in items: n = 5 asks for 20 bytes.
    a.Resize(4 * n);
    for (int i = 0; i < n; i++) a.Item<uint32_t>(i) = uint32_t(10 + i);
  }
  ~Array() { a.Destroy(); }
  DynArray a;
};

TEST(DynArrayRemoveRangeTest, RemovesAndMovesTheRestDown) {
  const struct {
    int32_t index, count;
    std::vector<uint32_t> left;
  } kCases[] = {
      {4, 1, {10, 11, 12, 13}},  // the last item
      {5, 1, {10, 11, 12, 13, 14}},  // index at the count: nothing
      {1, 2, {10, 13, 14}},
      {3, 9, {10, 11, 12}},  // a count past the end stops there
      {-1, 1, {10, 11, 12, 13, 14}},
      {0, 0, {10, 11, 12, 13, 14}},
  };
  for (const auto& c : kCases) {
    Array t(5);
    DynArrayRemoveRange(&t.a, c.index, c.count);
    ASSERT_EQ(t.a.Count<uint32_t>(), int32_t(c.left.size())) << c.index << "," << c.count;
    for (size_t i = 0; i < c.left.size(); i++) EXPECT_EQ(t.a.Item<uint32_t>(int32_t(i)), c.left[i]);
  }
}

}  // namespace
