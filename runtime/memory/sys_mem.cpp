// System-memory pools: thread records, jobs and queued requests, which must
// outlive the heap's release at document close. Same block headers as the
// heap (back links not kept), a singly linked size-ordered free list through
// the second payload word, and blocks carved from the bottom.
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/port/port.h"

MemPool* g_SysMemSmallPool = nullptr;
MemPool* g_SysMemLargePool = nullptr;

namespace {
// Compared with the size before rounding: 24575 goes to the small pool, 24576 to the large one.
constexpr int32_t kLargeRequestFrom = 24576;

// The link lies in the payload's second 32-bit word, so it exists only while the block is free,
// and each block needs at least 8 payload bytes.
uint32_t* NextLink(MemPool* pool, uint32_t off) {
  return reinterpret_cast<uint32_t*>(PoolPayload(pool, off)) + 1;
}

// Keeps the list in ascending size, a new block ahead of its equals. The block's size must be
// final before the call, as the position depends on it.
void SysListInsert(MemPool* pool, uint32_t off) {
  uint32_t size = BlockSize(PoolBlock(pool, off));
  uint32_t* link = &pool->freeHead;
  while (*link && BlockSize(PoolBlock(pool, *link)) < size) link = NextLink(pool, *link);
  *NextLink(pool, off) = *link;
  *link = off;
}

void SysListUnlink(MemPool* pool, uint32_t off) {
  for (uint32_t* link = &pool->freeHead; *link; link = NextLink(pool, *link)) {
    if (*link == off) {
      *link = *NextLink(pool, off);
      return;
    }
  }
}

MemPool* CreatePool(int32_t blockSize) {
  void* block = PortMalloc(size_t(blockSize));
  if (!block) {
    TnTerminate();
    return nullptr;
  }
  // The pool's own record sits at the start of the block, so its size is taken off what can be
  // handed out.
  MemPool* pool = PoolInit(block, uint32_t(blockSize) - sizeof(MemPool));
  PoolBlock(pool, pool->first)->prev = 0;
  *NextLink(pool, pool->first) = 0;
  return pool;
}

// Tests the header, 8 bytes before the payload, against the pool's range. It does not show that a
// block starts there; SysMemFree finds that out by walking.
bool HeaderInside(const MemPool* pool, const void* p) {
  auto h = reinterpret_cast<uintptr_t>(p) - 8;
  auto base = reinterpret_cast<uintptr_t>(pool);
  return h >= base + pool->first && h < base + pool->end;
}
}  // namespace

void SysMemSmallPoolCreate() {
  if (!g_SysMemSmallPool) g_SysMemSmallPool = CreatePool(kSysMemSmallBlock);
}
void SysMemLargePoolCreate() {
  if (!g_SysMemLargePool) g_SysMemLargePool = CreatePool(kSysMemLargeBlock);
}
// Blocks still in use go with the pool. The null pointer lets a later create call build a new one.
void SysMemSmallPoolFree() {
  PortFree(g_SysMemSmallPool);
  g_SysMemSmallPool = nullptr;
}
void SysMemLargePoolFree() {
  PortFree(g_SysMemLargePool);
  g_SysMemLargePool = nullptr;
}

void* SysMemAlloc(int32_t n) {
  if (!g_SysMemSmallPool || !g_SysMemLargePool)
    DebugTrace("Error Need thread mem or Event mem init!!!\n");
  if (n <= 0) return nullptr;
  MemPool* pool = n < kLargeRequestFrom ? g_SysMemSmallPool : g_SysMemLargePool;
  if (!pool || n > 0x7FFFFFF0) return nullptr;
  uint32_t need = (uint32_t(n) + 7) & ~7u;
  // The list ascends by size, so the first block large enough is also the tightest fit.
  uint32_t off = pool->freeHead;
  while (off && BlockSize(PoolBlock(pool, off)) < need) off = *NextLink(pool, off);
  if (!off) return nullptr;
  SysListUnlink(pool, off);
  MemBlock* b = PoolBlock(pool, off);
  uint32_t s = BlockSize(b);
  // A split needs 8 bytes for the new header and 8 for a payload that can hold the link. With 64
  // free and 40 needed, the 24 left over become a 16-byte free block; with 56 needed, the whole 64
  // are handed out.
  if (s - need > 15) {
    uint32_t rest = off + 8 + need;
    MemBlock* r = PoolBlock(pool, rest);
    r->size = s - need - 8;
    r->prev = 0;
    SysListInsert(pool, rest);
    s = need;
  }
  b->size = s | kBlockUsed;
  return PoolPayload(pool, off);
}

void SysMemFree(void* p) {
  if (!p) return;
  MemPool* pool = nullptr;
  if (g_SysMemLargePool && HeaderInside(g_SysMemLargePool, p))
    pool = g_SysMemLargePool;
  else if (g_SysMemSmallPool && HeaderInside(g_SysMemSmallPool, p))
    pool = g_SysMemSmallPool;
  if (!pool) return;
  uint32_t target = uint32_t(reinterpret_cast<char*>(p) - 8 - PoolBase(pool));
  // Blocks are found by walking: back links are not kept in these pools.
  uint32_t below = 0;
  uint32_t off = pool->first;
  while (off < target) {
    below = off;
    off += 8 + BlockSize(PoolBlock(pool, off));
  }
  // The walk steps past a pointer into the middle of a block, which is then ignored, as is a block
  // already free.
  if (off != target) return;
  MemBlock* h = PoolBlock(pool, off);
  if (!BlockUsed(h)) return;
  h->size = BlockSize(h);
  uint32_t start = off;
  uint32_t size = h->size;
  uint32_t next = off + 8 + size;
  // Merges with free neighbours on both sides, each adding its payload and its 8-byte header:
  // freeing 24 between a free 16 and a free 40 gives 24 + 48 + 24 = 96, starting at the lower
  // block. Each neighbour leaves the list first, since its old entry would point into the merged
  // block.
  if (next < pool->end && !BlockUsed(PoolBlock(pool, next))) {
    SysListUnlink(pool, next);
    size += BlockSize(PoolBlock(pool, next)) + 8;
  }
  if (below && !BlockUsed(PoolBlock(pool, below))) {
    SysListUnlink(pool, below);
    size += BlockSize(PoolBlock(pool, below)) + 8;
    start = below;
  }
  PoolBlock(pool, start)->size = size;
  SysListInsert(pool, start);
}
