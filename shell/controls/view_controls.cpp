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
// pointer event is taken (Paint, Press, Release, Move, ZoomButtonHeld).
void CViewControls::Paint(plat::Dc*, const plat::Rect&) {}
int CViewControls::Press(int32_t, int32_t) { return 0; }
int CViewControls::Release(int32_t, int32_t) { return 0; }
int CViewControls::Move(int32_t, int32_t) { return 0; }
bool CViewControls::ZoomButtonHeld(uint16_t) const { return false; }

namespace {

constexpr int32_t kButtonW = 19, kButtonH = 17;
enum class Glyph { kFirst, kPrevious, kNext, kLast, kClose };

// Stand-in: the button images (PNG resources 600-655) are not built yet; the
// toolbar's page and close buttons get plain drawn ones of the same size, blue
// for normal and grey for pressed or disabled.
plat::Bitmap DrawnButton(Glyph g, bool normal) {
  plat::Colour back = normal ? plat::Rgb(40, 90, 200) : plat::Rgb(170, 170, 170);
  plat::Colour ink = normal ? plat::Rgb(255, 255, 255) : plat::Rgb(110, 110, 110);
  plat::Bitmap b = plat::CreateBitmap(kButtonW, kButtonH, back);
  int32_t midY = kButtonH / 2;
  auto triangle = [&](int32_t tipX, int32_t dir) {  // dir -1 points left, 1 right
    for (int32_t i = 0; i <= 5; ++i)
      for (int32_t y = midY - i; y <= midY + i; ++y) b->At(tipX - dir * i, y) = ink;
  };
  switch (g) {
    case Glyph::kFirst:
      for (int32_t y = midY - 5; y <= midY + 5; ++y) b->At(5, y) = ink;
      triangle(7, -1);
      break;
    case Glyph::kPrevious: triangle(6, -1); break;
    case Glyph::kNext: triangle(12, 1); break;
    case Glyph::kLast:
      triangle(11, 1);
      for (int32_t y = midY - 5; y <= midY + 5; ++y) b->At(13, y) = ink;
      break;
    case Glyph::kClose:
      for (int32_t i = -4; i <= 4; ++i) {
        b->At(kButtonW / 2 + i, midY + i) = ink;
        b->At(kButtonW / 2 + i, midY - i) = ink;
      }
      break;
  }
  return b;
}

}  // namespace

plat::Bitmap CViewControls::Image(int32_t id) const {
  struct Entry {
    int32_t normal, pressed;
    Glyph glyph;
  };
  static const Entry kEntries[] = {{610, 609, Glyph::kFirst}, {645, 644, Glyph::kFirst},
                                   {617, 616, Glyph::kPrevious}, {649, 648, Glyph::kPrevious},
                                   {621, 620, Glyph::kNext}, {651, 650, Glyph::kNext},
                                   {613, 612, Glyph::kLast}, {647, 646, Glyph::kLast},
                                   {653, 652, Glyph::kClose}, {643, 642, Glyph::kClose}};
  for (const Entry& e : kEntries) {
    if (id == e.normal || id == e.pressed) return DrawnButton(e.glyph, id == e.normal);
  }
  return nullptr;
}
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
