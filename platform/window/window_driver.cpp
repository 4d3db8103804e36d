// The hook's log and the reset of the whole window system.
#include <algorithm>

#include "platform/system/metrics.h"
#include "platform/window/window_state.h"

namespace plat {

using namespace detail;

void SetLogSink(LogSink sink) {
  Lock l(S().mu);
  S().log = std::move(sink);
}

void Log(const std::string& line) {
  LogSink sink;
  {
    Lock l(S().mu);
    // The sink is copied and called without the lock, so it may call back into the window system.
    sink = S().log;
  }
  if (sink) sink(line);
}

// Drops the records directly: no window gets kMsgDestroy. The log sink, the choice of clock and
// the id counters are not touched here, so new windows do not take up old ids.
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
  // Painting code calls EnsureScreen before it uses the surface again.
  s.screen = nullptr;
}

}  // namespace plat
