#pragma once
// The time rule of the sheet view's drawing loops: every eleventh step
// looks at the time since the loop began and hands the turn to the other
// engine threads when it has grown, so a long pass keeps the interface
// responsive (a cancel posted meanwhile is raised at that yield).
#include <cstdint>

#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"

class SheetViewPacer {
 public:
  void Step() {
    if (++steps_ < kStepsBetweenLooks) return;
    steps_ = 0;
    const int64_t elapsed = EngineTicksSince(start_);
    if (elapsed - total_ > 0) {
      total_ += elapsed;
      SchedulerYield(&g_Scheduler);
    }
  }

 private:
  static constexpr int32_t kStepsBetweenLooks = 11;
  uint32_t start_ = EngineTickCount();
  int64_t total_ = 0;
  int32_t steps_ = 0;
};
