// The window system: one table of windows under one lock, a posted-message
// queue, timers on the clock, and painting into the screen surface.
#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/system/metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"
#include "platform/window/button.h"
#include "platform/window/modal.h"

namespace plat {

namespace {

constexpr uint64_t kDoubleClickMs = 500;
constexpr int32_t kDoubleClickSlop = 4;
constexpr Colour kStripColour = Rgb(16, 32, 96);
constexpr Colour kStripText = Rgb(255, 255, 255);
constexpr int32_t kStripTextLeft = 6;

struct Window {
  WindowId id = kNoWindow;
  Text className;
  Text name;
  uint32_t style = 0;
  Rect rect;  // in the parent's client area, or on the screen
  WindowId parent = kNoWindow;
  int32_t controlId = 0;
  intptr_t userData = 0;
  Rect dirty;
  bool erase = false;
  bool destroying = false;
};

struct Timer {
  WindowId window;
  uint32_t id;
  uint32_t period;
  uint64_t due;
  bool queued;  // a kMsgTimer for it waits in the queue
};

struct State {
  std::recursive_mutex mu;
  std::map<Text, WindowClass> classes;
  std::map<WindowId, Window> windows;
  std::vector<WindowId> order;  // creation order; top-level z-order follows it
  std::vector<WindowId> raised;  // top-level windows, last on top
  WindowId nextId = 1;
  std::deque<Message> queue;
  std::vector<Timer> timers;
  bool quit = false;
  int32_t quitCode = 0;
  WindowId focus = kNoWindow, capture = kNoWindow, foreground = kNoWindow;
  bool taskBar = true;
  bool stripDirty = true;
  bool virtualClock = false;
  uint64_t virtualNow = 0;
  bool inputEnded = false;
  bool closeSent = false;
  int32_t modalDepth = 0;
  int32_t endRounds = 0;
  WaitSource wait;
  Presenter presenter;
  HoldRecognizer hold;
  SoftKeyHandler softKeys;
  LogSink log;
  std::vector<std::pair<int32_t, OverlayPainter>> overlays;
  int32_t nextOverlay = 1;
  Bitmap screen;
  bool presentPending = true;
  // Double-click tracking.
  WindowId lastDownWindow = kNoWindow;
  uint64_t lastDownTime = 0;
  int32_t lastDownX = 0, lastDownY = 0;
};

State& S() {
  static State* s = new State;  // lives to the end: static destructors may still post
  return *s;
}

using Lock = std::lock_guard<std::recursive_mutex>;

Window* Find(WindowId id) {
  auto it = S().windows.find(id);
  return it == S().windows.end() || it->second.destroying ? nullptr : &it->second;
}

uint64_t RealNow() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return uint64_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void EnsureScreen() {
  State& s = S();
  int32_t w = GetSystemMetric(kMetricScreenWidth), h = GetSystemMetric(kMetricScreenHeight);
  if (!s.screen || s.screen->width != w || s.screen->height != h) {
    s.screen = CreateBitmap(w, h, Rgb(0, 0, 0));
    s.stripDirty = true;
  }
}

// Screen position of the window's client origin.
void ScreenOrigin(const Window* w, int32_t* x, int32_t* y) {
  *x = 0;
  *y = 0;
  while (w) {
    *x += w->rect.left;
    *y += w->rect.top;
    w = w->parent ? Find(w->parent) : nullptr;
  }
}

// What of the window shows on the screen: its rectangle cut by its parents'.
Rect VisibleScreenRect(const Window* w) {
  int32_t x, y;
  ScreenOrigin(w, &x, &y);
  Rect r = MakeRect(x, y, w->rect.Width(), w->rect.Height());
  const Window* p = w->parent ? Find(w->parent) : nullptr;
  while (p) {
    int32_t px, py;
    ScreenOrigin(p, &px, &py);
    r = Intersect(r, MakeRect(px, py, p->rect.Width(), p->rect.Height()));
    p = p->parent ? Find(p->parent) : nullptr;
  }
  return r;
}

bool VisibleChain(const Window* w) {
  while (w) {
    if (!(w->style & kStyleVisible)) return false;
    w = w->parent ? Find(w->parent) : nullptr;
  }
  return true;
}

WindowProc ProcOf(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w) return nullptr;
  auto it = S().classes.find(w->className);
  return it == S().classes.end() ? nullptr : it->second.proc;
}

intptr_t Call(WindowId id, uint32_t msg, uintptr_t wp, intptr_t lp) {
  WindowProc p = ProcOf(id);
  return p ? p(id, msg, wp, lp) : 0;
}

void MarkDirty(Window* w, const Rect& r, bool erase) {
  Rect client{0, 0, w->rect.Width(), w->rect.Height()};
  Rect part = Intersect(r, client);
  if (part.Empty()) return;
  w->dirty = Union(w->dirty, part);
  w->erase = w->erase || erase;
}

// Windows in painting order: top-level by z-order, each followed by its
// children in creation order.
void PaintOrder(WindowId id, std::vector<WindowId>* out) {
  out->push_back(id);
  for (WindowId c : S().order) {
    Window* w = Find(c);
    if (w && w->parent == id) PaintOrder(c, out);
  }
}

void DrawStrip() {
  State& s = S();
  if (!s.taskBar || !s.stripDirty) return;
  s.stripDirty = false;
  Dc dc;
  SelectBitmap(&dc, s.screen);
  int32_t top = WorkAreaTop();
  FillRect(&dc, Rect{0, 0, s.screen->width, top}, kStripColour);
  Window* fg = Find(s.foreground);
  if (fg) {
    SetTextColour(&dc, kStripText);
    SetTransparentText(&dc, true);
    DrawText(&dc, fg->name, Rect{kStripTextLeft, 0, s.screen->width, top}, kTextVCenter | kTextSingleLine);
  }
  s.presentPending = true;
}

// Paints every window that waits for it; true when something was painted.
bool PaintPending() {
  std::vector<WindowId> order;
  {
    Lock l(S().mu);
    EnsureScreen();
    DrawStrip();
    for (WindowId t : S().raised) PaintOrder(t, &order);
  }
  bool painted = false;
  for (WindowId id : order) {
    bool erase;
    {
      Lock l(S().mu);
      Window* w = Find(id);
      if (!w || w->dirty.Empty() || !VisibleChain(w)) continue;
      erase = w->erase;
      // Children are painted after their parent: what the parent paints
      // under them, they paint again.
      for (WindowId c : S().order) {
        Window* cw = Find(c);
        if (!cw || cw->parent != id) continue;
        MarkDirty(cw, Offset(Intersect(w->dirty, cw->rect), -cw->rect.left, -cw->rect.top), false);
      }
    }
    if (erase && Call(id, kMsgEraseBackground, 0, 0) == 0) DefaultWindowProc(id, kMsgEraseBackground, 0, 0);
    if (Call(id, kMsgPaint, 0, 0) == 0) {
      PaintInfo p = BeginPaint(id);
      EndPaint(id, &p);
    }
    {
      Lock l(S().mu);
      if (Window* w = Find(id)) w->dirty = Rect{};  // a window that does not paint is still valid
    }
    painted = true;
  }
  Lock l(S().mu);
  if (painted) S().presentPending = true;
  return painted;
}

void Present() {
  Presenter p;
  {
    Lock l(S().mu);
    if (!S().presentPending || !S().presenter) return;
    S().presentPending = false;
    p = S().presenter;
  }
  Surface composed;
  ComposeScreen(&composed);
  p(composed);
}

// Queues kMsgTimer for every due timer; true when one was queued.
bool FireDueTimers() {
  State& s = S();
  Lock l(s.mu);
  uint64_t now = NowMs();
  bool fired = false;
  for (Timer& t : s.timers) {
    if (t.queued || now < t.due) continue;
    t.queued = true;
    t.due = now + t.period;
    s.queue.push_back(Message{t.window, kMsgTimer, t.id, 0, false});
    fired = true;
  }
  return fired;
}

void DirtyTree(WindowId id) {
  Window* w = Find(id);
  if (!w) return;
  MarkDirty(w, Rect{0, 0, w->rect.Width(), w->rect.Height()}, true);
  for (WindowId c : S().order) {
    Window* cw = Find(c);
    if (cw && cw->parent == id) DirtyTree(c);
  }
}

// The deepest visible, enabled window under a screen point.
WindowId WindowAt(int32_t x, int32_t y) {
  State& s = S();
  for (auto it = s.raised.rbegin(); it != s.raised.rend(); ++it) {
    Window* w = Find(*it);
    if (!w || !(w->style & kStyleVisible) || !VisibleScreenRect(w).Contains(x, y)) continue;
    WindowId hit = *it;
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (auto c = s.order.rbegin(); c != s.order.rend(); ++c) {
        Window* cw = Find(*c);
        if (cw && cw->parent == hit && (cw->style & kStyleVisible) && VisibleScreenRect(cw).Contains(x, y)) {
          hit = *c;
          deeper = true;
          break;
        }
      }
    }
    return hit;
  }
  return kNoWindow;
}

void RemoveWindowState(WindowId id) {
  State& s = S();
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.window == id; }),
                 s.timers.end());
  if (s.focus == id) s.focus = kNoWindow;
  if (s.capture == id) s.capture = kNoWindow;
  if (s.foreground == id) s.foreground = kNoWindow;
  s.raised.erase(std::remove(s.raised.begin(), s.raised.end(), id), s.raised.end());
}

}  // namespace

// ---- classes and windows ----

bool RegisterWindowClass(const WindowClass& c) {
  Lock l(S().mu);
  if (c.name.empty() || !c.proc || S().classes.count(c.name)) return false;
  S().classes[c.name] = c;
  return true;
}

bool UnregisterWindowClass(const Text& name) {
  Lock l(S().mu);
  return S().classes.erase(name) > 0;
}

WindowId CreateWindowOf(const Text& className, const Text& name, uint32_t style, int32_t x, int32_t y,
                        int32_t width, int32_t height, WindowId parent, int32_t controlId, void* param) {
  WindowId id;
  CreateInfo info{};
  {
    Lock l(S().mu);
    State& s = S();
    if (className == kButtonClass && !s.classes.count(className)) RegisterButtonClass();
    if (!s.classes.count(className)) return kNoWindow;
    if (parent && !Find(parent)) return kNoWindow;
    if (x == kUseDefault || y == kUseDefault || width == kUseDefault || height == kUseDefault) {
      int32_t top = WorkAreaTop();
      x = 0;
      y = top;
      width = GetSystemMetric(kMetricScreenWidth);
      height = GetSystemMetric(kMetricScreenHeight) - top;
    }
    width = std::clamp<int32_t>(width, 0, kMaxSurfaceSide);
    height = std::clamp<int32_t>(height, 0, kMaxSurfaceSide);
    id = s.nextId++;
    Window w;
    w.id = id;
    w.className = className;
    w.name = name;
    w.style = style;
    w.rect = MakeRect(x, y, width, height);
    w.parent = parent;
    w.controlId = controlId;
    s.windows[id] = w;
    s.order.push_back(id);
    if (!parent) s.raised.push_back(id);
    MarkDirty(&s.windows[id], Rect{0, 0, width, height}, true);
    info = CreateInfo{param, s.windows[id].rect, parent, s.windows[id].name.c_str()};
  }
  Call(id, kMsgCreate, 0, reinterpret_cast<intptr_t>(&info));
  return IsWindow(id) ? id : kNoWindow;
}

void DestroyWindow(WindowId id) {
  std::vector<WindowId> children;
  {
    Lock l(S().mu);
    Window* w = Find(id);
    if (!w) return;
    for (WindowId c : S().order) {
      Window* cw = Find(c);
      if (cw && cw->parent == id) children.push_back(c);
    }
  }
  Call(id, kMsgDestroy, 0, 0);
  for (WindowId c : children) DestroyWindow(c);
  Lock l(S().mu);
  State& s = S();
  Window* w = Find(id);
  if (!w) return;
  Rect gone = VisibleScreenRect(w);
  w->destroying = true;
  RemoveWindowState(id);
  s.windows.erase(id);
  s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
  // What the window covered is painted again by what lies beneath.
  for (auto& [wid, other] : s.windows) {
    if (other.destroying) continue;
    Rect vis = VisibleScreenRect(&other);
    Rect part = Intersect(vis, gone);
    if (part.Empty()) continue;
    int32_t ox, oy;
    ScreenOrigin(&other, &ox, &oy);
    MarkDirty(&other, Offset(part, -ox, -oy), true);
  }
  if (gone.top < WorkAreaTop()) s.stripDirty = true;
}

bool IsWindow(WindowId w) {
  Lock l(S().mu);
  return Find(w) != nullptr;
}

WindowId GetParent(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? w->parent : kNoWindow;
}

WindowId GetTopLevel(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  while (w && w->parent) {
    id = w->parent;
    w = Find(id);
  }
  return w ? id : kNoWindow;
}

int32_t GetControlId(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? w->controlId : 0;
}

WindowId GetControl(WindowId parent, int32_t controlId) {
  Lock l(S().mu);
  for (WindowId c : S().order) {
    Window* w = Find(c);
    if (w && w->parent == parent && w->controlId == controlId) return c;
  }
  return kNoWindow;
}

WindowId FindWindowOf(const Text& className, const Text* title) {
  Lock l(S().mu);
  for (WindowId id : S().order) {
    Window* w = Find(id);
    if (w && !w->parent && w->className == className && (!title || w->name == *title)) return id;
  }
  return kNoWindow;
}

Text GetWindowText(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? w->name : Text();
}

Text GetClassName(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? w->className : Text();
}

void SetUserData(WindowId id, intptr_t data) {
  Lock l(S().mu);
  if (Window* w = Find(id)) w->userData = data;
}

intptr_t GetUserData(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? w->userData : 0;
}

Rect GetClientRect(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? Rect{0, 0, w->rect.Width(), w->rect.Height()} : Rect{};
}

Rect GetWindowRect(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w) return Rect{};
  int32_t x, y;
  ScreenOrigin(w, &x, &y);
  return MakeRect(x, y, w->rect.Width(), w->rect.Height());
}

void MoveWindow(WindowId id, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  WindowPos pos{};
  {
    Lock l(S().mu);
    State& s = S();
    Window* w = Find(id);
    if (!w) return;
    width = std::clamp<int32_t>(width, 0, kMaxSurfaceSide);
    height = std::clamp<int32_t>(height, 0, kMaxSurfaceSide);
    Rect before = VisibleScreenRect(w);
    w->rect = MakeRect(x, y, width, height);
    pos = WindowPos{x, y, width, height};
    // Uncovered parts of others are painted again; the window itself when asked.
    if (repaint) DirtyTree(id);
    for (auto& [wid, other] : s.windows) {
      if (wid == id || other.destroying) continue;
      Rect part = Intersect(VisibleScreenRect(&other), before);
      if (part.Empty()) continue;
      int32_t ox, oy;
      ScreenOrigin(&other, &ox, &oy);
      MarkDirty(&other, Offset(part, -ox, -oy), true);
    }
    if (before.top < WorkAreaTop() || y < WorkAreaTop()) s.stripDirty = true;
  }
  Call(id, kMsgWindowPosChanged, 0, reinterpret_cast<intptr_t>(&pos));
}

void ShowWindow(WindowId id, bool show) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w || bool(w->style & kStyleVisible) == show) return;
  if (show) {
    w->style |= kStyleVisible;
    DirtyTree(id);
  } else {
    w->style &= ~kStyleVisible;
    Rect gone = VisibleScreenRect(w);
    for (auto& [wid, other] : S().windows) {
      if (wid == id || other.destroying) continue;
      Rect part = Intersect(VisibleScreenRect(&other), gone);
      if (part.Empty()) continue;
      int32_t ox, oy;
      ScreenOrigin(&other, &ox, &oy);
      MarkDirty(&other, Offset(part, -ox, -oy), true);
    }
    if (gone.top < WorkAreaTop()) S().stripDirty = true;
  }
}

bool IsVisible(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w && VisibleChain(w);
}

void EnableWindow(WindowId id, bool enable) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w || bool(w->style & kStyleDisabled) == !enable) return;
  if (enable) w->style &= ~kStyleDisabled;
  else w->style |= kStyleDisabled;
  DirtyTree(id);
}

bool IsEnabled(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w && !(w->style & kStyleDisabled);
}

// ---- messages ----

bool PostMessage(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  Lock l(S().mu);
  if (!Find(w)) return false;
  S().queue.push_back(Message{w, message, wParam, lParam, false});
  return true;
}

intptr_t SendMessage(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return Call(w, message, wParam, lParam);
}

namespace {

// The next posted message; false when none waits.
bool PopMessage(Message* out) {
  Lock l(S().mu);
  State& s = S();
  while (!s.queue.empty()) {
    *out = s.queue.front();
    s.queue.pop_front();
    if (out->message != kMsgTimer) return true;
    for (Timer& t : s.timers)
      if (t.window == out->window && t.id == out->wParam) t.queued = false;
    // A timer killed after its message was queued sends nothing.
    bool alive = std::any_of(s.timers.begin(), s.timers.end(),
                             [&](const Timer& t) { return t.window == out->window && t.id == out->wParam; });
    if (alive) return true;
  }
  return false;
}

}  // namespace

void PumpPending() {
  for (;;) {
    Message m;
    if (PopMessage(&m)) {
      DispatchMessage(m);
      continue;
    }
    if (PaintPending()) continue;
    Present();
    if (!FireDueTimers()) return;
  }
}

bool GetMessage(Message* out) {
  for (;;) {
    if (PopMessage(out)) return true;
    {
      Lock l(S().mu);
      State& s = S();
      if (s.quit) {
        *out = Message{kNoWindow, kMsgQuit, uintptr_t(s.quitCode), 0, false};
        return false;
      }
    }
    if (PaintPending()) continue;
    Present();
    if (FireDueTimers()) continue;
    WaitSource wait;
    {
      Lock l(S().mu);
      wait = S().wait;
    }
    uint64_t due = NextTimerDue(false);
    bool more = wait ? wait(due) : false;
    if (!more) {
      Lock l(S().mu);
      State& s = S();
      if (!wait && !s.timers.empty() && !s.virtualClock) continue;  // nothing to wait on but time
      if (!s.inputEnded) {
        s.inputEnded = true;
        Log("input end");
      }
      if (s.modalDepth > 0) {
        // Open boxes and menus take their default answers first.
        *out = Message{};
        return true;
      }
      if (!s.closeSent) {
        s.closeSent = true;
        if (s.foreground) s.queue.push_back(Message{s.foreground, kMsgClose, 0, 0, false});
        else if (!s.raised.empty()) s.queue.push_back(Message{s.raised.back(), kMsgClose, 0, 0, false});
        else s.quit = true;
      } else if (s.virtualClock && s.endRounds < 1000 && NextTimerDue(false) != UINT64_MAX) {
        // Let what is still running finish on its timers.
        ++s.endRounds;
        s.virtualNow = std::max(s.virtualNow, NextTimerDue(false));
      } else {
        Log("quit: nothing left to run");
        s.quit = true;
      }
    }
  }
}

intptr_t DispatchMessage(const Message& m) {
  if (m.window == kNoWindow) return 0;
  return Call(m.window, m.message, m.wParam, m.lParam);
}

void PostQuitMessage(int32_t code) {
  Lock l(S().mu);
  S().quit = true;
  S().quitCode = code;
}

intptr_t DefaultWindowProc(WindowId id, uint32_t message, uintptr_t, intptr_t) {
  switch (message) {
    case kMsgClose: DestroyWindow(id); return 0;
    case kMsgEraseBackground: {
      Colour bg;
      {
        Lock l(S().mu);
        Window* w = Find(id);
        if (!w) return 0;
        auto it = S().classes.find(w->className);
        bg = it == S().classes.end() ? Rgb(255, 255, 255) : it->second.background;
      }
      // Only what waits for painting is erased.
      DcHandle dc = GetWindowDc(id);
      {
        Lock l(S().mu);
        Window* w = Find(id);
        int32_t x, y;
        ScreenOrigin(w, &x, &y);
        if (!w->dirty.Empty()) dc->clip = Intersect(dc->clip, Offset(w->dirty, x, y));
      }
      FillRect(dc.get(), GetClientRect(id), bg);
      return 1;
    }
    default: return 0;
  }
}

void RunModalLoop(const std::function<bool()>& done) {
  {
    Lock l(S().mu);
    ++S().modalDepth;
  }
  while (!done()) {
    Message m;
    if (!GetMessage(&m)) break;  // the quit stays set for the outer loop
    DispatchMessage(m);
  }
  Lock l(S().mu);
  --S().modalDepth;
}

bool TranslateAccelerator(const AcceleratorTable& table, const Message& m) {
  if (m.message != kMsgKeyDown) return false;
  for (const Accelerator& a : table.entries) {
    if (a.key == int32_t(m.wParam) && a.control == m.control) {
      SendMessage(m.window, kMsgCommand, uintptr_t(a.command), 0);
      return true;
    }
  }
  return false;
}

// ---- timers and the clock ----

void SetTimer(WindowId w, uint32_t id, uint32_t periodMs) {
  Lock l(S().mu);
  State& s = S();
  if (!Find(w)) return;
  uint32_t period = std::max<uint32_t>(periodMs, 1);
  for (Timer& t : s.timers) {
    if (t.window == w && t.id == id) {
      t.period = period;
      t.due = NowMs() + period;
      return;
    }
  }
  s.timers.push_back(Timer{w, id, period, NowMs() + period, false});
}

void KillTimer(WindowId w, uint32_t id) {
  Lock l(S().mu);
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.window == w && x.id == id; }), t.end());
}

bool HasTimer(WindowId w, uint32_t id) {
  Lock l(S().mu);
  for (const Timer& t : S().timers)
    if (t.window == w && t.id == id) return true;
  return false;
}

void UseVirtualClock(bool on) {
  Lock l(S().mu);
  S().virtualClock = on;
}

bool VirtualClock() {
  Lock l(S().mu);
  return S().virtualClock;
}

uint64_t NowMs() {
  Lock l(S().mu);
  return S().virtualClock ? S().virtualNow : RealNow();
}

void AdvanceClock(uint64_t ms) {
  Lock l(S().mu);
  S().virtualNow += ms;
}

uint64_t NextTimerDue(bool fastOnly) {
  Lock l(S().mu);
  uint64_t due = UINT64_MAX;
  for (const Timer& t : S().timers)
    if (!fastOnly || t.period <= kFastTimerMs) due = std::min(due, t.due);
  return due;
}

// ---- painting ----

void InvalidateRect(WindowId id, const Rect* r, bool erase) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w) return;
  MarkDirty(w, r ? *r : Rect{0, 0, w->rect.Width(), w->rect.Height()}, erase);
}

void InvalidateAll() {
  Lock l(S().mu);
  for (WindowId id : S().raised) DirtyTree(id);
  S().stripDirty = true;
}

PaintInfo BeginPaint(WindowId id) {
  PaintInfo p;
  Lock l(S().mu);
  Window* w = Find(id);
  p.dc = std::make_unique<Dc>();
  if (!w) return p;
  EnsureScreen();
  p.rect = w->dirty;
  w->dirty = Rect{};
  w->erase = false;
  int32_t x, y;
  ScreenOrigin(w, &x, &y);
  p.dc->target = S().screen;
  p.dc->originX = x;
  p.dc->originY = y;
  p.dc->clip = Intersect(Intersect(VisibleScreenRect(w), Offset(p.rect, x, y)), S().screen->Bounds());
  return p;
}

void EndPaint(WindowId, PaintInfo* p) { p->dc.reset(); }

DcHandle GetWindowDc(WindowId id) {
  Lock l(S().mu);
  auto dc = std::make_unique<Dc>();
  Window* w = Find(id);
  if (!w) return dc;
  EnsureScreen();
  int32_t x, y;
  ScreenOrigin(w, &x, &y);
  dc->target = S().screen;
  dc->originX = x;
  dc->originY = y;
  dc->clip = Intersect(VisibleScreenRect(w), S().screen->Bounds());
  S().presentPending = true;
  return dc;
}

// ---- focus, capture, foreground ----

void SetFocus(WindowId w) {
  Lock l(S().mu);
  if (w == kNoWindow || Find(w)) S().focus = w;
}
WindowId GetFocus() {
  Lock l(S().mu);
  return S().focus;
}
void SetCapture(WindowId w) {
  Lock l(S().mu);
  if (Find(w)) S().capture = w;
}
void ReleaseCapture() {
  Lock l(S().mu);
  S().capture = kNoWindow;
}
WindowId GetCapture() {
  Lock l(S().mu);
  return S().capture;
}

bool SetForegroundWindow(WindowId id) {
  WindowId old;
  {
    Lock l(S().mu);
    State& s = S();
    id = GetTopLevel(id);
    if (!id) return false;
    old = s.foreground;
    if (old == id) return true;
    s.foreground = id;
    s.raised.erase(std::remove(s.raised.begin(), s.raised.end(), id), s.raised.end());
    s.raised.push_back(id);
    s.stripDirty = true;
  }
  if (old) Call(old, kMsgActivate, kInactive, 0);
  Call(id, kMsgActivate, kActive, 0);
  return true;
}

WindowId GetForegroundWindow() {
  Lock l(S().mu);
  return S().foreground;
}

void SetTaskBarShown(bool shown) {
  Lock l(S().mu);
  S().taskBar = shown;
  S().stripDirty = true;
}

bool TaskBarShown() {
  Lock l(S().mu);
  return S().taskBar;
}

void MessageBeep() { Log("beep"); }

const Surface& ScreenSurface() {
  Lock l(S().mu);
  EnsureScreen();
  return *S().screen;
}

void ComposeScreen(Surface* out) {
  std::vector<OverlayPainter> overlays;
  {
    Lock l(S().mu);
    EnsureScreen();
    *out = *S().screen;
    for (auto& o : S().overlays) overlays.push_back(o.second);
  }
  for (auto& o : overlays) o(out);
}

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

void SetPresenter(Presenter p) {
  Lock l(S().mu);
  S().presenter = std::move(p);
  S().presentPending = true;
}

int32_t PushOverlay(OverlayPainter p) {
  Lock l(S().mu);
  int32_t id = S().nextOverlay++;
  S().overlays.emplace_back(id, std::move(p));
  S().presentPending = true;
  return id;
}

void PopOverlay(int32_t id) {
  Lock l(S().mu);
  auto& o = S().overlays;
  o.erase(std::remove_if(o.begin(), o.end(), [&](auto& e) { return e.first == id; }), o.end());
  S().presentPending = true;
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

void SetLogSink(LogSink sink) {
  Lock l(S().mu);
  S().log = std::move(sink);
}

void Log(const std::string& line) {
  LogSink sink;
  {
    Lock l(S().mu);
    sink = S().log;
  }
  if (sink) sink(line);
}

void ResetWindowSystem() {
  Lock l(S().mu);
  State& s = S();
  s.classes.clear();
  s.windows.clear();
  s.order.clear();
  s.raised.clear();
  s.queue.clear();
  s.timers.clear();
  s.overlays.clear();
  s.quit = false;
  s.quitCode = 0;
  s.focus = s.capture = s.foreground = kNoWindow;
  s.taskBar = true;
  s.stripDirty = true;
  s.virtualNow = 0;
  s.inputEnded = false;
  s.closeSent = false;
  s.modalDepth = 0;
  s.endRounds = 0;
  s.wait = nullptr;
  s.presenter = nullptr;
  s.hold = nullptr;
  s.softKeys = nullptr;
  s.lastDownWindow = kNoWindow;
  s.screen = nullptr;
}

}  // namespace plat
