// The dispatcher's gates and the events it handles in place.
#include <gtest/gtest.h>

#include "engine/event/engine_globals.h"
#include "engine/queue/request_queue.h"
#include "engine_test_support.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"

namespace {

class EngineGates : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PostInit(), kEventAccepted);
    NoticeLog::Get().Take();
  }
  void TearDown() override {
    g_TvOutMode = 0;
    PostEnd();
    NoticeLog::Get().Take();
  }
};

TEST(EngineUninitialised, OnlyInitialisationPasses) {
  EXPECT_EQ(PostEngineEvent(nullptr, NoticeLog::Callback), kEventNoSuchEvent);
  for (uint16_t code : {1, 2, 4, 5, 12, 25, 38, 46, 47, 48, 49, 55, 56, 300})
    EXPECT_EQ(PostCode(code), kEventNotInitialised) << "code " << code;
  EXPECT_TRUE(NoticeLog::Get().Take().empty());
}

TEST(EngineLifecycle, InitialiseAndEndTwiceInOneProcess) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(PostInit(), kEventAccepted);
    auto init = NoticeLog::Get().Take();
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].kind, kNoticeInit);
    EXPECT_EQ(init[0].words[0], 1);
    EXPECT_EQ(g_OpenPhase, kOpIdle);
    EXPECT_EQ(g_Engine.searchState, kSearchIdle);
    EXPECT_EQ(g_Engine.printState, kPrintIdle);
    EXPECT_EQ(g_EngineState, kFourthState);
    EXPECT_EQ(ScreenWidth(), 480);
    EXPECT_EQ(GetDpi(), 96);
    EXPECT_EQ(SysPoolUsedBlocks(), 1) << "only the main thread record";

    ASSERT_EQ(PostEnd(), kEventAccepted);
    EXPECT_EQ(NoticeLog::Get().TakeKinds(),
              (Kinds{{1, kNoticeClosed}, {1, kNoticeStopTick}, {1, kNoticeEnd}}));
    EXPECT_FALSE(g_Scheduler.ready);
    EXPECT_EQ(g_SysMemSmallPool, nullptr);
    EXPECT_EQ(PostCode(kEvTick), kEventNotInitialised);
  }
}

TEST_F(EngineGates, NoEventsAndNoOperation) {
  for (uint16_t code : {25, 26, 56, 57, 1000, 65535})
    EXPECT_EQ(PostCode(code), kEventNoSuchEvent) << "code " << code;
  EXPECT_EQ(PostCode(kEvNoOperation), kEventAccepted);
  EXPECT_EQ(PostCode(38), kEventNotNow) << "text view is refused in this build";
  EXPECT_TRUE(NoticeLog::Get().Take().empty());
}

TEST_F(EngineGates, PausedPassesOnlyEndCloseAndResume) {
  ASSERT_EQ(PostCode(kEvPause), kEventAccepted);
  for (uint16_t code : {0, 2, 5, 12, 21, 34, 40, 45, 46, 47, 49, 55, 25})
    EXPECT_EQ(PostCode(code), kEventPaused) << "code " << code;
  EXPECT_EQ(PostCode(kEvClose), kEventAccepted);
  EXPECT_FALSE(g_Engine.paused) << "closing clears the pause";
  ASSERT_EQ(PostCode(kEvPause), kEventAccepted);
  EXPECT_EQ(PostCode(kEvResume), kEventAccepted);
  EXPECT_EQ(PostCode(kEvTick), kEventAccepted);
  EXPECT_EQ(NoticeLog::Get().TakeKinds(),
            (Kinds{{47, kNoticeStopTick}, {4, kNoticeStopTick}, {4, kNoticeClosed},
                   {47, kNoticeStopTick}, {48, kNoticeStartTick}, {46, kNoticeStopTick}}));
}

TEST_F(EngineGates, TvOutBlocksLayoutRotationAndViewOptions) {
  g_TvOutMode = 1;
  for (uint16_t code : {29, 30, 31, 32, 38, 39, 40, 41, 42, 43})
    EXPECT_EQ(PostCode(code), kEventBlockedTvOut) << "code " << code;
  // Zoom in, fit page and 33-37 reach their handlers (refused here for want
  // of a document, but not by the TV-out gate).
  EXPECT_EQ(PostCode(12), kEventNotNow);
  EXPECT_EQ(PostCode(19), kEventNotNow);
  EXPECT_EQ(PostCode(33), kEventNotNow);
  EXPECT_EQ(PostCode(35), kEventNoSuchEvent);
}

TEST_F(EngineGates, WithoutADocument) {
  for (uint16_t code : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                        24, 27, 28, 29, 30, 31, 32, 33, 39, 40, 41, 42, 43, 44, 45, 50, 52, 53,
                        54})
    EXPECT_EQ(PostCode(code), kEventNotNow) << "code " << code;
  for (uint16_t code : {35, 36, 37}) EXPECT_EQ(PostCode(code), kEventNoSuchEvent) << code;
  EXPECT_EQ(PostPlain(34, 0, 1), kEventAccepted) << "the info-file switch is stored";
  EXPECT_EQ(g_ViewSettings.rememberView, 1);
  EXPECT_EQ(PostCode(kEvCancelSearch), kEventAccepted);
  EXPECT_EQ(PostCode(kEvTick), kEventAccepted);
  EXPECT_EQ(QueuedRequestCount(), 0);
  EXPECT_EQ(NoticeLog::Get().TakeKinds(), (Kinds{{46, kNoticeStopTick}}));
}

TEST_F(EngineGates, AbortAndClose) {
  EXPECT_EQ(PostCode(kEvAbort), kEventAccepted);
  EXPECT_EQ(PostCode(kEvClose), kEventAccepted);
  auto seen = NoticeLog::Get().Take();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (SeenNotice{49, kNoticeStopTick, 0, false, {}}));
  EXPECT_EQ(seen[1], (SeenNotice{49, kNoticeAborted, 0, true, {}}));
  EXPECT_EQ(seen[1].words[0], 1);
  EXPECT_EQ(seen[2], (SeenNotice{4, kNoticeStopTick, 0, false, {}}));
  EXPECT_EQ(seen[3], (SeenNotice{4, kNoticeClosed, 0, false, {}}));
}

TEST_F(EngineGates, SecondInitialisationStartsAfresh) {
  ASSERT_EQ(PostOpen("a.pdf"), kEventAccepted);
  ASSERT_EQ(PostInit(240, 320), kEventAccepted);
  EXPECT_EQ(ScreenWidth(), 240);
  EXPECT_EQ(QueuedRequestCount(), 0);
  EXPECT_EQ(SysPoolUsedBlocks(), 1);
}

}  // namespace
