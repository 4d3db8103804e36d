#pragma once
// Words of the viewer engine control that the runtime and the layers beneath
// the engine read. Words only the engine reads live in engine/; what the
// runtime must ask the engine goes through runtime/state/runtime_hooks.h.
#include <csetjmp>
#include <cstdint>

struct EngineFile;        // engine file record (runtime/io/engine_file.h)
struct SchedThread;

// Status word values used by the runtime.
enum : int32_t {
  kStatusOutOfMemory = -1,
};

// Values of the operation state word (g_OpenPhase).
enum : int32_t {
  kOpIdle = 0x1000,
  kOpBegun = 0x1001,
  kOpUnderWay = 0x1002,
  kOpEnded = 0x1004,
};

extern int32_t g_EngineStatus;       // program-wide status word
extern int32_t g_EngineResultStatus; // the result status word beside it (-1 after TnTerminate)
extern int32_t g_OpenResult;         // the open's copy of the status word
extern int32_t g_OpenPhase;          // the operation state word: kOp*
extern uint8_t g_OutOfMemoryPending; // set by TnTerminate, acted on by the tick
extern uint16_t g_TvOutMode;         // 1 while the view is on TV-out
extern uint8_t g_TempFolderFlag;     // outcome of the last make/remove of the temp folder
extern int32_t g_DecodePercent;      // row-reduction percentage for decoders called with 0 (80)
extern EngineFile* g_CurrentImageFile;       // file a picture decoder has open

// The open request's source: a document given as bytes in memory (kind
// kOpenSourceMemoryImage) is read from there instead of from its path. The
// bytes stay the opener's.
constexpr uint16_t kOpenSourceFile = 0;
constexpr uint16_t kOpenSourceMemoryImage = 1;
struct OpenMemoryImage {
  uint16_t kind;
  const uint8_t* data;
  uint32_t size;
};
extern OpenMemoryImage g_OpenMemoryImage;

// 1 while the open document was cut short (a reader ended it early with
// status 32); the status check keeps such a status.
extern uint8_t g_PartialDocument;

// Loading progress: steps taken and steps shown.
struct ProgressCounters {
  int32_t done;
  int32_t shown;
};
extern ProgressCounters g_LoadProgress;
// One step: the first counter grows; the second follows it, one step at a time.
void LoadProgressStep();

// The open document's UTF-8 path: a 1,024-byte buffer, empty when none.
constexpr int kDocumentPathSize = 1024;
char* GetDocumentPath();

// 1 while a print job builds its own engine object (the engine's hook; 0
// without one).
uint8_t EnginePrintJobFlag();
// 1 while the engine's worker is being stopped (the engine's hook; 0
// without one): drawing loops free their work and write nothing.
uint8_t EngineWorkerStopping();

// Resets the engine's state words to their start values (called by
// SchedulerInit): the words kept here, then the engine's own through
// g_RuntimeHooks.stateDefaults.
void EngineStateDefaults();

// Worker body: the engine's request loop (g_RuntimeHooks.workerBody), run by
// every engine worker record.
void ThreadApp(SchedThread* worker);

// Exit hook of every engine thread, called under the run lock once its body
// has returned or an error reached its base scope; consumes the thread's
// exit handler (see SchedExitHandler).
void WorkerThreadCleanup();

// The initialisation jump point: armed by the engine's initialisation event
// before it creates the heap; TnTerminate jumps here (value -1) while the
// scheduler is not set up. Disarm it when the event returns.
extern jmp_buf g_InitJumpPoint;
extern uint8_t g_InitJumpPointArmed;
