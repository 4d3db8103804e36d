#include "engine/worker/print_job.h"

#include <cstring>
#include <new>

#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/print_pages.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"

namespace {

struct SavedScreen {
  int32_t width, height, dpi;
};

// The screen and resolution before the print; put back by every way out.
SavedScreen g_PrintSaved;

void RestoreScreen(const SavedScreen& s) {
  g_EngineScreen.width = s.width;
  g_EngineScreen.height = s.height;
  SetDpi(s.dpi);
}

// Every way out of a print: the screen as it was, the print's object no
// longer building, the print state ended.
void EndPrint(const SavedScreen& s) {
  RestoreScreen(s);
  if (EngineObject* obj = GetEngineObject()) obj->printJob = 0;
  g_Engine.printState = kPrintEnded;
}

// What the print changed, put back and reported when the thread ends out of
// memory while printing. Lives on the engine heap; installed in the worker's
// record for the print's duration.
struct PrintCleanup final : SchedExitHandler {
  EngineRequest head;
  SavedScreen saved;

  void OnOutOfMemory() override {
    EndPrint(saved);
    NotifyPrintResult(&head, g_Engine.printResult);
  }
  void Release(int flags) override {
    if (flags & 1) MemFree(this);
  }
};

// The print proper; the print result, or 0 when paused.
int PrintDocument(const EngineRequest* request) {
  if (g_Engine.paused) {
    g_Engine.printState = kPrintEnded;
    return 0;
  }
  if (EngineObject* open = GetEngineObject()) PlayModeLeave(open);
  const SavedScreen saved = g_PrintSaved = SavedScreen{ScreenWidth(), ScreenHeight(), GetDpi()};
  g_Engine.printState = kPrintRuns;
  int32_t dpi = saved.dpi, width = saved.width, height = saved.height;
  PrintPageSize(g_Engine.printQuality, &dpi, &width, &height);
  SetDpi(dpi);
  g_EngineScreen.width = width;
  g_EngineScreen.height = height;
  CloseCurrentDocument();
  g_Engine.printFlag = 1;

  SchedThread* self = SchedulerThreadRecord(&g_Scheduler);
  void* mem = MemAlloc(sizeof(PrintCleanup));
  PrintCleanup* cleanup = mem ? new (mem) PrintCleanup() : nullptr;
  if (cleanup) {
    cleanup->head = *request;
    cleanup->saved = saved;
    if (self) self->exitHandler = cleanup;
  }
  int ok = RunEngineOp(
      [] {
        EngineObject* obj = MakeEngineObject(g_Engine.printDocClass);
        if (!obj) return 0;
        obj->printJob = 1;
        obj->drawFitted = 1;
        SetEngineObject(obj);
        g_Engine.printState = kPrintObjectMade;
        return PrintToImages(obj);
      },
      [] { return 0; });
  EndPrint(saved);
  // Done: the record's work is no longer needed should the thread end later.
  if (cleanup) {
    if (self && self->exitHandler == cleanup) self->exitHandler = nullptr;
    cleanup->Release(1);
  }
  if (!ok) return g_Engine.printResult;
  g_Engine.printResult = 1;
  return 1;
}

}  // namespace

void PrintPageSize(uint16_t quality, int32_t* dpi, int32_t* width, int32_t* height) {
  switch (quality) {
    case 0:
      return;
    case 1:
      *dpi = 72, *width = 476, *height = 674;
      return;
    case 2:
      *dpi = 300, *width = 1984, *height = 2806;
      return;
    case 3:
      *dpi = 600, *width = 4961, *height = 7016;
      return;
    default:  // A4 at the current resolution
      *width = static_cast<int32_t>(*dpi * 210 / 25.4);
      *height = static_cast<int32_t>(*dpi * 297 / 25.4);
      return;
  }
}

void HandlePrintRequest(EngineRequest* request) {
  auto* q = reinterpret_cast<PrintRequest*>(request);
  ResetStatusReport();
  g_ViewSettings.progressActive = 1;
  g_ViewSettings.progressMode = 2;
  g_Engine.printQuality = q->quality;
  g_Engine.printState = kPrintRuns;
  g_Engine.printResult = 255;
  g_Engine.printFirstPage = q->firstPage;
  g_Engine.printLastPage = q->lastPage;
  if (q->path[0]) {
    std::memcpy(g_Engine.printPath, q->path, sizeof g_Engine.printPath);
    g_Engine.printDocClass = DocClassFromExt(g_Engine.printPath);
  } else {
    std::memcpy(g_Engine.printPath, GetDocumentPath(), sizeof g_Engine.printPath);
    g_Engine.printPath[sizeof g_Engine.printPath - 1] = 0;
    g_Engine.printDocClass = g_ViewSettings.docClass;
  }
  g_PrintSaved = SavedScreen{ScreenWidth(), ScreenHeight(), GetDpi()};
  volatile int result = 0;
  KelTryFrame f;
  kel_try(f) {
    result = PrintDocument(request);
  }
  kel_always(f) {
    // An error left the print half done: end it here.
    if (f.thrown) EndPrint(g_PrintSaved);
    g_ViewSettings.progressActive = 0;
    NotifyPrintResult(request, f.thrown ? g_Engine.printResult : result);
  }
  KelTryFinish(&f);
}
