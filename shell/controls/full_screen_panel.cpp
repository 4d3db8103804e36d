/*
 * Lays out and draws the full-screen controls and turns stylus taps on them into actions. A press
 * is offered to the page bar, then the tool strip, then the single buttons, and the first taker
 * marks its button pressed. The release finds the button by that mark, not by the point, and then
 * decides whether to act, through an engine event or a call on the main frame. Layout must come
 * first, since a button without bounds is neither hit nor drawn.
 */
#include "shell/controls/full_screen_panel.h"

#include "platform/window/window.h"
#include "shell/controls/view_controls.h"
#include "shell/frame/main_frame.h"
#include "shell/notify/event_posting.h"

namespace {
constexpr double kToolGroupTop = 0.74875;
constexpr int32_t kToolsWidth = 69, kBarHeight = 26;
constexpr int32_t kEdge = 4, kBottomMargin = 9, kZoomInset = 10;
constexpr int32_t kTapSlack = 3;  // close, zoom: easier to hit
constexpr uint8_t kRepeatStart = 1, kRepeatStop = 2;

bool Meets(const CImageButton& b, const plat::Rect& update) { return !plat::Intersect(b.bounds, update).Empty(); }
}  // namespace

// The fraction is cut, not rounded: a height of 320 gives 239.6 and so 239.
int32_t ToolGroupTop(int32_t screenHeight) { return int32_t(screenHeight * kToolGroupTop); }

void CFullScreenTools::Layout(const ControlsGeometry& g) {
  int32_t t = ToolGroupTop(g.H);
  background.bounds = {0, t, kToolsWidth, t + kBarHeight};
  background.SetImages(g.images->Get(600), g.images->Get(600));
  zoomArea.bounds = {12, t + 5, 31, t + 22};
  zoomArea.normal = g.images->Get(619);
  zoomArea.pressed = zoomArea.disabled = g.images->Get(618);
  search.bounds = {39, t + 5, 58, t + 22};
  search.SetImages(g.images->Get(625), g.images->Get(624));
}

void CFullScreenTools::Draw(plat::Dc* dc, const plat::Rect& update) {
  if (!Meets(background, update)) return;
  background.Draw(dc, false, kBarAlpha);
  zoomArea.Draw(dc, false, kOpaqueAlpha);
  search.Draw(dc, false, kOpaqueAlpha);
}

int CFullScreenTools::Press(int32_t x, int32_t y) {
  if (!background.Hit(x, y)) return 0;
  if (zoomArea.Hit(x, y)) {
    if (zoomArea.Enabled()) {
      // The state doubles as the on/off setting, so the press flips it at once, and
      // zoomAreaPressed remembers that a release is still due.
      zoomArea.state = zoomArea.state == CImageButton::kPressed ? CImageButton::kNormal : CImageButton::kPressed;
      zoomAreaPressed = 1;
      zoomArea.Redraw();
    }
  } else if (search.Hit(x, y) && search.Enabled()) {
    search.Press();
  }
  return 1;
}

int CFullScreenTools::Release(int32_t x, int32_t y) {
  if (search.IsPressed()) {
    search.Lift();
    if (search.Hit(x, y) && !IsModeChangePending() && g_MainFrame) g_MainFrame->OnSearch();
    return 1;  // the press was the search button's
  }
  if (!zoomAreaPressed) return 0;
  // The press has already flipped the state, so a release inside commits it and one outside flips
  // it back: off (1) becomes 2 on the press and 1 again, with rectangleZoom untouched.
  bool on = zoomArea.state == CImageButton::kPressed;
  if (zoomArea.Hit(x, y)) {
    if (g_MainFrame) g_MainFrame->view.rectangleZoom = on ? 1 : 0;
  } else {
    zoomArea.state = on ? CImageButton::kNormal : CImageButton::kPressed;
  }
  zoomAreaPressed = 0;
  zoomArea.Redraw();
  return 1;
}

void CFullScreenTools::Reset() {
  zoomAreaPressed = 0;
  zoomArea.state = CImageButton::kNormal;
}

void CFullScreenPanel::Layout(const ControlsGeometry& g) {
  bar.Layout(g);
  tools.Layout(g);
  const plat::Bitmap& closeImage = g.Image(653, 643);
  // The sizes come from the portrait images 603 and 622 in landscape too, so the landscape images
  // are placed in rectangles of those sizes.
  ImageSize x = SizeOf(closeImage), z = SizeOf(g.images->Get(603)), f = SizeOf(g.images->Get(622));
  close.bounds = {g.W - x.w - kEdge, 5, g.W - kEdge, x.h + 5};
  close.SetImages(closeImage, g.Image(652, 642));
  int32_t b = g.H - z.h - kBottomMargin;
  zoomIn.bounds = {kZoomInset, b, z.w + kZoomInset, g.H - kBottomMargin};
  zoomIn.SetImages(g.Image(603, 638), g.Image(604, 639));
  zoomOut.bounds = {g.W - z.w - kZoomInset, b, g.W - kZoomInset, g.H - kBottomMargin};
  zoomOut.SetImages(g.Image(601, 636), g.Image(602, 637));
  int32_t l = g.W / 2 - f.w / 2;
  fitPage.bounds = {l, b, l + f.w, b + f.h};
  fitPage.SetImages(g.Image(622, 640), g.Image(623, 641));
}

void CFullScreenPanel::Draw(plat::Dc* dc, const plat::Rect& update) {
  bar.Draw(dc, update);
  tools.Draw(dc, update);
  if (Meets(close, update)) close.Draw(dc, false, kOpaqueAlpha);
  for (const CImageButton* b : {&zoomIn, &fitPage, &zoomOut})
    if (Meets(*b, update)) b->Draw(dc, true, kOpaqueAlpha);
}

int CFullScreenPanel::Press(int32_t x, int32_t y) {
  if (!visible) return 0;
  // A tap anywhere on either strip ends here, even between its buttons, and goes no further.
  if (bar.Press(x, y) || tools.Press(x, y)) return 1;
  if (close.Hit(x, y)) {
    if (close.Enabled()) {
      close.Press();
    }
    return 1;
  }
  for (CImageButton* b : {&zoomIn, &zoomOut}) {
    if (!b->Hit(x, y, kTapSlack)) continue;
    b->PressOrBeep();
    // Zooming starts on the press and runs until the release posts the stop; a pending mode change
    // holds back the start but not the stop.
    if (b->IsPressed() && !IsModeChangePending())
      PostPlainEvent(b == &zoomIn ? kEvZoomIn : kEvZoomOut, 0, 0, 0, 0, 0, kRepeatStart);
    return 1;
  }
  if (fitPage.Hit(x, y)) {
    fitPage.PressOrBeep();
    return 1;
  }
  return 0;
}

int CFullScreenPanel::Release(int32_t x, int32_t y) {
  if (!visible) return 0;
  if (bar.Release(x, y) || tools.Release(x, y)) return 1;
  if (close.IsPressed()) {
    close.Lift();
    // The press needed the bare bounds, but a stylus that has drifted up to 3 pixels off still
    // closes.
    if (close.Hit(x, y, kTapSlack) && g_MainFrame) g_MainFrame->LeaveFullScreen();
    return 1;
  }
  for (CImageButton* b : {&zoomIn, &zoomOut}) {
    if (!b->IsPressed()) continue;
    b->Lift();
    // The stop goes out wherever the stylus is, or the engine keeps zooming.
    PostPlainEvent(b == &zoomIn ? kEvZoomIn : kEvZoomOut, 0, 0, 0, 0, 0, kRepeatStop);
    return 1;
  }
  return ReleaseFitPage(&fitPage, x, y);
}

// Refresh leaves a held button pressed, but fit page is set directly: if the stylus is holding it,
// the mark is lost and the later release posts nothing.
void CFullScreenPanel::UpdateStates(const ViewInfo& info) {
  bar.UpdateStates(info);
  tools.search.Refresh(true);
  close.Refresh(true);
  bool doc = DocumentShown();
  zoomIn.Refresh(doc && info.zoom != info.maxZoom);
  zoomOut.Refresh(doc && info.zoom != info.minZoom);
  // Fit page follows the zoom even while held.
  fitPage.state = doc && info.zoom != info.minZoom ? CImageButton::kNormal : CImageButton::kDisabled;
}

bool CFullScreenPanel::ZoomHeld(uint16_t code) const {
  return (code == kEvZoomIn && zoomIn.IsPressed()) || (code == kEvZoomOut && zoomOut.IsPressed());
}
