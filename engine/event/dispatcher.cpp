// PostEngineEvent: the gates every event passes, the handler table, and the
// rule that starts a worker for a queued request.
#include "engine/event/engine_event.h"

#include <array>

#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"

namespace {

// The handler and gate tables, indexed by event code, from the one list.
struct EventRow {
  bool present;          // false: no event
  EventHandler handler;
  const char* name;
  bool tvOut;   // refused while on TV-out
  bool paused;  // taken while paused
};

constexpr std::array<EventRow, kEventCodeCount> MakeEventTable() {
  std::array<EventRow, kEventCodeCount> t{};
#define PL_EVENT_ROW(name, code, handler, tvOut, paused) \
  t[code] = EventRow{true, handler, #name, tvOut != 0, paused != 0};
  PL_ENGINE_EVENTS(PL_EVENT_ROW)
#undef PL_EVENT_ROW
  return t;
}
constexpr std::array<EventRow, kEventCodeCount> kEvents = MakeEventTable();

// Every code below the count appears once at most, and the list fills all
// but the two codes that are no events.
constexpr int CountEvents() {
  int n = 0;
#define PL_EVENT_ONE(name, code, handler, tvOut, paused) ++n;
  PL_ENGINE_EVENTS(PL_EVENT_ONE)
#undef PL_EVENT_ONE
  return n;
}
constexpr bool EveryCodeOnce() {
  int filled = 0;
  for (const EventRow& r : kEvents) filled += r.present;
  return filled == CountEvents() && filled == kEventCodeCount - 2;
}
static_assert(EveryCodeOnce(), "an event code stands twice in the list, or one is missing");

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
  const EventRow* row = code < kEventCodeCount ? &kEvents[code] : nullptr;
  if (g_Engine.paused) {
    if (!row || !row->paused) return kEventPaused;
  } else if (!EngineSchedulerReady() && code != kEvInit) {
    return kEventNotInitialised;
  }
  if (g_TvOutMode == 1 && row && row->tvOut) {
    DebugTrace("Blocking event[%d] in TVOUT", code);
    return kEventBlockedTvOut;
  }
  if (!row || !row->present) return kEventNoSuchEvent;
  const EventHandler handler = row->handler;
  EventContext c{event, callback, false};
  int result;
  if (code == kEvInit || code == kEvEnd || !EngineOnMainThread()) {
    result = handler(&c);
  } else {
    // Out of memory on the main thread ends the event, not the program; the
    // tick then closes the document.
    result = RunEngineOp([&] { return handler(&c); }, [] { return kEventNotNow; });
    c.wantWorker = c.wantWorker && result == kEventAccepted;
  }
  if (result == kEventAccepted && c.wantWorker) result = StartWorkerFor(code, callback);
  return result;
}

const char* EngineEventName(uint16_t code) {
  return code < kEventCodeCount && kEvents[code].present ? kEvents[code].name : nullptr;
}

int QueueForWorker(EventContext* c, const EngineRequest* request) {
  if (!QueueRequest(request)) return kEventQueueFull;
  c->wantWorker = true;
  return kEventAccepted;
}

int ViewAccepts() { return DocumentReady() && g_Engine.chooserMode != 2; }

int HandleNoOperation(EventContext*) { return kEventAccepted; }
