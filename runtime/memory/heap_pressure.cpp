// Memory-pressure tests: whether callers should drop what they cache.
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/mem_pool.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/screen.h"

// Both tests add up the pools' free lists afresh on each call and answer 1 under pressure, as they
// do while no pool table exists.
int MemIsTight() {
  EngineHeap* h = g_EngineHeap;
  if (!h || !h->poolTable) return 1;
  MemPool* large = MemPoolGet(7);
  int32_t largest = 0;
  int32_t free7 = PoolFreeBytes(large, &largest);
  if (free7 > int32_t(large->size / 2)) {
    for (int i = 1; i <= 6; ++i) {
      SchedulerYield(&g_Scheduler);
      // With pool 7 over half free, one roomy small pool is enough; otherwise, further down, each
      // of the six must have a tenth free.
      if (PoolFreeBytes(MemPoolGet(i)) > 10240) return 0;
    }
    return 1;
  }
  int32_t bpp = ScreenBitsPerPixel();
  // Under 8 bits, bpp / 8 would be 0 and the size test could never fail. A 240x320 screen at 16
  // bits needs one free block of 307,200 bytes.
  if (bpp < 8) bpp = 8;
  int64_t screenBytes = 2 * int64_t(ScreenWidth()) * ScreenHeight() * (bpp / 8);
  if (largest < screenBytes) return 1;
  for (int i = 1; i <= 6; ++i) {
    SchedulerYield(&g_Scheduler);
    MemPool* pool = MemPoolGet(i);
    if (PoolFreeBytes(pool) < int32_t(pool->size / 10)) return 1;
  }
  return 0;
}

int MemSmallPoolsFull() {
  EngineHeap* h = g_EngineHeap;
  if (!h || !h->poolTable) return 1;
  for (int i = 1; i <= 6; ++i) {
    MemPool* pool = MemPoolGet(i);
    if (PoolFreeBytes(pool) > int32_t(pool->size / 3)) return 0;
  }
  return 1;
}
