#pragma once
// The page bars of the controls: a translucent strip with a page counter and
// first, previous, next and last buttons. The base bar laid out by nothing
// stands for windowed mode: its buttons are never hit.
#include <cstdint>

#include "engine/event/engine_event.h"
#include "platform/gdi/device_context.h"
#include "shell/controls/control_images.h"
#include "shell/controls/image_button.h"

// What the layouts are computed from: the screen, its orientation, the image
// table and the font the controls measure and draw their texts with.
struct ControlsGeometry {
  int32_t W = 0, H = 0;
  bool portrait = true;
  const ControlImages* images = nullptr;
  const plat::Bitmap& Image(int32_t portraitId, int32_t landscapeId) const {
    return images->Get(portrait ? portraitId : landscapeId);
  }
  // w x h of image 610: the size of every page-type button.
  ImageSize PageButton() const { return SizeOf(images->Get(610)); }
};

enum PageButtonIndex { kFirst = 0, kPrevious = 1, kNext = 2, kLast = 3, kPageButtons = 4 };

class CPageNavBar {
 public:
  virtual ~CPageNavBar() = default;
  // The full-screen page bar at the top left.
  virtual void Layout(const ControlsGeometry& g);
  // Draws the counter text (none: only answers the rectangle).
  virtual plat::Rect DrawCounter(plat::Dc* dc, const plat::Text& text);
  virtual void Draw(plat::Dc* dc, const plat::Rect& update);
  // 1: the point lies on the bar.
  virtual int Press(int32_t x, int32_t y);
  // 1: released inside the pressed button.
  virtual int Release(int32_t x, int32_t y);
  virtual void UpdateStates(const ViewInfo& info);

  CImageButton background;
  plat::Rect counter{-1, -1, -1, -1};
  CImageButton buttons[kPageButtons];

 protected:
  // The counter's "page/count" text.
  virtual plat::Text CounterText() const;
  // The common press over a list of buttons: the first hit one is pressed
  // (or beeps when disabled).
  static void PressFirstHit(CImageButton* const* list, int n, int32_t x, int32_t y);
};

// "%d/%d".
plat::Text CounterString(int32_t page, int32_t count);
// The document is shown in the view.
bool DocumentShown();
// The frame's UI font, asked for at each use: the frame releases it before
// the font machinery goes, so nothing else may keep it.
plat::FontHandle ControlFont();
// Text on a transparent background in the font (the system font when none).
void DrawControlText(plat::Dc* dc, const plat::FontHandle& font, const plat::Text& text, const plat::Rect& r,
                     plat::Colour colour, uint32_t flags);
// The single-line text's rectangle with its left and bottom edges at these.
plat::Rect MeasureControlText(const plat::FontHandle& font, const plat::Text& text, int32_t left, int32_t bottom);
// A pressed fit-page button lifted: released on it (and no mode change
// pending) it fits the page. 1 when it was pressed.
int ReleaseFitPage(CImageButton* fit, int32_t x, int32_t y);
// A fresh view information record.
ViewInfo CurrentViewInfo();
