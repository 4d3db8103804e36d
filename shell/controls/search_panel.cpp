/*
 * Runs the controls for stepping through search results: a strip with zoom, counter and page
 * buttons, and apart from it close, fit page and two text labels that act as buttons. The strip is
 * offered a tap first, then the panel's own controls, and a release acts on the one marked
 * pressed. Next and previous post a search event with the view's text and options. While the view
 * reports a running search they are disabled, and the counter shows the search numbers instead of
 * the pages.
 */
#include "shell/controls/search_panel.h"

#include "platform/system/metrics.h"
#include "platform/window/window.h"
#include "shell/app/resources.h"
#include "shell/controls/view_controls.h"
#include "shell/frame/main_frame.h"
#include "shell/framework/drawing.h"
#include "shell/notify/event_posting.h"

namespace {
constexpr double kSearchBarTop = 0.7688;
constexpr int32_t kSearchBarWidth = 203, kBarHeight = 26;
constexpr int32_t kTitleX = 8, kTitleY = 6, kEdge = 4;
constexpr int32_t kTapSlack = 3;
constexpr uint8_t kOneStep = 0;
constexpr int32_t kSearchDown = 0, kSearchUp = 1;
constexpr plat::Colour kWhite = plat::Rgb(255, 255, 255), kBlack = 0;
constexpr uint32_t kTextFlags = plat::kTextNoPrefix | plat::kTextSingleLine;

bool Meets(const plat::Rect& r, const plat::Rect& update) { return !plat::Intersect(r, update).Empty(); }
}  // namespace

bool ViewSearchRunning() {
  if (!g_MainFrame) return false;
  // Only statuses 3 and 32 count as running; the counter text and the enabling of the buttons both
  // hang on this test.
  int32_t s = g_MainFrame->view.searchStatus;
  return s == 3 || s == 32;
}

void CSearchNavBar::Layout(const ControlsGeometry& g) {
  ImageSize s = g.PageButton();
  int32_t w = s.w, h = s.h, W = g.W;
  // The product is cut to whole pixels: a height of 640 gives 492.03, so the strip starts at 492
  // and its buttons at 497.
  int32_t top = int32_t(g.H * kSearchBarTop), y = top + 5;
  background.bounds = {W - kSearchBarWidth, top, W, top + kBarHeight};
  background.SetImages(g.images->Get(600), g.images->Get(600));
  zoomIn.bounds = {W - 197, y, W - 197 + w, y + h};
  zoomIn.SetImages(g.images->Get(608), g.images->Get(607));
  zoomOut.bounds = {W + w - 191, y, W + 2 * w - 191, y + h};
  zoomOut.SetImages(g.images->Get(606), g.images->Get(605));
  buttons[kFirst].bounds = {W - 4 * w - 26, y, W - 3 * w - 26, y + h};
  buttons[kPrevious].bounds = {W - 3 * w - 19, y, W - 2 * w - 19, y + h};
  buttons[kNext].bounds = {W - 2 * w - 12, y, W - w - 12, y + h};
  buttons[kLast].bounds = {W - w - 5, y, W - 5, y + h};
  buttons[kFirst].SetImages(g.Image(610, 645), g.Image(609, 644));
  buttons[kPrevious].SetImages(g.Image(617, 649), g.Image(616, 648));
  buttons[kNext].SetImages(g.Image(621, 651), g.Image(620, 650));
  buttons[kLast].SetImages(g.Image(613, 647), g.Image(612, 646));
  // Takes what is left between zoom out and the first page button, so it comes after them: with w
  // = 17 it runs from W - 146 to W - 99, and each further pixel of w costs it 6.
  counter = {W + 2 * w - 180, top + 7, buttons[kFirst].bounds.left - 5, top + h + 3};
}

plat::Text CSearchNavBar::CounterText() const {
  if (ViewSearchRunning()) return CounterString(searchCurrent, searchTotal);
  return CPageNavBar::CounterText();
}

void CSearchNavBar::Draw(plat::Dc* dc, const plat::Rect& update) {
  if (!Meets(background.bounds, update)) return;
  background.Draw(dc, false, kBarAlpha);
  for (const CImageButton& b : buttons) b.Draw(dc, false, kOpaqueAlpha);
  int32_t lineX = zoomOut.bounds.right + 5;
  DrawLineSeg(dc, lineX, counter.top, lineX, counter.bottom, plat::kPenSolid, 1, kWhite);
  DrawCounter(dc, CounterText());
  zoomIn.Draw(dc, false, kOpaqueAlpha);
  zoomOut.Draw(dc, false, kOpaqueAlpha);
}

int CSearchNavBar::Press(int32_t x, int32_t y) {
  // Release has no such test, so a button pressed before the layout changed can still be lifted.
  if (!g_MainFrame || !g_MainFrame->m_bFullScreenLayout) return 0;
  if (!background.Hit(x, y)) return 0;
  CImageButton* list[] = {&buttons[0], &buttons[1], &buttons[2], &buttons[3], &zoomIn, &zoomOut};
  PressFirstHit(list, 6, x, y);
  return 1;
}

int CSearchNavBar::Release(int32_t x, int32_t y) {
  if (CPageNavBar::Release(x, y)) return 1;
  for (CImageButton* b : {&zoomIn, &zoomOut}) {
    if (!b->IsPressed()) continue;
    b->Lift();
    if (!b->Hit(x, y)) return 0;
    // One step for each tap, posted on the release, where the full-screen panel posts a start and
    // a stop.
    if (!IsModeChangePending()) PostPlainEvent(b == &zoomIn ? kEvZoomIn : kEvZoomOut, 0, 0, 0, 0, 0, kOneStep);
    return 1;
  }
  return 0;
}

void CSearchNavBar::UpdateStatesEx(const ViewInfo& info, bool disableAll) {
  // One reason is enough to turn the whole strip off, though Refresh spares a button that is being
  // held.
  bool off = !DocumentShown() || (g_MainFrame && g_MainFrame->m_bStartSearch) || ViewSearchRunning() || disableAll;
  if (off) {
    for (CImageButton& b : buttons) b.Refresh(false);
    zoomIn.Refresh(false);
    zoomOut.Refresh(false);
    return;
  }
  UpdateStates(info);
  zoomIn.Refresh(info.zoom != info.maxZoom);
  zoomOut.Refresh(info.zoom != info.minZoom);
}

void CSearchPanel::Layout(const ControlsGeometry& g) {
  bar.Layout(g);
  title = MeasureControlText(ControlFont(), LoadShellString(kStrSearchText), kTitleX, 0);
  // Measured with its bottom at 0, the text has its top at minus its height: for a height of 16
  // the shift is 6 + 16 = 22, and the title lies from 6 to 22.
  title = plat::Offset(title, 0, kTitleY - title.top);
  const plat::Bitmap& closeImage = g.Image(653, 643);
  ImageSize x = SizeOf(closeImage), z = SizeOf(g.images->Get(603)), f = SizeOf(g.images->Get(622));
  close.bounds = {g.W - x.w - kEdge, 5, g.W - kEdge, x.h + 5};
  close.SetImages(closeImage, g.Image(652, 642));
  int32_t fl = g.W / 2 - f.w / 2, ft = g.H - z.h - bottomMargin;
  fitPage.bounds = {fl, ft, fl + f.w, ft + f.h};
  fitPage.SetImages(g.Image(622, 640), g.Image(623, 641));
  int32_t bottom = g.H - bottomMargin;
  plat::Rect n = MeasureControlText(ControlFont(), LoadShellString(kStrNext), 0, bottom);
  // The labels are centred in the spaces beside fit page, so that must be placed first: with its
  // left edge at 215 and a label 35 wide, next starts at 90.
  next.bounds = plat::Offset(n, (fitPage.bounds.left - n.Width()) / 2, 0);
  plat::Rect p = MeasureControlText(ControlFont(), LoadShellString(kStrPrevious), 0, bottom);
  previous.bounds =
      plat::Offset(p, fitPage.bounds.right + (g.W - fitPage.bounds.right - p.Width()) / 2, 0);
}

void CSearchPanel::Draw(plat::Dc* dc, const plat::Rect& update) {
  if (!visible) return;
  bar.Draw(dc, update);
  if (Meets(close.bounds, update)) close.Draw(dc, false, kOpaqueAlpha);
  if (Meets(fitPage.bounds, update)) fitPage.Draw(dc, true, kOpaqueAlpha);
  DrawControlText(dc, ControlFont(), LoadShellString(kStrSearchText), title, plat::GetSystemColour(plat::kColourHighlight),
                  kTextFlags);
  // Layout gives next and previous bounds but no images, so their words are drawn here, in black
  // even when disabled.
  DrawControlText(dc, ControlFont(), LoadShellString(kStrNext), next.bounds, kBlack, kTextFlags);
  DrawControlText(dc, ControlFont(), LoadShellString(kStrPrevious), previous.bounds, kBlack, kTextFlags);
}

int CSearchPanel::Press(int32_t x, int32_t y) {
  if (!visible) return 0;
  if (bar.Press(x, y)) return 1;
  if (close.Hit(x, y)) {
    if (close.Enabled()) close.Press();
    return 1;
  }
  struct Area {
    CImageButton* b;
    int32_t slack;
  };
  for (Area a : {Area{&next, kTapSlack}, Area{&previous, kTapSlack}, Area{&fitPage, 0}}) {
    if (!a.b->Hit(x, y, a.slack)) continue;
    a.b->PressOrBeep();
    return 1;
  }
  return 0;
}

int CSearchPanel::Release(int32_t x, int32_t y) {
  if (!visible) return 0;
  if (bar.Release(x, y)) return 1;
  CMainFrame* f = g_MainFrame;
  if (close.IsPressed()) {
    close.Lift();
    if (close.Hit(x, y, kTapSlack) && f) f->view.controls.EndSearchMode();
    return 1;
  }
  for (CImageButton* b : {&next, &previous}) {
    if (!b->IsPressed()) continue;
    b->Lift();
    // Text and options are read from the view at the release, not at the press; letting go more
    // than 3 pixels off the label cancels.
    if (b->Hit(x, y, kTapSlack) && !IsModeChangePending() && f)
      PostSearchEvent(b == &next ? kSearchDown : kSearchUp, plat::Utf8FromText(f->view.searchText),
                      f->view.matchCase, f->view.wholeWord);
    return 1;
  }
  return ReleaseFitPage(&fitPage, x, y);
}

void CSearchPanel::UpdateStates(const ViewInfo& info, bool disableAll) {
  bar.UpdateStatesEx(info, disableAll);
  // Close stays enabled during a running search, so search mode can still be left.
  close.Refresh(true);
  if (disableAll || ViewSearchRunning()) {
    next.Refresh(false);
    previous.Refresh(false);
    fitPage.Refresh(false);
  } else {
    next.Refresh(true);
    previous.Refresh(true);
    // Unlike in the full-screen panel, a held fit page stays pressed here, so its release still
    // counts.
    fitPage.Refresh(info.zoom != info.minZoom);
  }
}
