// The worker's handler for each request kind, and the small handlers that
// need no file of their own.
#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/info_file.h"
#include "engine/view/thumbnail.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "engine/worker/page_chooser_request.h"
#include "engine/worker/link_requests.h"
#include "engine/worker/play_command_request.h"
#include "engine/worker/print_job.h"
#include "engine/worker/search_requests.h"
#include "engine/worker/view_requests.h"
#include "engine/worker/worker_loop.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"

namespace {

// Page files and pictures are never cached: there is nothing to prefetch,
// so no sub-job is started for them.
void HandlePrefetch(EngineRequest*) {
  EngineObject* obj = GetEngineObject();
  if (obj && (obj->docClass == kDocClassPageModel || obj->docClass == kDocClassPicture)) {
    obj->prefetchState = 0;
    return;
  }
  if (!SubJobAlive()) StartPrefetchJob();
}

void HandleLoadPages(EngineRequest* r) {
  if (!SubJobAlive()) StartLoadingJob(reinterpret_cast<LoadPagesRequest*>(r)->target, r->callback);
}

void HandleThumbnailOptions(EngineRequest* r) {
  auto* q = reinterpret_cast<ThumbnailOptionsRequest*>(r);
  EngineObject* obj = GetEngineObject();
  g_ViewSettings.thumbnailAuto = q->thumbnailAuto;
  if (!DocumentReady() || InPlayMode(obj)) return;
  obj->thumbnailPosition = q->placement;
  obj->thumbnailPlain = q->plainSwitch ? 0 : 1;
  SetThumbnailShown(obj, static_cast<int16_t>(q->showMode));
  int16_t mx = static_cast<int16_t>(q->marginX), my = static_cast<int16_t>(q->marginY);
  if (mx >= 1 && mx <= ScreenWidth() - 1) obj->thumbnailMarginX = q->marginX;
  if (my >= 1 && my <= ScreenHeight() - 1) obj->thumbnailMarginY = q->marginY;
  if (q->redraw) NotifyRequestDone(r, obj);
}

void HandleInfo(EngineRequest* r) {
  if (r->code == 34) {
    auto* q = reinterpret_cast<InfoRequest*>(r);
    g_ViewSettings.rememberView = q->onOff;
    NotifyInfoResult(r, q->onOff);
    return;
  }
  auto* q = reinterpret_cast<InfoRequest*>(r);
  int result = 0;
  if (DocumentReady()) {
    EngineObject* obj = GetEngineObject();
    result = RunEngineOp(
        [&] {
          switch (r->code) {
            case kEvInfoSave: return InfoFileWriteViewState(obj, 1);
            case kEvInfoRestore: return RestoreViewFromInfoFile(obj, 1);
            default: {
              q->path[sizeof q->path - 1] = 0;
              for (char* p = q->path; *p; ++p)
                if (*p == '\\') *p = '/';
              return InfoFileDeleteEntry(q->mode, q->path);
            }
          }
        },
        [] { return 0; });
  }
  NotifyInfoResult(r, result);
}

// The port's text-view hook names no text in this build.
void HandleTextView(EngineRequest* r) {
  auto* q = reinterpret_cast<TextViewRequest*>(r);
  if (q->command == 6) {
    g_ViewSettings.progressActive = 1;
    g_ViewSettings.progressMode = 1;
    g_EngineStatus = 0;
    g_ViewSettings.progressActive = 0;
  }
  NotifyTextView(r, q->command, nullptr);
}

// A tap on the page thumbnail moves the view; the moved view is sent.
void HandleThumbnailPan(EngineRequest* r) {
  auto* q = reinterpret_cast<PanRequest*>(r);
  if (!DocumentReady() || InPlayMode(GetEngineObject())) return;
  EngineObject* obj = GetEngineObject();
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  int changed = RunEngineOp(
      [&] {
        int32_t moved[2] = {0, 0};
        return ThumbnailTap(moved, obj, q->x, q->y);
      },
      [] { return 0; });
  NoYieldGuardLeave(&guard);
  if (changed) NotifyRequestDone(r, obj);
}

void HandleRedraw(EngineRequest* r) {
  if (g_Engine.chooserMode == 2) g_Engine.chooserMode = 0;
  EngineObject* obj = GetEngineObject();
  if (obj && obj->quickZoomState != 12 && obj->quickZoomState != 13) NotifyRequestDone(r, obj);
}

}  // namespace

RequestHandler g_RequestHandlers[kRequestKindCount] = {
    HandleOpenRequest,          // 0 open
    HandleOpenNamedRequest,     // 1 open with a display name
    HandleResizeViewRequest,    // 2 resize the view
    HandleSetPageRequest,       // 3 set the page
    HandlePrefetch,             // 4 start the prefetch sub-job
    HandleZoomRequest,          // 5 zoom or fit
    HandleScrollRequest,        // 6 scroll
    HandleRotateRequest,        // 7 rotate
    HandleScreenSizeRequest,    // 8 screen size
    HandleLoadPages,            // 9 start the loading sub-job
    HandleAnimationRequest,     // 10 animation step
    HandleThumbnailOptions,     // 11 thumbnail options
    HandleInfo,                 // 12 info-file command
    HandleSearchRequest,        // 13 search
    HandleTextView,             // 14 text-view command
    HandleViewLockRequest,      // 15 view lock
    HandlePrintRequest,         // 16 print to page images
    HandleRedraw,               // 17 redraw
    HandleTextSelectRequest,    // 18 select text at a point
    HandleThumbnailPan,         // 19 move the view to a thumbnail point
    HandleLinkRequest,          // 20 link command
    HandlePlayCommandRequest,   // 21 play-mode command
    HandlePageChooserRequest,   // 22 page-chooser screen
    HandleRepeatZoomRequest,    // 23 repeating zoom step
};
