#pragma once
// Engine operations: thin guards around view-controller and loader work.
// Each runs under a base error frame armed for its duration, so that an error
// raised inside (out of memory, a cancel, an abort) ends the operation with
// its failure value instead of ending the thread.
#include <csetjmp>
#include <cstdint>

#include "runtime/memory/heap_control.h"
#include "runtime/memory/kel_try.h"

struct SchedThread;

struct EngineOpFrame {
  KelTryFrame scope;
  KelTryFrame* savedChain;
  SchedThread* self;
  jmp_buf savedBase;
  uint8_t savedBaseArmed;
  uint8_t onMain;
};
// Opens the frame: it becomes the calling thread's outermost scope.
void EngineOpOpen(EngineOpFrame* op);
// After the frame's setjmp: on the main thread the out-of-memory exit jumps
// to the main record's base jump buffer, which now lands here too.
void EngineOpArmBase(EngineOpFrame* op);
// Puts the thread's chain and base jump buffer back as they were.
void EngineOpClose(EngineOpFrame* op);

// Runs body() under a base error frame: its result, or onError()'s when an
// error ended it. Neither may own objects with destructors.
template <typename Body, typename OnError>
int RunEngineOp(Body&& body, OnError&& onError) {
  EngineOpFrame op;
  EngineOpOpen(&op);
  if (setjmp(op.scope.jump) == 0) {
    EngineOpArmBase(&op);
    int result = body();
    EngineOpClose(&op);
    return result;
  }
  EngineOpClose(&op);
  return onError();
}

// RunEngineOp for the open, which builds the engine object and the
// document: while body() runs, small requests are served from the heap's
// reserve pool first; on every way out, an error's included, they go round
// the small pools again. Later conversions keep the round-robin, so a page
// lands in the same pools whether it was converted ahead or when asked for
// (a sheet's row budget watches the small pools).
template <typename Body, typename OnError>
int RunEngineOpReserveFirst(Body&& body, OnError&& onError) {
  MemSetSmallSource(kSmallSourceReserve);
  int result = RunEngineOp(body, onError);
  MemSetSmallSource(kSmallSourceRoundRobin);
  return result;
}

// 2 more pages to cache, 1 done, 0 failed or nothing to do.
int PrefetchStep();
// Loads flowing-text pages up to a target: the pages known, the target while
// the count is not yet known, or 0.
uint32_t LoadPagesUpTo(uint32_t target);
// The current view as a frame (no yields): pixels or null.
uint16_t* RenderCurrentView(int32_t* width, int32_t* height);
