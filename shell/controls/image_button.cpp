/*
 * Holds one control's bounds, state and pictures. Press and Lift change the state and invalidate
 * the bounds; the new picture appears when the window repaints and Draw picks the bitmap by state.
 * All buttons share one window, and without it Redraw does nothing.
 */
#include "shell/controls/image_button.h"

#include "platform/window/window.h"
#include "shell/framework/drawing.h"

namespace {
plat::WindowId g_buttonWindow = plat::kNoWindow;
}

void CImageButton::SetWindow(plat::WindowId window) { g_buttonWindow = window; }

bool CImageButton::Hit(int32_t x, int32_t y, int32_t grow) const {
  // Needed before growing: -1 on each side grown by 3 spans -4 to 2 and would take in the point 0,
  // 0.
  if (!LaidOut()) return false;
  return plat::Rect{bounds.left - grow, bounds.top - grow, bounds.right + grow, bounds.bottom + grow}.Contains(x, y);
}

void CImageButton::SetImages(const plat::Bitmap& normalImage, const plat::Bitmap& pressedAndDisabled) {
  normal = normalImage;
  pressed = disabled = pressedAndDisabled;
}

void CImageButton::Refresh(bool enabled) {
  // A held button must stay pressed, since the release looks for that state.
  if (!IsPressed()) state = enabled ? kNormal : kDisabled;
}

void CImageButton::Draw(plat::Dc* dc, bool transparent, uint32_t alpha) const {
  const plat::Bitmap& image = IsPressed() ? pressed : (state == kDisabled ? disabled : normal);
  if (!image || !LaidOut()) return;
  if (!dc) {
    Redraw();
    return;
  }
  if (transparent) DrawBitmapKeyed(dc, bounds, image, kButtonKeyColour);
  else DrawBitmapInRect(dc, bounds, image, alpha);
}

void CImageButton::Redraw() const {
  if (LaidOut() && g_buttonWindow != plat::kNoWindow) plat::InvalidateRect(g_buttonWindow, &bounds, false);
}

void CImageButton::PressOrBeep() {
  if (Enabled()) Press();
  else plat::MessageBeep();
}
