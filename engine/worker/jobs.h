#pragma once
// The engine's jobs on the cooperative scheduler: the worker (ThreadApp) and
// at most one sub-job beside it (page prefetch or the loading of more pages).
#include <cstdint>

#include "engine/event/engine_event.h"

// Error codes a job is ended with.
enum : int32_t {
  kEndQuiet = 0,
  kEndSupersede = 2,  // a new request supersedes the running one
  kEndAbort = 3,      // the document closes or the engine ends
};

// 1 while the worker job's thread has not finished.
int WorkerAlive();
int SubJobAlive();
// Replaces a finished worker job by a new one and starts its thread; 1 on
// success, 0 when the records cannot be had.
int StartWorkerJob();
// Makes a running job raise code at its next turn, waits until its thread has
// ended, then frees the job. Only on the main thread.
void EndWorkerJob(int32_t code);
void EndSubJob(int32_t code);
// Ends the worker and then the sub-job with the abort code (main thread only).
void CancelEngineJobs();
// Frees both job records (their threads must have ended).
void ReleaseJobs();

// Prefetch and loading sub-jobs: end the job the sub-job handle held, make
// the new one and start its thread; 1 when started.
int StartPrefetchJob();
int StartLoadingJob(uint32_t target, EngineCallback callback);

// The worker waits for a living sub-job (it signals the worker at its end).
void WaitForSubJob();

// Scheduler services for the dispatcher.
int EngineSchedulerReady();
int EngineOnMainThread();
int EngineHasOtherThreads();
void EngineRunFor(int32_t ms);
// Ends the slice the main thread lends: the next yield point hands it back.
void EngineEndSlice();
// Hands the turn on once when the calling thread may yield and others run.
void EngineYieldOnce();
// The calling thread's yield-allowed flag (0 on the main thread).
int EngineMayYield();
