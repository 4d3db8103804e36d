/*
 * Exercises error scopes built on setjmp: which nested scope a raised code reaches, what ending a
 * scope tells the one around it, how rethrows and clean-up branches behave, and what happens when
 * memory runs out. A throw jumps to a frame on the scope stack, so each frame must be ended on the
 * way it is left, and several tests check that no scope remains. The last tests drive TnTerminate
 * and an exhausted heap through their different exits, which share global state that the fixture
 * resets.
 */
#include "runtime/memory/kel_try.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"
#include "support/engine_heap_scope.h"

namespace {

// Which of three nested scopes a raised code lands in (1 outermost, 3 innermost).
int LandingScope(int32_t code) {
  // Written after setjmp and read after a jump back, so it must be volatile; an ordinary local
  // would have an indeterminate value there.
  volatile int landed = 0;
  KelTryFrame outer;
  kel_try(outer) {
    KelTryFrame middle;
    kel_try(middle) {
      KelTryFrame inner;
      kel_try(inner) {
        ThrowError(nullptr, code);
      }
      kel_catch(inner) {
        landed = 3;
        EXPECT_EQ(inner.code, code);
        KelTryEnd(&inner);
      }
      KelTryEnd(&middle);
    }
    kel_catch(middle) {
      // Only the first landing is recorded. If a code stopped at the inner scope and was then
      // passed outward, the answer would stay 3, so a result of 1 proves that the jump skipped
      // both inner handlers.
      if (!landed) landed = 2;
      KelTryEnd(&middle);
    }
    KelTryEnd(&outer);
  }
  kel_catch(outer) {
    if (!landed) landed = 1;
    EXPECT_EQ(outer.code, code);
    KelTryEnd(&outer);
  }
  // Whichever way the code travelled, all three frames must be off the scope stack by now.
  EXPECT_EQ(KelInnermostScope(), nullptr);
  return landed;
}

TEST(KelTry, CodesReachInnermostOrOutermostScope) {
  const struct { int32_t code; int scope; } cases[] = {
      {kErrQuietCancel, 3}, {kErrCancel, 3}, {kErrOutOfMemory, 1}, {kErrAbort, 1}};
  for (auto c : cases) EXPECT_EQ(LandingScope(c.code), c.scope) << "code " << c.code;
}

TEST(KelTry, EndingHandsFlagAndCodeToTheEnclosingScope) {
  KelTryFrame outer;
  kel_try(outer) {
    KelTryFrame handled;
    kel_try(handled) { ThrowError(nullptr, kErrCancel); }
    kel_catch(handled) { KelTryEnd(&handled); }
    // The outer handler never ran; ending the handled scope merely copied its flag and code here.
    // Code that looks at these fields must do so before another nested scope ends.
    EXPECT_EQ(outer.thrown, 1);
    EXPECT_EQ(outer.code, kErrCancel);
    KelTryFrame clean;
    kel_try(clean) { KelTryEnd(&clean); }
    kel_catch(clean) { KelTryEnd(&clean); }
    // A scope that ends without an error also writes its state outward, replacing the 1 left by
    // the previous scope.
    EXPECT_EQ(outer.thrown, 0);
    EXPECT_EQ(outer.code, 0);
    KelTryEnd(&outer);
  }
  kel_catch(outer) {
    ADD_FAILURE() << "no error should reach the outer scope";
    KelTryEnd(&outer);
  }
}

TEST(KelTry, OutOfMemoryPassesOnEvenWhenInnerHandlerEndsNormally) {
  volatile int outerRuns = 0;
  KelTryFrame outer;
  kel_try(outer) {
    KelTryFrame inner;
    kel_try(inner) {
      KelTryEnd(&inner);
    }
    kel_catch(inner) { KelTryEnd(&inner); }
    // An inner scope that ends with code 1 re-raises it outward.
    KelTryFrame oom;
    kel_try(oom) {
      // Setting the fields by hand imitates a scope that has caught an out-of-memory error,
      // without a real throw. KelTryEnd then leaves by jumping to the outer handler instead of
      // returning.
      oom.thrown = 1;
      oom.code = kErrOutOfMemory;
      KelTryEnd(&oom);
    }
    kel_catch(oom) { KelTryEnd(&oom); }
    ADD_FAILURE() << "KelTryEnd with code 1 must not return";
    KelTryEnd(&outer);
  }
  kel_catch(outer) {
    outerRuns = outerRuns + 1;
    EXPECT_EQ(outer.code, kErrOutOfMemory);
    KelTryEnd(&outer);
  }
  EXPECT_EQ(outerRuns, 1);
}

TEST(KelTry, FirstCodeWinsAndHandlerRunsAgain) {
  volatile int runs = 0;
  KelTryFrame f;
  kel_try(f) { ThrowError(nullptr, kErrCancel); }
  kel_catch(f) {
    runs = runs + 1;
    // The scope has not been ended yet, so a throw from its own handler comes back to the same
    // handler. The counter stops this after the second run, and the second code does not replace
    // the first.
    if (runs == 1) ThrowError(nullptr, kErrQuietCancel);  // into the same scope
    EXPECT_EQ(f.code, kErrCancel);
    KelTryEnd(&f);
  }
  EXPECT_EQ(runs, 2);
}

// Returns the code the outer scope receives when an inner handler rethrows. A passed value of 0
// means the inner scope's own code, and a result of -1 means that the outer handler was never
// reached.
int32_t RethrowLanding(int32_t raised, int32_t passed, bool outerAlreadyThrown) {
  volatile int32_t seen = -1;
  KelTryFrame outer;
  kel_try(outer) {
    if (outerAlreadyThrown) {
      // Marks the outer scope as already holding an error without jumping. The rethrow must then
      // keep kErrQuietCancel, even though kErrAbort is passed.
      outer.thrown = 1;
      outer.code = kErrQuietCancel;
    }
    KelTryFrame inner;
    kel_try(inner) { ThrowError(nullptr, raised); }
    kel_catch(inner) { KelRethrow(nullptr, passed); }
    // Reached only if KelRethrow returns, in which case seen stays -1 and the comparison fails.
    KelTryEnd(&outer);
  }
  kel_catch(outer) {
    seen = outer.code;
    KelTryEnd(&outer);
  }
  return seen;
}

TEST(KelTry, RethrowPassesOwnOrGivenCode) {
  EXPECT_EQ(RethrowLanding(kErrCancel, 0, false), kErrCancel);
  EXPECT_EQ(RethrowLanding(kErrCancel, kErrAbort, false), kErrAbort);
  EXPECT_EQ(RethrowLanding(kErrCancel, kErrAbort, true), kErrQuietCancel);
}

// An always-scope inside a handling one: what the clean-up saw, and where the
// error went.
struct AlwaysRun {
  int cleanups = 0;
  int sawThrown = -1;
  int32_t outerCode = -1;  // -1: nothing reached the enclosing scope
  int failed = -1;         // KelTryFailed's answer, when asked
};

// raise: the code the body raises (-1 none); inCleanup: the clean-up raises
// kErrCancel; swallow: the scope ends with KelTryFailed instead of KelTryFinish.
AlwaysRun RunAlways(int32_t raise, bool inCleanup, bool swallow) {
  static AlwaysRun r;  // static: changed after setjmp and read after a jump
  // The static object outlives the call, so results of the previous case have to be cleared first.
  r = AlwaysRun{};
  KelTryFrame outer;
  kel_try(outer) {
    KelTryFrame f;
    kel_try(f) {
      if (raise >= 0) ThrowError(nullptr, raise);
    }
    kel_always(f) {
      ++r.cleanups;
      r.sawThrown = f.thrown;
      EXPECT_EQ(KelInnermostScope(), &outer) << "the clean-up runs in the enclosing scope";
      // The frame is already off the stack during the clean-up, so this error goes to the outer
      // scope and the clean-up does not run a second time. That differs from a throw inside
      // kel_catch.
      if (inCleanup) ThrowError(nullptr, kErrCancel);
    }
    // Exactly one of the two calls closes the scope. KelTryFailed returns 1 or 0 and lets control
    // go on, while KelTryFinish jumps outward if an error is held and otherwise returns.
    if (swallow)
      r.failed = KelTryFailed(&f);
    else
      KelTryFinish(&f);
    KelTryEnd(&outer);
  }
  kel_catch(outer) {
    r.outerCode = outer.code;
    KelTryEnd(&outer);
  }
  EXPECT_EQ(KelInnermostScope(), nullptr);
  return r;
}

TEST(KelTry, AlwaysBranchRunsOnceOnBothWaysOut) {
  const struct {
    int32_t raise;
    bool inCleanup, swallow;
    int sawThrown;
    int32_t outerCode;
    int failed;
  } cases[] = {
      {-1, false, false, 0, -1, -1},              // a clean run ends quietly
      {kErrCancel, false, false, 1, kErrCancel, -1},  // the error goes on after the clean-up
      {kErrQuietCancel, false, false, 1, kErrQuietCancel, -1},
      {kErrCancel, false, true, 1, -1, 1},        // or ends here, reported as failed
      {-1, false, true, 0, -1, 0},
      {-1, true, false, 0, kErrCancel, -1},       // an error in the clean-up: the enclosing scope's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "raise " << c.raise << " cleanup-raise " << c.inCleanup
                                    << " swallow " << c.swallow);
    AlwaysRun r = RunAlways(c.raise, c.inCleanup, c.swallow);
    // One run is expected in each case, including the one where the clean-up itself raises.
    EXPECT_EQ(r.cleanups, 1);
    EXPECT_EQ(r.sawThrown, c.sawThrown);
    EXPECT_EQ(r.outerCode, c.outerCode);
    EXPECT_EQ(r.failed, c.failed);
  }
}

TEST(KelTryDeathTest, RaiseOutsideAnyScopeEndsTheProgram) {
  // The threadsafe style starts the test binary afresh for the child process rather than
  // continuing from a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Despite the wording of the message, the process leaves with exit status 255 and not through an
  // abort signal. The anchors allow no other output on stderr.
  EXPECT_EXIT(ThrowError(nullptr, kErrCancel), ::testing::ExitedWithCode(255),
              "^throw outside of kel_try scope -- calling abort\n$");
  // A rethrow with nowhere to go is treated the same way.
  EXPECT_EXIT(
      {
        KelTryFrame f;
        kel_try(f) { ThrowError(nullptr, kErrCancel); }
        kel_catch(f) { KelRethrow(nullptr, 0); }
      },
      ::testing::ExitedWithCode(255), "throw outside of kel_try scope");
}

// TnTerminate reports through process-wide variables, so they are cleared before and after each
// test to keep results from leaking into the next. The heap is a member, which makes it exist
// before SetUp and last until after TearDown.
class TerminateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_OutOfMemoryPending = 0;
    g_EngineStatus = 0;
    g_OpenResult = 0;
    g_OpenPhase = kOpIdle;
  }
  void TearDown() override {
    g_EngineStatus = 0;
    g_OpenResult = 0;
    g_OpenPhase = kOpIdle;
    g_OutOfMemoryPending = 0;
  }
  EngineHeapScope heap_;
};

TEST_F(TerminateTest, BeforeTheSchedulerJumpsToTheInitialisationPoint) {
  int r = setjmp(g_InitJumpPoint);
  if (r == 0) {
    // The jump point may be armed only once setjmp has filled it. It is disarmed below because the
    // buffer becomes useless when this function returns.
    g_InitJumpPointArmed = 1;
    TnTerminate();
    ADD_FAILURE() << "TnTerminate returned";
  }
  g_InitJumpPointArmed = 0;
  EXPECT_EQ(r, -1);
  // On this path nothing is left pending, in contrast to the main-thread case, where the flag
  // stays at 1.
  EXPECT_EQ(g_OutOfMemoryPending, 0);
  EXPECT_EQ(g_EngineStatus, -1);
  EXPECT_EQ(g_OpenResult, -1);
  EXPECT_EQ(g_OpenPhase, kOpEnded);
}

TEST_F(TerminateTest, ExhaustedSmallPoolsUnwindTheCallersScope) {
  // Without an initialisation point (a library on its own) the calling
  // thread's outermost scope takes the error.
  volatile int count = 0;
  KelTryFrame f;
  kel_try(f) {
    while (MemAlloc(10000)) count = count + 1;
    // The loop can end in two ways: by the throw, which skips this line, or by a null result,
    // which is the failure reported here.
    ADD_FAILURE() << "small requests never return null";
    KelTryEnd(&f);
  }
  kel_catch(f) {
    EXPECT_EQ(f.code, kErrOutOfMemory);
    KelTryEnd(&f);
  }
  // Pools 1-6 first, then the fallback through pool 7.
  EXPECT_GT(count, 700);
  EXPECT_EQ(g_EngineStatus, -1);
  EXPECT_EQ(g_EngineHeap->smallSource, kSmallSourceRoundRobin);
}

uint8_t g_printJob = 0;
uint8_t PrintFlag() { return g_printJob; }

TEST_F(TerminateTest, APrintJobGetsNullInsteadOfUnwinding) {
  g_printJob = 1;
  // The hook is a global that outlives the test, so it is set back to null at the end; otherwise
  // later tests would still count as printing.
  g_RuntimeHooks.printJobBuilding = PrintFlag;
  ASSERT_NE(MemAlloc(8), nullptr);
  // Large requests use up the big blocks first, until one returns null.
  while (MemAlloc(400000)) {
  }
  void* last = nullptr;
  // The limit of 2000 ends the loop if null never comes; last is then still a valid pointer and
  // the check below fails.
  for (int i = 0; i < 2000 && (last = MemAlloc(10000)); ++i) {
  }
  EXPECT_EQ(last, nullptr);
  EXPECT_EQ(g_EngineStatus, 0) << "the status words stay as they are";
  g_RuntimeHooks.printJobBuilding = nullptr;
  g_printJob = 0;
}

TEST_F(TerminateTest, OnTheMainThreadJumpsToItsBaseFrame) {
  SchedulerScope scheduler;
  // Set before setjmp and not changed afterwards, so it keeps its value across the jump without
  // being volatile.
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  ASSERT_EQ(self, g_Scheduler.main);
  int r = setjmp(self->baseJump);
  if (r == 0) {
    // As with the initialisation point, arming follows setjmp, and the flag is cleared before the
    // scheduler scope goes away.
    self->baseJumpArmed = 1;
    TnTerminate();
    ADD_FAILURE() << "TnTerminate returned";
  }
  self->baseJumpArmed = 0;
  EXPECT_EQ(r, -1);
  EXPECT_EQ(g_OutOfMemoryPending, 1) << "left for the engine's tick";
  EXPECT_EQ(g_EngineStatus, -1);
}

}  // namespace
