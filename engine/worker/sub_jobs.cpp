// The page prefetch and page loading jobs that run beside the worker.
#include "engine/worker/sub_jobs.h"

#include <new>

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "pagemodel/document/source_kinds.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

// The bodies hold no error scope of their own: an error goes on to the
// thread's base scope, and the exit handler (SubJobExit) signals the worker.
void PrefetchJobBody() {
  EngineYieldOnce();
  EngineObject* obj = GetEngineObject();
  int state = PrefetchStep();
  if (obj && GetEngineObject() == obj) obj->prefetchState = static_cast<uint8_t>(state);
}

void LoadingJobBody(uint32_t target, EngineCallback callback) {
  EngineYieldOnce();
  ResetStatusReport();
  LoadPagesUpTo(target);
  EngineObject* obj = GetEngineObject();
  NoticeValues v{{ReportStatus(0), obj ? static_cast<int32_t>(obj->currentPage) : 0,
                  static_cast<int32_t>(g_ViewSettings.pageCount)}};
  SendNotice(callback, kEvTick, kNoticePageCounter, 0, &v);
  obj = GetEngineObject();
  bool finished = obj && !PageCountPending(obj);
  if (obj && SourceLaidOutByCache(g_ViewSettings.sourceKind) && finished &&
      g_Engine.searchState == kSearchIdle && !HasQueuedKind(kReqSetPage) &&
      obj->firstPageDone) {
    // The page is drawn again with its final layout.
    EnginePlainEvent ev{};
    ev.code = kEvGoToPage;
    ev.a = static_cast<int32_t>(obj->currentPage);
    PostEngineEvent(reinterpret_cast<EngineEvent*>(&ev), callback);
  }
  obj = GetEngineObject();
  if (obj && finished) obj->loadingJobQueued = 0;
}

// A sub-job signals the worker as its last step, also when it was cancelled
// or ran out of memory, so that a waiting worker never waits for a job that
// has gone.
struct SubJobExit : SchedExitHandler {
  void OnOutOfMemory() override {}
  void Release(int) override { SignalWorker(); }
};
SubJobExit g_SubJobExit;

struct PrefetchJob : SchedThread {
  explicit PrefetchJob(Scheduler* s) : SchedThread(s, 1) { exitHandler = &g_SubJobExit; }
  void Body() override { PrefetchJobBody(); }
};

struct LoadingJob : SchedThread {
  LoadingJob(Scheduler* s, uint32_t t, EngineCallback cb) : SchedThread(s, 1), target(t), callback(cb) {
    exitHandler = &g_SubJobExit;
  }
  void Body() override { LoadingJobBody(target, callback); }
  uint32_t target;
  EngineCallback callback;
};

template <typename T, typename... Args>
SchedThread* NewRecord(Args... args) {
  void* mem = SysMemAlloc(int32_t(sizeof(T)));
  return mem ? new (mem) T(&g_Scheduler, args...) : nullptr;
}

}  // namespace

int StartPrefetchJob() { return StartSubJob(NewRecord<PrefetchJob>()); }

int StartLoadingJob(uint32_t target, EngineCallback callback) {
  return StartSubJob(NewRecord<LoadingJob>(target, callback));
}
