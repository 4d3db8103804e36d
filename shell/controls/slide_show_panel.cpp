#include "shell/controls/slide_show_panel.h"

#include "platform/window/window.h"
#include "shell/app/resources.h"
#include "shell/controls/view_controls.h"
#include "shell/frame/main_frame.h"
#include "shell/framework/drawing.h"

namespace {
constexpr double kNameShare = 0.5125;
constexpr int32_t kBarHeight = 26, kTextTop = 7, kTextBottom = 20;
constexpr int32_t kTapSlack = 5;
constexpr plat::Colour kWhite = plat::Rgb(255, 255, 255), kBlack = 0;
constexpr uint32_t kTextFlags = plat::kTextNoPrefix | plat::kTextSingleLine;
}  // namespace

void CSlideNavBar::Layout(const ControlsGeometry& g) {
  ImageSize s = g.PageButton();
  int32_t w = s.w, h = s.h, W = g.W;
  background.bounds = {0, 0, W, kBarHeight};
  background.SetImages(g.images->Get(600), g.images->Get(600));
  buttons[kPrevious].bounds = {5, 5, w + 5, h + 5};
  buttons[kPrevious].SetImages(g.images->Get(617), g.images->Get(616));
  buttons[kNext].bounds = {W - w - 5, 5, W - 5, h + 5};
  buttons[kNext].SetImages(g.images->Get(621), g.images->Get(620));
  int32_t n = int32_t(W * kNameShare);
  name = {w + 12, kTextTop, w + 12 + n, kTextBottom};
  counter = {w + 17 + n, kTextTop, W - w - 10, kTextBottom};
}

void CSlideNavBar::Draw(plat::Dc* dc, const plat::Rect& update) {
  CPageNavBar::Draw(dc, update);
  if (!g_MainFrame || plat::Intersect(background.bounds, update).Empty()) return;
  int32_t saved = plat::SaveDc(dc);
  if (plat::FontHandle font = ControlFont()) plat::SelectFont(dc, font);
  plat::SetTextColour(dc, kWhite);
  plat::SetTransparentText(dc, true);
  DrawTextEllipsis(dc, g_MainFrame->view.GetFileName(), name, plat::kTextSingleLine);
  plat::RestoreDc(dc, saved);
}

void CSlideShowPanel::Layout(const ControlsGeometry& g) {
  W_ = g.W;
  H_ = g.H;
  bar.Layout(g);
  pause.bounds = PlaceLeft(LoadShellString(kStrPause));
  plat::Rect e = MeasureControlText(ControlFont(), LoadShellString(kStrEnd), 0, H_ - bottomMargin);
  end.bounds = plat::Offset(e, W_ / 2 + (W_ - W_ / 2 - e.Width()) / 2, 0);
}

plat::Rect CSlideShowPanel::PlaceLeft(const plat::Text& label) const {
  plat::Rect r = MeasureControlText(ControlFont(), label, 0, H_ - bottomMargin);
  return plat::Offset(r, (W_ / 2 - r.Width()) / 2, 0);
}

plat::Rect CSlideShowPanel::PauseArea() const {
  plat::Text play = LoadShellString(kStrPlay), pauseText = LoadShellString(kStrPause);
  return PlaceLeft(play.size() > pauseText.size() ? play : pauseText);
}

void CSlideShowPanel::Draw(plat::Dc* dc, const plat::Rect& update, bool paused) {
  if (!visible) return;
  bar.Draw(dc, update);
  plat::Text label = LoadShellString(paused ? kStrPlay : kStrPause);
  pause.bounds = PlaceLeft(label);
  pause.state = CImageButton::kNormal;
  DrawControlText(dc, ControlFont(), label, pause.bounds, kBlack, kTextFlags);
  DrawControlText(dc, ControlFont(), LoadShellString(kStrEnd), end.bounds, kBlack, kTextFlags);
}

int CSlideShowPanel::Press(int32_t x, int32_t y) {
  if (!visible) return 0;
  if (bar.Press(x, y)) return 1;
  CMainFrame* f = g_MainFrame;
  if (pause.Hit(x, y, kTapSlack)) {
    if (pause.Enabled()) {
      pause.state = CImageButton::kPressed;
      if (f) f->view.controls.SetSlideShowPaused(!f->view.controls.SlideShowPaused());
    }
    return 1;
  }
  if (end.Hit(x, y, kTapSlack)) {
    if (end.Enabled()) {
      end.Press();
    }
    return 1;
  }
  return 0;
}

int CSlideShowPanel::Release(int32_t x, int32_t y) {
  if (!visible) return 0;
  CMainFrame* f = g_MainFrame;
  if (bar.Release(x, y)) {
    // The new page's notice starts the interval again.
    if (f) plat::KillTimer(f->view.hwnd, kTimerSlide);
    return 1;
  }
  if (pause.IsPressed()) {
    pause.state = CImageButton::kNormal;
    return 1;
  }
  if (end.IsPressed()) {
    end.Lift();
    if (end.Hit(x, y, kTapSlack) && f) f->view.controls.EndSlideShowMode();
    return 1;
  }
  return 0;
}

void CSlideShowPanel::UpdateStates(const ViewInfo& info) {
  bar.UpdateStates(info);
  pause.Refresh(true);
  end.Refresh(true);
}
