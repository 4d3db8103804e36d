/*
 * Runs a strip of four page buttons with a counter, and holds helpers that the other panels share.
 * UpdateStates decides from a view record which buttons are enabled; Press marks the one under the
 * stylus, and Release lifts it and posts its page event. The bar doesn't turn the page itself: the
 * counter reads the engine's view record at each draw and so follows the page reported there.
 */
#include "shell/controls/page_nav_bar.h"

#include <cstdio>

#include "platform/window/window.h"
#include "shell/controls/view_controls.h"
#include "shell/frame/main_frame.h"
#include "shell/notify/event_posting.h"

namespace {
constexpr int32_t kBarHeight = 26;
constexpr int32_t kFullBarWidth = 146;
constexpr plat::Colour kWhite = plat::Rgb(255, 255, 255);
// In the order of PageButtonIndex, because Release uses the button's index to choose the event.
constexpr uint16_t kPageEvents[kPageButtons] = {kEvFirstPage, kEvPreviousPage, kEvNextPage, kEvLastPage};
}  // namespace

plat::Text CounterString(int32_t page, int32_t count) {
  // Room for the longest case: two numbers of 11 characters with their signs, the slash and the
  // end mark make 24.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d", page, count);
  return plat::TextFromUtf8(buf);
}

plat::FontHandle ControlFont() { return g_MainFrame ? g_MainFrame->boldFont : nullptr; }

bool DocumentShown() { return g_MainFrame && g_MainFrame->view.documentShown; }

void DrawControlText(plat::Dc* dc, const plat::FontHandle& font, const plat::Text& text, const plat::Rect& r,
                     plat::Colour colour, uint32_t flags) {
  // Saved so that the font, colour and transparent mode set here don't leak into what is drawn
  // next on the same context.
  int32_t saved = plat::SaveDc(dc);
  if (font) plat::SelectFont(dc, font);
  plat::SetTextColour(dc, colour);
  plat::SetTransparentText(dc, true);
  plat::DrawText(dc, text, r, flags);
  plat::RestoreDc(dc, saved);
}

plat::Rect MeasureControlText(const plat::FontHandle& font, const plat::Text& text, int32_t left, int32_t bottom) {
  const plat::Font* f = font ? font.get() : plat::SystemFont().get();
  int32_t w = plat::TextWidth(f, text), h = plat::FontLineHeight(f);
  return plat::Rect{left, bottom - h, left + w, bottom};
}

ViewInfo CurrentViewInfo() {
  ViewInfo info{};
  EngineGetViewInfo(&info);
  return info;
}

void CPageNavBar::Layout(const ControlsGeometry& g) {
  ImageSize s = g.PageButton();
  int32_t w = s.w, h = s.h;
  background.bounds = {0, 0, kFullBarWidth, kBarHeight};
  background.SetImages(g.images->Get(600), g.images->Get(600));
  counter = {5, 7, 39, h + 3};
  // The buttons stand 7 pixels apart: with w = 17 they start at 44, 68, 92 and 116, and the last
  // ends at 133, inside the strip's 146.
  buttons[kFirst].bounds = {44, 5, w + 44, h + 5};
  buttons[kPrevious].bounds = {w + 51, 5, 2 * w + 51, h + 5};
  buttons[kNext].bounds = {2 * w + 58, 5, 3 * w + 58, h + 5};
  buttons[kLast].bounds = {3 * w + 65, 5, 4 * w + 65, h + 5};
  buttons[kFirst].SetImages(g.Image(610, 645), g.Image(609, 644));
  buttons[kPrevious].SetImages(g.Image(617, 649), g.Image(616, 648));
  buttons[kNext].SetImages(g.Image(621, 651), g.Image(620, 650));
  buttons[kLast].SetImages(g.Image(613, 647), g.Image(612, 646));
}

plat::Text CPageNavBar::CounterText() const {
  ViewInfo info = CurrentViewInfo();
  return CounterString(info.pageShown, info.pageCount);
}

plat::Rect CPageNavBar::DrawCounter(plat::Dc* dc, const plat::Text& text) {
  if (dc)
    DrawControlText(dc, ControlFont(), text, counter, kWhite,
                    plat::kTextRight | plat::kTextVCenter | plat::kTextSingleLine | plat::kTextEndEllipsis);
  return counter;
}

void CPageNavBar::Draw(plat::Dc* dc, const plat::Rect& update) {
  if (!background.LaidOut() || plat::Intersect(background.bounds, update).Empty()) return;
  background.Draw(dc, false, kBarAlpha);
  DrawCounter(dc, CounterText());
  for (const CImageButton& b : buttons) b.Draw(dc, false, kOpaqueAlpha);
}

void CPageNavBar::PressFirstHit(CImageButton* const* list, int n, int32_t x, int32_t y) {
  for (int i = 0; i < n; ++i) {
    CImageButton* b = list[i];
    if (!b->Hit(x, y)) continue;
    b->PressOrBeep();
    return;
  }
}

int CPageNavBar::Press(int32_t x, int32_t y) {
  if (!background.Hit(x, y)) return 0;
  CImageButton* list[] = {&buttons[0], &buttons[1], &buttons[2], &buttons[3]};
  PressFirstHit(list, kPageButtons, x, y);
  return 1;
}

int CPageNavBar::Release(int32_t x, int32_t y) {
  for (int i = 0; i < kPageButtons; ++i) {
    CImageButton& b = buttons[i];
    if (!b.IsPressed()) continue;
    // Lifted before the hit test, so that sliding off the button cancels the tap without leaving
    // it pressed.
    b.Lift();
    if (!b.Hit(x, y)) return 0;
    // While a mode change is pending the tap is used up without an event.
    if (!IsModeChangePending()) PostValueEvent(kPageEvents[i], 0);
    return 1;
  }
  return 0;
}

int ReleaseFitPage(CImageButton* fit, int32_t x, int32_t y) {
  if (!fit->IsPressed()) return 0;
  fit->Lift();
  if (fit->Hit(x, y) && !IsModeChangePending()) PostValueEvent(kEvFitPage, 0);
  // Also 1 when released outside, unlike the page buttons, which answer 0 then.
  return 1;
}

void CPageNavBar::UpdateStates(const ViewInfo& info) {
  bool doc = DocumentShown();
  // On page 1 of 1 both flags are false and all four buttons go off; on page 3 of 3 only next and
  // last do. A held button keeps its state either way.
  bool notFirst = doc && info.pageShown != 1;
  bool notLast = doc && info.pageShown != info.pageCount;
  buttons[kFirst].Refresh(notFirst);
  buttons[kPrevious].Refresh(notFirst);
  buttons[kNext].Refresh(notLast);
  buttons[kLast].Refresh(notLast);
}
