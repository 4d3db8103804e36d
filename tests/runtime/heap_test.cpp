#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"

namespace {

char* Addr(const void* p) { return static_cast<char*>(const_cast<void*>(p)); }
char* PoolEnd(const MemPool* pool) { return Addr(pool) + pool->end; }
uint32_t PayloadSize(const void* p) {
  return reinterpret_cast<const MemBlock*>(Addr(p) - 8)->size & ~kBlockUsed;
}
int PoolIndexOf(const void* p) {
  MemPool* pool = MemPoolFind(p);
  for (int i = -1; i < 8; ++i)
    if (pool && MemPoolGet(i) == pool) return i;
  return -99;
}

class HeapTest : public ::testing::Test {
 protected:
  EngineHeapScope heap_;
};

TEST(HeapLayout, DefaultBudgetIsReducedBySystemPoolsAndSetAside) {
  int32_t total = EngineHeapSize();
  EXPECT_EQ(total, 10485760);
  MemPoolLayout(&total);
  EXPECT_EQ(total, 9927680);
  EXPECT_EQ(g_MemLayout.mode, 0);
  EXPECT_EQ(g_MemLayout.arenaSize, 1048500);
  EXPECT_EQ(CacheLimitForHeap(), 730);
}

struct ModeRow {
  int mode;
  int32_t small, pool0, pool7, reserve, mainBlock;
};

TEST(HeapLayout, PoolSizesForEveryMode) {
  const ModeRow rows[] = {
      {0, 348300, 1462700, 5316500, 524200, 8879200},
      {1, 33200, 174600, 8495100, 51200, 8879100},
      {2, 66800, 343200, 8124900, 102400, 8879100},
      {3, 149300, 850700, 7122500, 524200, 8879200},
      {4, 696700, 1044600, 3644200, 524200, 8879200},
  };
  for (const ModeRow& r : rows) {
    SCOPED_TRACE(r.mode);
    EngineHeapScope scope;
    g_MemLayout.mode = r.mode;
    void* p = MemAlloc(16);  // the first allocation lays the pools out
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g_MemLayout.mainBlockSize, r.mainBlock);
    EXPECT_EQ(g_MemLayout.reserveSize, r.reserve);
    EXPECT_EQ(MemPoolGet(0)->size, uint32_t(r.pool0));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(MemPoolGet(i)->size, uint32_t(r.small));
    EXPECT_EQ(MemPoolGet(7)->size, uint32_t(r.pool7));
    EXPECT_EQ(MemPoolGet(-1)->size, uint32_t(r.reserve));
    EXPECT_EQ(g_PageCacheWindow, 9);
    // Pools lie in order behind the 32-byte table, each within the block; a
    // header that would start on an 8-byte boundary starts 4 bytes later.
    const char* main = g_EngineHeap->mainBlock;
    EXPECT_EQ(g_EngineHeap->poolTable[0], reinterpret_cast<uintptr_t>(main) % 8 == 0 ? 36u : 32u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_LE(PoolEnd(MemPoolGet(i)), main + r.mainBlock);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(MemPoolGet(i)) % 8, 4u) << "pool " << i;
      if (i) {
        char* packed = Addr(MemPoolGet(i - 1)) + MemPoolGet(i - 1)->size + 20;
        EXPECT_EQ(Addr(MemPoolGet(i)), packed + (reinterpret_cast<uintptr_t>(packed) % 8 == 0 ? 4 : 0));
      }
    }
  }
}

// A fresh pool's one free block is its size less the 8-byte block header when
// the size is a multiple of 8, and 4 bytes less again otherwise, wherever the
// pool lies; the memory report's free figures follow from it.
TEST(HeapLayout, FreshPoolsFreeTheirSizeLessEight) {
  struct Figures {
    int mode;
    int32_t small, pool0, pool7, reserve;
  } rows[] = {
      {0, 348288, 1462688, 5316488, 524192},
      {1, 33192, 174592, 8495088, 51192},
      {2, 66792, 343192, 8124888, 102392},
      {3, 149288, 850688, 7122488, 524192},
      {4, 696688, 1044592, 3644192, 524192},
  };
  for (const Figures& r : rows) {
    SCOPED_TRACE(r.mode);
    EngineHeapScope scope;
    g_MemLayout.mode = r.mode;
    void* p = MemAlloc(16);  // lays the pools out
    ASSERT_NE(p, nullptr);
    MemFree(p);
    auto freeOf = [](int i) {
      MemPoolStats st = PoolWalk(MemPoolGet(i));
      EXPECT_EQ(st.freeCount, 1) << "pool " << i;
      return st.freeBytes;
    };
    EXPECT_EQ(freeOf(-1), r.reserve);
    EXPECT_EQ(freeOf(0), r.pool0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(freeOf(i), r.small) << "pool " << i;
    EXPECT_EQ(freeOf(7), r.pool7);
  }
}

TEST(HeapLayout, FormatChoosesMode) {
  const struct { int format, mode; } cases[] = {{21, 1}, {30, 1}, {1, 2}, {0, 0}, {6, 0}, {18, 0}, {31, 0}};
  for (auto c : cases) {
    EXPECT_EQ(MemSetModeForFormat(c.format), c.format);
    EXPECT_EQ(g_MemLayout.mode, c.mode) << c.format;
  }
  // A workbook keeps mode 0 on every screen: its reader's cells live in the
  // small pools that modes 3 and 4 shrink.
  EngineScreen saved = g_EngineScreen;
  const struct { int32_t w, h; } screens[] = {{480, 640}, {640, 480}, {480, 480}, {240, 320}};
  for (auto sc : screens) {
    g_EngineScreen.width = sc.w;
    g_EngineScreen.height = sc.h;
    g_MemLayout.mode = 1;
    MemSetModeForFormat(5);
    EXPECT_EQ(g_MemLayout.mode, 0) << sc.w << "x" << sc.h;
  }
  g_EngineScreen = saved;
  g_MemLayout.mode = 0;
}

TEST(HeapLayout, SmallBudgetsShrinkThePageCacheWindow) {
  EngineHeapScope scope(4 * 1048576);
  ASSERT_NE(MemAlloc(8), nullptr);
  EXPECT_EQ(g_PageCacheWindow, 3);
  EXPECT_GT(MemPoolGet(7)->size, 0u);
}

TEST_F(HeapTest, AllocationBoundariesAndRoundRobin) {
  EXPECT_EQ(MemAlloc(0), nullptr);
  g_SmallPoolCursor = 2;  // its start value: the process's first small request goes to pool 3
  void* one = MemAlloc(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(PoolIndexOf(one), 3);
  EXPECT_EQ(PayloadSize(one), 8u);
  for (int expect : {4, 5, 6, 1, 2, 3}) EXPECT_EQ(PoolIndexOf(MemAlloc(24)), expect);
  void* small = MemAlloc(10239);
  int idx = PoolIndexOf(small);
  EXPECT_TRUE(idx >= 1 && idx <= 6);
  EXPECT_EQ(PayloadSize(small), 10240u);
  EXPECT_EQ(PoolIndexOf(MemAlloc(10240)), 7);
  // Large requests that fit nowhere give null; they never run the fatal exit.
  EXPECT_EQ(MemAlloc(6000000), nullptr);
  EXPECT_EQ(MemAlloc(size_t(1) << 40), nullptr);
  // Every payload is 8-byte aligned on this host.
  for (size_t n : {1, 3, 8, 13, 100, 5000, 20000})
    EXPECT_EQ(reinterpret_cast<uintptr_t>(MemAlloc(n)) % 8, 0u) << n;
  // Pool 7 full: a large request gives null although small pools have room.
  while (MemAlloc(100000)) {
  }
  while (MemAlloc(10240)) {
  }
  EXPECT_EQ(MemAlloc(10240), nullptr);
  EXPECT_GT(PoolWalk(MemPoolGet(1)).largestFree, 100000);
}

TEST_F(HeapTest, LargeBlocksComeFromThePoolTopDownward) {
  void* a = MemAlloc(20000);
  MemPool* pool7 = MemPoolGet(7);
  void* b = MemAlloc(20000);
  EXPECT_EQ(Addr(a) + 20000, PoolEnd(pool7));
  EXPECT_EQ(Addr(b) + 20000 + 8, Addr(a));
}

TEST_F(HeapTest, LargeRequestRoomIsThePoolSpanThatLargeBlocksShare) {
  EXPECT_EQ(MemLargeRequestRoom(), 0) << "no heap yet";
  MemFree(MemAlloc(8));
  const int64_t room = MemLargeRequestRoom();
  const MemPool* pool7 = MemPoolGet(7);
  EXPECT_EQ(room, int64_t(pool7->end) - pool7->first);
  // One block spans the room less its header; a byte more is refused, and
  // two large blocks held at once leave out a header each.
  EXPECT_EQ(MemAlloc(size_t(room - 8 + 1)), nullptr);
  void* whole = MemAlloc(size_t(room - 8));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(MemAlloc(kSmallRequestLimit), nullptr);
  MemFree(whole);
  const int64_t half = room / 2 & ~int64_t{7};
  ASSERT_NE(MemAlloc(size_t(half)), nullptr);
  EXPECT_EQ(MemAlloc(size_t(room - half - 8)), nullptr);
  EXPECT_NE(MemAlloc(size_t(room - half - 16)), nullptr);
}

TEST_F(HeapTest, SplitOnlyWhenTheRestHoldsABlock) {
  void* top = MemAlloc(20000);
  void* mid = MemAlloc(20000);
  void* low = MemAlloc(20000);
  ASSERT_TRUE(top && mid && low);
  MemFree(mid);  // a free block of exactly 20,000 between two used ones
  // S - need = 16: split; the handed-out part is the top end, the rest keeps 8 bytes.
  void* split = MemAlloc(20000 - 16);
  EXPECT_EQ(split, Addr(mid) + 16);
  EXPECT_EQ(PayloadSize(mid), 8u);
  MemFree(split);
  // S - need = 8: the whole block is handed out.
  void* whole = MemAlloc(20000 - 8);
  EXPECT_EQ(whole, mid);
  EXPECT_EQ(PayloadSize(whole), 20000u);
}

TEST_F(HeapTest, BestFitPrefersTheSmallestAdequateBlock) {
  std::vector<void*> v;
  for (int n : {30000, 1000, 16000, 1000, 12000, 1000}) v.push_back(MemAlloc(size_t(n) + 10240));
  MemFree(v[0]);
  MemFree(v[2]);
  MemFree(v[4]);
  // Free blocks of 40,240, 26,240 and 22,240 bytes (and the pool's rest).
  EXPECT_EQ(MemAlloc(22240), v[4]);
  // The next larger free block is split; its top end is handed out.
  EXPECT_EQ(MemAlloc(22248), Addr(v[2]) + 26240 - 22248);
}

TEST_F(HeapTest, FreeCoalescesNeighboursAndIgnoresBadPointers) {
  void* a = MemAlloc(20000);
  void* b = MemAlloc(20000);
  void* c = MemAlloc(20000);
  void* guard = MemAlloc(20000);
  for (void* p : {a, b, c, guard}) std::memset(p, 0, 20000);
  MemPool* pool = MemPoolGet(7);
  MemPoolStats before = PoolWalk(pool);
  MemFree(a);
  MemFree(c);
  EXPECT_EQ(PoolWalk(pool).freeCount, before.freeCount + 2);
  MemFree(b);  // between two free neighbours: one block spans all three
  MemPoolStats after = PoolWalk(pool);
  EXPECT_EQ(after.freeCount, before.freeCount + 1);
  EXPECT_EQ(after.largestFree >= 3 * 20000 + 16, true);
  EXPECT_EQ(PayloadSize(c), 3u * 20000 + 16);

  // Second release, interior, foreign, stack and unaligned pointers change nothing.
  int local = 0;
  void* foreign = std::malloc(64);
  void* bad_pointers[] = {b, Addr(guard) + 8, Addr(guard) + 3, foreign, &local, Addr(pool) + pool->end};
  for (void* bad : bad_pointers) {
    MemFree(bad);
    MemPoolStats now = PoolWalk(pool);
    EXPECT_EQ(now.freeCount, after.freeCount);
    EXPECT_EQ(now.freeBytes, after.freeBytes);
  }
  EXPECT_EQ(MemRealloc(foreign, 100), nullptr);
  EXPECT_EQ(MemRealloc(b, 100), nullptr) << "a block not in use";
  std::free(foreign);
  MemFree(guard);
  EXPECT_EQ(PoolWalk(pool).freeCount, 1);
  EXPECT_EQ(PoolWalk(pool).freeBytes, int32_t(pool->end - pool->first - 8));
}

TEST_F(HeapTest, ReallocInPlaceAndMoving) {
  EXPECT_EQ(MemRealloc(nullptr, 0), nullptr);
  auto* p = static_cast<char*>(MemRealloc(nullptr, 20000));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 20000; ++i) p[i] = char(i);
  EXPECT_EQ(MemRealloc(p, 19992), p);  // shrinking by 8: unchanged
  EXPECT_EQ(PayloadSize(p), 20000u);
  auto* below = static_cast<char*>(MemAlloc(20000));  // lies below p
  EXPECT_EQ(MemRealloc(below, 12000), below);         // the tail is cut off and merged
  EXPECT_EQ(PayloadSize(below), 12000u);
  MemFree(p);
  // Growing into the free block above keeps the address.
  EXPECT_EQ(MemRealloc(below, 30000), below);
  EXPECT_EQ(PayloadSize(below), 30000u);
  // With a used block above, growing moves and keeps the contents.
  auto* under = static_cast<char*>(MemAlloc(11000));
  std::memset(under, 0x5A, 11000);
  auto* moved = static_cast<char*>(MemRealloc(under, 40000));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, under);
  for (int i = 0; i < 11000; ++i) ASSERT_EQ(moved[i], 0x5A);
  EXPECT_EQ(MemRealloc(moved, 0), nullptr);
  EXPECT_EQ(MemRealloc(below, size_t(1) << 40), nullptr);  // too big: unchanged
  EXPECT_EQ(PayloadSize(below), 30000u);
}

TEST_F(HeapTest, CallocZeroesAndRefusesWrappingProducts) {
  auto* p = static_cast<unsigned char*>(MemCalloc(3, 7));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(MemCalloc(size_t(1) << 33, size_t(1) << 32), nullptr);
  EXPECT_EQ(MemCalloc(0x40000001, 4), nullptr);
  char* s = MemStrDup("lantern");
  EXPECT_STREQ(s, "lantern");
  EXPECT_EQ(MemStrDup(nullptr), nullptr);
}

TEST_F(HeapTest, SmallRequestSources) {
  ASSERT_NE(MemAlloc(8), nullptr);
  g_EngineHeap->smallSource = kSmallSourceReserve;
  EXPECT_EQ(PoolIndexOf(MemAlloc(5119)), -1);
  int idx = PoolIndexOf(MemAlloc(5120));
  EXPECT_TRUE(idx >= 1 && idx <= 6);
  g_EngineHeap->smallSource = kSmallSourcePool0;
  EXPECT_EQ(PoolIndexOf(MemAlloc(100)), 0);
  // An exhausted reserve pool moves the source on to pool 0, which it keeps.
  g_EngineHeap->smallSource = kSmallSourceReserve;
  while (PoolIndexOf(MemAlloc(4096)) == -1) {
  }
  EXPECT_EQ(g_EngineHeap->smallSource, kSmallSourcePool0);
  EXPECT_EQ(PoolIndexOf(MemAlloc(4096)), 0);
}

TEST_F(HeapTest, DisabledHeapIgnoresFreesAndRefusesAllocations) {
  void* p = MemAlloc(64);
  g_EngineHeap->enabled = 0;
  EXPECT_EQ(MemAlloc(64), nullptr);
  MemFree(p);
  g_EngineHeap->enabled = 1;
  EXPECT_EQ(PayloadSize(p), 64u);
  EXPECT_TRUE(reinterpret_cast<MemBlock*>(Addr(p) - 8)->size & kBlockUsed);
  // Releasing the heap drops every block; the next allocation lays it out anew.
  MemHeapRelease();
  EXPECT_EQ(MemPoolGet(0), nullptr);
  MemFree(p);  // outlived the close: ignored
  g_MemLayout.mode = 1;
  ASSERT_NE(MemAlloc(64), nullptr);
  EXPECT_EQ(MemPoolGet(1)->size, 33200u);
}

TEST_F(HeapTest, PressureTests) {
  EXPECT_EQ(MemIsTight(), 1) << "no pools yet";
  EXPECT_EQ(MemSmallPoolsFull(), 1);
  ASSERT_NE(MemAlloc(8), nullptr);
  EXPECT_EQ(MemIsTight(), 0);
  EXPECT_EQ(MemSmallPoolsFull(), 0);
  // Pool 7 more than half used and its largest block below two screens.
  while (MemAlloc(400000)) {
  }
  EXPECT_EQ(MemIsTight(), 1);
  // Small pools with no more than a third free.
  for (int i = 0; i < 6 * 24; ++i) MemAlloc(10000);
  EXPECT_EQ(MemSmallPoolsFull(), 1);
}

TEST(HeapArena, BestFitFromTheTopAndNeverFatal) {
  EngineHeapScope scope;
  EXPECT_EQ(LargeArenaAlloc(0), nullptr);
  EXPECT_EQ(LargeArenaAlloc(-5), nullptr);
  void* a = LargeArenaAlloc(1000);
  ASSERT_NE(a, nullptr);
  MemPool* arena = g_EngineHeap->largeArena;
  EXPECT_EQ(arena->size, 1048480u);
  EXPECT_EQ(Addr(a) + 1000, PoolEnd(arena));
  EXPECT_EQ(MemPoolFind(a), nullptr) << "the arena is not a heap pool";
  EXPECT_EQ(LargeArenaAlloc(2000000), nullptr);
  void* b = LargeArenaAlloc(500);
  LargeArenaFree(a);
  LargeArenaFree(a);
  LargeArenaFree(b);
  EXPECT_EQ(PoolWalk(arena).freeCount, 1);
  MemLargeArenaRelease();
  EXPECT_EQ(g_EngineHeap->largeArena, nullptr);
}

TEST(HeapSysMem, PoolsCarveFromTheBottomAndMerge) {
  EngineHeapScope scope;
  EXPECT_EQ(g_SysMemSmallPool->size, 32748u);
  EXPECT_EQ(g_SysMemLargePool->size, 1004u);
  EXPECT_EQ(SysMemAlloc(0), nullptr);
  EXPECT_EQ(SysMemAlloc(24576), nullptr) << "the large-request pool never holds one";
  void* a = SysMemAlloc(100);
  void* b = SysMemAlloc(200);
  void* c = SysMemAlloc(300);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(Addr(b), Addr(a) + 104 + 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
  SysMemFree(b);
  EXPECT_EQ(SysMemAlloc(150), b) << "best fit reuses the freed block";
  int local;
  SysMemFree(&local);
  SysMemFree(Addr(c) + 8);
  SysMemFree(a);
  SysMemFree(a);
  SysMemFree(b);
  SysMemFree(c);
  MemPoolStats st = PoolWalk(g_SysMemSmallPool);
  EXPECT_EQ(st.usedCount, 0);
  EXPECT_EQ(st.freeCount, 1);
  // Exhaustion gives null, never the fatal exit.
  while (SysMemAlloc(4000)) {
  }
  EXPECT_EQ(SysMemAlloc(4000), nullptr);
}

}  // namespace

namespace {
// What best fit must answer: the first block of the size-ordered free list,
// walked from its head, that holds the need.
uint32_t WalkedBestFit(const MemPool* pool, uint32_t need) {
  for (uint32_t cur = pool->freeHead; cur;) {
    const uint32_t* links = reinterpret_cast<const uint32_t*>(PoolPayload(pool, cur));
    if (BlockSize(PoolBlock(pool, cur)) >= need) return cur;
    cur = links[1];
  }
  return 0;
}

bool FreeListOrderedAndLinked(const MemPool* pool) {
  uint32_t prev = 0, lastSize = 0;
  for (uint32_t cur = pool->freeHead; cur;) {
    const uint32_t* links = reinterpret_cast<const uint32_t*>(PoolPayload(pool, cur));
    const MemBlock* b = PoolBlock(pool, cur);
    if (BlockUsed(b) || links[0] != prev || BlockSize(b) < lastSize) return false;
    lastSize = BlockSize(b);
    prev = cur;
    cur = links[1];
  }
  return true;
}
}  // namespace

// Thousands of mixed carves and releases over sizes of every class: the pool
// always picks the block a walk of its list would, and the list stays sorted.
TEST(HeapPool, BestFitAlwaysMatchesAWalkOfTheFreeList) {
  constexpr uint32_t kSize = 4u << 20;
  std::vector<uint64_t> memory(kSize / 8 + 8);
  MemPool* pool = PoolInit(memory.data(), kSize);
  std::vector<uint32_t> live;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  const uint32_t sizes[] = {8, 16, 24, 40, 96, 248, 256, 264, 1000, 4096, 5000, 24576, 70000, 300000};
  for (int step = 0; step < 20000; ++step) {
    uint32_t r = next() >> 8;
    if (live.empty() || r % 5 < 3) {
      uint32_t need = (sizes[r % 14] + (next() >> 20) % 64 * 8 + 7) & ~7u;
      uint32_t off = PoolBestFit(pool, need);
      ASSERT_EQ(off, WalkedBestFit(pool, need)) << "step " << step << " need " << need;
      if (!off) continue;
      void* p = PoolCarveTop(pool, off, need);
      live.push_back(uint32_t(static_cast<char*>(p) - reinterpret_cast<char*>(pool) - 8));
    } else {
      size_t i = r % live.size();
      PoolReleaseBlock(pool, live[i]);
      live[i] = live.back();
      live.pop_back();
    }
    ASSERT_TRUE(FreeListOrderedAndLinked(pool)) << "step " << step;
  }
  for (uint32_t off : live) PoolReleaseBlock(pool, off);
  EXPECT_EQ(PoolWalk(pool).freeCount, 1);
  EXPECT_EQ(PoolBestFit(pool, 8), pool->first);
}
