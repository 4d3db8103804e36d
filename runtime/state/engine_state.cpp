// The engine-control words the runtime reads, and the hooks the engine fills.
#include "runtime/state/engine_state.h"

#include <cstring>

#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/runtime_hooks.h"

int32_t g_EngineStatus = 0;
uint8_t g_PartialDocument = 0;
int32_t g_EngineResultStatus = 0;
OpenMemoryImage g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
int32_t g_OpenResult = 0;
int32_t g_OpenPhase = 0;  // the engine's initialisation sets kOpIdle
uint8_t g_OutOfMemoryPending = 0;
uint16_t g_TvOutMode = 0;
uint8_t g_TempFolderFlag = 0;
int32_t g_DecodePercent = 80;
EngineFile* g_CurrentImageFile = nullptr;
ProgressCounters g_LoadProgress = {0, 0};
jmp_buf g_InitJumpPoint;
uint8_t g_InitJumpPointArmed = 0;

// Zero-filled before any code runs, so each hook tests as null until it is installed.
RuntimeHooks g_RuntimeHooks = {};

namespace {
char g_documentPath[kDocumentPathSize];
}  // namespace

void LoadProgressStep() {
  // From done 5 and shown 3, a step gives 6 and 4. If done was set back to 0 while shown stood at
  // 10, the step gives done 1 and pulls shown down to 1.
  ++g_LoadProgress.done;
  if (g_LoadProgress.done < g_LoadProgress.shown)
    g_LoadProgress.shown = g_LoadProgress.done;
  else
    ++g_LoadProgress.shown;
}

uint8_t EnginePrintJobFlag() {
  return g_RuntimeHooks.printJobBuilding ? g_RuntimeHooks.printJobBuilding() : 0;
}

uint8_t EngineWorkerStopping() {
  return g_RuntimeHooks.workerStopping ? g_RuntimeHooks.workerStopping() : 0;
}

char* GetDocumentPath() { return g_documentPath; }

void EngineStateDefaults() {
  g_TvOutMode = 0;
  g_OutOfMemoryPending = 0;
  // Clears the buffer in place: pointers from GetDocumentPath stay valid but now read an empty
  // path.
  std::memset(g_documentPath, 0, sizeof g_documentPath);
  if (g_RuntimeHooks.stateDefaults) g_RuntimeHooks.stateDefaults();
}

void ThreadApp(SchedThread* worker) {
  if (g_RuntimeHooks.workerBody) g_RuntimeHooks.workerBody(worker);
}

void WorkerThreadCleanup() {
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  if (!self || !self->exitHandler) return;
  SchedExitHandler* handler = self->exitHandler;
  // Detached from the record before it is used, so a second cleanup on this thread returns early
  // instead of releasing the handler twice.
  self->exitHandler = nullptr;
  // The out-of-memory notice goes out only if the innermost scope holds that error code, and
  // before Release, after which the handler is not touched.
  if (self->innermost && self->innermost->code == kErrOutOfMemory) handler->OnOutOfMemory();
  handler->Release(1);
}
