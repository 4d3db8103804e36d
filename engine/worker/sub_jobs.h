#pragma once
// The records of the two short jobs that run beside the worker.
#include <cstdint>

#include "engine/event/engine_event.h"

struct SchedThread;

// Puts a new record into the sub-job handle (ending the job it held) and
// starts its thread; 1 when started. The record is freed on failure.
int StartSubJob(SchedThread* record);
// Wakes the worker waiting for the sub-job (when the worker is alive).
void SignalWorker();
