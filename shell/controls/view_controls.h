#pragma once
// The on-screen controls of the view: the full-screen, search and slide-show
// panels and the TV-out key guide, their image table, the hide timer, and
// the operations that end search mode and the slide show.
#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/types.h"
#include "shell/controls/control_images.h"
#include "shell/controls/full_screen_panel.h"
#include "shell/controls/search_panel.h"
#include "shell/controls/slide_show_panel.h"

class CKeyGuidePanel {
 public:
  void Layout(const ControlImages& images);
  void Draw(plat::Dc* dc, const plat::Rect& update);

  int32_t visible = 0;
  CImageButton guide1, guide2;
};

class CViewControls {
 public:
  ~CViewControls() { Destroy(); }
  void Init(plat::WindowId view);
  void Relayout();
  void Paint(plat::Dc* dc, const plat::Rect& update);
  // Nonzero: the controls took the pointer event.
  int Press(int32_t x, int32_t y);
  int Release(int32_t x, int32_t y);
  int Move(int32_t x, int32_t y);
  void ShowControls(int show);
  void UpdateControlStates(int disableAll);
  void InvalidateCounter();
  void ControlsBackAction();
  void ResetZoomAreaToggle(int redraw);
  void EndSearchMode();
  void EndSlideShowMode();
  void SetSlideShowPaused(int paused);
  bool SlideShowPaused() const { return paused_ != 0; }
  // The full-screen panel's zoom-in (12) or zoom-out (13) button is held.
  bool ZoomButtonHeld(uint16_t code) const { return full_.ZoomHeld(code); }
  // An image of the button image table by its resource id, or null.
  plat::Bitmap Image(int32_t id) const { return images_.Get(id); }
  void Destroy();

  // The counter values the view's page-counter handler stored last (a
  // running search's progress numbers while it reports).
  int32_t counterPage = 0;
  int32_t counterCount = 0;

  // The panels, for the tests' look at their layout and states.
  const CFullScreenPanel& FullScreen() const { return full_; }
  const CSearchPanel& Search() const { return search_; }
  const CSlideShowPanel& SlideShow() const { return slide_; }

 private:
  void Layout();
  // Makes every panel visible and restarts the hide timer (a press or move).
  void Touch();
  bool SetVisible(int show);

  plat::WindowId view_ = plat::kNoWindow;
  CPageNavBar windowed_;  // never laid out: windowed mode takes no taps
  CFullScreenPanel full_;
  CSearchPanel search_;
  CSlideShowPanel slide_;
  CKeyGuidePanel keyGuide_;
  ControlImages images_;
  int paused_ = 0;
};

// A display-mode transition of the frame is under way.
bool IsModeChangePending();
