/*
 * Tests the pointer array, the string hash and the growing pointer list, with stored items mostly
 * taken from the engine heap. Ownership is checked in three ways: by slots that turn null, by a
 * subclass that counts deletions, and by comparing the heap's free bytes before and after. Arrays,
 * lists and tables are set up with Init and given back with Destroy or Dispose, not by
 * constructors and destructors.
 */
#include "runtime/containers/ptr_array.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/containers/ptr_list.h"
#include "runtime/containers/string_hash.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/mem_pool.h"

namespace {

// Free bytes of every pool of the engine heap (the reserve pool included).
int64_t HeapFreeBytes() {
  int64_t sum = 0;
  // Pools that don't exist are skipped, so two sums can be compared only if the same pools existed
  // for both.
  for (int i = -1; i <= 7; i++)
    if (MemPool* pool = MemPoolGet(i)) sum += PoolFreeBytes(pool);
  return sum;
}

// Returns a heap block holding tag. It has to be freed with MemFree, which is left to the array
// that takes it.
void* Block(int tag) {
  auto* p = static_cast<int*>(MemAlloc(sizeof(int)));
  *p = tag;
  return p;
}

TEST(PtrArray, ResizeGrowsByFiftyAndCountsOnlyItems) {
  PtrArray a;
  a.Init();
  ASSERT_EQ(a.Resize(3), 1);
  EXPECT_EQ(a.Size(), 3);
  // Growth allocates the requested size plus 50: 3 gives 53, and 54, the first size beyond that,
  // gives 104.
  EXPECT_EQ(a.capacity, 53);
  EXPECT_EQ(a.Count(), 0);
  for (int i = 0; i < 3; i++) EXPECT_EQ(a.Get(i), nullptr);
  int x = 1;
  a.Set(1, &x);
  EXPECT_EQ(a.Count(), 1);
  void** slots = a.items;
  a.Resize(53);
  EXPECT_EQ(a.items, slots);  // within the capacity
  a.Resize(54);
  EXPECT_EQ(a.capacity, 104);
  EXPECT_EQ(a.Get(1), &x);
  // With a size of 54 the last valid index is 53, although the capacity would hold more.
  EXPECT_EQ(a.Set(54, &x), 0);  // outside the size
  a.Destroy();  // not owning: &x is not freed
  EXPECT_EQ(a.items, nullptr);
}

TEST(PtrArray, OwningArrayFreesRemovedItems) {
  PtrArray a;
  a.Init();
  // Set after Init, which leaves the array not owning, as the test above relies on.
  a.owns = 1;
  a.Resize(3);
  for (int i = 0; i < 3; i++) a.Set(i, Block(i));
  EXPECT_EQ(a.Count(), 3);
  a.Resize(1);  // frees two items (ASan reports leaks otherwise)
  EXPECT_EQ(a.Count(), 1);
  // Slots that come back into use must read null and not show the pointers freed by the shrink.
  a.Resize(3);
  EXPECT_EQ(a.Get(1), nullptr);
  EXPECT_EQ(a.Get(2), nullptr);
  a.Set(0, nullptr);  // frees the item
  EXPECT_EQ(a.Count(), 0);
  a.Set(2, Block(7));
  // Frees the item and empties its slot, but the size stays 3.
  a.RemoveAt(2);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Size(), 3);
  // Leaves one item in place for Destroy to free.
  a.Set(1, Block(8));
  a.Destroy();
}

// A subclass that stores copies and counts deletions.
class CopyingArray : public PtrArray {
 public:
  // Set stores what this returns, not the caller's pointer. Null refuses the item: Set then gives
  // 0 and the slot stays as it was. The copy comes from the heap so that DeleteItem can free it.
  void* DuplicateItem(void* item) override {
    if (*static_cast<int*>(item) < 0) return nullptr;
    return Block(*static_cast<int*>(item));
  }
  void DeleteItem(void* item) override {
    deleted++;
    MemFree(item);
  }
  int deleted = 0;
};

TEST(PtrArray, SubclassDuplicatesOnStoreAndDeletesOnClear) {
  CopyingArray a;
  a.Init();
  a.Resize(2);
  int v = 5;
  ASSERT_EQ(a.Set(0, &v), 1);
  EXPECT_NE(a.Get(0), &v);
  EXPECT_EQ(*static_cast<int*>(a.Get(0)), 5);
  int bad = -1;
  EXPECT_EQ(a.Set(1, &bad), 0);
  EXPECT_EQ(a.Get(1), nullptr);
  PtrArray* base = &a;
  base->Clear();  // virtual: reaches the subclass's DeleteItem
  EXPECT_EQ(a.deleted, 1);
  EXPECT_EQ(a.Size(), 0);
  // Clear gives up the slot block as well, unlike a shrinking Resize.
  EXPECT_EQ(a.capacity, 0);
  a.Destroy();
}

TEST(PtrArray, PlainArrayDisposeFreesOwnedBlocks) {
  void* probe = MemAlloc(1);  // the heap's pools come into being at the first allocation
  ASSERT_NE(probe, nullptr);
  MemFree(probe);
  int64_t before = HeapFreeBytes();
  // Built in heap memory because Dispose(1) returns the object itself to that heap; the array must
  // not be used afterwards.
  auto* a = new (MemAlloc(sizeof(PlainPtrArray))) PlainPtrArray;
  a->Init();
  a->owns = 1;
  a->Resize(2);
  a->Set(0, Block(1));
  a->Set(1, Block(2));
  EXPECT_LT(HeapFreeBytes(), before);
  PtrArrayBase* base = a;
  base->Dispose(1);
  EXPECT_EQ(HeapFreeBytes(), before) << "the items, the slots and the array itself go back";
}

// A key that owns a heap copy of its text. Dispose frees the text, and with bit 0 of flags the key
// too. The test disposes only the probe it never added; the added keys are left to the table.
struct Key : HashKey {
  static Key* Make(const char* s) {
    auto* k = new (MemAlloc(sizeof(Key))) Key;
    k->length = int32_t(std::strlen(s));
    k->bytes = MemStrDup(s);
    return k;
  }
  void Dispose(int32_t flags) override {
    MemFree(bytes);
    if (flags & 1) MemFree(this);
  }
};

TEST(StringHash, HashBucketGrowthAndShadowing) {
  EXPECT_EQ(StringHashOf("a", 1), 97u);
  // Each step multiplies by 17 and adds the next byte: 97 * 17 + 98 = 1747.
  EXPECT_EQ(StringHashOf("ab", 2), 97u * 17 + 98);
  StringHash h;
  h.Init(1);
  int32_t bucket = -1;
  Key* a = Key::Make("a");
  h.Add(a, reinterpret_cast<void*>(1));
  ASSERT_NE(h.FindEntry(a, &bucket), nullptr);
  // 97 % 7 = 6, with the seven buckets the table starts with.
  EXPECT_EQ(bucket, 6);

  const char* names[] = {"b", "c", "dd", "eee", "f", "gg"};
  // The small integers cast to pointers are mere labels and are never dereferenced.
  for (int i = 0; i < 6; i++) h.Add(Key::Make(names[i]), reinterpret_cast<void*>(intptr_t(i + 2)));
  EXPECT_EQ(h.bucketCount, 7);
  h.Add(Key::Make("h"), reinterpret_cast<void*>(8));  // the eighth entry grows the table
  EXPECT_EQ(h.bucketCount, 15);
  EXPECT_EQ(h.Lookup("a"), reinterpret_cast<void*>(1));
  for (int i = 0; i < 6; i++) EXPECT_EQ(h.Lookup(names[i]), reinterpret_cast<void*>(intptr_t(i + 2)));
  // Equal keys count as separate entries. Growth comes when entries outnumber buckets, to twice
  // the count plus one: 8 entries give 15, 16 give 31, and 36 give 63.
  for (int i = 0; i < 8; i++) h.Add(Key::Make("x"), reinterpret_cast<void*>(intptr_t(100 + i)));
  EXPECT_EQ(h.bucketCount, 31);
  for (int i = 0; i < 20; i++) h.Add(Key::Make("y"), nullptr);
  EXPECT_EQ(h.bucketCount, 63);

  // The latest "z" shadows the earlier one until it is removed.
  h.Add(Key::Make("z"), reinterpret_cast<void*>(10));
  h.Add(Key::Make("z"), reinterpret_cast<void*>(11));
  Key* probe = Key::Make("z");
  EXPECT_EQ(h.Lookup(probe), reinterpret_cast<void*>(11));
  EXPECT_EQ(h.Remove(probe), reinterpret_cast<void*>(11));
  EXPECT_EQ(h.Lookup(probe), reinterpret_cast<void*>(10));
  EXPECT_EQ(h.Remove(probe), reinterpret_cast<void*>(10));
  EXPECT_EQ(h.Remove(probe), nullptr);
  EXPECT_EQ(h.Lookup("missing"), nullptr);
  probe->Dispose(1);
  h.Destroy();
}

TEST(PtrList, GrowsByDoublingOrIncrement) {
  PtrList l;
  l.Init();
  int dummy;
  int caps[3] = {};
  for (int i = 0; i < 17; i++) {
    l.Append(&dummy);
    // The capacity is sampled after the 8th, 9th and 17th append, on both sides of the first
    // doubling and just past the second.
    if (i == 7) caps[0] = l.capacity;
    if (i == 8) caps[1] = l.capacity;
    if (i == 16) caps[2] = l.capacity;
  }
  EXPECT_EQ(caps[0], 8);
  EXPECT_EQ(caps[1], 16);
  EXPECT_EQ(caps[2], 32);
  EXPECT_EQ(l.count, 17);
  l.Destroy();

  l.Init();
  l.increment = 5;
  for (int i = 0; i < 14; i++) l.Append(reinterpret_cast<void*>(intptr_t(i)));
  // A first block of 8 and two steps of 5 make 8, 13, 18; 14 items don't fit in 13.
  EXPECT_EQ(l.capacity, 18);
  for (int i = 0; i < 14; i++) EXPECT_EQ(l.Get(i), reinterpret_cast<void*>(intptr_t(i)));
  l.Destroy();
}

}  // namespace
