// PostEngineEvent: the gates every event passes, the handler table, and the
// rule that starts a worker for a queued request.
#include "engine/event/engine_event.h"

#include "engine/event/engine_state.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

namespace {

// Indexed by event code; null entries (25, 26) are no events.
const EventHandler kHandlers[kEventCodeCount] = {
    EngineInit,                    // 0
    HandleEnd,                     // 1
    QueueOpenRequest,              // 2
    QueueOpenVariantRequest,       // 3
    HandleClose,                   // 4
    QueuePageRequest,              // 5 first page
    QueuePageRequest,              // 6 previous page
    QueuePageRequest,              // 7 previous page from its end
    QueuePageRequest,              // 8 next page
    QueuePageRequest,              // 9 next page from its start
    QueuePageRequest,              // 10 last page
    QueuePageRequest,              // 11 go to page
    QueueZoomRequest,              // 12 zoom in
    QueueZoomRequest,              // 13 zoom out
    QueueZoomRequest,              // 14 zoom to percent
    QueueZoomRequest,              // 15 zoom to rectangle
    QueueZoomRequest,              // 16 fit width
    QueueZoomRequest,              // 17 fit height
    QueueZoomRequest,              // 18 actual size
    QueueZoomRequest,              // 19 fit page
    QueueZoomRequest,              // 20 text layout
    QueueScrollRequest,            // 21 up
    QueueScrollRequest,            // 22 down
    QueueScrollRequest,            // 23 left
    QueueScrollRequest,            // 24 right
    nullptr,                       // 25
    nullptr,                       // 26
    QueueScrollRequest,            // 27 drag
    QueuePanRequest,               // 28
    QueueZoomRequest,              // 29 text layout without pictures
    QueueRotateRequest,            // 30
    QueueRotateRequest,            // 31
    QueueRotateRequest,            // 32
    QueueResizeViewRequest,        // 33
    QueueInfoRequest,              // 34
    QueueInfoRequest,              // 35
    QueueInfoRequest,              // 36
    QueueInfoRequest,              // 37
    RefuseTextView,                // 38
    QueuePlayCommandRequest,       // 39
    QueuePrintRequest,             // 40
    QueueViewLockRequest,          // 41
    QueueThumbnailOptionsRequest,  // 42
    QueueThumbnailOptionsRequest,  // 43
    QueueScreenSizeRequest,        // 44
    QueueSearchRequest,            // 45
    HandleTick,                    // 46
    HandlePause,                   // 47
    HandleResume,                  // 48
    HandleAbort,                   // 49
    QueueRedrawRequest,            // 50
    HandleCancelSearch,            // 51
    QueueTextSelectRequest,        // 52
    QueueLinkCommandRequest,       // 53
    SetPageChooserMode,            // 54
    HandleNoOperation,             // 55
};

bool BlockedDuringTvOut(uint16_t code) {
  return (code >= 29 && code <= 32) || (code >= 38 && code <= 43);
}

// A request was queued. A living worker takes it before it ends; otherwise a
// new worker is started for it.
int StartWorkerFor(uint16_t code, EngineCallback cb) {
  if (WorkerAlive()) return kEventNotNow;
  SendNotice(cb, code, kNoticeStartTick, 0, nullptr);
  g_Engine.tickBase = EngineTickCount();
  // Without thread records the request stays queued for the next worker.
  if (!StartWorkerJob()) return kEventNotNow;
  return kEventAccepted;
}

}  // namespace

int PostEngineEvent(const EngineEvent* event, EngineCallback callback) {
  if (!event) return kEventNoSuchEvent;
  uint16_t code = event->code;
  if (g_Engine.paused) {
    if (code != kEvEnd && code != kEvClose && code != kEvResume) return kEventPaused;
  } else if (!EngineSchedulerReady() && code != kEvInit) {
    return kEventNotInitialised;
  }
  if (g_TvOutMode == 1 && BlockedDuringTvOut(code)) {
    DebugTrace("Blocking event[%d] in TVOUT", code);
    return kEventBlockedTvOut;
  }
  if (code >= kEventCodeCount || !kHandlers[code]) return kEventNoSuchEvent;
  EventContext c{event, callback, false};
  int result;
  if (code == kEvInit || code == kEvEnd || !EngineOnMainThread()) {
    result = kHandlers[code](&c);
  } else {
    // Out of memory on the main thread ends the event, not the program; the
    // tick then closes the document.
    result = RunEngineOp([&] { return kHandlers[code](&c); }, [] { return kEventNotNow; });
    c.wantWorker = c.wantWorker && result == kEventAccepted;
  }
  if (result == kEventAccepted && c.wantWorker) result = StartWorkerFor(code, callback);
  return result;
}

int QueueForWorker(EventContext* c, const EngineRequest* request) {
  if (!QueueRequest(request)) return kEventQueueFull;
  c->wantWorker = true;
  return kEventAccepted;
}

int ViewAccepts() { return DocumentReady() && g_Engine.chooserMode != 2; }

int HandleNoOperation(EventContext*) { return kEventAccepted; }
