// The fatal out-of-memory exit of the engine heap.
#include <csetjmp>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

void TnTerminate() {
  MemReport();
  // A print job builds its own engine object and tests every allocation.
  if (EnginePrintJobFlag()) return;
  DebugTrace("[TnTerminate] #####################");
  g_OutOfMemoryPending = 1;
  g_OpenPhase = kOpEnded;
  g_OpenResult = kStatusOutOfMemory;
  g_EngineStatus = kStatusOutOfMemory;
  g_EngineResultStatus = kStatusOutOfMemory;
  Scheduler* s = &g_Scheduler;
  if (!s->ready) {
    g_OutOfMemoryPending = 0;
    if (g_InitJumpPointArmed) longjmp(g_InitJumpPoint, -1);
    // No initialisation under way (a library used on its own): unwind the
    // calling thread's scopes instead of jumping to a stale point.
    ThrowError(s, kErrOutOfMemory);
  }
  SchedThread* self = SchedulerThreadRecord(s);
  if (self && self == s->main && self->baseJumpArmed) longjmp(self->baseJump, -1);
  ThrowError(s, kErrOutOfMemory);
}
