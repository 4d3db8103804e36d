#include "platform/controls/dialog_button.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/window/button.h"
#include "platform/window/window.h"

namespace plat {

namespace {

constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kBack = Rgb(255, 255, 255);
constexpr Colour kFace = Rgb(224, 224, 224);
constexpr Colour kPressedFace = Rgb(160, 160, 160);
constexpr Colour kGreyInk = Rgb(128, 128, 128);
constexpr int32_t kMarkGap = 4;
constexpr int32_t kMarkInset = 3;

// Checks live in a set.
std::mutex g_mu;
std::set<WindowId> g_checked;

uint32_t KindOf(WindowId w) { return GetWindowStyle(w) & kButtonKindMask; }

void Paint(WindowId w) {
  PaintInfo p = BeginPaint(w);
  Dc* dc = p.dc.get();
  Rect c = GetClientRect(w);
  uint32_t kind = KindOf(w);
  bool pressed = GetUserData(w) != 0;
  SetTransparentText(dc, true);
  SetTextColour(dc, IsEnabled(w) ? kInk : kGreyInk);
  if (kind == kButtonPush) {
    FillRect(dc, c, pressed ? kPressedFace : kFace);
    FrameRect(dc, c, kInk);
    DrawText(dc, GetWindowText(w), c, kTextCenter | kTextVCenter | kTextSingleLine | kTextNoPrefix);
  } else {
    FillRect(dc, c, kBack);
    int32_t side = std::max<int32_t>(1, std::min(c.Height(), c.Height() - 2));
    Rect box = MakeRect(c.left, c.top + (c.Height() - side) / 2, side, side);
    FillRect(dc, box, pressed ? kFace : kBack);
    FrameRect(dc, box, kInk);
    if (ButtonChecked(w)) {
      Rect mark{box.left + kMarkInset, box.top + kMarkInset, box.right - kMarkInset, box.bottom - kMarkInset};
      if (kind == kButtonAutoRadio) {
        FillRect(dc, mark, kInk);
      } else {
        SetPen(dc, kPenSolid, std::max(1, side / 8), kInk);
        MoveTo(dc, mark.left, (mark.top + mark.bottom) / 2);
        LineTo(dc, (mark.left + mark.right) / 2, mark.bottom - 1);
        LineTo(dc, mark.right, mark.top);
      }
    }
    DrawText(dc, GetWindowText(w), Rect{box.right + kMarkGap, c.top, c.right, c.bottom},
             kTextVCenter | kTextSingleLine | kTextNoPrefix);
  }
  EndPaint(w, &p);
}

void Click(WindowId w) {
  uint32_t kind = KindOf(w);
  if (kind == kButtonAutoCheckBox) {
    SetButtonCheck(w, !ButtonChecked(w));
  } else if (kind == kButtonAutoRadio) {
    for (WindowId sib : GetChildren(GetParent(w)))
      if (sib != w && GetClassName(sib) == kDialogButtonClass && KindOf(sib) == kButtonAutoRadio)
        SetButtonCheck(sib, false);
    SetButtonCheck(w, true);
  }
  PostMessage(GetParent(w), kMsgCommand, uintptr_t(GetControlId(w)), 0);
}

intptr_t ButtonProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  switch (msg) {
    case kMsgDestroy: {
      std::lock_guard<std::mutex> l(g_mu);
      g_checked.erase(w);
      return 0;
    }
    case kMsgPaint: Paint(w); return 1;
    case kMsgEraseBackground: return 1;
    default: {
      bool clicked = false;
      if (!TrackButtonPress(w, msg, lp, &clicked)) return DefaultWindowProc(w, msg, wp, lp);
      if (clicked) Click(w);
      return 1;
    }
  }
}

}  // namespace

void RegisterDialogButtonClass() { RegisterWindowClass(WindowClass{kDialogButtonClass, ButtonProc, kBack, 0}); }

void SetButtonCheck(WindowId button, bool checked) {
  {
    std::lock_guard<std::mutex> l(g_mu);
    if (checked) g_checked.insert(button);
    else g_checked.erase(button);
  }
  InvalidateRect(button, nullptr, false);
}

bool ButtonChecked(WindowId button) {
  std::lock_guard<std::mutex> l(g_mu);
  return g_checked.count(button) != 0;
}

void CheckRadioButton(WindowId dialog, int32_t first, int32_t last, int32_t id) {
  for (int32_t i = first; i <= last; ++i)
    if (WindowId b = GetControl(dialog, i)) SetButtonCheck(b, i == id);
}

}  // namespace plat
