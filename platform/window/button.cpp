#include "platform/window/button.h"

#include "platform/window/window.h"

namespace plat {

namespace {

// The pressed flag lives in the window's user data.
intptr_t ButtonProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  switch (msg) {
    case kMsgPaint: {
      PaintInfo p = BeginPaint(w);
      uint32_t state = 0;
      if (GetUserData(w)) state |= kItemSelected;
      if (!IsEnabled(w)) state |= kItemDisabled | kItemGrayed;
      DrawItem item{GetControlId(w), state, w, p.dc.get(), GetClientRect(w)};
      SendMessage(GetParent(w), kMsgDrawItem, uintptr_t(GetControlId(w)), reinterpret_cast<intptr_t>(&item));
      EndPaint(w, &p);
      return 1;
    }
    case kMsgEraseBackground: return 1;  // the owner draws all of it
    default: {
      bool clicked = false;
      if (!TrackButtonPress(w, msg, lp, &clicked)) return DefaultWindowProc(w, msg, wp, lp);
      if (clicked) PostMessage(GetParent(w), kMsgCommand, uintptr_t(GetControlId(w)), 0);
      return 1;
    }
  }
}

}  // namespace

bool TrackButtonPress(WindowId w, uint32_t msg, intptr_t lp, bool* clicked) {
  *clicked = false;
  if (msg == kMsgLButtonDown) {
    SetUserData(w, 1);
    SetCapture(w);
    InvalidateRect(w, nullptr, false);
    return true;
  }
  if (msg != kMsgLButtonUp) return false;
  bool wasPressed = GetUserData(w) != 0;
  SetUserData(w, 0);
  if (GetCapture() == w) ReleaseCapture();
  InvalidateRect(w, nullptr, false);
  *clicked = wasPressed && GetClientRect(w).Contains(PointX(lp), PointY(lp));
  return true;
}

void RegisterButtonClass() { RegisterWindowClass(WindowClass{kButtonClass, ButtonProc, Rgb(255, 255, 255), 0}); }

}  // namespace plat
