// The headless driver's ticks: with no screen to keep live, a pumped tick
// lends the worker its turn until the work ends or a notice comes, so the
// threads hand the turn over a few times per request, not twice per 20 ms.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "engine/worker/worker_loop.h"
#include "engine_test_support.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"

namespace {

constexpr uint32_t kWorkMs = 40;  // each piece of work: two handset slices
constexpr int kPieces = 3;        // a notice after each
// A piece far longer than one slice, so a loaded machine that keeps the
// driver from its turn for a while still finds the piece unfinished.
constexpr uint32_t kLongWorkMs = 400;

std::atomic<uint32_t> g_WorkMs{kWorkMs};

std::atomic<int> g_Notices{0};
std::atomic<int> g_PiecesDone{0};

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeTextView) ++g_Notices;
}

// Works for kWorkMs through yield points, as a page conversion does.
void Work() {
  uint32_t start = EngineTickCount();
  while (EngineTicksSince(start) < g_WorkMs) SchedulerYield(&g_Scheduler);
}

void OpenWorkingInPieces(EngineRequest* r) {
  for (int i = 0; i < kPieces; ++i) {
    Work();
    ++g_PiecesDone;
    SendNotice(r->callback, 38, kNoticeTextView, uint32_t(i), nullptr);
  }
  Work();
}

class HeadlessDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_RequestHandlers[kReqOpen];
    g_RequestHandlers[kReqOpen] = OpenWorkingInPieces;
    g_Notices = 0;
    g_PiecesDone = 0;
    g_WorkMs = kWorkMs;
    ASSERT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  }
  void TearDown() override {
    PostPlainEvent(Callback, kEvEnd, 1);
    g_RequestHandlers[kReqOpen] = saved_;
  }
  RequestHandler saved_ = nullptr;
};

TEST_F(HeadlessDriver, ThePumpWakesOncePerNotice) {
  ASSERT_EQ(PostOpenEvent(Callback, "a.pdf"), kEventAccepted);
  for (int awaited = 1; awaited <= kPieces; ++awaited) {
    SCOPED_TRACE(awaited);
    uint32_t before = g_Scheduler.handOvers;
    PumpTicks(Callback, 1000, [&] { return g_Notices >= awaited; });
    // The pump returns at the notice, before the worker goes on.
    EXPECT_EQ(g_Notices, awaited);
    EXPECT_EQ(g_PiecesDone, awaited);
    // One tick: the turn to the worker and back; 20 ms slices took four.
    EXPECT_EQ(g_Scheduler.handOvers - before, 2u);
  }
  uint32_t before = g_Scheduler.handOvers;
  PumpTicks(Callback, 1000);
  EXPECT_FALSE(HeadlessTicking());
  EXPECT_LE(g_Scheduler.handOvers - before, 3u) << "the last piece, the worker's end and the idle tick";
}

// A tick posted on its own (as the shell's timer does) still lends the
// handset's slice: the worker hands the turn back long before its work ends.
TEST_F(HeadlessDriver, AShellTickLendsTwentyMilliseconds) {
  g_WorkMs = kLongWorkMs;
  ASSERT_EQ(PostOpenEvent(Callback, "a.pdf"), kEventAccepted);
  ASSERT_EQ(PostPlainEvent(Callback, kEvTick), kEventAccepted);
  EXPECT_EQ(g_PiecesDone, 0);
  PumpTicks(Callback, 1000);
  EXPECT_EQ(g_Notices, kPieces);
}

}  // namespace
