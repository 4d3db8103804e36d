#include "runtime/containers/owning_ptr_array.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

// An item that records its own deletion, so a test sees which items a
// container freed and which it left alive.
struct Tracked {
  int* deletions;
};

class TrackingArray : public OwningPtrArray {
 public:
  void DeleteItem(void* item) override {
    ++*static_cast<Tracked*>(item)->deletions;
    OwningPtrArray::DeleteItem(item);
  }
};

Tracked* NewTracked(int* deletions) {
  auto* t = static_cast<Tracked*>(MemAlloc(sizeof(Tracked)));
  t->deletions = deletions;
  return t;
}

TEST(OwningPtrArray, StoresTheVeryPointerAndKeepsPtrArraySlots) {
  OwningPtrArray a;
  a.InitUnowned();
  EXPECT_EQ(a.owns, 0);
  int local = 7;
  ASSERT_TRUE(a.Append(&local));
  EXPECT_EQ(a.Get(0), &local);  // no duplicate made
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a.Size(), 1);
  EXPECT_EQ(a.capacity, 51);    // resize to 1 grows to 1 + 50
  EXPECT_FALSE(a.ItemsDiffer(&local, &local));
  EXPECT_TRUE(a.ItemsDiffer(&local, &a));
  a.Destroy();  // owns clear: the stack item is not freed
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.items, nullptr);
}

TEST(OwningPtrArray, DestroyWithOwnsClearLeavesItemsAlive) {
  int deletions = 0;
  Tracked* kept[3];
  OwningPtrArray a;
  a.InitUnowned();
  for (Tracked*& t : kept) {
    t = NewTracked(&deletions);
    ASSERT_TRUE(a.Append(t));
  }
  a.Destroy();
  // Still ours to free: writing to them is fine under the sanitizer.
  for (Tracked* t : kept) {
    t->deletions = nullptr;
    MemFree(t);
  }
}

TEST(OwningPtrArray, DestroyWithOwnsSetFreesEveryNonNullItemOnce) {
  int deletions = 0;
  TrackingArray a;
  a.Init();
  EXPECT_EQ(a.owns, 1);
  ASSERT_TRUE(a.Append(NewTracked(&deletions)));
  ASSERT_TRUE(a.Resize(3));  // a null slot between items
  ASSERT_TRUE(a.Set(2, NewTracked(&deletions)));
  EXPECT_EQ(a.Count(), 2);
  a.Clear();  // through the subclass's DeleteItem
  EXPECT_EQ(deletions, 2);
  a.Destroy();
  EXPECT_EQ(deletions, 2);
}

TEST(DynArrayAppendInt, AppendsAtTheMultipleOfFourBelowTheUsedLength) {
  struct Case {
    int32_t used;
    int32_t sizeAfter;
    int32_t offset;
  };
  const Case cases[] = {{0, 4, 0}, {3, 4, 0}, {4, 8, 4}, {6, 8, 4}, {8, 12, 8}};
  for (const Case& c : cases) {
    DynArray a;
    a.Init();
    if (c.used) {
      ASSERT_TRUE(a.Resize(c.used));
      std::memset(a.At(0), 0xAB, size_t(c.used));
    }
    const int32_t value = 0x12345678;
    int32_t* slot = DynArrayAppendInt(&a, &value);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(a.Size(), c.sizeAfter) << c.used;
    EXPECT_EQ(reinterpret_cast<uint8_t*>(slot) - a.At(0), c.offset) << c.used;
    int32_t stored = 0;
    std::memcpy(&stored, a.At(c.offset), 4);
    EXPECT_EQ(stored, value) << c.used;
    a.Destroy();
  }
}

TEST(DynArrayAppendInt, ReadsTheValueThroughThePointer) {
  DynArray a;
  a.Init();
  int32_t v = 1;
  for (int i = 0; i < 30; i++) {
    v = i * 3;
    ASSERT_NE(DynArrayAppendInt(&a, &v), nullptr);
  }
  ASSERT_EQ(a.Count<int32_t>(), 30);
  for (int i = 0; i < 30; i++) EXPECT_EQ(a.Item<int32_t>(i), i * 3);
  a.Destroy();
}

}  // namespace
