// Posted and sent messages, the loop that paints, fires timers and waits
// between them, modal loops and accelerators.
#include <algorithm>

#include "platform/system/metrics.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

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
    if (more) {
      // A modal loop looks at its answer after every wait, message or not.
      Lock l(S().mu);
      if (S().modalDepth > 0) {
        *out = Message{};
        return true;
      }
      continue;
    }
    {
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

}  // namespace plat
