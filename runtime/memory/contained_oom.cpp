// Out of memory caught around one piece of work.
#include "runtime/memory/contained_oom.h"

#include <csetjmp>
#include <cstring>

#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/memory/scope_slot.h"
#include "runtime/state/engine_state.h"

namespace {

// What the out-of-memory exit changes besides unwinding.
struct StatusWords {
  int32_t status, result, open, phase;
  uint8_t pending;
};

StatusWords TakeStatus() {
  return {g_EngineStatus, g_EngineResultStatus, g_OpenResult, g_OpenPhase, g_OutOfMemoryPending};
}

void PutStatus(const StatusWords& s) {
  g_EngineStatus = s.status;
  g_EngineResultStatus = s.result;
  g_OpenResult = s.open;
  g_OpenPhase = s.phase;
  g_OutOfMemoryPending = s.pending;
}

}  // namespace

int RunContainingOutOfMemory(void (*body)(void* context), void* context) {
  KelTryFrame** slot = KelScopeSlot(nullptr);
  KelTryFrame* const chain = *slot;
  SchedThread* const self = SchedulerThreadRecord(&g_Scheduler);
  const bool onMain = self && self == g_Scheduler.main;
  const StatusWords status = TakeStatus();
  jmp_buf savedBase;
  uint8_t savedArmed = 0;
  if (onMain) {
    std::memcpy(savedBase, self->baseJump, sizeof(jmp_buf));
    savedArmed = self->baseJumpArmed;
  }
  KelTryFrame frame;
  volatile int finished = 0;
  KelTryOpen(&frame);
  frame.outer = nullptr;  // the outermost scope while the body runs
  if (setjmp(frame.jump) == 0) {
    if (onMain) {
      std::memcpy(self->baseJump, frame.jump, sizeof(jmp_buf));
      self->baseJumpArmed = 1;
    }
    body(context);
    finished = 1;
  }
  *KelScopeSlot(nullptr) = chain;
  if (onMain) {
    std::memcpy(self->baseJump, savedBase, sizeof(jmp_buf));
    self->baseJumpArmed = savedArmed;
  }
  if (finished) return 1;
  // The base jump carries no code: only the out-of-memory exit takes it.
  const int32_t code = frame.thrown ? frame.code : kErrOutOfMemory;
  if (code != kErrOutOfMemory) ThrowError(&g_Scheduler, code);
  PutStatus(status);
  return 0;
}
