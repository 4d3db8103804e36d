#pragma once
// The search mode's controls: title, close, the search bar (zoom, counter,
// page buttons) at the lower right, fit page, and the "Next" (down) and
// "Previous" (up) text buttons along the bottom. They stay on screen.
#include <cstdint>

#include "shell/controls/page_nav_bar.h"

class CSearchNavBar : public CPageNavBar {
 public:
  void Layout(const ControlsGeometry& g) override;
  void Draw(plat::Dc* dc, const plat::Rect& update) override;
  int Press(int32_t x, int32_t y) override;
  int Release(int32_t x, int32_t y) override;
  virtual void UpdateStatesEx(const ViewInfo& info, bool disableAll);

  CImageButton zoomIn, zoomOut;
  // A running search's progress numbers, shown instead of the page counter.
  int32_t searchCurrent = 0, searchTotal = 0;

 protected:
  plat::Text CounterText() const override;
};

class CSearchPanel {
 public:
  void Layout(const ControlsGeometry& g);
  void Draw(plat::Dc* dc, const plat::Rect& update);
  int Press(int32_t x, int32_t y);
  int Release(int32_t x, int32_t y);
  void UpdateStates(const ViewInfo& info, bool disableAll);

  int32_t bottomMargin = 9;
  int32_t visible = 0;
  plat::Rect title{-1, -1, -1, -1};
  CSearchNavBar bar;
  CImageButton close, next, fitPage, previous;

 private:
};

// 3 while a search runs, 32 while it reports progress.
bool ViewSearchRunning();
