// The controls in the program's own process, where a test can set what a
// user cannot reach: search mode is entered as the search dialog's OK does
// (without running the dialog), a mode change is held pending. The taps go
// through the window system, on the virtual clock.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window_driver.h"
#include "shell/app/viewer_app.h"
#include "shell/app_runner.h"
#include "shell/frame/main_frame.h"
#include "shell/ui_font_file.h"

namespace {

std::vector<std::string> g_Log;

void Settle() {
  for (int i = 0; i < 100000; ++i) {
    plat::PumpPending();
    uint64_t due = plat::NextTimerDue(true), now = plat::NowMs();
    if (due == UINT64_MAX) return;
    if (due > now) plat::AdvanceClock(due - now);
  }
}

void Advance(uint64_t ms) {
  plat::AdvanceClock(ms);
  Settle();
}

void Tap(const plat::Rect& r) {
  // Apart from the last tap, so that it is no double click.
  Advance(600);
  int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  plat::Rect view = plat::GetWindowRect(g_MainFrame->view.hwnd);
  plat::InjectPointer(plat::kMsgLButtonDown, x + view.left, y + view.top);
  plat::InjectPointer(plat::kMsgLButtonUp, x + view.left, y + view.top);
  Settle();
}

bool Logged(const std::string& line) {
  for (const std::string& l : g_Log)
    if (l == line) return true;
  return false;
}

std::string Dump() {
  std::string s;
  for (const std::string& l : g_Log)
    if (l.rfind("event 46", 0) != 0) s += l + "\n";
  return s;
}

class ControlsInProcess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A folder of this process's own: its instance socket and settings.
    char tmpl[] = "/tmp/plcontrols-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    setenv("TMPDIR", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    plat::SetScreenSize(plat::kDefaultScreenWidth, plat::kDefaultScreenHeight);
    plat::UseVirtualClock(true);
    plat::SetLogSink([](const std::string& line) { g_Log.push_back(line); });
    InstallUiFontFinder();
    plat::SetUiFontFile(FindUiFontFile());
    g_App.commandLine = plat::TextFromUtf8(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
    started_ = g_App.Init(true) != 0;
    Settle();
  }
  static void TearDownTestSuite() { g_App.Destroy(); }
  void SetUp() override {
    ASSERT_TRUE(started_ && g_MainFrame && g_MainFrame->view.documentShown) << Dump();
    g_Log.clear();
  }
  // As the search dialog's OK: from windowed mode through the full-screen
  // layout, from a full-screen mode at once.
  static void StartSearch(const char16_t* text) {
    CMainFrame* f = g_MainFrame;
    f->view.searchText = text;
    if (f->m_nViewMode == 0) {
      f->m_bStartSearch = 1;
      f->OnFullScreen();
    } else {
      f->SetViewMode(2);
    }
    Settle();
  }
  static const CSearchPanel& Panel() { return g_MainFrame->view.controls.Search(); }
  static bool started_;
};
bool ControlsInProcess::started_ = false;

TEST_F(ControlsInProcess, NextAtTheBottomLeftSearchesDownPreviousUpAndTheyStay) {
  StartSearch(u"sample");
  ASSERT_EQ(g_MainFrame->m_nViewMode, 2) << Dump();
  const CSearchPanel& p = Panel();
  const int32_t W = plat::GetSystemMetric(plat::kMetricScreenWidth), H = plat::GetSystemMetric(plat::kMetricScreenHeight);
  EXPECT_EQ(p.next.bounds.bottom, H - 9);
  EXPECT_EQ(p.previous.bounds.bottom, H - 9);
  EXPECT_LT(p.next.bounds.right, p.fitPage.bounds.left);
  EXPECT_GT(p.previous.bounds.left, p.fitPage.bounds.right);
  EXPECT_LT(p.previous.bounds.right, W);
  // The search bar at S = (int)(640 x 0.7688) = 492, at the right edge.
  EXPECT_EQ(p.bar.background.bounds, (plat::Rect{W - 203, 492, W, 518}));

  Tap(p.next.bounds);
  EXPECT_TRUE(Logged("event 45 0 sample")) << Dump();
  Tap(p.previous.bounds);
  EXPECT_TRUE(Logged("event 45 1 sample")) << Dump();
  Advance(3500);
  EXPECT_TRUE(Panel().visible) << "the search controls do not hide";
}

TEST_F(ControlsInProcess, WhileASearchRunsOnlyCloseActsAndTheBarCountsItsPages) {
  StartSearch(u"sample");
  ASSERT_EQ(g_MainFrame->m_nViewMode, 2);
  CMainLCD& v = g_MainFrame->view;
  for (int32_t status : {3, 32}) {
    SCOPED_TRACE(status);
    v.searchStatus = status;
    v.controls.counterPage = 7;
    v.controls.counterCount = 9;
    v.controls.InvalidateCounter();
    v.controls.UpdateControlStates(0);
    const CSearchPanel& p = Panel();
    EXPECT_EQ(p.bar.searchCurrent, 7);
    EXPECT_EQ(p.bar.searchTotal, 9);
    for (const CImageButton* b : {&p.next, &p.previous, &p.fitPage, &p.bar.zoomIn, &p.bar.zoomOut,
                                  &p.bar.buttons[0], &p.bar.buttons[3]})
      EXPECT_EQ(b->state, CImageButton::kDisabled);
    EXPECT_EQ(p.close.state, CImageButton::kNormal);
    g_Log.clear();
    // A plain press and release (no settling: the engine would report the
    // search's state again).
    plat::AdvanceClock(600);
    plat::Rect view = plat::GetWindowRect(v.hwnd);
    int32_t x = (p.next.bounds.left + p.next.bounds.right) / 2 + view.left, y = p.next.bounds.top + 3 + view.top;
    plat::InjectPointer(plat::kMsgLButtonDown, x, y);
    plat::InjectPointer(plat::kMsgLButtonUp, x, y);
    plat::PumpPending();
    EXPECT_TRUE(Logged("beep")) << Dump();
    for (const std::string& l : g_Log) EXPECT_NE(l.rfind("event 45", 0), 0u) << l;
  }
  v.searchStatus = 2;
  v.controls.UpdateControlStates(0);
  EXPECT_EQ(Panel().next.state, CImageButton::kNormal);
}

TEST_F(ControlsInProcess, ARunningSearchFeedsTheBarThePagesItWalks) {
  // A long document, so that the search spans many engine ticks.
  CMainLCD& v = g_MainFrame->view;
  const std::string many = std::string(getenv("TMPDIR")) + "/many.krx";
  WriteBlankPages(many, 1000);
  plat::Text path = plat::TextFromUtf8(many);
  v.OpenDocumentDialog(&path);
  Settle();
  // The other tests show the sample document.
  struct SampleAgain {
    ~SampleAgain() {
      plat::Text sample = plat::TextFromUtf8(std::string(PL_TEST_DATA_DIR) + "/sample.krx");
      g_MainFrame->view.OpenDocumentDialog(&sample);
      Settle();
    }
  } sampleAgain;
  ASSERT_TRUE(v.documentShown) << Dump();
  ViewInfo opened{};
  EngineGetViewInfo(&opened);
  ASSERT_GT(opened.pageCount, 100) << Dump();
  // Search for a text on no page, as the search dialog's OK does from
  // windowed mode, one engine tick at a time, looking at the bar between.
  v.searchText = u"zzqqxx";
  g_MainFrame->m_bStartSearch = 1;
  plat::QueueAnswer(plat::AnswerKind::kBox, plat::kAnswerOk);
  g_MainFrame->OnFullScreen();
  const CSearchPanel& p = Panel();
  std::vector<std::pair<int32_t, int32_t>> counters;
  for (int i = 0; i < 1000000; ++i) {
    plat::PumpPending();
    if (v.searchStatus == 32) {
      std::pair<int32_t, int32_t> c{p.bar.searchCurrent, p.bar.searchTotal};
      if (counters.empty() || counters.back() != c) counters.push_back(c);
    }
    uint64_t due = plat::NextTimerDue(true), now = plat::NowMs();
    if (due == UINT64_MAX) break;
    if (due > now) plat::AdvanceClock(due - now);
  }
  EXPECT_TRUE(Logged("event 45 0 zzqqxx")) << Dump();
  EXPECT_TRUE(Logged("box Search: No matches found")) << Dump();
  // The counter showed the search's own pages, further on at each look.
  ASSERT_GE(counters.size(), 2u);
  for (size_t i = 0; i < counters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(counters[i].second, opened.pageCount);
    if (i > 0) {
      EXPECT_GT(counters[i].first, counters[i - 1].first);
    }
  }
  EXPECT_GT(counters.back().first, 1);
  EXPECT_EQ(v.controls.counterPage, 1) << "the page shown again at the end";
  EXPECT_EQ(v.controls.counterCount, opened.pageCount);
  EXPECT_EQ(Panel().next.state, CImageButton::kNormal) << "the bar takes taps again";
}

TEST_F(ControlsInProcess, CloseCancelsTheSearchAndReturnsToTheModeItStartedFrom) {
  // Started from windowed mode: back to windowed.
  if (g_MainFrame->m_nViewMode != 0) {
    g_MainFrame->LeaveFullScreen();
    Settle();
  }
  StartSearch(u"page");
  ASSERT_EQ(g_MainFrame->m_nViewMode, 2);
  Tap(Panel().close.bounds);
  EXPECT_TRUE(Logged("event 51")) << Dump();
  EXPECT_EQ(g_MainFrame->m_nViewMode, 0) << Dump();
  // Started from full screen: back to full screen.
  g_MainFrame->OnFullScreen();
  Settle();
  ASSERT_EQ(g_MainFrame->m_nViewMode, 1) << Dump();
  StartSearch(u"page");
  ASSERT_EQ(g_MainFrame->m_nViewMode, 2);
  g_Log.clear();
  Tap(Panel().close.bounds);
  EXPECT_TRUE(Logged("event 51")) << Dump();
  EXPECT_EQ(g_MainFrame->m_nViewMode, 1) << Dump();
}

TEST_F(ControlsInProcess, WhileTheModeChangesButtonsPostNothingButTheZoomStop) {
  CMainFrame* f = g_MainFrame;
  if (f->m_nViewMode != 1) {
    if (f->m_nViewMode != 0) f->LeaveFullScreen();
    Settle();
    f->OnFullScreen();
    Settle();
  }
  ASSERT_EQ(f->m_nViewMode, 1) << Dump();
  f->view.controls.ShowControls(1);
  const CFullScreenPanel& p = f->view.controls.FullScreen();
  ASSERT_EQ(p.bar.buttons[kNext].state, CImageButton::kNormal) << "page 1 of 2";
  ASSERT_EQ(p.zoomIn.state, CImageButton::kNormal);
  g_Log.clear();
  f->m_bResizePending = 1;
  Tap(p.bar.buttons[kNext].bounds);
  Tap(p.zoomIn.bounds);
  f->m_bResizePending = 0;
  std::vector<std::string> events;
  for (const std::string& l : g_Log)
    if (l.rfind("event ", 0) == 0 && l.rfind("event 46", 0) != 0) events.push_back(l);
  EXPECT_EQ(events, (std::vector<std::string>{"event 12 0 0 0 0 0 2"})) << Dump();
  EXPECT_EQ(p.bar.buttons[kNext].state, CImageButton::kNormal) << "the button came back up";
}

}  // namespace
