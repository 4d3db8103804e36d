#pragma once
// The on-screen controls of the view. The bars, panels and their images come
// later; until then the controls draw nothing and take no taps, while the
// mode operations that the frame and the view call act as they will then.
#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/types.h"

class CViewControls {
 public:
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
  bool ZoomButtonHeld(uint16_t code) const;
  // An image of the button image table by its resource id, or null.
  plat::Bitmap Image(int32_t id) const;
  void Destroy();

  int32_t counterPage = 0;
  int32_t counterCount = 0;

 private:
  plat::WindowId view_ = plat::kNoWindow;
  int paused_ = 0;
  int visible_ = 0;
};

// A display-mode transition of the frame is under way.
bool IsModeChangePending();
