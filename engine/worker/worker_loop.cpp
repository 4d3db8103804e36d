#include "engine/worker/worker_loop.h"

#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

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
      if (r->kind < kRequestKindCount && g_RequestHandlers[r->kind]) g_RequestHandlers[r->kind](r);
      EngineYieldOnce();
      g_HandledRequest = nullptr;
      RequestFree(r);
      g_HandledRequest = TakeRequest();
    }
    KelTryEnd(&f);
  }
  kel_catch(f) {
    ReleaseAbandonedRequest();
    KelRethrow(f.scheduler, 0);
  }
}

void ReleaseAbandonedRequest() {
  if (!g_HandledRequest) return;
  RequestFree(g_HandledRequest);
  g_HandledRequest = nullptr;
}

namespace {
uint8_t PrintJobFlagOf(const EngineObject* obj) { return obj->printJob; }
void* PageBitmapOf(EngineObject* obj) { return &obj->pageBitmap; }  // a BitmapHolder
}  // namespace

void WorkerLoopInstall() {
  SetThreadAppHook(ThreadAppBody);
  SetEngineStateDefaultsHook(ViewSettingsInit);
  SetEngineObjectHooks(EngineObjectHooks{PrintJobFlagOf, PageBitmapOf});
}
