#include "runtime/containers/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "runtime/memory/heap.h"

namespace {

TEST(ByteBuffer, SizedInitAndFirstResizeAllocateHundredSpare) {
  ByteBuffer b;
  b.InitSized(0);
  EXPECT_EQ(b.Data(), nullptr);
  ASSERT_EQ(b.Resize(10), 1);
  EXPECT_EQ(b.Size(), 10);
  EXPECT_EQ(b.Capacity(), 110);
  for (int i = 0; i < 10; i++) EXPECT_EQ(*b.At(i), 0);
  b.Destroy();

  ByteBuffer s;
  s.InitSized(5);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Capacity(), 105);
  s.Destroy();
}

TEST(ByteBuffer, ShrinkThenGrowWithinCapacityKeepsOldBytes) {
  ByteBuffer b;
  b.Init();
  ASSERT_EQ(b.Resize(10), 1);
  for (int i = 0; i < 10; i++) *b.At(i) = uint8_t(i + 1);
  uint8_t* data = b.Data();
  b.Resize(4);
  b.Resize(10);
  EXPECT_EQ(b.Data(), data);
  for (int i = 4; i < 10; i++) EXPECT_EQ(*b.At(i), i + 1);
  // Growing past the capacity reallocates and keeps the used bytes.
  b.Resize(200);
  EXPECT_NE(b.Data(), data);
  EXPECT_EQ(b.Capacity(), 300);
  for (int i = 0; i < 10; i++) EXPECT_EQ(*b.At(i), i + 1);
  for (int i = 10; i < 200; i++) ASSERT_EQ(*b.At(i), 0);
  b.Destroy();
}

TEST(ByteBuffer, SharedBlockSeesResizeUnlessMadeUnique) {
  ByteBuffer a, b;
  a.Init();
  a.Resize(8);
  std::memcpy(a.At(0), "abcdefgh", 8);
  b.InitCopy(a);
  EXPECT_EQ(a.Refs(), 2);
  b.Resize(20);
  EXPECT_EQ(a.Size(), 20);  // one block, seen by both

  b.MakeUnique();
  EXPECT_EQ(a.Refs(), 1);
  EXPECT_EQ(b.Refs(), 1);
  EXPECT_NE(a.Data(), b.Data());
  EXPECT_EQ(b.Size(), 20);
  *b.At(0) = 'X';
  b.Resize(30);
  EXPECT_EQ(a.Size(), 20);
  EXPECT_EQ(*a.At(0), 'a');
  EXPECT_EQ(0, std::memcmp(b.At(1), "bcdefgh", 7));
  a.Destroy();
  b.Destroy();
}

TEST(ByteBuffer, ResizeToZeroOfSharedBufferLeavesOtherIntact) {
  ByteBuffer a, b;
  a.Init();
  a.Resize(4);
  std::memcpy(a.At(0), "wxyz", 4);
  b.InitCopy(a);
  b.Resize(0);
  EXPECT_EQ(b.Size(), 0);
  EXPECT_EQ(b.Data(), nullptr);
  EXPECT_EQ(b.Refs(), 1);
  EXPECT_EQ(a.Refs(), 1);
  EXPECT_EQ(a.Size(), 4);
  EXPECT_EQ(0, std::memcmp(a.At(0), "wxyz", 4));
  a.Destroy();
  b.Destroy();
}

TEST(ByteBuffer, AssignCopyFromAndAttach) {
  ByteBuffer a, b, c;
  a.Init();
  b.Init();
  c.Init();
  a.Resize(3);
  std::memcpy(a.At(0), "abc", 3);
  b.Assign(a);
  EXPECT_EQ(a.block, b.block);
  EXPECT_EQ(a.Refs(), 2);
  b.Assign(b);  // self-assignment keeps the block
  EXPECT_EQ(a.Refs(), 2);

  c.CopyFrom(a);
  EXPECT_NE(c.Data(), a.Data());
  EXPECT_EQ(c.Size(), 3);
  EXPECT_EQ(c.Capacity(), 3);
  EXPECT_EQ(c.Equals(a), 1);
  *c.At(0) = 'z';
  EXPECT_EQ(c.Equals(a), 0);

  // Attach on a shared buffer drops its reference and takes a fresh block.
  void* mem = MemAlloc(6);
  std::memcpy(mem, "123456", 6);
  b.Attach(mem, 6);
  EXPECT_EQ(a.Refs(), 1);
  EXPECT_EQ(b.Size(), 6);
  EXPECT_EQ(b.Data(), mem);
  a.Destroy();
  b.Destroy();
  c.Destroy();
}

TEST(ByteBuffer, FillByElementSize) {
  ByteBuffer b;
  b.Init();
  b.Resize(10);
  uint32_t v = 0xA1B2C3D4;
  ASSERT_EQ(b.Fill(&v, -1, 4), 1);  // over the used size: 2 elements
  EXPECT_EQ(b.Size(), 10);
  uint32_t got[2];
  std::memcpy(got, b.At(0), 8);
  EXPECT_EQ(got[0], v);
  EXPECT_EQ(got[1], v);
  EXPECT_EQ(*b.At(8), 0);

  uint16_t h = 0x1234;
  ASSERT_EQ(b.Fill(&h, 3, 2), 1);
  EXPECT_EQ(b.Size(), 6);
  for (int i = 0; i < 3; i++) {
    uint16_t x;
    std::memcpy(&x, b.At(2 * i), 2);
    EXPECT_EQ(x, 0x1234);
  }
  const char triple[3] = {'a', 'b', 'c'};
  ASSERT_EQ(b.Fill(triple, 2, 3), 1);
  EXPECT_EQ(0, std::memcmp(b.At(0), "abcabc", 6));
  uint8_t byte = 7;
  ASSERT_EQ(b.Fill(&byte, 5, 1), 1);
  EXPECT_EQ(b.Size(), 5);
  EXPECT_EQ(*b.At(4), 7);
  b.Destroy();
}

TEST(ByteBuffer, EqualsTreatsEmptyAsEqual) {
  ByteBuffer a, b;
  a.Init();
  b.Init();
  a.Resize(5);
  a.Resize(0);
  EXPECT_EQ(a.Equals(b), 1);
  a.Resize(2);
  EXPECT_EQ(a.Equals(b), 0);
  a.Destroy();
  b.Destroy();
}

TEST(ByteBuffer, NegativeSizesAreRefused) {
  ByteBuffer b;
  b.Init();
  b.Resize(4);
  EXPECT_EQ(b.Resize(-1), 0);
  EXPECT_EQ(b.Size(), 4);
  uint8_t x = 1;
  EXPECT_EQ(b.Fill(&x, 1, 0), 0);
  EXPECT_EQ(b.Fill(&x, INT32_MAX, 4), 0);
  EXPECT_EQ(b.Size(), 4);
  b.Destroy();
}

TEST(ByteBuffer, DisposeOfHeapObjectsAndCountedArray) {
  auto* d = new (MemAlloc(sizeof(DynArray))) DynArray;
  d->Init();
  d->Resize(3 * sizeof(int32_t));
  d->Item<int32_t>(2) = 42;
  EXPECT_EQ(d->Count<int32_t>(), 3);
  EXPECT_EQ(d->Item<int32_t>(2), 42);
  ByteBuffer* base = d;
  base->Dispose(1);  // frees data, block and the object

  CountedArray c;
  c.count = 9;
  c.Init();
  EXPECT_EQ(c.count, 0);
  c.Dispose(0);
  EXPECT_EQ(c.block, nullptr);
}

}  // namespace
