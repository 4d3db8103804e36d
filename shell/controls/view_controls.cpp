#include "shell/controls/view_controls.h"

#include <tuple>

#include "engine/event/engine_event.h"
#include "platform/system/metrics.h"
#include "platform/window/window.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/frame/main_frame.h"
#include "shell/framework/drawing.h"
#include "shell/notify/event_posting.h"

namespace {
constexpr uint32_t kKeyGuideAlpha = 192;
constexpr int32_t kGuideX = 235, kGuide1Y = 117, kGuide2Y = 232;

bool TvOutRole() { return g_App.m_bTvOutViewer != 0; }
int32_t ViewMode() { return g_MainFrame ? g_MainFrame->m_nViewMode : 0; }
}  // namespace

bool IsModeChangePending() {
  CMainFrame* f = g_MainFrame;
  return f && (f->m_bResizePending || f->m_bStartSearch || f->m_bStartPresentation || f->m_bStartFullScreen);
}

void CKeyGuidePanel::Layout(const ControlImages& images) {
  for (auto [b, id, y] : {std::tuple{&guide1, 654, kGuide1Y}, std::tuple{&guide2, 655, kGuide2Y}}) {
    const plat::Bitmap& image = images.Get(id);
    ImageSize s = SizeOf(image);
    b->bounds = plat::MakeRect(kGuideX, y, s.w, s.h);
    b->SetImages(image, image);
    b->state = CImageButton::kNormal;
  }
}

void CKeyGuidePanel::Draw(plat::Dc* dc, const plat::Rect& update) {
  if (!visible) return;
  for (const CImageButton* b : {&guide1, &guide2})
    if (!plat::Intersect(b->bounds, update).Empty()) b->Draw(dc, false, kKeyGuideAlpha);
}

void CViewControls::Init(plat::WindowId view) {
  view_ = view;
  CImageButton::SetWindow(view);
  images_.Load();
  Layout();
  keyGuide_.Layout(images_);
}

void CViewControls::Layout() {
  ControlsGeometry g;
  g.W = plat::GetSystemMetric(plat::kMetricScreenWidth);
  g.H = plat::GetSystemMetric(plat::kMetricScreenHeight);
  g.portrait = IsPortraitScreen();
  g.images = &images_;
  full_.Layout(g);
  search_.Layout(g);
  slide_.Layout(g);
}

void CViewControls::Relayout() {
  Layout();
  UpdateControlStates(ViewSearchRunning());
}

void CViewControls::Paint(plat::Dc* dc, const plat::Rect& update) {
  CMainFrame* f = g_MainFrame;
  if (!f || !f->view.documentShown || !dc) return;
  if (TvOutRole()) {
    keyGuide_.Draw(dc, update);
    return;
  }
  int32_t mode = f->m_nViewMode;
  if (mode != 1) full_.tools.Reset();
  switch (mode) {
    case 1:
      if (full_.visible) full_.Draw(dc, update);
      break;
    case 2: search_.Draw(dc, update); break;
    case 3: slide_.Draw(dc, update, paused_ != 0); break;
    default: break;
  }
}

bool CViewControls::SetVisible(int show) {
  bool changed = full_.visible != show || slide_.visible != show || keyGuide_.visible != show || !search_.visible;
  full_.visible = slide_.visible = keyGuide_.visible = show;
  search_.visible = 1;  // the search controls stay
  return changed;
}

void CViewControls::Touch() {
  if (TvOutRole()) return;
  plat::KillTimer(view_, kTimerControls);
  plat::SetTimer(view_, kTimerControls, kControlsHideMs);
  if (SetVisible(1)) plat::InvalidateRect(view_, nullptr, false);
}

int CViewControls::Press(int32_t x, int32_t y) {
  int taken = 0;
  switch (ViewMode()) {
    case 0: taken = windowed_.Press(x, y); break;
    case 1: taken = full_.Press(x, y); break;
    case 2: taken = search_.Press(x, y); break;
    case 3: taken = slide_.Press(x, y); break;
    default: break;
  }
  Touch();
  return taken;
}

int CViewControls::Release(int32_t x, int32_t y) {
  int taken = 1;
  switch (ViewMode()) {
    case 0: taken = windowed_.Release(x, y); break;
    case 1: taken = full_.Release(x, y); break;
    case 2: taken = search_.Release(x, y); break;
    case 3: taken = slide_.Release(x, y); break;
    default: break;
  }
  UpdateControlStates(0);  // for the mode now current: the action may have changed it
  return taken;
}

int CViewControls::Move(int32_t, int32_t) {
  Touch();
  return 1;
}

void CViewControls::ShowControls(int show) {
  plat::KillTimer(view_, kTimerControls);
  if (show == 1) plat::SetTimer(view_, kTimerControls, kControlsHideMs);
  if (SetVisible(show)) plat::InvalidateRect(view_, nullptr, false);
}

void CViewControls::UpdateControlStates(int disableAll) {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  ViewInfo info = CurrentViewInfo();
  switch (f->m_nViewMode) {
    case 0: f->toolbar.UpdateButtons(info); break;
    case 1: full_.UpdateStates(info); break;
    case 2: search_.UpdateStates(info, disableAll != 0); break;
    case 3: slide_.UpdateStates(info); break;
    default: break;
  }
  if (f->m_nViewMode != 3) paused_ = 0;  // a slide show that ended is not paused
}

void CViewControls::InvalidateCounter() {
  search_.bar.searchCurrent = counterPage;
  search_.bar.searchTotal = counterCount;
  CPageNavBar* bar = nullptr;
  switch (ViewMode()) {
    case 1: bar = &full_.bar; break;
    case 2: bar = &search_.bar; break;
    case 3: bar = &slide_.bar; break;
    default: return;
  }
  plat::Rect r = bar->DrawCounter(nullptr, plat::Text());
  plat::InvalidateRect(view_, &r, false);
}

void CViewControls::ControlsBackAction() {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  UpdateControlStates(0);
  switch (f->m_nViewMode) {
    case 0: f->CloseOrReopen(); break;
    case 1: f->LeaveFullScreen(); break;
    case 2:
      EndSearchMode();
      plat::InvalidateRect(view_, nullptr, true);
      break;
    case 3:
      f->view.slideWrapped = 0;
      EndSlideShowMode();
      plat::InvalidateRect(view_, nullptr, true);
      break;
    default: break;
  }
}

void CViewControls::ResetZoomAreaToggle(int redraw) {
  full_.tools.Reset();
  if (redraw && ViewMode() == 1) full_.tools.zoomArea.Redraw();
}

// Back to the mode before: a previous mode equal to the current one, or
// windowed, leaves full screen.
static void ReturnToPreviousMode(CMainFrame* f) {
  if (f->m_nPrevViewMode == f->m_nViewMode) {
    f->m_nPrevViewMode = 0;
    f->LeaveFullScreen();
  } else if (f->m_nPrevViewMode != 0) {
    f->SetViewMode(f->m_nPrevViewMode);
  } else {
    f->LeaveFullScreen();
  }
}

void CViewControls::EndSearchMode() {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  PostSearchEvent(2, std::string(), 0, 0);
  ReturnToPreviousMode(f);
}

void CViewControls::EndSlideShowMode() {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  plat::KillTimer(view_, kTimerSlide);
  ReturnToPreviousMode(f);
}

void CViewControls::SetSlideShowPaused(int paused) {
  if (paused_ == paused) return;
  plat::KillTimer(view_, kTimerSlide);
  if (paused) {
    paused_ = 1;
  } else {
    if (g_MainFrame) plat::SetTimer(view_, kTimerSlide, g_MainFrame->view.slideInterval);
    paused_ = 0;
  }
  plat::Rect r = slide_.PauseArea();
  plat::InvalidateRect(view_, &r, false);
}

void CViewControls::Destroy() { images_.Free(); }
