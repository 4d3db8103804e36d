// Block and free-list operations shared by the heap's pools and the arena.
#include "runtime/memory/mem_pool.h"

#include <cstddef>

namespace {
struct FreeLinks {
  uint32_t prev;
  uint32_t next;
};
FreeLinks* Links(const MemPool* pool, uint32_t off) {
  return reinterpret_cast<FreeLinks*>(PoolPayload(pool, off));
}

// The free list stays one size-ordered list, and best fit takes its first
// block that is large enough, as a walk from the head would. To find that
// block without the walk, each pool has a side index outside the pool: for
// every size class, the first block of the list in that class (classes are
// ordered intervals of sizes, so a class's blocks follow one another), and
// the list's last block. A pool without an index (more pools than slots)
// walks the list.
constexpr int kExactClasses = 32;  // sizes below 256, one class per 8 bytes
constexpr int kClassCount = kExactClasses + 24 * 4;

int SizeClass(uint32_t size) {
  if (size < 256) return int(size >> 3);
  int bit = 31 - __builtin_clz(size);  // 8..31
  return kExactClasses + (bit - 8) * 4 + int((size >> (bit - 2)) & 3);
}

struct PoolIndex {
  const MemPool* pool;
  uint32_t tail;
  uint32_t use;  // for replacing the least recently used slot
  uint32_t first[kClassCount];
};
constexpr int kIndexSlots = 16;
PoolIndex g_Indexes[kIndexSlots];
uint32_t g_IndexClock = 0;
PoolIndex* g_LastIndex = nullptr;

PoolIndex* IndexOf(const MemPool* pool) {
  if (g_LastIndex && g_LastIndex->pool == pool) return g_LastIndex;
  for (PoolIndex& x : g_Indexes) {
    if (x.pool == pool) {
      x.use = ++g_IndexClock;
      g_LastIndex = &x;
      return &x;
    }
  }
  return nullptr;
}

// A fresh index for a pool whose free list is the one block `off`.
void IndexReset(const MemPool* pool, uint32_t off) {
  PoolIndex* slot = nullptr;
  for (PoolIndex& x : g_Indexes)
    if (x.pool == pool) slot = &x;
  if (!slot) {
    slot = &g_Indexes[0];
    for (PoolIndex& x : g_Indexes)
      if (!x.pool || x.use < slot->use) slot = &x;
    if (slot->pool) {
      // The pool losing its slot walks its list from now on.
      if (g_LastIndex == slot) g_LastIndex = nullptr;
    }
  }
  slot->pool = pool;
  slot->use = ++g_IndexClock;
  for (uint32_t& f : slot->first) f = 0;
  slot->tail = off;
  if (off) slot->first[SizeClass(BlockSize(PoolBlock(pool, off)))] = off;
}
}  // namespace

MemPool* PoolInit(void* at, uint32_t size) {
  auto* pool = static_cast<MemPool*>(at);
  uintptr_t base = reinterpret_cast<uintptr_t>(at);
  uintptr_t lo = (base + sizeof(MemPool) + 7) & ~uintptr_t{7};
  uintptr_t hi = (base + sizeof(MemPool) + size) & ~uintptr_t{7};
  pool->size = size;
  pool->first = uint32_t(lo - base);
  pool->lowest = pool->first;
  pool->end = uint32_t(hi - base);
  pool->freeHead = 0;
  MemBlock* b = PoolBlock(pool, pool->first);
  b->size = pool->end - pool->first - 8;
  b->prev = 0;
  Links(pool, pool->first)->prev = 0;
  Links(pool, pool->first)->next = 0;
  pool->freeHead = pool->first;
  IndexReset(pool, pool->first);
  return pool;
}

bool PoolContains(const MemPool* pool, const void* p) {
  auto a = reinterpret_cast<uintptr_t>(p);
  auto base = reinterpret_cast<uintptr_t>(pool);
  return a >= base + pool->lowest && a <= base + pool->end;
}

void PoolListInsert(MemPool* pool, uint32_t off) {
  uint32_t size = BlockSize(PoolBlock(pool, off));
  PoolIndex* index = IndexOf(pool);
  const int cls = SizeClass(size);
  uint32_t prev = 0;
  uint32_t cur = pool->freeHead;
  if (index) {
    // Start at the first block of this class or, when it has none, at the
    // first block of the next class that has one (or after the last block).
    cur = index->first[cls];
    for (int c = cls + 1; !cur && c < kClassCount; ++c) cur = index->first[c];
    prev = cur ? Links(pool, cur)->prev : index->tail;
  }
  while (cur && BlockSize(PoolBlock(pool, cur)) < size) {
    prev = cur;
    cur = Links(pool, cur)->next;
  }
  FreeLinks* l = Links(pool, off);
  l->prev = prev;
  l->next = cur;
  if (cur) Links(pool, cur)->prev = off;
  if (prev)
    Links(pool, prev)->next = off;
  else
    pool->freeHead = off;
  if (index) {
    if (!prev || SizeClass(BlockSize(PoolBlock(pool, prev))) != cls) index->first[cls] = off;
    if (!cur) index->tail = off;
  }
}

void PoolListUnlink(MemPool* pool, uint32_t off) {
  if (PoolIndex* index = IndexOf(pool)) {
    FreeLinks* own = Links(pool, off);
    const int cls = SizeClass(BlockSize(PoolBlock(pool, off)));
    if (index->first[cls] == off) {
      uint32_t next = own->next;
      index->first[cls] = next && SizeClass(BlockSize(PoolBlock(pool, next))) == cls ? next : 0;
    }
    if (index->tail == off) index->tail = own->prev;
  }
  FreeLinks* l = Links(pool, off);
  if (l->prev)
    Links(pool, l->prev)->next = l->next;
  else if (pool->freeHead == off)
    pool->freeHead = l->next;
  if (l->next) Links(pool, l->next)->prev = l->prev;
  l->prev = l->next = 0;
}

uint32_t PoolBestFit(const MemPool* pool, uint32_t need) {
  uint32_t cur = pool->freeHead;
  if (PoolIndex* index = IndexOf(pool)) {
    // Blocks of lower classes are all smaller than the need.
    cur = 0;
    for (int c = SizeClass(need); !cur && c < kClassCount; ++c) cur = index->first[c];
  }
  for (; cur; cur = Links(pool, cur)->next)
    if (BlockSize(PoolBlock(pool, cur)) >= need) return cur;
  return 0;
}

void* PoolCarveTop(MemPool* pool, uint32_t off, uint32_t need) {
  PoolListUnlink(pool, off);
  MemBlock* b = PoolBlock(pool, off);
  uint32_t s = BlockSize(b);
  if (s - need < kMinSplit) {
    b->size = s | kBlockUsed;
    return PoolPayload(pool, off);
  }
  b->size = s - need - 8;
  PoolListInsert(pool, off);
  uint32_t top = off + s - need;  // need + 8 bytes below the end of the block
  MemBlock* t = PoolBlock(pool, top);
  t->size = need | kBlockUsed;
  t->prev = off;
  uint32_t above = top + 8 + need;
  if (above < pool->end) PoolBlock(pool, above)->prev = top;
  return PoolPayload(pool, top);
}

uint32_t PoolCheckedBlock(const MemPool* pool, const void* p) {
  auto a = reinterpret_cast<uintptr_t>(p);
  auto base = reinterpret_cast<uintptr_t>(pool);
  // Only payload addresses of real blocks pass: aligned, inside the area,
  // marked used, and with a back link that ends exactly at this header.
  if ((a & 7) != 0 || a < base + pool->first + 8 || a > base + pool->end) return 0;
  uint32_t off = uint32_t(a - 8 - base);
  const MemBlock* h = PoolBlock(pool, off);
  if (!BlockUsed(h)) return 0;
  uint32_t size = BlockSize(h);
  if ((size & 7) != 0 || uint64_t(off) + 8 + size > pool->end) return 0;
  if (h->prev == 0) return off == pool->first ? off : 0;
  if (h->prev < pool->first || h->prev >= off) return 0;
  const MemBlock* below = PoolBlock(pool, h->prev);
  if (uint64_t(h->prev) + 8 + BlockSize(below) != off) return 0;
  return off;
}

void PoolReleaseBlock(MemPool* pool, uint32_t off) {
  MemBlock* h = PoolBlock(pool, off);
  h->size = BlockSize(h);
  uint32_t next = off + 8 + h->size;
  bool nextFree = next < pool->end && !BlockUsed(PoolBlock(pool, next));
  uint32_t lower = h->prev;
  bool lowerFree = lower != 0 && !BlockUsed(PoolBlock(pool, lower));
  if (lowerFree) {
    MemBlock* l = PoolBlock(pool, lower);
    PoolListUnlink(pool, lower);
    if (nextFree) {
      MemBlock* n = PoolBlock(pool, next);
      PoolListUnlink(pool, next);
      uint32_t above = next + 8 + n->size;
      l->size += h->size + n->size + 16;
      if (above < pool->end) PoolBlock(pool, above)->prev = lower;
    } else {
      l->size += h->size + 8;
      if (next < pool->end) PoolBlock(pool, next)->prev = lower;
    }
    PoolListInsert(pool, lower);
  } else if (nextFree) {
    MemBlock* n = PoolBlock(pool, next);
    PoolListUnlink(pool, next);
    uint32_t above = next + 8 + n->size;
    h->size += n->size + 8;
    if (above < pool->end) PoolBlock(pool, above)->prev = off;
    PoolListInsert(pool, off);
  } else {
    PoolListInsert(pool, off);
  }
}

MemPoolStats PoolWalk(const MemPool* pool) {
  MemPoolStats st{0, 0, 0, 0, 0};
  uint32_t off = pool->first;
  while (off + 8 <= pool->end) {
    const MemBlock* b = PoolBlock(pool, off);
    int32_t size = int32_t(BlockSize(b));
    if (BlockUsed(b)) {
      ++st.usedCount;
      st.usedBytes += size + 8;
    } else {
      ++st.freeCount;
      st.freeBytes += size;
      if (size > st.largestFree) st.largestFree = size;
    }
    off += 8 + uint32_t(size);
  }
  return st;
}

int32_t PoolFreeBytes(const MemPool* pool, int32_t* largest) {
  int64_t sum = 0;
  int32_t max = 0;
  for (uint32_t cur = pool->freeHead; cur; cur = Links(pool, cur)->next) {
    int32_t s = int32_t(BlockSize(PoolBlock(pool, cur)));
    sum += s;
    if (s > max) max = s;
  }
  if (largest) *largest = max;
  return int32_t(sum);
}
