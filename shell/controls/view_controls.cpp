#include "shell/controls/view_controls.h"

#include "engine/event/engine_event.h"
#include "platform/window/window.h"
#include "shell/app/resources.h"
#include "shell/frame/main_frame.h"
#include "shell/notify/event_posting.h"

bool IsModeChangePending() {
  CMainFrame* f = g_MainFrame;
  return f && (f->m_bResizePending || f->m_bStartSearch || f->m_bStartPresentation || f->m_bStartFullScreen);
}

void CViewControls::Init(plat::WindowId view) { view_ = view; }

void CViewControls::Relayout() {
  CMainLCD* v = g_MainFrame ? &g_MainFrame->view : nullptr;
  UpdateControlStates(v && (v->searchStatus == 3 || v->searchStatus == 32));
}

// Stand-in: the bars and panels are not built yet; nothing is drawn and no
// pointer event is taken (Paint, Press, Release, Move, Image, ZoomButtonHeld).
void CViewControls::Paint(plat::Dc*, const plat::Rect&) {}
int CViewControls::Press(int32_t, int32_t) { return 0; }
int CViewControls::Release(int32_t, int32_t) { return 0; }
int CViewControls::Move(int32_t, int32_t) { return 0; }
bool CViewControls::ZoomButtonHeld(uint16_t) const { return false; }
plat::Bitmap CViewControls::Image(int32_t) const { return nullptr; }
void CViewControls::InvalidateCounter() {}

void CViewControls::ShowControls(int show) {
  plat::KillTimer(view_, kTimerControls);
  if (show == 1) plat::SetTimer(view_, kTimerControls, kControlsHideMs);
  if (visible_ != show) {
    visible_ = show;
    plat::InvalidateRect(view_, nullptr, false);
  }
}

void CViewControls::UpdateControlStates(int) {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  if (f->m_nViewMode == 0) {
    ViewInfo info{};
    EngineGetViewInfo(&info);
    f->toolbar.UpdateButtons(info);
  }
  if (f->m_nViewMode != 3) paused_ = 0;  // a slide show that ended is not paused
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

void CViewControls::ResetZoomAreaToggle(int) {}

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
}

void CViewControls::Destroy() {}
