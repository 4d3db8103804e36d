// Scheduler events: a waiting thread leaves the run ring and suspends itself
// until a signal resumes it.
#include "runtime/memory/scheduler.h"

namespace {
void Lock(Scheduler* s) { PortLockEnter(&s->runLock); }
void Unlock(Scheduler* s) { PortLockLeave(&s->runLock); }

// Resumes the head waiter and waits until it has left the waiters ring, so
// that the next signal finds the next waiter (it wakes us as it rejoins the
// run ring).
void WakeHead(SchedEvent* ev, SchedThread* caller) {
  Scheduler* s = ev->scheduler;
  SchedThread* w = ev->waiters;
  w->suspended = 0;
  w->wake.Resume();
  while (w->ring == &ev->waiters) SchedulerWaitTurnSignal(s);
  if (s->current != caller) SchedulerWaitTurn(s, caller);
  SchedulerTakePostedError(s, caller);
}
}  // namespace

void SchedEventInit(SchedEvent* ev, Scheduler* s, uint8_t manualReset) {
  ev->signalled = 0;
  ev->manualReset = manualReset;
  ev->waiters = nullptr;
  ev->scheduler = s;
}

void SchedEventWait(SchedEvent* ev) {
  if (ev->signalled) {
    if (!ev->manualReset) ev->signalled = 0;
    return;
  }
  Scheduler* s = ev->scheduler;
  SchedThread* self = SchedulerThreadRecord(s);
  if (!self) return;  // nothing to wait with
  ThreadRingInsert(self, &ev->waiters);  // the turn passes on
  self->suspended = 1;
  SchedulerTurnPassed(s);
  Unlock(s);
  self->wake.Suspend();
  Lock(s);
  SchedThread* keep = s->current;
  ThreadRingInsert(self, &s->current);  // last in turn
  if (keep && keep != self) s->current = keep;
  SchedulerWaitTurn(s, self);
}

void SchedEventSignal(SchedEvent* ev) {
  ev->signalled = 1;
  SchedThread* caller = SchedulerThreadRecord(ev->scheduler);
  if (!caller) return;
  if (ev->manualReset) {
    while (ev->waiters) WakeHead(ev, caller);
  } else if (ev->waiters) {
    WakeHead(ev, caller);
    ev->signalled = 0;
  }
}
