#pragma once
// The full-screen controls: the page bar at the top left, the tool group
// (zoom area, search) at the lower left, close at the top right, and zoom in,
// fit page and zoom out along the bottom.
#include <cstdint>

#include "shell/controls/page_nav_bar.h"

class CFullScreenTools {
 public:
  virtual ~CFullScreenTools() = default;
  virtual void Layout(const ControlsGeometry& g);
  void Draw(plat::Dc* dc, const plat::Rect& update);
  int Press(int32_t x, int32_t y);
  int Release(int32_t x, int32_t y);
  // The zoom area off and not pressed.
  void Reset();

  CImageButton background;
  CImageButton zoomArea;  // state 2: on
  int32_t zoomAreaPressed = 0;
  CImageButton search;
};

class CFullScreenPanel {
 public:
  void Layout(const ControlsGeometry& g);
  void Draw(plat::Dc* dc, const plat::Rect& update);
  int Press(int32_t x, int32_t y);
  int Release(int32_t x, int32_t y);
  void UpdateStates(const ViewInfo& info);
  // Zoom in (12) or zoom out (13) is held down.
  bool ZoomHeld(uint16_t code) const;

  int32_t visible = 0;
  CPageNavBar bar;
  CFullScreenTools tools;
  CImageButton close, zoomIn, fitPage, zoomOut;
};

// The tool group's top: T = (int)(H x 0.74875).
int32_t ToolGroupTop(int32_t screenHeight);
