// Jobs: a thread record and its scheduler, in system memory so that they
// outlive the heap's release at document close.
#include <new>

#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

// Runs the destructor only; the memory stays with the caller.
void ThreadRecordDestroy(SchedThread* record) {
  if (record) record->~SchedThread();
}

void ThreadRecordDelete(SchedThread** record) {
  if (!record || !*record) return;
  ThreadRecordDestroy(*record);
  SysMemFree(*record);
  *record = nullptr;
}

void JobDestroy(Scheduler* s, EngineJob* job) {
  if (!job) return;
  // Cancelling returns once the thread has ended, so the record must not be destroyed before it.
  if (job->thread && job->thread->alive) SchedulerCancelThread(s, job, 0);
  ThreadRecordDelete(&job->thread);
  SysMemFree(job);
}

void JobHandleRelease(JobHandle* handle) {
  if (!handle) return;
  JobDestroy(handle->scheduler, handle->job);
  handle->job = nullptr;
}

void EngineWorkerCreate(Scheduler* s, JobHandle* handle) {
  // The handle must hold null or a live job on entry. Its old job goes first, and a failure below
  // leaves the handle empty.
  JobDestroy(s, handle->job);
  handle->job = nullptr;
  handle->scheduler = s;
  void* mem = SysMemAlloc(int32_t(sizeof(EngineWorker)));
  SchedThread* worker = mem ? new (mem) EngineWorker(s) : nullptr;
  auto* job = static_cast<EngineJob*>(SysMemAlloc(int32_t(sizeof(EngineJob))));
  if (!worker || !job) {
    // Either allocation may have succeeded alone; both releases accept null.
    ThreadRecordDelete(&worker);
    SysMemFree(job);
    return;
  }
  job->scheduler = s;
  job->thread = worker;
  handle->job = job;
}
