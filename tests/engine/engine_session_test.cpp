// The engine driven the way the shell drives it: a UI thread that posts
// events from its message loop, a timer thread that asks for the 20 ms tick
// while the engine wants it, workers that run inside the ticks, and the
// notices checked in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/event/engine_globals.h"
#include "engine/queue/request_queue.h"
#include "engine/worker/worker_loop.h"
#include "engine_test_support.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"

namespace {

// The shell's message loop. Engine events are posted only from the loop's
// thread, which initialised the engine; the timer thread only queues ticks
// (one pending at a time, as a window timer does) between a start notice
// (kind 9) and a stop notice (kind 10).
class ShellLoop {
 public:
  ShellLoop() : timer_([this] { TimerThread(); }) { current_ = this; }
  ~ShellLoop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      ticking_ = false;
    }
    cv_.notify_all();
    timer_.join();
    current_ = nullptr;
  }

  static void Callback(EngineNotice* n) {
    NoticeLog::Get().Record(n);
    if (current_ && n->kind == kNoticeStartTick) current_->SetTicking(true);
    if (current_ && n->kind == kNoticeStopTick) current_->SetTicking(false);
  }

  int Post(const void* record) {
    return PostEngineEvent(static_cast<const EngineEvent*>(record), Callback);
  }
  int PostCode(uint16_t code) {
    EnginePlainEvent e{};
    e.code = code;
    return Post(&e);
  }
  int PostOpen(uint16_t code, const char* path) {
    if (code == 3) {
      EngineNamedOpenEvent e{};
      e.code = 3;
      std::strcpy(e.path, path);
      std::strcpy(e.displayName, "named");
      return Post(&e);
    }
    EngineOpenEvent e{};
    e.code = kEvOpen;
    std::strcpy(e.path, path);
    return Post(&e);
  }
  int PostPrint(const char* path) {
    EnginePrintEvent e{};
    e.code = 40;
    e.quality = 1;
    e.firstPage = 1;
    e.lastPage = 2;
    std::strcpy(e.path, path);
    return Post(&e);
  }

  // Runs the loop until `ticks` ticks have been handled (0: until the engine
  // stops asking for ticks). Returns false on a timeout.
  bool Run(int ticks = 0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int handled = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_until(lock, deadline, [this] { return tickPending_ || !ticking_; });
        if (!tickPending_) {
          if (!ticking_ && ticks == 0) return true;
          if (std::chrono::steady_clock::now() >= deadline) return false;
          continue;
        }
        tickPending_ = false;
      }
      EngineEvent tick{kEvTick};
      PostEngineEvent(&tick, Callback);
      if (ticks && ++handled >= ticks) return true;
    }
  }

 private:
  void SetTicking(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    ticking_ = on;
    if (!on) tickPending_ = false;  // a stopped timer delivers nothing more
    cv_.notify_all();
  }
  void TimerThread() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      cv_.wait_for(lock, std::chrono::milliseconds(20));
      if (ticking_ && !tickPending_) {
        tickPending_ = true;
        cv_.notify_all();
      }
    }
  }

  static inline ShellLoop* current_ = nullptr;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool ticking_ = false;
  bool tickPending_ = false;
  bool quit_ = false;
  std::thread timer_;
};

// An open that takes its time: it yields until `slowMs` have passed, so it
// spans several ticks, then fails as opens do in this build.
std::atomic<int> g_SlowStarted{0};
std::atomic<int> g_SlowFinished{0};
std::atomic<uint32_t> g_SlowMs{80};
std::atomic<bool> g_SlowRelease{false};
RequestHandler g_OriginalOpen = nullptr;

void SlowOpen(EngineRequest* r) {
  ++g_SlowStarted;
  uint32_t start = EngineTickCount();
  while (!g_SlowRelease && EngineTicksSince(start) < g_SlowMs) SchedulerYield(&g_Scheduler);
  ++g_SlowFinished;
  g_OriginalOpen(r);
}

class EngineSession : public ::testing::Test {
 protected:
  void SetUp() override {
    g_OriginalOpen = g_RequestHandlers[kReqOpen];
    g_SlowStarted = g_SlowFinished = 0;
    g_SlowRelease = false;
    g_SlowMs = 80;
    EngineInitEvent init{};
    init.code = kEvInit;
    init.bitsPerPixel = 16;
    init.width = 480;
    init.height = 640;
    ASSERT_EQ(loop_.Post(&init), kEventAccepted);
    EXPECT_EQ(NoticeLog::Get().TakeKinds(), (Kinds{{0, kNoticeInit}}));
  }
  void TearDown() override {
    g_RequestHandlers[kReqOpen] = g_OriginalOpen;
    EnginePlainEvent end{};
    end.code = kEvEnd;
    end.v = 1;
    EXPECT_EQ(loop_.Post(&end), kEventAccepted);
    EXPECT_EQ(NoticeLog::Get().TakeKinds(),
              (Kinds{{1, kNoticeClosed}, {1, kNoticeStopTick}, {1, kNoticeEnd}}));
  }
  ShellLoop loop_;
};

TEST_F(EngineSession, OpenAndPrintFailInThisBuild) {
  EXPECT_EQ(loop_.PostOpen(kEvOpen, "C:\\My Documents\\report.pdf"), kEventAccepted);
  ASSERT_TRUE(loop_.Run());
  auto seen = NoticeLog::Get().Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (SeenNotice{2, kNoticeStartTick, 0, false, {}}));
  EXPECT_EQ(seen[1], (SeenNotice{2, kNoticeOpenFailed, 0, true, {}}));
  EXPECT_EQ(seen[1].words[0], -4) << "a PDF file that cannot be opened";
  EXPECT_EQ(seen[1].words[1], -1) << "no rotation without a document";
  EXPECT_EQ(seen[2], (SeenNotice{46, kNoticeStopTick, 0, false, {}}));

  EXPECT_EQ(loop_.PostPrint("report.doc"), kEventAccepted);
  ASSERT_TRUE(loop_.Run());
  seen = NoticeLog::Get().Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (SeenNotice{40, kNoticeStartTick, 0, false, {}}));
  EXPECT_EQ(seen[1], (SeenNotice{40, kNoticePrint, 0, true, {}}));
  EXPECT_EQ(seen[1].words[0], 255) << "the print result word of a print that did not run";
  EXPECT_EQ(seen[2], (SeenNotice{46, kNoticeStopTick, 0, false, {}}));
  EXPECT_EQ(QueuedRequestCount(), 0);
}

TEST_F(EngineSession, EventsWhileTheWorkerRuns) {
  g_RequestHandlers[kReqOpen] = SlowOpen;
  ASSERT_EQ(loop_.PostOpen(kEvOpen, "slow.pdf"), kEventAccepted);
  ASSERT_TRUE(loop_.Run(1));
  EXPECT_EQ(g_SlowStarted, 1);
  EXPECT_EQ(g_SlowFinished, 0) << "the open spans several ticks";
  // Handled in place while the worker waits for its next slice.
  EXPECT_EQ(loop_.PostCode(kEvNoOperation), kEventAccepted);
  EnginePlainEvent remember{};
  remember.code = 34;
  remember.a = 1;
  EXPECT_EQ(loop_.Post(&remember), kEventAccepted);
  EXPECT_EQ(loop_.PostCode(5), kEventNotNow) << "no document to page in yet";
  ASSERT_TRUE(loop_.Run());
  EXPECT_EQ(g_SlowFinished, 1);
  EXPECT_EQ(NoticeLog::Get().TakeKinds(),
            (Kinds{{2, kNoticeStartTick}, {2, kNoticeOpenFailed}, {46, kNoticeStopTick}}));
  EXPECT_EQ(g_ViewSettings.rememberView, 1);
}

// Code 3 (abort) unwinds the worker to its thread's base, past the loop's own
// scope: the request it was handling must not stay behind in the pool.
TEST_F(EngineSession, PrintCancelsTheRunningOpen) {
  g_RequestHandlers[kReqOpen] = SlowOpen;
  ASSERT_EQ(loop_.PostOpen(kEvOpen, "slow.pdf"), kEventAccepted);
  ASSERT_TRUE(loop_.Run(1));
  ASSERT_EQ(g_SlowStarted, 1);
  EXPECT_EQ(loop_.PostPrint("other.xls"), kEventAccepted);
  ASSERT_TRUE(loop_.Run());
  EXPECT_EQ(g_SlowFinished, 0) << "the open was cancelled";
  EXPECT_EQ(NoticeLog::Get().TakeKinds(),
            (Kinds{{2, kNoticeStartTick}, {40, kNoticeStartTick}, {40, kNoticePrint},
                   {46, kNoticeStopTick}}));
  EXPECT_EQ(SysPoolUsedBlocks(), 3) << "main record, the finished worker and its job only";
}

TEST_F(EngineSession, AbortSupersedesTheRunningOpen) {
  g_RequestHandlers[kReqOpen] = SlowOpen;
  ASSERT_EQ(loop_.PostOpen(kEvOpen, "slow.pdf"), kEventAccepted);
  ASSERT_TRUE(loop_.Run(1));
  EXPECT_EQ(loop_.PostCode(kEvAbort), kEventAccepted);
  ASSERT_TRUE(loop_.Run());
  EXPECT_EQ(g_SlowFinished, 0);
  auto seen = NoticeLog::Get().Take();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (SeenNotice{2, kNoticeStartTick, 0, false, {}}));
  EXPECT_EQ(seen[1], (SeenNotice{49, kNoticeStopTick, 0, false, {}}));
  EXPECT_EQ(seen[2], (SeenNotice{49, kNoticeAborted, 0, true, {}}));
  EXPECT_EQ(SysPoolUsedBlocks(), 1) << "the job and its request are gone";

  // The engine goes on: a named open after a superseded one.
  ASSERT_EQ(loop_.PostOpen(kEvOpen, "slow.pdf"), kEventAccepted);
  ASSERT_TRUE(loop_.Run(1));
  EXPECT_EQ(loop_.PostOpen(3, "named.pdf"), kEventAccepted);
  ASSERT_TRUE(loop_.Run());
  EXPECT_EQ(g_SlowStarted, 2);
  EXPECT_EQ(g_SlowFinished, 0);
  EXPECT_EQ(NoticeLog::Get().TakeKinds(),
            (Kinds{{2, kNoticeStartTick}, {3, kNoticeStartTick}, {2, kNoticeOpenFailed},
                   {46, kNoticeStopTick}}));
}

TEST_F(EngineSession, TickLendsItsSlice) {
  g_RequestHandlers[kReqOpen] = SlowOpen;
  g_SlowMs = 60000;  // runs until released
  ASSERT_EQ(loop_.PostOpen(kEvOpen, "slow.pdf"), kEventAccepted);
  auto lend = [&](bool progress, uint32_t sinceBase) {
    g_ViewSettings.progressActive = progress;
    g_Engine.tickBase = EngineTickCount() - sinceBase;
    uint32_t t0 = EngineTickCount();
    EXPECT_EQ(loop_.PostCode(kEvTick), kEventAccepted);
    return EngineTicksSince(t0);
  };
  EXPECT_GE(lend(false, 5000), 20u) << "without the progress screen every slice is 20 ms";
  EXPECT_LT(lend(false, 5000), 5000u);
  EXPECT_GE(lend(true, 600), 100u);
  EXPECT_GE(lend(true, 5000), 250u);
  EXPECT_GE(g_SlowStarted, 1);
  g_ViewSettings.progressActive = 0;
  g_SlowRelease = true;
  ASSERT_TRUE(loop_.Run());
  EXPECT_EQ(g_SlowFinished, 1);
  NoticeLog::Get().Take();
}

}  // namespace
