/*
 * Drains the request queue on a worker thread: each request is taken, passed to the handler of its
 * kind and freed, until the queue gives none. The request in hand sits in a file-wide pointer, so
 * that an error that unwinds the loop leaves it reachable for release. WorkerLoopInstall hooks the
 * loop and a few state queries into the runtime and the graphics code.
 */
#include "engine/worker/worker_loop.h"

#include "engine/event/engine_globals.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/engine_page_bitmap.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "graphics/graphics_hooks.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/runtime_hooks.h"

namespace {
// The request being handled: owned by the loop until it frees it.
EngineRequest* g_HandledRequest = nullptr;
}  // namespace

void ThreadAppBody(SchedThread*) {
  g_HandledRequest = TakeRequest();
  KelTryFrame f;
  kel_try(f) {
    while (g_HandledRequest) {
      EngineRequest* r = g_HandledRequest;
      // A kind beyond the table, or one without a handler, is skipped but still freed below.
      if (r->kind < kRequestKindCount && g_RequestHandlers[r->kind]) g_RequestHandlers[r->kind](r);
      EngineYieldOnce();
      // Cleared before the free, so that an unwind from here on can't free the same request twice.
      g_HandledRequest = nullptr;
      RequestFree(r);
      g_HandledRequest = TakeRequest();
    }
  }
  kel_always(f) {
    ReleaseAbandonedRequest();  // nothing after a clean end
  }
  KelTryFinish(&f);
}

void ReleaseAbandonedRequest() {
  if (!g_HandledRequest) return;
  RequestFree(g_HandledRequest);
  g_HandledRequest = nullptr;
}

namespace {
uint8_t PrintJobBuilding() {
  EngineObject* obj = GetEngineObject();
  return obj ? obj->printJob : 0;
}
uint8_t ViewOpen() { return GetEngineObject() ? 1 : 0; }
uint8_t WorkerStopping() { return g_Engine.searchState == kSearchCancelling ? 1 : 0; }
// The engine's words reset with the runtime's (SchedulerInit).
void EngineStateReset() {
  SetOpenFormatId(0);
  ViewSettingsInit();
}
}  // namespace

void WorkerLoopInstall() {
  g_RuntimeHooks.workerBody = ThreadAppBody;
  g_RuntimeHooks.stateDefaults = EngineStateReset;
  g_RuntimeHooks.printJobBuilding = PrintJobBuilding;
  g_RuntimeHooks.workerStopping = WorkerStopping;
  g_GraphicsHooks.pageBitmap = EnginePageBitmap;
  g_GraphicsHooks.viewOpen = ViewOpen;
}
