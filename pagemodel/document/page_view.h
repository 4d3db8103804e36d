#pragma once
// What drawing a page needs of the view that shows it. The engine's view
// object (EngineObject) is one, so the engine hands its own object to the
// page model's drawing calls without the page model knowing it.
#include <cstdint>

class Canvas;

struct PageView {
  // Both set to the engine's DPI: the first serves every page-to-screen
  // conversion, horizontal and vertical; the second only the unrotated height
  // of rotated metafile pictures.
  int16_t dpiX, dpiY;
  int16_t zoom;    // percent, 100 by default
  Canvas* canvas;  // the canvas the view draws on
};
