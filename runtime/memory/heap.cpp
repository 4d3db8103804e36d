// The engine heap: creation of the main block, allocation, release, resize.
#include "runtime/memory/heap.h"

#include <cstring>

#include "runtime/memory/heap_control.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/port/port.h"

EngineHeap* g_EngineHeap = nullptr;
int32_t g_SmallPoolCursor = 2;

namespace {
constexpr size_t kReserveFirstLimit = 5120;
constexpr int32_t kMinTotal = 1048576;
constexpr int32_t kRetryFloor = 2097152;
constexpr int32_t kRetryStep = 204800;
constexpr size_t kMaxRequest = 0x7FFFFFF0;  // beyond any pool: refused before rounding
constexpr int kLargeRequestPool = 7;

MemPool* TablePool(const EngineHeap* h, int i) {
  return reinterpret_cast<MemPool*>(h->mainBlock + h->poolTable[i]);
}

// A pool's first block starts on the 8-byte boundary after the pool's 20-byte
// header. A header that starts 4 bytes past a boundary loses nothing to that,
// so that a fresh pool of a size that is a multiple of 8 has one free block
// of its size less 8 (the block header) wherever the pool lies; a header on a
// boundary is moved up by these bytes.
constexpr uint32_t kMaxHeaderPadding = 4;
uint32_t HeaderPadding(const void* header) {
  return reinterpret_cast<uintptr_t>(header) % 8 == 0 ? kMaxHeaderPadding : 0;
}

// Main block, pools 0-7 and the reserve pool for the memory mode in effect.
bool MemHeapCreate() {
  EngineHeap* h = g_EngineHeap;
  if (h->total < kMinTotal) h->total = kMinTotal;
  char* main = nullptr;
  for (;;) {
    if (MemPoolRelayout(h->total))
      main = static_cast<char*>(PortMalloc(size_t(g_MemLayout.mainBlockSize)));
    if (main) break;
    if (h->total < kRetryFloor) {
      TnTerminate();
      return false;
    }
    h->total -= kRetryStep;
  }
  auto* table = reinterpret_cast<uint32_t*>(main);
  std::memset(table, 0, 8 * sizeof(uint32_t));
  uint32_t at = 8 * sizeof(uint32_t);
  for (int i = 0; i < 8; ++i) {
    at += HeaderPadding(main + at);  // at most 32 bytes in all, within the block's slack
    table[i] = at;
    PoolInit(main + at, uint32_t(g_MemLayout.poolSize[i]));
    at += uint32_t(g_MemLayout.poolSize[i]) + sizeof(MemPool);
  }
  h->mainBlock = main;
  h->poolTable = table;
  if (!h->reservePool) {
    uint32_t size = uint32_t(g_MemLayout.reserveSize);
    constexpr uint32_t kRoom = sizeof(MemPool) + kMaxHeaderPadding;
    auto* block = static_cast<char*>(PortMalloc(size + kRoom));
    if (!block) {
      size >>= 1;
      block = static_cast<char*>(PortMalloc(size + kRoom));
    }
    if (!block) {
      TnTerminate();
      return false;
    }
    g_MemLayout.reserveSize = int32_t(size);
    h->reserveBlock = block;
    h->reservePool = PoolInit(block + HeaderPadding(block), size);
  }
  int32_t t = h->total;
  g_PageCacheWindow = t <= 5242880 ? 3 : t <= 8388608 ? 5 : 9;
  return true;
}

void* TakeFrom(MemPool* pool, uint32_t need) {
  if (!pool) return nullptr;
  uint32_t off = PoolBestFit(pool, need);
  return off ? PoolCarveTop(pool, off, need) : nullptr;
}

// Last resort for a small request that no source could serve.
void* Fallback(EngineHeap* h, uint32_t need) {
  for (int i = 1; i <= 7; ++i)
    if (void* p = TakeFrom(TablePool(h, i), need)) return p;
  return nullptr;
}
}  // namespace

MemPool* MemPoolGet(int i) {
  EngineHeap* h = g_EngineHeap;
  if (!h) return nullptr;
  if (i == -1) return h->reservePool;
  if (!h->poolTable || i < 0 || i > 7) return nullptr;
  return TablePool(h, i);
}

MemPool* MemPoolFind(const void* p) {
  EngineHeap* h = g_EngineHeap;
  if (!h || !p) return nullptr;
  if (h->reservePool && PoolContains(h->reservePool, p)) return h->reservePool;
  if (!h->poolTable) return nullptr;
  for (int i = 0; i < 8; ++i)
    if (PoolContains(TablePool(h, i), p)) return TablePool(h, i);
  return nullptr;
}

int64_t MemLargeRequestRoom() {
  const MemPool* pool = MemPoolGet(kLargeRequestPool);
  return pool ? int64_t(pool->end) - pool->first : 0;
}

void* MemAlloc(size_t n) {
  EngineHeap* h = g_EngineHeap;
  if (!h) return nullptr;
  if (!h->mainBlock && !MemHeapCreate()) return nullptr;
  if (n == 0 || !h->enabled) return nullptr;
  const bool small = n < kSmallRequestLimit;
  if (n > kMaxRequest) return nullptr;
  const uint32_t need = uint32_t((n + 7) & ~size_t{7});
  int32_t cursor = g_SmallPoolCursor;
  int changes = 0;
  for (;;) {
    MemPool* pool;
    if (n < kReserveFirstLimit && h->smallSource == kSmallSourceReserve && h->reservePool) {
      pool = h->reservePool;
    } else if (n < kReserveFirstLimit && h->smallSource == kSmallSourcePool0) {
      pool = TablePool(h, 0);
    } else if (small) {
      cursor = cursor % 6 + 1;
      g_SmallPoolCursor = cursor;
      pool = TablePool(h, cursor);
    } else {
      pool = TablePool(h, kLargeRequestPool);
    }
    if (void* p = TakeFrom(pool, need)) return p;
    if (!small) return nullptr;  // large requests come from pool 7 only
    // Move the small-request source on and try again; it keeps its new value.
    if (h->smallSource == kSmallSourceRoundRobin) {
      if (changes != 0) break;
      h->smallSource = kSmallSourceReserve;
      changes = 1;
    } else if (h->smallSource == kSmallSourceReserve) {
      h->smallSource = kSmallSourcePool0;
    } else {
      h->smallSource = kSmallSourceRoundRobin;
      ++changes;
    }
  }
  if (void* p = Fallback(h, need)) return p;
  TnTerminate();
  return nullptr;
}

void MemFree(void* p) {
  EngineHeap* h = g_EngineHeap;
  if (!p || !h || !h->poolTable || !h->enabled) return;
  MemPool* pool = MemPoolFind(p);
  if (!pool) return;
  uint32_t off = PoolCheckedBlock(pool, p);
  if (off) PoolReleaseBlock(pool, off);
}

void* MemRealloc(void* p, size_t n) {
  if (!p) return MemAlloc(n);
  if (n == 0) {
    MemFree(p);
    return nullptr;
  }
  EngineHeap* h = g_EngineHeap;
  if (!h || !h->poolTable || !h->enabled) return nullptr;
  // A pointer that is not a live block of the heap changes nothing.
  MemPool* pool = MemPoolFind(p);
  uint32_t off = pool ? PoolCheckedBlock(pool, p) : 0;
  if (!off) return nullptr;
  if (n > kMaxRequest) return nullptr;
  const uint32_t need = uint32_t((n + 7) & ~size_t{7});
  MemBlock* b = PoolBlock(pool, off);
  const uint32_t s = BlockSize(b);
  if (need == s) return p;
  if (need < s) {
    if (s - need < kMinSplit) return p;
    // Cut the tail off as a used block of its own, then release it so that
    // it merges with a free block above.
    b->size = need | kBlockUsed;
    uint32_t rest = off + 8 + need;
    MemBlock* r = PoolBlock(pool, rest);
    r->size = (s - need - 8) | kBlockUsed;
    r->prev = off;
    uint32_t above = off + 8 + s;
    if (above < pool->end) PoolBlock(pool, above)->prev = rest;
    MemFree(PoolPayload(pool, rest));
    return p;
  }
  uint32_t next = off + 8 + s;
  if (next < pool->end) {
    MemBlock* nb = PoolBlock(pool, next);
    uint64_t room = uint64_t(s) + BlockSize(nb) + 8;
    if (!BlockUsed(nb) && room >= need) {
      uint32_t nsize = BlockSize(nb);
      PoolListUnlink(pool, next);
      uint32_t above = next + 8 + nsize;
      uint32_t left = uint32_t(room - need);
      if (left >= kMinSplit) {
        b->size = need | kBlockUsed;
        uint32_t f = off + 8 + need;
        MemBlock* fb = PoolBlock(pool, f);
        fb->size = left - 8;
        fb->prev = off;
        if (above < pool->end) PoolBlock(pool, above)->prev = f;
        PoolListInsert(pool, f);
      } else {
        b->size = uint32_t(room) | kBlockUsed;
        if (above < pool->end) PoolBlock(pool, above)->prev = off;
      }
      return p;
    }
  }
  void* q = MemAlloc(n);
  if (!q) return nullptr;
  std::memcpy(q, p, s);
  MemFree(p);
  return q;
}

void* MemCalloc(size_t count, size_t size) {
  if (size != 0 && count > kMaxRequest / size) return nullptr;  // the product would wrap
  size_t n = (count * size + 7) & ~size_t{7};
  void* p = MemAlloc(n);
  if (p) std::memset(p, 0, n);
  return p;
}

void* MemNew(size_t n) { return MemAlloc(n); }
void* MemResize(void* p, size_t n) { return MemRealloc(p, n); }
void MemDelete(void* p) { MemFree(p); }

char* MemStrDup(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  char* d = static_cast<char*>(MemAlloc(n));
  if (d) std::memcpy(d, s, n);
  return d;
}

// Lifecycle.

void MemHeapControlCreate() {
  if (g_EngineHeap) return;
  auto* h = static_cast<EngineHeap*>(PortMalloc(sizeof(EngineHeap)));
  if (!h) {
    TnTerminate();
    return;
  }
  std::memset(h, 0, sizeof *h);
  h->enabled = 1;
  g_EngineHeap = h;
}

void MemHeapControlFree() {
  PortFree(g_EngineHeap);
  g_EngineHeap = nullptr;
}

void MemHeapRelease() {
  EngineHeap* h = g_EngineHeap;
  if (!h) return;
  PortFree(h->mainBlock);
  h->mainBlock = nullptr;
  h->poolTable = nullptr;
  PortFree(h->reserveBlock);
  h->reserveBlock = nullptr;
  h->reservePool = nullptr;
  PortFree(h->outsideBuffer);
  h->outsideBuffer = nullptr;
}

void MemSetSmallSource(uint8_t source) {
  if (g_EngineHeap) g_EngineHeap->smallSource = source;
}

void MemOutsideBufferFree(void* p) {
  PortFree(p);
  if (g_EngineHeap) g_EngineHeap->outsideBuffer = nullptr;
}
