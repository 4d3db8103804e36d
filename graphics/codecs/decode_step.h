#pragma once
// One step of a decoder's row or block loop: the loading progress moves and
// other engine threads get their turn.
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

inline void DecoderStep() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}
