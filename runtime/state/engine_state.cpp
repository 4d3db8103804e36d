// The engine-control words the runtime reads, and the hooks the engine fills.
#include "runtime/state/engine_state.h"

#include <cstring>

#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"

int32_t g_EngineStatus = 0;
int32_t g_OpenResult = 0;
int32_t g_OpenPhase = 0;  // the engine's initialisation sets kOpenPhaseIdle
uint8_t g_OutOfMemoryPending = 0;
int32_t g_EngineState = 0;  // 0x4000 from the engine's initialisation on
uint16_t g_TvOutMode = 0;
uint8_t g_TempFolderFlag = 0;
int32_t g_DecodePercent = 80;
EngineFile* g_CurrentImageFile = nullptr;
FontEngineHolder* g_FontEngineHolder = nullptr;
ProgressCounters g_LoadProgress = {0, 0};
jmp_buf g_InitJumpPoint;
uint8_t g_InitJumpPointArmed = 0;

namespace {
EngineObject* g_engineObject = nullptr;
EngineObjectHooks g_objectHooks = {nullptr, nullptr};
char g_documentPath[kDocumentPathSize];
uint8_t g_openFormatId = 0;
void (*g_stateDefaultsHook)() = nullptr;
void (*g_threadAppHook)(SchedThread*) = nullptr;
}  // namespace

void LoadProgressStep() {
  ++g_LoadProgress.done;
  if (g_LoadProgress.done < g_LoadProgress.shown)
    g_LoadProgress.shown = g_LoadProgress.done;
  else
    ++g_LoadProgress.shown;
}

EngineObject* GetEngineObject() { return g_engineObject; }
void SetEngineObject(EngineObject* object) { g_engineObject = object; }
void SetEngineObjectHooks(const EngineObjectHooks& hooks) { g_objectHooks = hooks; }

uint8_t EnginePrintJobFlag() {
  if (!g_engineObject || !g_objectHooks.printJobFlag) return 0;
  return g_objectHooks.printJobFlag(g_engineObject);
}

void* EngineObjectPageBitmap() {
  if (!g_engineObject || !g_objectHooks.pageBitmap) return nullptr;
  return g_objectHooks.pageBitmap(g_engineObject);
}

char* GetDocumentPath() { return g_documentPath; }
uint8_t GetOpenFormatId() { return g_openFormatId; }
void SetOpenFormatId(uint8_t formatId) { g_openFormatId = formatId; }

void EngineStateDefaults() {
  g_TvOutMode = 0;
  g_OutOfMemoryPending = 0;
  std::memset(g_documentPath, 0, sizeof g_documentPath);
  g_openFormatId = 0;
  if (g_stateDefaultsHook) g_stateDefaultsHook();
}

void SetEngineStateDefaultsHook(void (*hook)()) { g_stateDefaultsHook = hook; }

void SetThreadAppHook(void (*hook)(SchedThread*)) { g_threadAppHook = hook; }

void ThreadApp(SchedThread* worker) {
  if (g_threadAppHook) g_threadAppHook(worker);
}

void WorkerThreadCleanup() {
  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  if (!self || !self->exitHandler) return;
  SchedExitHandler* handler = self->exitHandler;
  self->exitHandler = nullptr;
  if (self->innermost && self->innermost->code == kErrOutOfMemory) handler->OnOutOfMemory();
  handler->Release(1);
}
