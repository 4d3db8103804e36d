// Input from the driver: pointer and keys to their windows, the screen turn,
// the tap-and-hold gesture and the wait between messages.
#include <algorithm>
#include <cstdlib>

#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

// ---- the driver side ----

void InjectPointer(uint32_t message, int32_t x, int32_t y) {
  if (OfferModalInput(message, x, y)) return;
  Lock l(S().mu);
  State& s = S();
  WindowId target = s.capture ? s.capture : WindowAt(x, y);
  Window* w = Find(target);
  if (!w) return;
  if (w->style & kStyleDisabled) {
    // A disabled control passes nothing on; its parent does not see the tap either.
    return;
  }
  int32_t ox, oy;
  ScreenOrigin(w, &ox, &oy);
  uint32_t msg = message;
  if (message == kMsgLButtonDown) {
    auto cls = s.classes.find(w->className);
    bool dbl = cls != s.classes.end() && (cls->second.style & kClassDoubleClicks) && s.lastDownWindow == target &&
               NowMs() - s.lastDownTime <= kDoubleClickMs && std::abs(x - s.lastDownX) <= kDoubleClickSlop &&
               std::abs(y - s.lastDownY) <= kDoubleClickSlop;
    if (dbl) {
      msg = kMsgLButtonDblClk;
      s.lastDownWindow = kNoWindow;
    } else {
      s.lastDownWindow = target;
      s.lastDownTime = NowMs();
      s.lastDownX = x;
      s.lastDownY = y;
    }
  }
  s.queue.push_back(Message{target, msg, 0, PackPoint(x - ox, y - oy), false});
}

void InjectKey(bool down, int32_t key, bool control) {
  if (OfferModalInput(down ? kMsgKeyDown : kMsgKeyUp, key, 0)) return;
  SoftKeyHandler soft;
  WindowId target;
  {
    Lock l(S().mu);
    State& s = S();
    target = s.focus && Find(s.focus) ? s.focus : s.foreground;
    if (!target) return;
    soft = s.softKeys;
  }
  if ((key == kKeyF1 || key == kKeyF2) && soft && soft(GetTopLevel(target), key, down)) return;
  Lock l(S().mu);
  S().queue.push_back(Message{target, down ? kMsgKeyDown : kMsgKeyUp, uintptr_t(key), 0, control});
}

void InjectChar(char16_t c) {
  if (OfferModalInput(kMsgChar, c, 0)) return;
  Lock l(S().mu);
  State& s = S();
  WindowId target = s.focus && Find(s.focus) ? s.focus : s.foreground;
  if (target) s.queue.push_back(Message{target, kMsgChar, uintptr_t(c), 0, false});
}

void TurnScreen() {
  std::vector<std::pair<WindowId, Rect>> moves;
  {
    Lock l(S().mu);
    State& s = S();
    int32_t oldW = GetSystemMetric(kMetricScreenWidth), oldH = GetSystemMetric(kMetricScreenHeight);
    int32_t oldTop = WorkAreaTop();
    SetScreenSize(oldH, oldW);
    int32_t w = oldH, h = oldW, top = WorkAreaTop(), bar = GetSystemMetric(kMetricMenuBarHeight);
    int32_t oldBar = bar;
    // Each top-level window keeps its place relative to the screen's edges:
    // full screen, the work area (with or without the menu bar), or the bar itself.
    for (WindowId id : s.raised) {
      Window* win = Find(id);
      if (!win) continue;
      Rect r = win->rect;
      Rect to = r;
      if (r == Rect{0, 0, oldW, oldH}) to = Rect{0, 0, w, h};
      else if (r.top == oldTop && r.bottom == oldH) to = Rect{0, top, w, h};
      else if (r.top == oldTop && r.bottom == oldH - oldBar) to = Rect{0, top, w, h - bar};
      else if (r.bottom == oldH && r.Height() == oldBar) to = Rect{0, h - bar, w, h};
      else to = MakeRect(std::min(r.left, w - 1), std::min(r.top, h - 1), r.Width(), r.Height());
      moves.emplace_back(id, to);
    }
    s.stripDirty = true;
  }
  Log("turn " + std::to_string(GetSystemMetric(kMetricScreenWidth)) + "x" +
      std::to_string(GetSystemMetric(kMetricScreenHeight)));
  for (auto& [id, r] : moves) MoveWindow(id, r.left, r.top, r.Width(), r.Height(), true);
  for (auto& [id, r] : moves) SendMessage(id, kMsgSettingChange, 0, 0);
  InvalidateAll();
}

void RequestClose() {
  Lock l(S().mu);
  WindowId w = S().foreground ? S().foreground : (S().raised.empty() ? kNoWindow : S().raised.back());
  if (w) S().queue.push_back(Message{w, kMsgClose, 0, 0, false});
}

void SetWaitSource(WaitSource w) {
  Lock l(S().mu);
  S().wait = std::move(w);
}

bool InputEnded() {
  Lock l(S().mu);
  return S().inputEnded;
}

void SetHoldRecognizer(HoldRecognizer r) {
  Lock l(S().mu);
  S().hold = std::move(r);
}

bool RecognizeHold(WindowId w, int32_t x, int32_t y) {
  HoldRecognizer r;
  {
    Lock l(S().mu);
    r = S().hold;
  }
  return r && r(w, x, y);
}

void SetSoftKeyHandler(SoftKeyHandler h) {
  Lock l(S().mu);
  S().softKeys = std::move(h);
}

}  // namespace plat
