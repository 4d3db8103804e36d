// The glyph font engine's arena: one pool in a 1,048,500-byte block.
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/port/port.h"

// Creates the arena on first use, then takes the best-fitting free block. Null when nothing fits.
void* LargeArenaAlloc(int32_t n) {
  EngineHeap* h = g_EngineHeap;
  if (!h || n <= 0 || n > 0x7FFFFFF0) return nullptr;
  if (!h->largeArena) {
    void* block = PortMalloc(kLargeArenaSize);
    if (!block) {
      TnTerminate();
      return nullptr;
    }
    h->largeArena = PoolInit(block, kLargeArenaSize - sizeof(MemPool));
  }
  // Rounds up to a multiple of 8: 13 becomes 16. The limit above keeps the addition from wrapping.
  uint32_t need = (uint32_t(n) + 7) & ~7u;
  uint32_t off = PoolBestFit(h->largeArena, need);
  return off ? PoolCarveTop(h->largeArena, off, need) : nullptr;
}

void LargeArenaFree(void* p) {
  EngineHeap* h = g_EngineHeap;
  // Pointers from outside the arena are ignored.
  if (!p || !h || !h->largeArena || !PoolContains(h->largeArena, p)) return;
  uint32_t off = PoolCheckedBlock(h->largeArena, p);
  if (off) PoolReleaseBlock(h->largeArena, off);
}

void MemLargeArenaRelease() {
  if (!g_EngineHeap) return;
  // Ends all arena blocks at once; the next LargeArenaAlloc builds a new pool.
  PortFree(g_EngineHeap->largeArena);
  g_EngineHeap->largeArena = nullptr;
}
