// The 20 ms tick (event 46): lends the engine threads a slice of time, shows
// progress, reports deferred failures, and queues idle work.
#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "runtime/io/engine_file.h"
#include "runtime/port/port.h"
#include "runtime/io/program_paths.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kTickSlice = 20;
constexpr uint32_t kFirstRedrawInterval = 300;
constexpr uint32_t kRedrawInterval = 150;

void SendFrame(EngineCallback cb, uint32_t code, uint16_t* pixels, int32_t w, int32_t h) {
  EngineFrame f{pixels, w, h, 1, 0, 0};
  SendNotice(cb, code, kNoticeFrame, 0, &f);
}

// Out of memory ended the worker's work: the document is closed.
void DeferredClose(EngineCallback cb) {
  if (g_TempFolderFlag) EngineRemoveDir(TempFolderPath());
  CloseCurrentDocument();
  SendNotice(cb, kEvTick, kNoticeStopTick, 0, nullptr);
  SendNotice(cb, kEvTick, kNoticeOutOfMemory, 0, nullptr);
  // Cleared so that the next tick does not close and report again.
  g_OutOfMemoryPending = 0;
}

// Once firstInterval is set, the long first wait is over and the shorter one applies. With a start
// at tick 1000 a redraw is due at 1300 and the next at 1450. The clock restarts from the current
// tick, so a late redraw at 1320 moves the next to 1470 and missed ones are not made up.
bool ProgressiveRedrawDue(EngineObject* obj) {
  if (!obj->redrawOn || obj->redrawSuspended) return false;
  uint32_t interval = obj->firstInterval ? kRedrawInterval : kFirstRedrawInterval;
  if (EngineTicksSince(obj->redrawStartTick) < interval) return false;
  obj->firstInterval = 1;
  obj->redrawStartTick = EngineTickCount();
  return true;
}

// Shows progress, runs the other threads for a slice, and only then looks at the failure flags and
// the redraw timer, so that what the slice changed is reported in the same tick.
int TickWithWorker(EventContext* c) {
  int32_t slice = kTickSlice;
  EngineObject* obj = GetEngineObject();
  if (g_ViewSettings.progressActive && g_TvOutMode != 1) {
    if ((g_Engine.printState == kPrintIdle || g_Engine.printState == kPrintEnded) && obj) {
      int32_t w = 0, h = 0;
      uint16_t* px = DrawProgressScreen(obj, 0, 0, &w, &h);
      if (px) SendFrame(c->callback, kEvTick, px, w, h);
    }
    // The slice grows while one worker runs on.
    uint32_t v = EngineTicksSince(g_Engine.tickBase);
    // After 250 ms the slice is (2 + 1) * 20 = 60, after 2000 ms (2 + 2) * 50 = 200, and from 3000
    // ms on it is held at 250.
    uint32_t grown = v <= 500 ? (v / 100 + 1) * 20 : (v / 1000 + 2) * 50;
    slice = static_cast<int32_t>(grown < 250 ? grown : 250);
  }
  // A nonzero driverSlice replaces the computed slice, including its limit of 250.
  if (g_Engine.driverSlice) slice = static_cast<int32_t>(g_Engine.driverSlice);
  if (EngineSchedulerReady()) EngineRunFor(slice);

  if (g_OutOfMemoryPending) {
    DeferredClose(c->callback);
  } else if (g_Engine.openFailurePending) {
    g_Engine.openFailurePending = 0;
    // This request is never queued; it lends NotifyKind the open event's code and the callback.
    EngineRequest r;
    RequestHeaderInit(&r, kReqOpen, kEvOpen, c->callback);
    NotifyKind(&r, kNoticeOpenFailed);
  }
  // Fetched again because the slice or DeferredClose may have changed the current object since the
  // first read.
  obj = GetEngineObject();
  if (obj && ProgressiveRedrawDue(obj)) {
    int32_t w = 0, h = 0;
    uint16_t* px = DrawCurrentState(obj, &w, &h);
    if (px) SendFrame(c->callback, kEvTick, px, w, h);
  }
  return kEventAccepted;
}

// Takes the first piece of work that applies and returns, so the order of the tests is the
// priority. When nothing applies, the shell is told to stop the tick.
int TickIdle(EventContext* c) {
  EngineCallback cb = c->callback;
  // Out of memory on the main thread leaves the close to the tick as well.
  if (g_OutOfMemoryPending) {
    DeferredClose(cb);
    return kEventAccepted;
  }
  if (!DocumentReady()) {
    SendNotice(cb, kEvTick, kNoticeStopTick, 0, nullptr);
    return kEventAccepted;
  }
  EngineObject* obj = GetEngineObject();
  if (obj->quickZoomState == 12 || obj->quickZoomState == 13) {
    RepeatZoomRequest r{};
    // The state doubles as the event code. While it stays 12 or 13, each idle tick that gets this
    // far queues another repeat.
    RequestHeaderInit(&r, kReqRepeatZoom, obj->quickZoomState, cb);
    r.mode = 1;
    return QueueForWorker(c, &r.head);
  }
  if (g_ViewSettings.animationPending && !obj->viewLocked) {
    AnimationRequest r{};
    RequestHeaderInit(&r, kReqAnimation, kEvTick, cb);
    r.elapsed = EngineTicksSince(g_Engine.tickBase);
    // Restarting the base here makes the next elapsed value cover only the time since this
    // request.
    g_Engine.tickBase = EngineTickCount();
    return QueueForWorker(c, &r.head);
  }
  if (InPlayMode(obj)) {
    if (PlayModeTick(obj) <= 0) SendNotice(cb, kEvTick, kNoticeStopTick, 0, nullptr);
    int32_t state = PlayState(obj);
    if (state == 100 || state == 400) {
      // State 400 is reported as -1 and state 100 as 0.
      int32_t shown = state == 400 ? -1 : 0;
      SendNoticeInt(cb, 39, kNoticePlayState, shown);
    }
    EngineRequest r;
    RequestHeaderInit(&r, kReqRedraw, 39, cb);
    // Renders and sends the frame directly, without going through the queue.
    NotifyRequestDone(&r, obj);
    return kEventAccepted;
  }
  if (PageCountPending(obj)) {
    LoadPagesRequest r{};
    RequestHeaderInit(&r, kReqLoadPages, 9, cb);
    // Asks for one page beyond those counted so far: with 12 known, the target is 13. The
    // loadingJobQueued flag set below also holds back the prefetch request further down.
    r.target = g_ViewSettings.pageCount + 1;
    obj->loadingJobQueued = 1;
    return QueueForWorker(c, &r.head);
  }
  if (!obj->loadingJobQueued && obj->firstPageDone && obj->prefetchState == 2) {
    EngineRequest r;
    RequestHeaderInit(&r, kReqPrefetch, 56, cb);
    return QueueForWorker(c, &r);
  }
  // SetPageChooserMode sets chooserPickPending in mode 1 and leaves the request to this tick.
  if (g_Engine.chooserSwitch && g_Engine.chooserMode == 1 && g_Engine.chooserPickPending) {
    EngineRequest r;
    RequestHeaderInit(&r, kReqPageChooser, 54, cb);
    return QueueForWorker(c, &r);
  }
  SendNotice(cb, kEvTick, kNoticeStopTick, 0, nullptr);
  return kEventAccepted;
}

}  // namespace

// Idle work is queued from here only when no other threads exist; otherwise the tick's time goes
// to them.
int HandleTick(EventContext* c) {
  if (EngineHasOtherThreads()) return TickWithWorker(c);
  return TickIdle(c);
}
