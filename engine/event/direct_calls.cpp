// The calls the shell makes beside the dispatcher.
#include "engine/event/engine_event.h"
#include "engine/event/engine_globals.h"
#include "engine/view/engine_object.h"
#include "runtime/state/engine_state.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "runtime/memory/scheduler.h"

namespace {

// Answers -1 outside play mode, which differs from 0, play mode with no flag set. State 300 with
// ticker level 3 and font size 30 gives 1 + 0x10 + 0x200 = 0x211.
int32_t PlayStateFlags(EngineObject* obj) {
  if (!obj || !InPlayMode(obj)) return -1;
  int32_t f = 0;
  if (PlayState(obj) == 300) f |= 1;
  if (obj->tickerLevel >= 2 && obj->tickerLevel <= 4)
    f |= 0x10;
  else if (obj->tickerLevel == 1)
    f |= 0x20;
  // Sizes of 20 or less, and those above 30, leave both size bits clear.
  if (obj->tickerFontSize >= 21 && obj->tickerFontSize <= 29)
    f |= 0x100;
  else if (obj->tickerFontSize == 30)
    f |= 0x200;
  return f;
}

void PostTick(EngineCallback cb) {
  EngineEvent tick{kEvTick};
  PostEngineEvent(&tick, cb);
}

}  // namespace

int EngineRunning() { return EngineSchedulerReady(); }

int EngineGetViewInfo(ViewInfo* info) {
  NoYieldGuard guard;
  // The guard spans the refresh and the copying, so that the fields handed out belong to one
  // moment.
  NoYieldGuardEnter(&guard, &g_Scheduler);
  EngineObject* obj = GetEngineObject();
  CachedViewInfo& v = g_ViewSettings.viewInfo;
  if (DocumentReady()) {
    RefreshViewInfo(obj);
    // A running search wins over a pending jump, and that over the current page: searching page 7
    // with a jump to 12 pending and page 3 current shows 7. With no document ready, the cached
    // page is given out unchanged.
    if (g_Engine.searchState == kSearchRuns)
      v.pageShown = g_Engine.searchPage;
    else if (g_Engine.pendingTargetPage)
      v.pageShown = static_cast<int32_t>(g_Engine.pendingTargetPage);
    else
      v.pageShown = static_cast<int32_t>(obj->currentPage);
  }
  info->pageShown = v.pageShown;
  info->pageCount = static_cast<int32_t>(g_ViewSettings.pageCount);
  info->stillLoading = v.stillLoading;
  info->zoom = v.zoom;
  info->zoomLimitFlags = v.zoomLimitFlags;
  info->edgeFlags = v.edgeFlags;
  info->rotation = v.rotation;
  info->panToPage = v.panToPage;
  info->minZoom = v.minZoom;
  info->maxZoom = v.maxZoom;
  // obj can be null here when no document is ready; the play state is then -1.
  info->playState = PlayStateFlags(obj);
  NoYieldGuardLeave(&guard);
  return 1;
}

void EngineGetPageRect(int32_t rect[8]) {
  // Cleared before the object test, so a caller without an engine object gets eight zeros rather
  // than stale values.
  for (int i = 0; i < 8; ++i) rect[i] = 0;
  EngineObject* obj = GetEngineObject();
  if (!obj) return;
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  RunEngineOp(
      [&] {
        PageRectOnScreen(obj, rect);
        return 1;
      },
      [] { return 0; });
  NoYieldGuardLeave(&guard);
}

uint16_t* EngineAdjustScreenSize(int fromNotice, int32_t* width, int32_t* height,
                                 EngineCallback callback) {
  // Only calls that come from a notice are dropped during a pause; a direct call still goes on.
  if (fromNotice && g_Engine.paused) return nullptr;
  // The pointer itself is volatile, not the pixels: writes made inside the operation reach memory,
  // and the return reads it afresh even when the body was cut short.
  uint16_t* volatile pixels = nullptr;
  RunEngineOp(
      [&]() -> int {
        EngineObject* obj = GetEngineObject();
        if (g_ViewSettings.progressActive && g_TvOutMode != 1) {
          pixels = DrawProgressScreen(obj, *width, *height, width, height);
          return 1;
        }
        if (!obj) return 0;
        // While a redraw is under way or no document is ready, the view is not resized: the caller
        // gets a placeholder, and the posted tick lets the engine carry on.
        if ((obj->document && obj->redrawOn && !obj->redrawSuspended) || !DocumentReady()) {
          PostTick(callback);
          pixels = ComposeResizePlaceholder(obj, width, height);
          return 1;
        }
        if (InPlayMode(obj)) return 0;
        // The worker job is ended before the screen changes size under it; the tick posted after
        // the resize takes up the animation if it is still pending.
        if (g_ViewSettings.animationPending) EndWorkerJob(kEndSupersede);
        if (!ResizeScreen(obj, *width, *height)) return 0;
        if (g_ViewSettings.animationPending) PostTick(callback);
        pixels = RenderCurrentView(width, height);
        return 1;
      },
      [&] {
        // Drops a pointer the body may already have stored, so that a failed operation answers
        // null.
        pixels = nullptr;
        return 0;
      });
  return pixels;
}
