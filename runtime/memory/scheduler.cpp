// The run ring, the run lock and the hand-over of turns.
#include "runtime/memory/scheduler.h"

#include <cstdlib>
#include <new>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scope_slot.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

Scheduler g_Scheduler = {};

// Records live in system-memory blocks, which are 8-byte aligned.
static_assert(alignof(SchedThread) <= 8 && alignof(EngineWorker) <= 8);

namespace {
void Lock(Scheduler* s) { PortLockEnter(&s->runLock); }
void Unlock(Scheduler* s) { PortLockLeave(&s->runLock); }

}  // namespace

void SchedulerTurnPassed(Scheduler* s) { PortConditionWakeAll(&s->turnPassed); }

void SchedulerWaitTurnSignal(Scheduler* s) { PortConditionWait(&s->turnPassed, &s->runLock); }

void SchedulerTakePostedError(Scheduler* s, SchedThread* rec) {
  if (rec->resumeThrow) {
    rec->resumeThrow = 0;
    ThrowError(s, rec->resumeThrowCode);
  }
}

namespace {

void RingRemove(SchedThread* r) {
  if (!r->ring) return;
  SchedThread** head = r->ring;
  if (r->next == r) {
    *head = nullptr;
  } else {
    r->prev->next = r->next;
    r->next->prev = r->prev;
    if (*head == r) *head = r->next;
  }
  r->next = r->prev = nullptr;
  r->ring = nullptr;
}

// Queues a record last in turn without taking the turn from the current one.
void RunRingAppend(Scheduler* s, SchedThread* r) {
  SchedThread* keep = s->current;
  ThreadRingInsert(r, &s->current);
  if (keep && keep != r) s->current = keep;
}

void StartedAdd(Scheduler* s, SchedThread* r) {
  r->startedPrev = nullptr;
  r->startedNext = s->started;
  if (s->started) s->started->startedPrev = r;
  s->started = r;
}

void StartedRemove(SchedThread* r) {
  Scheduler* s = r->scheduler;
  if (r->startedPrev)
    r->startedPrev->startedNext = r->startedNext;
  else if (s && s->started == r)
    s->started = r->startedNext;
  if (r->startedNext) r->startedNext->startedPrev = r->startedPrev;
  r->startedNext = r->startedPrev = nullptr;
}

// Posts code into a record and lends it the turn until it has ended.
void CancelRecord(Scheduler* s, SchedThread* rec, int32_t code) {
  rec->resumeThrow = 1;
  rec->alive = 0;
  rec->resumeThrowCode = code;
  // A record without a thread, or one that has ended, has nothing to unwind.
  if (!rec->hasThread || rec->ring == &s->finished) return;
  SchedThread* caller = SchedulerThreadRecord(s);
  if (!caller) caller = s->main;
  if (rec->suspended) {
    rec->suspended = 0;
    rec->wake.Resume();
    SchedulerWaitTurn(s, caller);
  } else {
    RunRingAppend(s, rec);
  }
  while (rec->ring != &s->finished) {
    if (rec->ring == &s->current) {
      s->current = rec;
      SchedulerWaitTurn(s, caller);
    } else {
      // Resumed but not back in the run ring yet: it wakes us when it is.
      SchedulerWaitTurnSignal(s);
    }
  }
}
bool SliceGoesOn(const Scheduler* s) {
  return s->lending && !s->sliceEnded && EngineTicksSince(s->sliceStart) <= s->sliceLength;
}
}  // namespace

SchedThread::SchedThread(Scheduler* owner, uint8_t mayYield)
    : scheduler(owner), yieldAllowed(mayYield) {}

SchedThread::~SchedThread() {
  bool ended = scheduler && ring == &scheduler->finished;
  RingRemove(this);
  if (hasThread) {
    // An ended thread has left the run lock for good, so waiting for it is
    // short; any other is let go.
    if (ended)
      PortThreadJoin(&thread);
    else
      PortThreadDetach(&thread);
    hasThread = 0;
  }
  StartedRemove(this);
}

EngineWorker::EngineWorker(Scheduler* owner) : SchedThread(owner, 1) {
  SchedEventInit(&event, owner, 0);
}

void EngineWorker::Body() { ThreadApp(this); }

SchedThread* SchedulerThreadRecord(Scheduler* s) {
  if (!s || !s->ready) return nullptr;
  return static_cast<SchedThread*>(PortThreadSlotGet(&s->slot));
}

void ThreadRingInsert(SchedThread* r, SchedThread** head) {
  RingRemove(r);
  if (!*head) {
    r->next = r->prev = r;
  } else {
    SchedThread* h = *head;
    r->next = h;
    r->prev = h->prev;
    h->prev->next = r;
    h->prev = r;
  }
  *head = r;
  r->ring = head;
}

int SchedulerSetup(Scheduler* s) {
  if (s->ready) return 1;
  s->owner = s;
  if (!PortThreadSlotCreate(&s->slot)) return 0;
  PortLockInit(&s->runLock);
  PortConditionInit(&s->turnPassed);
  s->lending = 0;
  void* mem = SysMemAlloc(int32_t(sizeof(SchedThread)));
  SchedThread* main = mem ? new (mem) SchedThread(s, 0) : nullptr;
  if (!main || !PortThreadSlotSet(&s->slot, main)) {
    if (main) {
      main->~SchedThread();
      SysMemFree(main);
    }
    PortConditionDestroy(&s->turnPassed);
    PortLockDestroy(&s->runLock);
    PortThreadSlotDelete(&s->slot);
    s->owner = nullptr;
    return 0;
  }
  s->main = main;
  s->current = nullptr;
  s->finished = nullptr;
  s->started = nullptr;
  ThreadRingInsert(main, &s->current);
  // Scopes the thread opened before it became main stay its chain.
  KelTryFrame** loose = KelLooseScopeSlot();
  main->innermost = *loose;
  *loose = nullptr;
  Lock(s);
  s->ready = 1;
  return 1;
}

void SchedulerInit() {
  if (!SchedulerSetup(&g_Scheduler)) std::exit(-1);
  EngineStateDefaults();
}

void SchedulerShutdown(Scheduler* s) {
  // Only the main thread holds the run lock outside the hand-over.
  if (!s || !s->ready || SchedulerThreadRecord(s) != s->main) return;
  // No thread may outlive the scheduler: abort every one still going and
  // lend it the turn until it has ended.
  for (;;) {
    SchedThread* live = nullptr;
    for (SchedThread* r = s->started; r; r = r->startedNext)
      if (r->ring != &s->finished) live = r;
    if (!live) break;
    CancelRecord(s, live, kErrAbort);
  }
  while (SchedulerHasOthers(s)) {  // records queued but never started
    SchedThread* r = s->current->next;
    r->resumeThrow = 1;
    ThreadRingInsert(r, &s->finished);
    s->current = s->main;
  }
  while (SchedThread* r = s->started) {
    PortThreadJoin(&r->thread);
    r->hasThread = 0;
    StartedRemove(r);
  }
  SchedThread* main = s->main;
  *KelLooseScopeSlot() = main->innermost;
  PortThreadSlotSet(&s->slot, nullptr);
  s->ready = 0;
  ThreadRecordDelete(&main);
  s->main = nullptr;
  s->current = nullptr;
  Unlock(s);
  PortConditionDestroy(&s->turnPassed);
  PortLockDestroy(&s->runLock);
  PortThreadSlotDelete(&s->slot);
  s->owner = nullptr;
}

void SchedulerWaitTurn(Scheduler* s, SchedThread* rec) {
  // Only a change of the current record concerns the waiters: waking them
  // for nothing costs each a trip through the processor queue.
  if (s->current != rec) {
    ++s->handOvers;
    SchedulerTurnPassed(s);
  }
  for (;;) {
    if (s->current && s->current->suspended) {
      s->current = s->current->next;
      SchedulerTurnPassed(s);
    }
    if (s->current == rec) break;
    SchedulerWaitTurnSignal(s);
  }
  SchedulerTakePostedError(s, rec);
}

void SchedulerYield(Scheduler* s) {
  SchedThread* self = SchedulerThreadRecord(s);
  if (!self || !self->yieldAllowed) return;
  if (!s->current || s->current->next == s->current) return;
  SchedThread* next = s->current->next;
  // The main thread lending a slice only waits to take it back: skip it
  // until the slice is over.
  if (next == s->main && SliceGoesOn(s)) next = next->next;
  if (next == s->current) return;
  s->current = next;
  SchedulerWaitTurn(s, self);
}

int SchedulerHasOthers(Scheduler* s) {
  return s && s->ready && s->current && s->current->next != s->current;
}

void SchedulerRunFor(Scheduler* s, uint32_t ms) {
  if (!s || !s->ready || s->current != s->main || SchedulerThreadRecord(s) != s->main) return;
  KelTryFrame scope;
  s->sliceStart = EngineTickCount();
  s->sliceLength = ms;
  s->sliceEnded = 0;
  s->lending = 1;
  kel_try(scope) {
    while (SchedulerHasOthers(s)) {
      s->current = s->current->next;
      SchedulerWaitTurn(s, s->main);
      if (!SliceGoesOn(s)) break;
    }
  }
  s->lending = 0;
  KelTryFailed(&scope);  // an error ends the slice, not the caller
}

void SchedulerEndSlice(Scheduler* s) {
  if (s && s->ready && s->lending) s->sliceEnded = 1;
}

// The new record goes last in turn, where handing the turn straight back to
// its creator would leave it, without the two hand-overs: its thread starts
// by waiting for its first turn, and the caller keeps the turn.
void SchedulerStartThread(Scheduler* s, EngineJob* job) {
  if (!s || !s->ready || !job || !job->thread) return;
  SchedThread* rec = job->thread;
  rec->creator = s->current;
  RunRingAppend(s, rec);
  rec->alive = 1;
  if (!PortThreadStart(&rec->thread, WorkerThreadStart, rec)) {
    // No thread: the record ends at once.
    rec->alive = 0;
    ThreadRingInsert(rec, &s->finished);
    return;
  }
  rec->hasThread = 1;
  StartedAdd(s, rec);
}

// The record rather than the scheduler is handed to the new thread, so that
// it never reads the run ring before it holds the run lock.
void* WorkerThreadStart(void* record) {
  SchedThreadMain(static_cast<SchedThread*>(record));
  return nullptr;
}

void SchedThreadMain(SchedThread* rec) {
  Scheduler* s = rec->scheduler;
  bool slotSet = PortThreadSlotSet(&s->slot, rec) != 0;
  Lock(s);
  if (slotSet) {
    KelTryFrame base;
    kel_try(base) {
      SchedulerWaitTurn(s, rec);
      SchedThreadRunBody(rec);
    }
    kel_catch(base) {}
    WorkerThreadCleanup();
    KelTryEnd(&base);
  }
  ThreadRingInsert(rec, &s->finished);  // the turn passes to the next record
  rec->alive = 0;
  PortThreadSlotSet(&s->slot, nullptr);
  SchedulerTurnPassed(s);
  Unlock(s);
}

// The start left the record last in turn, so its first turn is its body's.
void SchedThreadRunBody(SchedThread* rec) { rec->Body(); }

int SchedulerCancelThread(Scheduler* s, EngineJob* job, int32_t code) {
  if (s && s->ready && job && job->thread) CancelRecord(s, job->thread, code);
  return 1;
}

int ThreadIsFinished(const EngineJob* job) {
  return job && job->thread && job->scheduler && job->thread->ring == &job->scheduler->finished;
}

void NoYieldGuardEnter(NoYieldGuard* guard, Scheduler* s) {
  guard->scheduler = s;
  guard->saved = 0;
  SchedThread* self = SchedulerThreadRecord(s);
  if (!self) return;
  guard->saved = self->yieldAllowed;
  self->yieldAllowed = 0;
}

void NoYieldGuardLeave(NoYieldGuard* guard) {
  SchedThread* self = SchedulerThreadRecord(guard->scheduler);
  if (self && guard->saved) self->yieldAllowed = 1;
}
