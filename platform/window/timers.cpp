// Timers on the clock: real milliseconds or the virtual clock of a script.
#include <algorithm>

#include "platform/system/metrics.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

namespace detail {

// Queues kMsgTimer for every due timer; true when one was queued.
bool FireDueTimers() {
  State& s = S();
  Lock l(s.mu);
  // NowMs takes the same lock again, so Lock has to be recursive.
  uint64_t now = NowMs();
  bool fired = false;
  for (Timer& t : s.timers) {
    if (t.queued || now < t.due) continue;
    t.queued = true;
    // Counted from now, not from the old due time, so missed periods are not made up. A 50 ms
    // timer due at 100 and seen at 230 sends one message and is next due at 280. The queued flag
    // holds back another until PopMessage takes this one.
    t.due = now + t.period;
    s.queue.push_back(Message{t.window, kMsgTimer, t.id, 0, false});
    fired = true;
  }
  return fired;
}

}  // namespace detail

// ---- timers and the clock ----

void SetTimer(WindowId w, uint32_t id, uint32_t periodMs) {
  Lock l(S().mu);
  State& s = S();
  if (!Find(w)) return;
  // With a period of 0 a timer would be due again at the same instant, and PumpPending would never
  // finish on a virtual clock.
  uint32_t period = std::max<uint32_t>(periodMs, 1);
  for (Timer& t : s.timers) {
    if (t.window == w && t.id == id) {
      // Setting a timer again restarts its period and leaves the queued flag alone, so a message
      // already waiting is not doubled.
      t.period = period;
      t.due = NowMs() + period;
      return;
    }
  }
  s.timers.push_back(Timer{w, id, period, NowMs() + period, false});
}

void KillTimer(WindowId w, uint32_t id) {
  Lock l(S().mu);
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.window == w && x.id == id; }), t.end());
}

bool HasTimer(WindowId w, uint32_t id) {
  Lock l(S().mu);
  for (const Timer& t : S().timers)
    if (t.window == w && t.id == id) return true;
  return false;
}

void UseVirtualClock(bool on) {
  Lock l(S().mu);
  S().virtualClock = on;
}

bool VirtualClock() {
  Lock l(S().mu);
  return S().virtualClock;
}

uint64_t NowMs() {
  Lock l(S().mu);
  return S().virtualClock ? S().virtualNow : RealNow();
}

void AdvanceClock(uint64_t ms) {
  Lock l(S().mu);
  // Only moves the time; due timers are queued at the next FireDueTimers.
  S().virtualNow += ms;
}

uint64_t NextTimerDue(bool fastOnly) {
  Lock l(S().mu);
  // With a 50 ms timer due at 400 and a 1000 ms timer due at 300, fastOnly gives 400 and otherwise
  // the result is 300.
  uint64_t due = UINT64_MAX;
  for (const Timer& t : S().timers)
    if (!fastOnly || t.period <= kFastTimerMs) due = std::min(due, t.due);
  return due;
}

}  // namespace plat
