// Engine operations run under a base error frame: an error raised inside
// ends the operation, not the thread (on a worker) or the program (on the
// main thread). Also the calls that only the initialising thread may make.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/queue/request_queue.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "engine/worker/print_job.h"
#include "engine/event/engine_globals.h"
#include "engine/view/view_settings.h"
#include "runtime/state/screen.h"
#include "engine/worker/worker_loop.h"
#include "engine_test_support.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

namespace {

std::atomic<int> g_OpResult{0};
std::atomic<int> g_PostResult{0};

void OpenRunningAnOperation(EngineRequest*) {
  g_OpResult = RunEngineOp(
      [] {
        for (;;) SchedulerYield(&g_Scheduler);
        return 1;
      },
      [] { return -1; });
}

void OpenPostingEnd(EngineRequest*) {
  EnginePlainEvent end{};
  end.code = kEvEnd;
  g_PostResult = PostEngineEvent(reinterpret_cast<EngineEvent*>(&end), NoticeLog::Callback);
}

std::atomic<int> g_WaitDone{0};

// Starts the prefetch job beside the worker and waits for it, as the page
// requests do; the job signals the worker when it ends.
void OpenWaitingForPrefetch(EngineRequest*) {
  EXPECT_EQ(StartPrefetchJob(), 1);
  EXPECT_TRUE(SubJobAlive());
  WaitForSubJob();
  g_WaitDone = SubJobAlive() ? -1 : 1;
}

class EngineOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_RequestHandlers[kReqOpen];
    ASSERT_EQ(PostInit(), kEventAccepted);
    NoticeLog::Get().Take();
  }
  void TearDown() override {
    g_RequestHandlers[kReqOpen] = saved_;
    PostEnd();
    NoticeLog::Get().Take();
  }
  RequestHandler saved_ = nullptr;
};

// Closing the document aborts (code 3) the running job: the operation under
// way ends with its failure value and the worker goes on with the queue.
TEST_F(EngineOperations, AbortEndsTheOperationNotTheWorker) {
  g_RequestHandlers[kReqOpen] = OpenRunningAnOperation;
  g_OpResult = 0;
  ASSERT_EQ(PostOpen("a.pdf"), kEventAccepted);
  TextViewRequest tv{};
  RequestHeaderInit(&tv, kReqTextView, 38, NoticeLog::Callback);
  tv.command = 2;
  ASSERT_EQ(QueueRequest(&tv.head), 1);
  ASSERT_EQ(PostCode(kEvTick), kEventAccepted);  // the worker enters the operation
  EXPECT_EQ(g_OpResult, 0);
  ASSERT_EQ(PostCode(kEvClose), kEventAccepted);
  EXPECT_EQ(g_OpResult, -1);
  EXPECT_EQ(QueuedRequestCount(), 0) << "the worker took the next request";
  auto seen = NoticeLog::Get().Take();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, kNoticeStartTick);
  EXPECT_EQ(seen[1], (SeenNotice{38, kNoticeTextView, 0, false, {}}));
  EXPECT_EQ(seen[1].value, 2u);
  EXPECT_EQ(seen[2], (SeenNotice{4, kNoticeStopTick, 0, false, {}}));
  EXPECT_EQ(seen[3], (SeenNotice{4, kNoticeClosed, 0, false, {}}));
}

// Out of memory on the main thread lands in the operation's frame; the next
// tick closes the document and tells the shell.
TEST_F(EngineOperations, OutOfMemoryOnTheMainThread) {
  int r = RunEngineOp(
      [] {
        TnTerminate();
        return 1;
      },
      [] { return -1; });
  EXPECT_EQ(r, -1);
  EXPECT_EQ(g_OutOfMemoryPending, 1);
  EXPECT_EQ(g_EngineStatus, -1);
  EXPECT_EQ(PostCode(kEvTick), kEventAccepted);
  EXPECT_EQ(NoticeLog::Get().TakeKinds(), (Kinds{{46, kNoticeStopTick}, {46, kNoticeOutOfMemory}}));
  EXPECT_EQ(g_OutOfMemoryPending, 0);

  r = RunEngineOp([] { ThrowError(&g_Scheduler, 2); return 1; }, [] { return -2; });
  EXPECT_EQ(r, -2);
  EXPECT_EQ(KelInnermostScope(), nullptr) << "the main thread's scope chain is put back";
}

TEST_F(EngineOperations, OnlyTheInitialisingThreadEndsTheEngine) {
  g_RequestHandlers[kReqOpen] = OpenPostingEnd;
  g_PostResult = 0;
  ASSERT_EQ(PostOpen("a.pdf"), kEventAccepted);
  ASSERT_EQ(PostCode(kEvTick), kEventAccepted);
  EXPECT_EQ(g_PostResult, kEventNotNow);
  EXPECT_TRUE(g_Scheduler.ready);
}

TEST_F(EngineOperations, WorkerWaitsForItsSubJob) {
  g_RequestHandlers[kReqOpen] = OpenWaitingForPrefetch;
  g_WaitDone = 0;
  ASSERT_EQ(PostOpen("a.pdf"), kEventAccepted);
  for (int i = 0; i < 50 && (WorkerAlive() || SubJobAlive()); ++i) PostCode(kEvTick);
  EXPECT_EQ(g_WaitDone, 1);
  EXPECT_FALSE(WorkerAlive());
  EXPECT_FALSE(SubJobAlive());
}

TEST(PrintJob, PageSizeByQuality) {
  struct Case {
    uint16_t quality;
    int32_t dpiIn, dpi, width, height;
  };
  const Case cases[] = {
      {0, 96, 96, 480, 640},     {1, 96, 72, 476, 674},   {2, 96, 300, 1984, 2806},
      {3, 96, 600, 4961, 7016},  {4, 96, 96, 793, 1122},  {9, 200, 200, 1653, 2338},
  };
  for (const Case& c : cases) {
    int32_t dpi = c.dpiIn, w = 480, h = 640;
    PrintPageSize(c.quality, &dpi, &w, &h);
    EXPECT_EQ(dpi, c.dpi) << "quality " << c.quality;
    EXPECT_EQ(w, c.width) << "quality " << c.quality;
    EXPECT_EQ(h, c.height) << "quality " << c.quality;
  }
}

// The print closes the open document, prints at its own size and puts the
// screen size and resolution back, also when it fails.
TEST_F(EngineOperations, PrintRestoresTheScreen) {
  FakeDocument doc;
  EnginePrintEvent e{};
  e.code = 40;
  e.quality = 3;
  e.firstPage = 1;
  e.lastPage = 1;
  ASSERT_EQ(Post(&e), kEventAccepted) << "prints the open document";
  ASSERT_EQ(PostCode(kEvTick), kEventAccepted);
  EXPECT_EQ(GetEngineObject(), nullptr);
  EXPECT_EQ(ScreenWidth(), 480);
  EXPECT_EQ(ScreenHeight(), 640);
  EXPECT_EQ(GetDpi(), 96);
  EXPECT_EQ(g_Engine.printState, kPrintEnded);
  EXPECT_EQ(g_ViewSettings.progressActive, 0);
  auto seen = NoticeLog::Get().Take();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (SeenNotice{40, kNoticePrint, 0, true, {}}));
}

TEST_F(EngineOperations, DirectCallsWithoutADocument) {
  int32_t w = 640, h = 480;
  EXPECT_EQ(EngineAdjustScreenSize(0, &w, &h, NoticeLog::Callback), nullptr);
  ViewInfo info{};
  EXPECT_EQ(EngineGetViewInfo(&info), 1);
  EXPECT_EQ(info.playState, -1);
  int32_t rect[8];
  for (int32_t& v : rect) v = 7;
  EngineGetPageRect(rect);
  for (int32_t v : rect) EXPECT_EQ(v, 0);
}

}  // namespace
