/*
 * Drives the scheduler, in which one thread at a time holds the turn and passes it on at yield
 * points. The fixture sets up an engine heap and a scheduler for each test. Start makes a worker
 * out of a lambda, and the main thread then lends it time with SchedulerRunFor or RunUntil and
 * looks at what it did. Worker and test share plain locals without locks, which works because only
 * the holder of the turn touches them. Cancelling, running out of memory and shutting down end
 * workers by unwinding them through error scopes.
 */
#include "runtime/memory/scheduler.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"
#include "support/engine_heap_scope.h"

namespace {

Scheduler* S() { return &g_Scheduler; }

// A worker record whose body is a test function. Bodies may be unwound by
// error scopes, so they keep no locals with destructors.
struct TestThread : SchedThread {
  explicit TestThread(std::function<void(TestThread*)> fn)
      : SchedThread(&g_Scheduler, 1), body(std::move(fn)) {}
  // Hands the record to the function, so a body can reach its own exitHandler and yieldAllowed.
  void Body() override { body(this); }
  std::function<void(TestThread*)> body;
};

// Builds a job with its thread record but doesn't start it. The record is constructed in place in
// SysMemAlloc memory, and the job has to end up in JobDestroy.
EngineJob* MakeJob(std::function<void(TestThread*)> fn) {
  void* mem = SysMemAlloc(int32_t(sizeof(TestThread)));
  auto* job = static_cast<EngineJob*>(SysMemAlloc(int32_t(sizeof(EngineJob))));
  EXPECT_TRUE(mem && job);
  job->scheduler = S();
  job->thread = new (mem) TestThread(std::move(fn));
  return job;
}

// Starts the job while the caller keeps the turn, so the body has done nothing yet on return.
// Whatever the lambda captures by reference must outlive the thread.
EngineJob* Start(std::function<void(TestThread*)> fn) {
  EngineJob* job = MakeJob(std::move(fn));
  SchedulerStartThread(S(), job);
  return job;
}

// Lends the workers time until pred holds (bounded, so a fault fails
// instead of hanging).
bool RunUntil(const std::function<bool()>& pred, int rounds = 5000) {
  // The condition is tested before each slice and once more after the last, so a change made in
  // the final slice still counts.
  for (int i = 0; i < rounds; ++i) {
    if (pred()) return true;
    SchedulerRunFor(S(), 5);
  }
  return pred();
}

// Release adds its flags, so a released count of 1 means a single call with flags 1.
struct CountingExit : SchedExitHandler {
  int oom = 0, released = 0;
  void OnOutOfMemory() override { ++oom; }
  void Release(int flags) override { released += flags; }
};

// Linux lists each thread of the process as an entry in this folder; the names "." and ".." are
// left out.
int ThreadCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// The thread count once it reaches want, or what it is after about two
// seconds of waiting.
int ThreadCountSettledAt(int want) {
  int n = ThreadCount();
  for (int i = 0; i < 2000 && n != want; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = ThreadCount();
  }
  return n;
}

class SchedulerTest : public ::testing::Test {
 protected:
  // Shutdown comes first, so that no worker is still running when its job is destroyed. The
  // engine's global words are then cleared, because the out-of-memory test leaves some of them set
  // for whichever test follows.
  void TearDown() override {
    SchedulerShutdown(S());
    for (EngineJob* j : jobs_) JobDestroy(S(), j);
    g_OutOfMemoryPending = 0;
    g_EngineStatus = 0;
    g_OpenResult = 0;
    g_OpenPhase = kOpIdle;
  }
  // Hands the job to TearDown for destruction. A job that a test destroys itself must not be kept,
  // or it would be destroyed twice.
  EngineJob* Keep(EngineJob* j) {
    jobs_.push_back(j);
    return j;
  }
  // Members are destroyed in reverse order, so the scheduler scope ends while the heap still
  // exists.
  EngineHeapScope heap_;
  SchedulerScope scheduler_;
  std::vector<EngineJob*> jobs_;
};

TEST(SchedulerAbsent, EntriesAreHarmlessWithoutAScheduler) {
  // This test uses no fixture: the calls below are made with a scheduler that was never set up or
  // has been shut down.
  ASSERT_FALSE(g_Scheduler.ready);
  SchedulerYield(S());
  SchedulerYield(nullptr);
  SchedulerRunFor(S(), 1000000);
  EXPECT_EQ(SchedulerHasOthers(S()), 0);
  EXPECT_EQ(SchedulerThreadRecord(S()), nullptr);
  NoYieldGuard g;
  NoYieldGuardEnter(&g, S());
  NoYieldGuardLeave(&g);
  SchedEvent ev;
  SchedEventInit(&ev, S(), 0);
  // The signal must come before the wait, since there is no other thread that could send it later.
  SchedEventSignal(&ev);
  SchedEventWait(&ev);  // signalled: returns and resets
  EXPECT_EQ(ev.signalled, 0);
}

TEST_F(SchedulerTest, AloneTheTurnNeverLeaves) {
  SchedThread* self = SchedulerThreadRecord(S());
  ASSERT_EQ(self, g_Scheduler.main);
  EXPECT_EQ(self->yieldAllowed, 0);
  EXPECT_EQ(SchedulerHasOthers(S()), 0);
  SchedulerYield(S());
  SchedulerRunFor(S(), 1000000);  // returns at once: nobody to lend time to
  EXPECT_EQ(g_Scheduler.current, self);
  // SchedulerInit reset the engine's state words.
  EXPECT_EQ(g_TvOutMode, 0);
  EXPECT_EQ(GetDocumentPath()[0], 0);
}

TEST_F(SchedulerTest, StartReturnsBeforeTheBodyWorks) {
  bool worked = false;
  bool sawRunForAsWorker = false;
  EngineJob* job = Keep(Start([&](TestThread*) {
    worked = true;
    // The long time makes the point: if a worker could lend time, this call would not return
    // within the test's patience.
    SchedulerRunFor(S(), 1000000);  // not main: does nothing
    sawRunForAsWorker = true;
  }));
  EXPECT_FALSE(worked);
  EXPECT_EQ(SchedulerHasOthers(S()), 1);
  EXPECT_FALSE(ThreadIsFinished(job));
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(job) != 0; }));
  EXPECT_TRUE(worked);
  EXPECT_TRUE(sawRunForAsWorker);
  EXPECT_EQ(job->thread->alive, 0);
  // A finished thread leaves the run ring, so main is alone again.
  EXPECT_EQ(SchedulerHasOthers(S()), 0);
}

TEST_F(SchedulerTest, AStartedThreadWaitsLastInTurnWithoutAHandOver) {
  EngineJob* first = Keep(Start([](TestThread*) {}));
  // Taken between the two starts, so that it covers the second one alone.
  uint32_t before = g_Scheduler.handOvers;
  EngineJob* second = Keep(Start([](TestThread*) {}));
  EXPECT_EQ(g_Scheduler.handOvers, before) << "the caller keeps the turn";
  EXPECT_EQ(g_Scheduler.current, g_Scheduler.main);
  // The ring runs main, first, second and back to main: each new thread is placed just before the
  // one that started it.
  EXPECT_EQ(g_Scheduler.main->next, first->thread);
  EXPECT_EQ(first->thread->next, second->thread);
  EXPECT_EQ(second->thread->next, g_Scheduler.main);
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(first) && ThreadIsFinished(second); }));
}

// A slice ends when its time is up or when SchedulerEndSlice is called: the
// next yield point then hands the turn back, whatever time is left.
TEST_F(SchedulerTest, EndSliceHandsTheTurnBackAtTheNextYieldPoint) {
  int loops = 0;
  EngineJob* job = Keep(Start([&](TestThread*) {
    for (;;) {
      // Four yields keep the turn, since time is left and main is waiting for the slice to end.
      // The fifth follows SchedulerEndSlice and goes back to main, which then reads 5.
      if (++loops % 5 == 0) SchedulerEndSlice(S());
      SchedulerYield(S());
    }
  }));
  uint32_t before = g_Scheduler.handOvers;
  SchedulerRunFor(S(), 1000000);
  EXPECT_EQ(loops, 5);
  EXPECT_EQ(g_Scheduler.handOvers - before, 2u) << "one hand-over each way";
  SchedulerEndSlice(S());  // nothing lent: the next slice starts whole
  SchedulerRunFor(S(), 1000000);
  EXPECT_EQ(loops, 10);
  // The body never returns by itself, so it is ended here while the counter it refers to is still
  // alive.
  SchedulerCancelThread(S(), job, kErrAbort);
}

TEST_F(SchedulerTest, OneThreadAtATimeTurnsInRingOrder) {
  int inside = 0, maxInside = 0;
  std::vector<int> turns;
  EngineJob* jobs[3];
  for (int id = 0; id < 3; ++id) {
    // id is captured by value because the loop variable has moved on by the time the body first
    // runs.
    jobs[id] = Keep(Start([&, id](TestThread*) {
      for (int i = 0; i < 40; ++i) {
        // There is no yield between the increment and the decrement, so a value above 1 would mean
        // that two bodies ran at once.
        ++inside;
        if (inside > maxInside) maxInside = inside;
        turns.push_back(id);
        --inside;
        SchedulerYield(S());
      }
    }));
  }
  ASSERT_TRUE(RunUntil([&] {
    return ThreadIsFinished(jobs[0]) && ThreadIsFinished(jobs[1]) && ThreadIsFinished(jobs[2]);
  }));
  EXPECT_EQ(maxInside, 1);
  ASSERT_EQ(turns.size(), 120u);
  // Each body yields after one entry, so 3 * 40 = 120 entries follow the ring as 0, 1, 2, 0 and so
  // on.
  for (size_t i = 0; i < turns.size(); ++i) ASSERT_EQ(turns[i], int(i % 3)) << i;
}

TEST_F(SchedulerTest, RunForLendsSlicesAndReturns) {
  long loops = 0;
  EngineJob* job = Keep(Start([&](TestThread*) {
    for (;;) {
      ++loops;
      SchedulerYield(S());
    }
  }));
  SchedulerRunFor(S(), 20);
  // The body loops forever, so main getting here at all shows that the slice was ended by time.
  long after = loops;
  EXPECT_GT(after, 0);
  SchedulerRunFor(S(), 20);
  EXPECT_GT(loops, after);
  EXPECT_EQ(SchedulerCancelThread(S(), job, kErrAbort), 1);
  EXPECT_TRUE(ThreadIsFinished(job));
}

// Pairs an error code with whether a scope inside the body may catch it. The two cancel codes land
// there, while kErrAbort passes it by and unwinds the whole body.
struct CancelCase {
  int32_t code;
  bool innerHandlerRuns;
};

TEST_F(SchedulerTest, CancelUnwindsAtTheNextYieldPoint) {
  for (CancelCase c : {CancelCase{kErrCancel, true}, CancelCase{kErrQuietCancel, true},
                       CancelCase{kErrAbort, false}}) {
    SCOPED_TRACE(c.code);
    int loops = 0;
    int32_t landed = -1;
    bool afterScope = false;
    CountingExit exitHandler;
    EngineJob* job = Keep(Start([&](TestThread* self) {
      self->exitHandler = &exitHandler;
      KelTryFrame scope;
      kel_try(scope) {
        for (;;) {
          ++loops;
          SchedulerYield(S());
        }
      }
      kel_catch(scope) {
        landed = scope.code;
        KelTryEnd(&scope);
      }
      afterScope = true;
    }));
    // More than three loops prove that the worker is inside its scope; a cancel before that would
    // find no inner handler to run.
    ASSERT_TRUE(RunUntil([&] { return loops > 3; }));
    EXPECT_EQ(SchedulerCancelThread(S(), job, c.code), 1);
    EXPECT_TRUE(ThreadIsFinished(job)) << "cancel returns once the thread has ended";
    // For kErrAbort the -1 remains, as neither the handler nor the code after the scope is
    // reached.
    EXPECT_EQ(landed, c.innerHandlerRuns ? c.code : -1);
    EXPECT_EQ(afterScope, c.innerHandlerRuns);
    // The exit handler is released once, however the thread ends.
    EXPECT_EQ(exitHandler.released, 1);
    EXPECT_EQ(exitHandler.oom, 0);
  }
}

TEST_F(SchedulerTest, OutOfMemoryOnAWorkerReachesItsBaseScope) {
  CountingExit exitHandler;
  bool innerHandler = false;
  int allocations = 0;
  EngineJob* job = Keep(Start([&](TestThread* self) {
    self->exitHandler = &exitHandler;
    KelTryFrame scope;
    // The loop has no other way out: the failing allocation raises an error and doesn't return
    // null to the body.
    kel_try(scope) {
      while (MemAlloc(10000)) ++allocations;
      KelTryEnd(&scope);
    }
    kel_catch(scope) {
      innerHandler = true;
      KelTryEnd(&scope);
    }
  }));
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(job) != 0; }));
  // 700 blocks of 10000 bytes are 7,000,000 bytes, so the heap was really used up and not refused
  // early.
  EXPECT_GT(allocations, 700);
  // Running out of memory goes past the body's own scope to the one at the thread's base, which
  // calls OnOutOfMemory and then Release.
  EXPECT_FALSE(innerHandler);
  EXPECT_EQ(exitHandler.oom, 1);
  EXPECT_EQ(exitHandler.released, 1);
  EXPECT_EQ(g_OutOfMemoryPending, 1);
  EXPECT_EQ(g_EngineStatus, -1);
}

TEST_F(SchedulerTest, CancelWakesASuspendedWaiter) {
  SchedEvent ev;
  SchedEventInit(&ev, S(), 0);
  int32_t landed = -1;
  bool passedWait = false;
  EngineJob* job = Keep(Start([&](TestThread*) {
    KelTryFrame scope;
    kel_try(scope) {
      SchedEventWait(&ev);
      passedWait = true;
      KelTryEnd(&scope);
    }
    kel_catch(scope) {
      landed = scope.code;
      KelTryEnd(&scope);
    }
  }));
  // Waits until the worker is really asleep on the event, so the cancel has to wake it and not
  // just meet it at a yield.
  ASSERT_TRUE(RunUntil([&] { return job->thread->suspended != 0; }));
  EXPECT_EQ(SchedulerHasOthers(S()), 0) << "a waiter leaves the run ring";
  SchedulerCancelThread(S(), job, kErrCancel);
  EXPECT_TRUE(ThreadIsFinished(job));
  EXPECT_EQ(landed, kErrCancel);
  // The wait is left through the error, not by returning as if the event had been signalled.
  EXPECT_FALSE(passedWait);
  // The cancelled thread must be unlinked, or the event would still list a thread that has ended.
  EXPECT_EQ(ev.waiters, nullptr);
}

TEST_F(SchedulerTest, AutoResetEventWakesOneWaiterAtATime) {
  SchedEvent ev;
  SchedEventInit(&ev, S(), 0);
  // With no waiter a signal stays until the next wait, which resets it.
  SchedEventSignal(&ev);
  EXPECT_EQ(ev.signalled, 1);
  SchedEventWait(&ev);
  EXPECT_EQ(ev.signalled, 0);

  int woken = 0;
  EngineJob* a = Keep(Start([&](TestThread*) { SchedEventWait(&ev); ++woken; }));
  EngineJob* b = Keep(Start([&](TestThread*) { SchedEventWait(&ev); ++woken; }));
  ASSERT_TRUE(RunUntil([&] { return a->thread->suspended && b->thread->suspended; }));
  SchedEventSignal(&ev);
  // The signal was spent on one waiter, so nothing is left for a later wait.
  EXPECT_EQ(ev.signalled, 0);
  ASSERT_TRUE(RunUntil([&] { return woken == 1; }));
  // Gives the second waiter extra time to run, which would reveal it if both had been woken.
  SchedulerRunFor(S(), 20);
  EXPECT_EQ(woken, 1);
  SchedEventSignal(&ev);
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(a) && ThreadIsFinished(b); }));
  EXPECT_EQ(woken, 2);
}

TEST_F(SchedulerTest, ManualResetEventWakesEveryWaiterAndStays) {
  SchedEvent ev;
  SchedEventInit(&ev, S(), 1);
  int woken = 0;
  EngineJob* jobs[3];
  for (auto& j : jobs) j = Keep(Start([&](TestThread*) { SchedEventWait(&ev); ++woken; }));
  ASSERT_TRUE(RunUntil([&] {
    return jobs[0]->thread->suspended && jobs[1]->thread->suspended && jobs[2]->thread->suspended;
  }));
  SchedEventSignal(&ev);
  // One signal empties the waiter list, yet the event stays set for later waits.
  EXPECT_EQ(ev.waiters, nullptr);
  EXPECT_EQ(ev.signalled, 1);
  ASSERT_TRUE(RunUntil([&] { return woken == 3; }));
  SchedEventWait(&ev);  // still signalled: returns at once
  EXPECT_EQ(ev.signalled, 1);
}

TEST(ThreadWake, AnEarlyResumeIsKept) {
  ThreadWakeSignal w;
  EXPECT_FALSE(w.Pending());
  // A resume that comes before the suspend is remembered. If it were lost, the Suspend below would
  // block the test.
  w.Resume();
  EXPECT_TRUE(w.Pending());
  w.Suspend();  // returns at once
  EXPECT_FALSE(w.Pending());
  w.Resume();
  // The signal is a flag and not a counter: two resumes release one suspend.
  w.Resume();  // resumes do not pile up
  w.Suspend();
  EXPECT_FALSE(w.Pending()) << "a second early resume must not carry over to the next suspend";
}

TEST_F(SchedulerTest, PingPongNeverLosesAWakeUp) {
  SchedEvent ev;
  SchedEventInit(&ev, S(), 0);
  int received = 0;
  EngineJob* job = Keep(Start([&](TestThread*) {
    for (int i = 0; i < 300; ++i) {
      SchedEventWait(&ev);
      ++received;
    }
  }));
  // Signal whenever the worker has suspended itself; a lost wake-up would
  // leave it asleep for good and the loop bound would be hit.
  int rounds = 0;
  while (!ThreadIsFinished(job) && rounds++ < 100000) {
    // Signals are sent only to a sleeping worker. An auto-reset event holds at most one, so
    // signals sent faster than the worker waits would merge and the count would fall short of 300.
    if (job->thread->suspended)
      SchedEventSignal(&ev);
    else
      SchedulerRunFor(S(), 1);
  }
  EXPECT_EQ(received, 300);
  EXPECT_TRUE(ThreadIsFinished(job));
}

TEST_F(SchedulerTest, ScopeChainsArePerThread) {
  KelTryFrame* workerScope = nullptr;
  int32_t workerLanded = -1;
  bool raise = false;
  EngineJob* job = Keep(Start([&](TestThread*) {
    KelTryFrame scope;
    kel_try(scope) {
      workerScope = KelInnermostScope();
      while (!raise) SchedulerYield(S());
      ThrowError(S(), kErrCancel);
    }
    kel_catch(scope) {
      workerLanded = scope.code;
      KelTryEnd(&scope);
    }
  }));
  // From here the worker is parked inside its scope, so both threads can have an open scope at the
  // same time.
  ASSERT_TRUE(RunUntil([&] { return workerScope != nullptr; }));
  EXPECT_EQ(KelInnermostScope(), nullptr) << "main's chain is its own";
  volatile int32_t mainLanded = -1;
  KelTryFrame mine;
  kel_try(mine) {
    EXPECT_EQ(KelInnermostScope(), &mine);
    // Must land in main's scope although the worker's was opened earlier and is still open.
    ThrowError(S(), kErrCancel);
  }
  kel_catch(mine) {
    mainLanded = mine.code;
    KelTryEnd(&mine);
  }
  EXPECT_EQ(mainLanded, kErrCancel);
  EXPECT_EQ(workerLanded, -1);
  raise = true;
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(job) != 0; }));
  EXPECT_EQ(workerLanded, kErrCancel);
}

TEST_F(SchedulerTest, NoYieldGuardKeepsTheTurn) {
  int other = 0;
  int seenDuringGuard = -1;
  // 9 is neither of the flag's values, so a reading that was never taken would show.
  uint8_t flagInNested = 9, flagAfterInner = 9, flagAfterOuter = 9;
  EngineJob* guarded = Keep(Start([&](TestThread* self) {
    NoYieldGuard outer, inner;
    NoYieldGuardEnter(&outer, S());
    // Fifty yields under the guard must not let the counter thread run, so the difference stays 0.
    int before = other;
    for (int i = 0; i < 50; ++i) SchedulerYield(S());
    seenDuringGuard = other - before;
    NoYieldGuardEnter(&inner, S());
    flagInNested = self->yieldAllowed;
    // Leaving puts back what the guard found on entering. The inner guard found the flag cleared,
    // so only the outer one sets it to 1 again.
    NoYieldGuardLeave(&inner);  // was already cleared: stays cleared
    flagAfterInner = self->yieldAllowed;
    NoYieldGuardLeave(&outer);
    flagAfterOuter = self->yieldAllowed;
  }));
  EngineJob* counter = Keep(Start([&](TestThread*) {
    for (;;) {
      ++other;
      SchedulerYield(S());
    }
  }));
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(guarded) != 0; }));
  EXPECT_EQ(seenDuringGuard, 0);
  EXPECT_EQ(flagInNested, 0);
  EXPECT_EQ(flagAfterInner, 0);
  EXPECT_EQ(flagAfterOuter, 1);
  SchedulerCancelThread(S(), counter, kErrAbort);
}

TEST_F(SchedulerTest, JobDestroyCancelsOnlyRunningJobs) {
  int32_t landed = -1;
  // Not passed to Keep, because JobDestroy below already destroys it.
  EngineJob* running = Start([&](TestThread*) {
    KelTryFrame scope;
    kel_try(scope) {
      for (;;) SchedulerYield(S());
    }
    kel_catch(scope) {
      landed = scope.code;
      KelTryEnd(&scope);
    }
  });
  // The worker needs this slice to enter its scope; without it there would be no handler to catch
  // the cancel.
  SchedulerRunFor(S(), 5);
  landed = 99;  // the handler overwrites it only if the job is cancelled
  JobDestroy(S(), running);
  // JobDestroy ends a running thread with the quiet cancel code, which the body's scope can catch.
  EXPECT_EQ(landed, kErrQuietCancel);

  int ran = 0;
  EngineJob* done = Start([&](TestThread*) { ++ran; });
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(done) != 0; }));
  JobDestroy(S(), done);
  EXPECT_EQ(ran, 1);
  // A null job is accepted and nothing happens.
  JobDestroy(S(), nullptr);
}

// The hook is a plain function pointer and can't carry a reference to a local, so the worker is
// recorded in a global.
SchedThread* g_appWorker = nullptr;
void RecordingThreadApp(SchedThread* worker) { g_appWorker = worker; }

TEST_F(SchedulerTest, EngineWorkerRunsThreadApp) {
  g_RuntimeHooks.workerBody = RecordingThreadApp;
  JobHandle handle{nullptr, nullptr};
  // Puts a job that is not yet started in the handle, so the worker's fields can be checked before
  // it runs.
  EngineWorkerCreate(S(), &handle);
  ASSERT_NE(handle.job, nullptr);
  auto* worker = static_cast<EngineWorker*>(handle.job->thread);
  EXPECT_EQ(worker->yieldAllowed, 1);
  EXPECT_EQ(worker->event.manualReset, 0);
  EXPECT_EQ(worker->event.scheduler, S());
  SchedulerStartThread(S(), handle.job);
  ASSERT_TRUE(RunUntil([&] { return ThreadIsFinished(handle.job) != 0; }));
  EXPECT_EQ(g_appWorker, worker);
  // A new worker replaces (and frees) the finished one.
  EngineWorkerCreate(S(), &handle);
  EXPECT_NE(handle.job, nullptr);
  // This worker was never started, so the release must cope with a thread that has not run; it
  // also empties the handle.
  JobHandleRelease(&handle);
  EXPECT_EQ(handle.job, nullptr);
  // The hook is process-wide and would otherwise stay in place for later tests.
  g_RuntimeHooks.workerBody = nullptr;
  g_appWorker = nullptr;
}

TEST_F(SchedulerTest, ShutdownLeavesNoThreadRunning) {
  CountingExit exits;
  SchedEvent never;
  SchedEventInit(&never, S(), 0);
  for (int i = 0; i < 2; ++i) {
    Keep(Start([&](TestThread* self) {
      self->exitHandler = &exits;
      for (;;) SchedulerYield(S());
    }));
  }
  EngineJob* waiter = Keep(Start([&](TestThread* self) {
    self->exitHandler = &exits;
    SchedEventWait(&never);
  }));
  // The waiter was started last and so runs after the two loops in the ring. Once it sleeps, all
  // three have set their exit handler, which the count of 3 below depends on.
  ASSERT_TRUE(RunUntil([&] { return waiter->thread->suspended != 0; }));
  // (Counted relative to now: a sanitizer may keep a thread of its own.)
  int threadsDuring = ThreadCount();
  // Has to end two threads that are yielding and one that is asleep on an event nobody signals.
  SchedulerShutdown(S());
  EXPECT_FALSE(g_Scheduler.ready);
  EXPECT_EQ(exits.released, 3);
  // A joined thread can stay listed for a moment while the kernel reaps it,
  // so the count is given a bounded time to settle.
  EXPECT_EQ(ThreadCountSettledAt(threadsDuring - 3), threadsDuring - 3);
  SchedulerShutdown(S());  // a second shutdown does nothing
}

}  // namespace
