#pragma once
// One image button or tappable area of the on-screen controls.
#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/types.h"

class CImageButton {
 public:
  static constexpr int32_t kNormal = 1, kPressed = 2, kDisabled = 4;

  // The window the buttons redraw on; set by the controls' Init.
  static void SetWindow(plat::WindowId window);

  bool LaidOut() const { return bounds.left != -1 || bounds.top != -1 || bounds.right != -1 || bounds.bottom != -1; }
  bool Enabled() const { return (state & ~kDisabled) != 0; }
  bool IsPressed() const { return (state & kPressed) != 0; }
  // The point lies in the bounds grown by grow on every side; a button not
  // laid out is never hit.
  bool Hit(int32_t x, int32_t y, int32_t grow = 0) const;
  void SetImages(const plat::Bitmap& normalImage, const plat::Bitmap& pressedAndDisabled);
  // Normal or disabled by the flag; a pressed button keeps its state.
  void Refresh(bool enabled);
  // Transparent: keyed with magenta; else opaque at alpha 255, blended below.
  void Draw(plat::Dc* dc, bool transparent, uint32_t alpha) const;
  // Pressed, or a beep when disabled; redrawn.
  void PressOrBeep();
  void Press() {
    state = kPressed;
    Redraw();
  }
  // Back to normal from pressed, redrawn.
  void Lift() {
    state = kNormal;
    Redraw();
  }
  // Asks for the button's part of the window to be painted again: the page
  // beneath must be composed again before a translucent part is drawn.
  void Redraw() const;

  plat::Rect bounds{-1, -1, -1, -1};
  int32_t state = kNormal;
  plat::Bitmap normal, pressed, disabled;
};

// Magenta: the colour left out of keyed images.
constexpr plat::Colour kButtonKeyColour = plat::Rgb(255, 0, 255);
constexpr uint32_t kBarAlpha = 128;
constexpr uint32_t kOpaqueAlpha = 255;
