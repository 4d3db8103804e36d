#pragma once
// Test helpers for code that allocates from the engine heap or yields.
//
//   EngineHeapScope heap;          // heap record, system pools, layout
//   SchedulerScope scheduler;      // optional, after the heap: this thread
//                                  // becomes the scheduler's main thread
//
// The heap's main block and pools appear at the first MemAlloc, as in the
// engine. Scopes nest: a heap that already exists (an outer scope, a global
// test environment) is put aside and restored on exit.
#include <cstdint>

#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"

class EngineHeapScope {
 public:
  // budget: the port's heap size by default; formatId >= 0 chooses the
  // memory mode of that document format.
  explicit EngineHeapScope(int32_t budget = EngineHeapSize(), int32_t formatId = -1)
      : heap_(g_EngineHeap),
        small_(g_SysMemSmallPool),
        large_(g_SysMemLargePool),
        layout_(g_MemLayout),
        window_(g_PageCacheWindow) {
    g_EngineHeap = nullptr;
    g_SysMemSmallPool = nullptr;
    g_SysMemLargePool = nullptr;
    int32_t total = budget < 1048576 ? 1048576 : budget;
    MemPoolLayout(&total);
    MemHeapControlCreate();
    SysMemLargePoolCreate();
    SysMemSmallPoolCreate();
    MemSetTotalSize(total);
    if (formatId >= 0) MemSetModeForFormat(formatId);
  }
  ~EngineHeapScope() {
    SysMemLargePoolFree();
    SysMemSmallPoolFree();
    MemHeapRelease();
    MemLargeArenaRelease();
    MemHeapControlFree();
    g_EngineHeap = heap_;
    g_SysMemSmallPool = small_;
    g_SysMemLargePool = large_;
    g_MemLayout = layout_;
    g_PageCacheWindow = window_;
  }
  EngineHeapScope(const EngineHeapScope&) = delete;
  EngineHeapScope& operator=(const EngineHeapScope&) = delete;

 private:
  EngineHeap* heap_;
  MemPool* small_;
  MemPool* large_;
  MemLayout layout_;
  int32_t window_;
};

// Sets the scheduler up with the calling thread as main (it then holds the
// run lock); shuts it down on exit, ending every engine thread still alive.
// Needs the system pools of an EngineHeapScope.
class SchedulerScope {
 public:
  SchedulerScope() { SchedulerInit(); }
  ~SchedulerScope() { SchedulerShutdown(&g_Scheduler); }
  SchedulerScope(const SchedulerScope&) = delete;
  SchedulerScope& operator=(const SchedulerScope&) = delete;
};
