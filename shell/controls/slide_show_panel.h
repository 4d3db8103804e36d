#pragma once
// The slide show's controls: a full-width bar with previous, the document's
// name, the counter and next; "Pause"/"Play" and "End" along the bottom.
#include <cstdint>

#include "shell/controls/page_nav_bar.h"

class CSlideNavBar : public CPageNavBar {
 public:
  void Layout(const ControlsGeometry& g) override;
  void Draw(plat::Dc* dc, const plat::Rect& update) override;

  plat::Rect name{-1, -1, -1, -1};
};

class CSlideShowPanel {
 public:
  void Layout(const ControlsGeometry& g);
  void Draw(plat::Dc* dc, const plat::Rect& update, bool paused);
  int Press(int32_t x, int32_t y);
  int Release(int32_t x, int32_t y);
  void UpdateStates(const ViewInfo& info);
  // Where the longer of "Play" and "Pause" stands, centred in the left half.
  plat::Rect PauseArea() const;

  int32_t bottomMargin = 9;
  int32_t visible = 0;
  CSlideNavBar bar;
  CImageButton pause, end;

 private:
  // The label centred in the left half.
  plat::Rect PlaceLeft(const plat::Text& label) const;
  int32_t W_ = 0, H_ = 0;
};
