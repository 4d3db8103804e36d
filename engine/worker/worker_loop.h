#pragma once
// The worker's request loop and the table of request handlers it uses.
#include "engine/queue/engine_request.h"

struct SchedThread;

// Handles one request (the loop frees it afterwards).
using RequestHandler = void (*)(EngineRequest* request);

// By request kind; every kind has its handler.
extern RequestHandler g_RequestHandlers[kRequestKindCount];

// The body of every worker thread: takes requests until the queue is empty.
void ThreadAppBody(SchedThread* worker);
// The request a worker unwound from (abort, out of memory) without freeing;
// released with the worker's job.
void ReleaseAbandonedRequest();
// Installs the engine's call-ups (the loop, the state reset, the print-job
// flag, the page bitmap) into the runtime's and graphics' registration points.
void WorkerLoopInstall();
