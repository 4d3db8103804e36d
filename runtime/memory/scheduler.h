#pragma once
// The cooperative scheduler: engine threads are real threads, but only the
// one whose record is current runs engine code. They hand the run lock round
// at yield points, event waits and the scheduler's own hand-over.
//
// Every entry is harmless before the scheduler is set up (or on a thread
// without a record): yield points return at once, so libraries can be tested
// without one.
#include <csetjmp>
#include <cstdint>

#include "runtime/port/threads.h"

struct KelTryFrame;
struct Scheduler;

// The object a thread's exit hook consumes (WorkerThreadCleanup): the first
// operation runs when the thread ended out of memory, the second (flag 1:
// destroy and release) always.
struct SchedExitHandler {
  virtual void OnOutOfMemory() = 0;
  virtual void Release(int flags) = 0;

 protected:
  ~SchedExitHandler() = default;
};

// Suspension of a thread by itself: a resume that arrives before the thread
// suspends is kept, so the wake-up is never lost.
class ThreadWakeSignal {
 public:
  ThreadWakeSignal() { PortWakeInit(&wake_); }
  ~ThreadWakeSignal() { PortWakeDestroy(&wake_); }
  ThreadWakeSignal(const ThreadWakeSignal&) = delete;
  ThreadWakeSignal& operator=(const ThreadWakeSignal&) = delete;
  void Resume() { PortWakeResume(&wake_); }
  void Suspend() { PortWakeSuspend(&wake_); }
  bool Pending() { return PortWakePending(&wake_) != 0; }

 private:
  PortWake wake_;
};

// The record of one engine thread, allocated from system memory. Its
// destructor is the destroy operation (unlinks it from its ring, closes the
// thread handle; frees nothing); Body is the thread's work.
struct SchedThread {
  explicit SchedThread(Scheduler* owner, uint8_t mayYield = 1);
  virtual ~SchedThread();
  virtual void Body() {}

  uint8_t resumeThrow = 0;       // a posted error, raised at the thread's next turn
  int32_t resumeThrowCode = 0;
  uint8_t alive = 0;             // from start until it ends or is cancelled
  Scheduler* scheduler;
  KelTryFrame* innermost = nullptr;  // innermost error scope
  jmp_buf baseJump;              // engine entry points arm this (main thread)
  uint8_t baseJumpArmed = 0;     // set by whoever arms baseJump, cleared when stale
  SchedExitHandler* exitHandler = nullptr;
  uint8_t yieldAllowed;          // 0: the yield point does nothing
  SchedThread* creator = nullptr;
  SchedThread* next = nullptr;   // ring neighbours
  SchedThread* prev = nullptr;
  SchedThread** ring = nullptr;  // head pointer of the ring it is in
  PortThread thread{};
  uint8_t hasThread = 0;
  uint8_t suspended = 0;         // 1 while suspended in SchedEventWait
  // Port additions.
  ThreadWakeSignal wake;
  SchedThread* startedNext = nullptr;  // list of started threads, for shutdown
  SchedThread* startedPrev = nullptr;
};

struct Scheduler {
  SchedThread* main;
  SchedThread* current;   // whose turn it is; head of the run ring
  SchedThread* finished;  // head of the finished ring
  uint8_t ready;
  PortLock runLock;
  PortThreadSlot slot;    // each engine thread's own record
  Scheduler* owner;
  SchedThread* started;   // threads started and not yet joined
  // Port additions. Waiters for the turn sleep on turnPassed, which every
  // change of the current record wakes, instead of spinning on the lock.
  PortCondition turnPassed;
  // While the main thread lends a slice (SchedulerRunFor), a yield point does
  // not hand the turn back to it before the slice is over.
  uint8_t lending;
  uint8_t sliceEnded;  // SchedulerEndSlice: the next yield point hands it back
  uint32_t sliceStart;
  uint32_t sliceLength;
  // Times a thread passed the turn on and waited for it again: what each
  // costs is the woken thread's wait for a processor.
  uint32_t handOvers;
};

extern Scheduler g_Scheduler;

// A wait object embedded in a record.
struct SchedEvent {
  uint8_t signalled;
  uint8_t manualReset;
  SchedThread* waiters;  // ring of suspended records
  Scheduler* scheduler;
};
void SchedEventInit(SchedEvent* event, Scheduler* scheduler, uint8_t manualReset);
void SchedEventWait(SchedEvent* event);
void SchedEventSignal(SchedEvent* event);

// The engine worker's record: its body is ThreadApp.
struct EngineWorker : SchedThread {
  explicit EngineWorker(Scheduler* owner);
  void Body() override;
  SchedEvent event;
};

struct EngineJob {
  Scheduler* scheduler;
  SchedThread* thread;
};
struct JobHandle {
  EngineJob* job;
  Scheduler* scheduler;
};

struct NoYieldGuard {
  Scheduler* scheduler;
  uint8_t saved;
};

// Set-up and shutdown.
void SchedulerInit();  // exits the program (-1) when set-up fails
int SchedulerSetup(Scheduler* scheduler);
// Aborts (code 3) every thread still alive and waits for it to end, then
// tears the scheduler down: no engine thread is left running.
void SchedulerShutdown(Scheduler* scheduler);

// The calling thread's record, or null (no scheduler, or a foreign thread).
SchedThread* SchedulerThreadRecord(Scheduler* scheduler);

// Turns.
void SchedulerYield(Scheduler* scheduler);
void SchedulerWaitTurn(Scheduler* scheduler, SchedThread* record);
void SchedulerRunFor(Scheduler* scheduler, uint32_t milliseconds);
// Ends the slice being lent early: the next yield point hands the turn back
// to the main thread. Nothing when no slice is lent.
void SchedulerEndSlice(Scheduler* scheduler);
int SchedulerHasOthers(Scheduler* scheduler);
// Under the run lock: wakes every thread waiting for its turn (after the
// current record changed), and sleeps until the next such change.
void SchedulerTurnPassed(Scheduler* scheduler);
void SchedulerWaitTurnSignal(Scheduler* scheduler);
// Raises the error posted into the record, if any.
void SchedulerTakePostedError(Scheduler* scheduler, SchedThread* record);

// Threads and jobs. The started thread is last in turn; the caller keeps
// the turn.
void SchedulerStartThread(Scheduler* scheduler, EngineJob* job);
int SchedulerCancelThread(Scheduler* scheduler, EngineJob* job, int32_t code);
int ThreadIsFinished(const EngineJob* job);
void EngineWorkerCreate(Scheduler* scheduler, JobHandle* handle);
void JobDestroy(Scheduler* scheduler, EngineJob* job);
void JobHandleRelease(JobHandle* handle);
void ThreadRecordDelete(SchedThread** record);
void ThreadRecordDestroy(SchedThread* record);
void ThreadRingInsert(SchedThread* record, SchedThread** head);

void NoYieldGuardEnter(NoYieldGuard* guard, Scheduler* scheduler);
void NoYieldGuardLeave(NoYieldGuard* guard);

// The thread routine of every engine thread and its two steps.
void* WorkerThreadStart(void* record);
void SchedThreadMain(SchedThread* record);
void SchedThreadRunBody(SchedThread* record);
