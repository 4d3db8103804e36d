// Painting into the screen surface: invalidation, the rounds of painting,
// window contexts, the status strip, overlays and the composed screen.
#include <algorithm>

#include "platform/system/metrics.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

namespace {

// Windows in painting order: top-level by z-order, each followed by its
// children in creation order.
void PaintOrder(WindowId id, std::vector<WindowId>* out) {
  // The parent goes in before its children, so they paint over it. A window 1 with children 2 and
  // 3, where 4 is a child of 2, gives 1, 2, 4, 3.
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
  // The strip is no window, so PaintPending may report nothing painted; this flag still gets the
  // new strip shown.
  s.presentPending = true;
}

}  // namespace

namespace detail {

bool PaintPending() {
  // Only ids are kept. The procedures called below run without the lock and may destroy windows,
  // so each id is looked up again before use.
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
      // Read now because BeginPaint clears the flag.
      erase = w->erase;
      // Children are painted after their parent: what the parent paints
      // under them, they paint again.
      for (WindowId c : S().order) {
        // The child's rectangle is in the parent's coordinates and its dirty area in its own. With
        // the parent dirty in (0,0,100,50) and the child at (10,20,60,80), the overlap
        // (10,20,60,50) becomes (0,0,50,30) in the child.
        Window* cw = Find(c);
        if (!cw || cw->parent != id) continue;
        MarkDirty(cw, Offset(Intersect(w->dirty, cw->rect), -cw->rect.left, -cw->rect.top), false);
      }
    }
    // A result of 0 means the background was not erased, and the default fills it. This must come
    // before kMsgPaint, since the default fill is clipped to the dirty area that BeginPaint
    // empties.
    if (erase && Call(id, kMsgEraseBackground, 0, 0) == 0) DefaultWindowProc(id, kMsgEraseBackground, 0, 0);
    if (Call(id, kMsgPaint, 0, 0) == 0) {
      PaintInfo p = BeginPaint(id);
      EndPaint(id, &p);
    }
    {
      // If the area stayed dirty, every round would report painting and the message loop would
      // never get as far as waiting.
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
    // Cleared before the presenter runs, so a change made during the call asks for another round
    // instead of being lost.
    S().presentPending = false;
    p = S().presenter;
  }
  Surface composed;
  ComposeScreen(&composed);
  p(composed);
}

}  // namespace detail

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
  // The context is made before the window is checked, so a caller gets a non-null one even for an
  // unknown id; it then has no target set here.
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
  // The dirty area is moved to the screen first: (0,0,50,30) in a window at (20,40) becomes
  // (20,40,70,70).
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
  // Drawing through the context is not tracked, so handing one out already counts as a change to
  // the screen.
  S().presentPending = true;
  return dc;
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
    // Painters are copied and run after the lock is released. They draw in the order they were
    // pushed, so the newest lies on top.
    for (auto& o : S().overlays) overlays.push_back(o.second);
  }
  for (auto& o : overlays) o(out);
}

void SetPresenter(Presenter p) {
  Lock l(S().mu);
  S().presenter = std::move(p);
  // A new presenter gets the current screen at the next Present, even if no window has been
  // painted since.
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

}  // namespace plat
