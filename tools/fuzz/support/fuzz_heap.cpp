// Shared by the fuzz harnesses: the engine heap is set up once; its blocks
// come from the system allocator (pl_use_system_heap) so that AddressSanitizer
// checks each one.
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/port/port.h"

extern "C" {
int LLVMFuzzerInitialize(int*, char***) {
  int32_t total = EngineHeapSize();
  MemPoolLayout(&total);
  MemHeapControlCreate();
  SysMemLargePoolCreate();
  SysMemSmallPoolCreate();
  MemSetTotalSize(total);
  return 0;
}
}
