// The window table and what its parts share.
#include <algorithm>
#include <chrono>

#include "platform/system/metrics.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

namespace detail {

State& S() {
  static State* s = new State;  // lives to the end: static destructors may still post
  return *s;
}

// Takes no lock itself. The pointer leads into the map's own node, so adding other windows leaves
// it valid, but erasing this entry does not.
Window* Find(WindowId id) {
  auto it = S().windows.find(id);
  return it == S().windows.end() || it->second.destroying ? nullptr : &it->second;
}

uint64_t RealNow() {
  using namespace std::chrono;
  // The first call fixes the start, so times count in milliseconds from then and not from system
  // boot.
  static const steady_clock::time_point start = steady_clock::now();
  return uint64_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void EnsureScreen() {
  State& s = S();
  int32_t w = GetSystemMetric(kMetricScreenWidth), h = GetSystemMetric(kMetricScreenHeight);
  // A new bitmap is made only when the size changes. It starts black and loses the old picture, so
  // the strip must be drawn again.
  if (!s.screen || s.screen->width != w || s.screen->height != h) {
    s.screen = CreateBitmap(w, h, Rgb(0, 0, 0));
    s.stripDirty = true;
  }
}

// Screen position of the window's client origin.
void ScreenOrigin(const Window* w, int32_t* x, int32_t* y) {
  *x = 0;
  *y = 0;
  // Each rectangle is relative to its parent: a child at (10, 20) in a parent at (100, 50) gives
  // (110, 70). A parent that is being destroyed ends the walk, as Find gives null for it.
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

// One hidden ancestor is enough to hide the window, even when its own visible bit is set.
bool VisibleChain(const Window* w) {
  while (w) {
    if (!(w->style & kStyleVisible)) return false;
    w = w->parent ? Find(w->parent) : nullptr;
  }
  return true;
}

// The window's own procedure wins over its class's. The lock ends with this function, so Call runs
// the procedure after this hold is released; the mutex is recursive, so a hold the caller took
// earlier stays in force.
WindowProc ProcOf(WindowId id) {
  Lock l(S().mu);
  Window* w = Find(id);
  if (!w) return nullptr;
  if (w->proc) return w->proc;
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
  // Damage gathers in one rectangle, and an erase request sticks: a later call with erase false
  // does not cancel it.
  w->dirty = Union(w->dirty, part);
  w->erase = w->erase || erase;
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
  // The last entry is on top, so the backward walk meets the topmost window first.
  for (auto it = s.raised.rbegin(); it != s.raised.rend(); ++it) {
    Window* w = Find(*it);
    if (!w || !(w->style & kStyleVisible) || !VisibleScreenRect(w).Contains(x, y)) continue;
    WindowId hit = *it;
    // Each round goes one level down, to the newest visible child that contains the point, and
    // searches again from there. It stops when no child is hit.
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

// Works by id alone, so it also does its job for a window that Find no longer returns. The entries
// in windows and order stay.
void RemoveWindowState(WindowId id) {
  State& s = S();
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.window == id; }),
                 s.timers.end());
  if (s.focus == id) s.focus = kNoWindow;
  if (s.capture == id) s.capture = kNoWindow;
  if (s.foreground == id) s.foreground = kNoWindow;
  s.raised.erase(std::remove(s.raised.begin(), s.raised.end(), id), s.raised.end());
}

void DirtyUnder(WindowId except, const Rect& screenPart) {
  for (auto& [wid, other] : S().windows) {
    if (wid == except || other.destroying) continue;
    Rect part = Intersect(VisibleScreenRect(&other), screenPart);
    if (part.Empty()) continue;
    int32_t ox, oy;
    ScreenOrigin(&other, &ox, &oy);
    // Dirty rectangles are in client coordinates: a part at screen (120, 80) of a window at (100,
    // 50) is marked at (20, 30).
    MarkDirty(&other, Offset(part, -ox, -oy), true);
  }
  if (screenPart.top < WorkAreaTop()) S().stripDirty = true;
}

}  // namespace detail


}  // namespace plat
