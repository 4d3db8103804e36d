/*
 * Holds the handles of the worker and the sub-job, and wraps scheduler calls for the rest of the
 * engine. Starting a job fills its handle and passes the job to the scheduler; ending one cancels
 * a living thread before its records are released. Releasing the worker also releases a request it
 * left unfinished. The two jobs meet at the event in the worker's record, where the worker waits
 * until it is signalled.
 */
#include "engine/worker/jobs.h"

#include <new>

#include "engine/queue/request_queue.h"
#include "engine/worker/sub_jobs.h"
#include "engine/worker/worker_loop.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

namespace {

JobHandle g_WorkerJob;
JobHandle g_SubJob;

bool Alive(const JobHandle& h) { return h.job && !ThreadIsFinished(h.job); }

// Ends a job (its thread raises code at its next turn; the caller lends it
// turns until it has ended) and frees its records.
void EndJob(JobHandle* h, int32_t code) {
  if (!h->job) return;
  if (!ThreadIsFinished(h->job)) SchedulerCancelThread(&g_Scheduler, h->job, code);
  JobHandleRelease(h);
}

void ReleaseWorker() {
  JobHandleRelease(&g_WorkerJob);
  // A worker unwound by an abort or out of memory leaves the request it was
  // handling behind; it is released with the job.
  ReleaseAbandonedRequest();
}

}  // namespace

int EngineSchedulerReady() { return g_Scheduler.ready; }

int EngineOnMainThread() {
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  // A caller without a scheduler record does not count as the main thread, so EndWorkerJob and
  // CancelEngineJobs do nothing for it.
  return self && self == g_Scheduler.main;
}

int EngineHasOtherThreads() { return SchedulerHasOthers(&g_Scheduler); }

void EngineRunFor(int32_t ms) { SchedulerRunFor(&g_Scheduler, static_cast<uint32_t>(ms)); }

void EngineEndSlice() { SchedulerEndSlice(&g_Scheduler); }

int EngineMayYield() {
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  return self && self->yieldAllowed;
}

void EngineYieldOnce() {
  if (EngineMayYield() && SchedulerHasOthers(&g_Scheduler)) SchedulerYield(&g_Scheduler);
}

int WorkerAlive() { return Alive(g_WorkerJob); }
int SubJobAlive() { return Alive(g_SubJob); }

int StartWorkerJob() {
  // The previous job is freed without being cancelled, so its thread must already have finished.
  if (g_WorkerJob.job) ReleaseWorker();
  EngineWorkerCreate(&g_Scheduler, &g_WorkerJob);
  if (!g_WorkerJob.job) return 0;
  SchedulerStartThread(&g_Scheduler, g_WorkerJob.job);
  return 1;
}

void EndWorkerJob(int32_t code) {
  if (!EngineOnMainThread() || !g_WorkerJob.job) return;
  EndJob(&g_WorkerJob, code);
  ReleaseAbandonedRequest();
}

void EndSubJob(int32_t code) {
  if (!g_SubJob.job) return;
  EndJob(&g_SubJob, code);
}

// The worker ends first because its request handlers can start a sub-job; in the other order a new
// one could appear after the old one was ended.
void CancelEngineJobs() {
  if (!EngineOnMainThread()) return;
  EndWorkerJob(kEndAbort);
  EndSubJob(kEndAbort);
}

void ReleaseJobs() {
  if (g_WorkerJob.job) ReleaseWorker();
  JobHandleRelease(&g_SubJob);
}

void WaitForSubJob() {
  // Without a living sub-job nobody would be left to signal the event, so the worker must not
  // start waiting.
  if (!SubJobAlive() || !g_WorkerJob.job) return;
  // The cast holds because EngineWorkerCreate is what fills this handle.
  auto* worker = static_cast<EngineWorker*>(g_WorkerJob.job->thread);
  SchedEventWait(&worker->event);
}

void SignalWorker() {
  if (!WorkerAlive()) return;
  auto* worker = static_cast<EngineWorker*>(g_WorkerJob.job->thread);
  SchedEventSignal(&worker->event);
}

// Takes over record: on failure it is deleted here, so after a 0 the caller must neither use nor
// free it.
int StartSubJob(SchedThread* record) {
  // The handle's previous job ends first.
  if (g_SubJob.job) EndJob(&g_SubJob, kEndQuiet);
  g_SubJob.scheduler = &g_Scheduler;
  auto* job = static_cast<EngineJob*>(SysMemAlloc(int32_t(sizeof(EngineJob))));
  // Either one can be missing: record when the caller could not make it, job when the allocation
  // above failed. Whichever was obtained is given back.
  if (!record || !job) {
    ThreadRecordDelete(&record);
    SysMemFree(job);
    return 0;
  }
  job->scheduler = &g_Scheduler;
  job->thread = record;
  g_SubJob.job = job;
  SchedulerStartThread(&g_Scheduler, job);
  return 1;
}
