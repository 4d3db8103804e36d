// Events handled in place: pause, resume, abort and cancelling a search.
#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/worker/jobs.h"
#include "runtime/port/port.h"

int HandlePause(EventContext* c) {
  g_Engine.paused = 1;
  SendNotice(c->callback, kEvPause, kNoticeStopTick, 0, nullptr);
  return kEventAccepted;
}

int HandleResume(EventContext* c) {
  g_Engine.paused = 0;
  SendNotice(c->callback, kEvResume, kNoticeStartTick, 0, nullptr);
  // The base is taken afresh so that ticks are not counted from a point before the pause.
  g_Engine.tickBase = EngineTickCount();
  return kEventAccepted;
}

int HandleAbort(EventContext* c) {
  EndWorkerJob(kEndSupersede);
  SendNotice(c->callback, kEvAbort, kNoticeStopTick, 0, nullptr);
  SendNoticeInt(c->callback, kEvAbort, kNoticeAborted, 1);
  return kEventAccepted;
}

int HandleCancelSearch(EventContext* c) {
  if (SearchRunning()) {
    // The cancelling state stands while the worker job is being ended; the ended state follows
    // only once EndWorkerJob has returned.
    g_Engine.searchState = kSearchCancelling;
    EndWorkerJob(kEndSupersede);
    g_Engine.searchState = kSearchEnded;
  }
  if (DocumentReady()) {
    EngineObject* obj = GetEngineObject();
    uint16_t noRedraw = static_cast<uint16_t>(reinterpret_cast<const EnginePlainEvent*>(c->event)->a);
    // ClearSearch is the left operand so that it runs even when the event asks for no redraw. The
    // notification below needs both: something reported by ClearSearch and a zero flag.
    if (ClearSearch(obj) && noRedraw == 0) {
      EngineRequest r;
      RequestHeaderInit(&r, kReqRedraw, kEvCancelSearch, c->callback);
      NotifyRequestDone(&r, obj);
    }
  }
  return kEventAccepted;
}
