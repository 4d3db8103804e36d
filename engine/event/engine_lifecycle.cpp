// Initialisation (event 0), end (event 1) and closing the document (event 4,
// and before every open).
#include <csetjmp>

#include "docx/handlers/docx_handlers.h"
#include "worddoc/loader/doc_loader.h"
#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/info_file.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "engine/worker/worker_loop.h"
#include "shapes/core/shape_factory.h"
#include "sheet/sheet_chart_loader.h"
#include "graphics/text/cp949.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/heap_control.h"
#include "runtime/memory/scheduler.h"
#include "runtime/io/engine_file.h"
#include "runtime/port/port.h"
#include "runtime/io/program_paths.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kMinHeapSize = 1048576;
constexpr int32_t kEngineDpi = 96;

// The handset's heap budget is made for its own screen. The engine keeps a
// handful of screen-sized 16-bit bitmaps in the heap (screen, page, frame,
// overview, scratch); a front end that asks for a larger screen gets their
// growth on top, so a big frame does not starve the readers of the memory
// they convert pages in.
constexpr int64_t kHandsetScreenPixels = 480 * 640;
constexpr int64_t kScreenBitmapsInHeap = 8;
constexpr int64_t kBytesPerScreenPixel = 2;
constexpr int64_t kLargestHeap = 512 * 1048576;

int32_t HeapForScreen(int32_t base, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return base;
  int64_t pixels = int64_t(width) * height;
  if (pixels <= kHandsetScreenPixels) return base;
  int64_t total = base + (pixels - kHandsetScreenPixels) * kBytesPerScreenPixel * kScreenBitmapsInHeap;
  return int32_t(total < kLargestHeap ? total : kLargestHeap);
}

// The UI text engine with the UI font; 0 when no font could be opened.
int CreateFontEngineHolder() {
  g_FontEngineHolder = FontEngineGet();
  return g_FontEngineHolder != nullptr;
}
void FreeFontEngineHolder() {
  FontEngineFree(g_FontEngineHolder);
  g_FontEngineHolder = nullptr;
}

// Only a folder the engine made is removed (asking for its path makes it).
void RemoveTempFolder() {
  if (g_TempFolderFlag) EngineRemoveDir(TempFolderPath());
}

}  // namespace

int EngineInit(EventContext* c) {
  const auto* e = reinterpret_cast<const EngineInitEvent*>(c->event);
  // A second initialisation starts from a cleanly ended engine; only the
  // thread that initialised it may end it.
  if (EngineSchedulerReady()) {
    if (!EngineOnMainThread()) return kEventNotNow;
    EngineEnd();
  }
  WorkerLoopInstall();
  ShapesInstallFactory();
  DocInstallLoader();
  DocxInstallReader();
  SheetInstallChartLoader();

  int32_t total = HeapForScreen(EngineHeapSize(), e->width, e->height);
  if (total < kMinHeapSize) total = kMinHeapSize;
  MemPoolLayout(&total);
  g_InitJumpPointArmed = 1;
  if (setjmp(g_InitJumpPoint) != 0) {
    g_InitJumpPointArmed = 0;
    EngineEnd();
    SysMemLargePoolFree();
    SysMemSmallPoolFree();
    SendNoticeInt(c->callback, kEvInit, kNoticeInit, 0);
    return kEventNotInitialised;
  }
  MemHeapControlCreate();
  SysMemLargePoolCreate();
  SysMemSmallPoolCreate();
  MemSetTotalSize(total);
  SchedulerInit();  // also resets the view settings

  g_OutOfMemoryPending = 0;
  g_ViewSettings.rememberView = static_cast<uint8_t>(e->rememberView);
  g_ViewSettings.pagingOptions = e->pagingOptions;
  g_ViewSettings.restoreFlags = e->restoreFlags ? static_cast<int32_t>(e->restoreFlags) : 1;
  if (!CreateFontEngineHolder()) longjmp(g_InitJumpPoint, -1);

  g_EngineScreen.deviceWidth = g_EngineScreen.width = e->width;
  g_EngineScreen.deviceHeight = g_EngineScreen.height = e->height;
  g_EngineScreen.bitsPerPixel = static_cast<int32_t>(e->bitsPerPixel);
  SetDpi(kEngineDpi);
  Cp949RegisterAcpCodec();  // the ANSI code page converts through the CP949 tables

  EngineGlobalsReset();
  g_PersistentViewOptions.thumbnailPlain = 1;
  g_PersistentViewOptions.thumbnailPosition = 65;
  g_PersistentViewOptions.tickerFontSize = 25;
  g_PersistentViewOptions.tickerLevel = 3;
  g_Engine.byteSwap = static_cast<uint8_t>(e->byteSwap);
  g_Engine.printFlag = 0;
  g_Engine.chooserSwitch = 0;
  g_Engine.pendingPageState = 0;
  g_Engine.prefetchWindow = 3;
  g_InitJumpPointArmed = 0;

  SendNoticeInt(c->callback, kEvInit, kNoticeInit, 1);
  return kEventAccepted;
}

void EngineEnd() {
  ClearQueue();
  CancelEngineJobs();
  ReleaseJobs();
  if (EngineSchedulerReady()) SchedulerShutdown(&g_Scheduler);
  FreeFontEngineHolder();
  SetEngineObject(nullptr);
  SysMemLargePoolFree();
  SysMemSmallPoolFree();
  MemHeapRelease();
  MemLargeArenaRelease();
  MemHeapControlFree();
  EngineGlobalsReset();
  ViewSettingsInit();
  RemoveTempFolder();
}

int CloseCurrentDocument() {
  if (g_TempFolderFlag && g_OpenPhase == kOpEnded && g_Engine.printState != kPrintRuns &&
      !g_Engine.printFlag)
    RemoveTempFolder();
  CancelEngineJobs();
  EngineObject* obj = GetEngineObject();
  if (!obj) return 1;
  if (obj->document && g_ViewSettings.rememberView && !g_OutOfMemoryPending &&
      g_Engine.printState != kPrintRuns)
    InfoFileWriteViewState(obj, 1);
  PlayModeLeave(obj);
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  ReleaseDocument(obj);
  NoYieldGuardLeave(&guard);
  SetEngineObject(nullptr);
  // The document's heap goes whole, with whatever a reader left in it; the
  // next open lays it out again in the mode of its own format.
  MemHeapRelease();
  return 1;
}

int HandleEnd(EventContext* c) {
  // Only the thread that initialised the engine may end it.
  if (!EngineOnMainThread()) return kEventNotNow;
  const auto* e = reinterpret_cast<const EnginePlainEvent*>(c->event);
  ClearQueue();
  if (e->v) {
    CloseCurrentDocument();
    SendNotice(c->callback, kEvEnd, kNoticeClosed, 0, nullptr);
  }
  EngineEnd();
  SendNotice(c->callback, kEvEnd, kNoticeStopTick, 0, nullptr);
  SendNotice(c->callback, kEvEnd, kNoticeEnd, 0, nullptr);
  return kEventAccepted;
}

int HandleClose(EventContext* c) {
  if (EngineOnMainThread()) {
    CloseCurrentDocument();
    g_Engine.paused = 0;
  }
  SendNotice(c->callback, kEvClose, kNoticeStopTick, 0, nullptr);
  SendNotice(c->callback, kEvClose, kNoticeClosed, 0, nullptr);
  return kEventAccepted;
}
