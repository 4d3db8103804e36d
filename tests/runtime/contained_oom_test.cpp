#include "runtime/memory/contained_oom.h"

#include <gtest/gtest.h>

#include <csetjmp>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"

namespace {

constexpr int32_t kHeapBudget = 2 << 20;
constexpr size_t kBlock = 10000;  // a small request: it raises when refused
constexpr int kMaxBlocks = 4096;

// What the body took, kept where the caller can free it.
struct Taken {
  void* blocks[kMaxBlocks];
  int count;
  int limit;  // blocks to take; past the heap's end the request raises
  int32_t raise;  // an error to raise after taking them, -1 none
};

void Take(void* context) {
  auto* t = static_cast<Taken*>(context);
  while (t->count < t->limit) {
    t->blocks[t->count] = MemAlloc(kBlock);
    t->count++;
  }
  if (t->raise >= 0) ThrowError(nullptr, t->raise);
}

void FreeTaken(Taken* t) {
  for (int i = 0; i < t->count; i++) MemFree(t->blocks[i]);
  t->count = 0;
}

class ContainedOutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    g_OutOfMemoryPending = 0;
    g_EngineStatus = 1;
    g_EngineResultStatus = 1;
    g_OpenResult = 1;
    g_OpenPhase = kOpUnderWay;
  }
  void TearDown() override {
    g_EngineStatus = 0;
    g_EngineResultStatus = 0;
    g_OpenResult = 0;
    g_OpenPhase = kOpIdle;
    g_OutOfMemoryPending = 0;
  }
  EngineHeapScope heap_{kHeapBudget};
};

// Runs Take inside an enclosing scope (an engine operation's): what the
// contained run answered, and whether the enclosing scope saw an error.
struct Outcome {
  int answer = -1;
  bool enclosingRaised = false;
  int32_t enclosingCode = 0;
};

Outcome RunInsideScope(Taken* t) {
  Outcome o;
  volatile int answer = -1;
  KelTryFrame f;
  kel_try(f) {
    answer = RunContainingOutOfMemory(Take, t);
    KelTryEnd(&f);
  }
  kel_catch(f) {
    o.enclosingRaised = true;
    o.enclosingCode = f.code;
    KelTryEnd(&f);
  }
  o.answer = answer;
  EXPECT_EQ(KelInnermostScope(), nullptr);
  return o;
}

// The scheduler's main thread, in a frame of its own: the setjmp of the
// operation's base frame shares no frame with the caller's loop, whose
// locals a jump back would leave clobbered.
void RunOnSchedulerMainThread(Taken* t) {
  SchedulerScope scheduler;
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  ASSERT_EQ(self, g_Scheduler.main);
  // An engine operation's base frame: the out-of-memory exit of the
  // main thread jumps there unless the contained run takes it.
  static volatile int baseTaken = 0;
  baseTaken = 0;
  if (setjmp(self->baseJump) != 0) {
    baseTaken = 1;
  } else {
    self->baseJumpArmed = 1;
    Outcome o = RunInsideScope(t);
    EXPECT_EQ(o.answer, 0);
    EXPECT_FALSE(o.enclosingRaised);
    EXPECT_EQ(self->baseJumpArmed, 1) << "the operation's base frame is armed again";
  }
  EXPECT_EQ(baseTaken, 0);
  self->baseJumpArmed = 0;
}

TEST_F(ContainedOutOfMemory, RunningOutEndsOnlyTheBodyOnEitherThread) {
  for (bool mainThread : {false, true}) {
    SCOPED_TRACE(mainThread ? "scheduler's main thread" : "no scheduler");
    static Taken t;
    t = {};
    t.limit = kMaxBlocks;  // more than the heap holds
    t.raise = -1;
    if (!mainThread) {
      Outcome o = RunInsideScope(&t);
      EXPECT_EQ(o.answer, 0);
      EXPECT_FALSE(o.enclosingRaised);
    } else {
      RunOnSchedulerMainThread(&t);
    }
    EXPECT_GT(t.count, 10);
    EXPECT_LT(t.count, kMaxBlocks);
    // The engine's status words are as they were: nothing closes the document.
    EXPECT_EQ(g_OutOfMemoryPending, 0);
    EXPECT_EQ(g_EngineStatus, 1);
    EXPECT_EQ(g_EngineResultStatus, 1);
    EXPECT_EQ(g_OpenResult, 1);
    EXPECT_EQ(g_OpenPhase, kOpUnderWay);
    FreeTaken(&t);
    // The heap serves again.
    void* p = MemAlloc(kBlock);
    EXPECT_NE(p, nullptr);
    MemFree(p);
  }
}

TEST_F(ContainedOutOfMemory, BodyThatEndsAnswersOneAndOtherErrorsGoOn) {
  struct Case {
    int32_t raise;
    int answer;
    bool enclosingRaised;
  } cases[] = {
      {-1, 1, false},
      {kErrCancel, -1, true},
      {kErrQuietCancel, -1, true},
      {kErrAbort, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raise);
    static Taken t;
    t = {};
    t.limit = 3;
    t.raise = c.raise;
    Outcome o = RunInsideScope(&t);
    EXPECT_EQ(o.answer, c.answer);
    EXPECT_EQ(o.enclosingRaised, c.enclosingRaised);
    if (c.enclosingRaised) {
      EXPECT_EQ(o.enclosingCode, c.raise);
    }
    EXPECT_EQ(t.count, 3);
    FreeTaken(&t);
  }
}

}  // namespace
