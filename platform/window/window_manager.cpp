// Window classes, windows, their places, visibility, focus and the foreground.
#include <algorithm>

#include "platform/system/metrics.h"
#include "platform/window/button.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

// ---- classes and windows ----

bool RegisterWindowClass(const WindowClass& c) {
  Lock l(S().mu);
  if (c.name.empty() || !c.proc || S().classes.count(c.name)) return false;
  S().classes[c.name] = c;
  return true;
}

// Windows of the class stay alive. Their default erase then falls back to white, and
// SubclassWindow finds no class procedure to return for them.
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
    // ResetWindowSystem clears every class, so the button class is registered again when a button
    // is next created.
    if (className == kButtonClass && !s.classes.count(className)) RegisterButtonClass();
    if (!s.classes.count(className)) return kNoWindow;
    if (parent && !Find(parent)) return kNoWindow;
    // One marker is enough to replace all four values. On a 240 by 320 screen with a work area
    // starting at 26, the window gets x 0, y 26, width 240 and height 294.
    if (x == kUseDefault || y == kUseDefault || width == kUseDefault || height == kUseDefault) {
      int32_t top = WorkAreaTop();
      x = 0;
      y = top;
      width = GetSystemMetric(kMetricScreenWidth);
      height = GetSystemMetric(kMetricScreenHeight) - top;
    }
    // Negative sizes become 0 and the window is still created.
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
    // The map holds a copy, so everything below works on s.windows[id]; changes to w would be
    // lost.
    s.windows[id] = w;
    s.order.push_back(id);
    if (!parent) s.raised.push_back(id);
    MarkDirty(&s.windows[id], Rect{0, 0, width, height}, true);
    // The name points into the stored window's text. It holds only until that text changes or the
    // window goes, so a procedure that wants to keep it must copy it.
    info = CreateInfo{param, s.windows[id].rect, parent, s.windows[id].name.c_str()};
  }
  // Sent after the window is fully entered and the lock released, so the procedure can already
  // look it up, move it or add children to it.
  Call(id, kMsgCreate, 0, reinterpret_cast<intptr_t>(&info));
  // The procedure may have destroyed the window while handling kMsgCreate; the caller then gets
  // kNoWindow instead of a dead id.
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
  // The window hears of its end while its children still exist. Its own record goes last, after
  // theirs.
  Call(id, kMsgDestroy, 0, 0);
  for (WindowId c : children) DestroyWindow(c);
  Lock l(S().mu);
  State& s = S();
  // Looked up again because the procedures just called may have destroyed this window themselves.
  Window* w = Find(id);
  if (!w) return;
  // Measured while the record still exists, since the place on the screen is worked out from it.
  Rect gone = VisibleScreenRect(w);
  w->destroying = true;
  RemoveWindowState(id);
  s.windows.erase(id);
  s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
  // What the window covered is painted again by what lies beneath.
  DirtyUnder(kNoWindow, gone);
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
  // Climbs until a window has no parent. If a parent on the way is missing, the result is
  // kNoWindow, not the last window found.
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
  // Looks at direct children only. When two share a control id, the one created first is returned.
  for (WindowId c : S().order) {
    Window* w = Find(c);
    if (w && w->parent == parent && w->controlId == controlId) return c;
  }
  return kNoWindow;
}

std::vector<WindowId> GetChildren(WindowId parent) {
  Lock l(S().mu);
  std::vector<WindowId> out;
  for (WindowId id : S().order) {
    Window* w = Find(id);
    // Top-level windows have kNoWindow as their parent, so without the last test asking for the
    // children of kNoWindow would list them all.
    if (w && w->parent == parent && parent != kNoWindow) out.push_back(id);
  }
  return out;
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

void SetWindowText(WindowId id, const Text& text) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w) return;
  w->name = text;
  MarkDirty(w, Rect{0, 0, w->rect.Width(), w->rect.Height()}, true);
}

WindowProc SubclassWindow(WindowId id, WindowProc proc) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w) return nullptr;
  WindowProc old = w->proc;
  // A window without a procedure of its own uses its class's, so that one is returned. After a
  // second subclassing the result is the procedure set by the first, which lets callers build a
  // chain.
  if (!old) {
    auto it = S().classes.find(w->className);
    old = it == S().classes.end() ? nullptr : it->second.proc;
  }
  w->proc = proc;
  return old;
}

uint32_t GetWindowStyle(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  return w ? w->style : 0;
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
  // The client area is as large as the window itself; there is no frame to subtract.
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
    // Must be taken before the rectangle changes, as it tells which area the move uncovers.
    Rect before = VisibleScreenRect(w);
    w->rect = MakeRect(x, y, width, height);
    // Carries the clamped sizes, so the procedure sees what was really set.
    pos = WindowPos{x, y, width, height};
    // Uncovered parts of others are painted again; the window itself when asked.
    if (repaint) DirtyTree(id);
    DirtyUnder(id, before);
    if (y < WorkAreaTop()) s.stripDirty = true;
  }
  // Sent even if the place and size are the same as before, and without the lock, so the procedure
  // may move its children from here.
  Call(id, kMsgWindowPosChanged, 0, reinterpret_cast<intptr_t>(&pos));
}

void ShowWindow(WindowId id, bool show) {
  Lock l(S().mu);
  Window* w = Find(id);
  // Nothing is repainted when the window already has the state asked for.
  if (!w || bool(w->style & kStyleVisible) == show) return;
  if (show) {
    w->style |= kStyleVisible;
    DirtyTree(id);
  } else {
    w->style &= ~kStyleVisible;
    Rect gone = VisibleScreenRect(w);
    DirtyUnder(id, gone);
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
  // Compares disabled with the wish to disable: for an enabled window and enable true, both sides
  // are false and nothing is done.
  if (!w || bool(w->style & kStyleDisabled) == !enable) return;
  if (enable) w->style &= ~kStyleDisabled;
  else w->style |= kStyleDisabled;
  DirtyTree(id);
}

bool IsEnabled(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  // Looks at the window's own flag only. A child of a disabled parent still counts as enabled,
  // whereas IsVisible asks the parents too.
  return w && !(w->style & kStyleDisabled);
}

// ---- focus, capture, foreground ----

void SetFocus(WindowId w) {
  Lock l(S().mu);
  // kNoWindow takes the focus away, while an unknown id leaves it where it was. No kMsgSetFocus is
  // sent from here.
  if (w == kNoWindow || Find(w)) S().focus = w;
}
WindowId GetFocus() {
  Lock l(S().mu);
  return S().focus;
}
void SetCapture(WindowId w) {
  Lock l(S().mu);
  // An id without a window leaves the capture unchanged; ReleaseCapture is the way to end it.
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
    // A child stands for its top-level window. GetTopLevel takes the lock a second time, which
    // relies on it being recursive.
    id = GetTopLevel(id);
    if (!id) return false;
    old = s.foreground;
    // The window is not raised again and no activation message is sent in this case.
    if (old == id) return true;
    s.foreground = id;
    // The window comes to the top, and the windows it owns above it.
    std::vector<WindowId> lift = {id};
    for (WindowId w : s.raised) {
      Window* win = Find(w);
      if (win && win->owner == id) lift.push_back(w);
    }
    // The list was gathered first because this loop reorders raised. If 1 owns 2 and raised is 1,
    // 2, 3, then 1 moves to the end, 2 follows it, and the result is 3, 1, 2.
    for (WindowId w : lift) {
      s.raised.erase(std::remove(s.raised.begin(), s.raised.end(), w), s.raised.end());
      s.raised.push_back(w);
      DirtyTree(w);
    }
    s.stripDirty = true;
  }
  // The old window hears of the change first, then the new one. Both calls come after foreground
  // is set, so GetForegroundWindow already names the new window in either procedure.
  if (old) Call(old, kMsgActivate, kInactive, 0);
  Call(id, kMsgActivate, kActive, 0);
  return true;
}

void SetOwnerWindow(WindowId w, WindowId owner) {
  Lock l(S().mu);
  Window* win = Find(w);
  // Only a top-level window can be owned. The stacking does not change here; the link takes effect
  // the next time the owner is brought to the foreground.
  if (win && !win->parent && Find(owner)) win->owner = owner;
}

WindowId GetForegroundWindow() {
  Lock l(S().mu);
  return S().foreground;
}

}  // namespace plat
