// The worker's handlers of the view requests: open, page changes, zoom,
// scroll, rotation and the two size changes. Each runs its operation under
// an engine operation frame and reports with the notices the shell expects.
#include "engine/worker/view_requests.h"

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/animated_picture.h"
#include "engine/view/text_layout_mode.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr uint32_t kTurnNextFromStart = 8;
constexpr uint32_t kTurnPreviousFromEnd = 32;
constexpr int kCommandDown = 12;
constexpr uint16_t kDocClassNoLayout = 32;

// An error that ended the open (out of memory, an abort) fails the open with
// its status; it is not reported as an opened document. The object made so
// far stays for the close that follows (the tick's deferred close after out
// of memory).
int OpenEndedByError() {
  if (g_EngineStatus == 1 || g_EngineStatus == 0) g_EngineStatus = -1;
  g_OpenResult = g_EngineStatus;
  g_OpenPhase = kOpEnded;
  return 0;
}

void ReportOpen(EngineRequest* r, int result) {
  g_ViewSettings.progressActive = 0;
  EngineObject* obj = GetEngineObject();
  if (result == 1 && obj) {
    NotifyKind(r, kNoticeOpened);
    NotifyValues(r, 1, int32_t(obj->currentPage), int32_t(g_ViewSettings.pageCount));
    NotifyRequestDone(r, obj);
  } else {
    g_Engine.openFailurePending = 1;
  }
  if (obj) {
    obj->firstPageDone = 1;
    obj->prefetchState = 2;
    obj->redrawSuspended = 1;
  }
}

void ProgressOn() {
  g_ViewSettings.progressActive = 1;
  g_ViewSettings.progressMode = 0;
}

// Runs a view operation on the open document: its result, or 0 when an
// error ended it or no document is ready.
template <typename Body>
int RunOnDocument(Body body) {
  if (!DocumentReady()) return 0;
  EngineObject* obj = GetEngineObject();
  return RunEngineOp([&] { return body(obj); }, [] { return 0; });
}

// A text layout switched on or off: 2 when it ends on, 1 when off, 0 when
// refused (a locked view) or failed.
int RunTextLayoutToggle(bool noPictures) {
  return RunOnDocument([&](EngineObject* obj) {
    if (obj->viewLocked) return 0;
    if (noPictures)
      ToggleTextLayoutNoPictures(obj);
    else
      ToggleTextLayout(obj);
    uint16_t flags = uint16_t(obj->viewFlags & ~kViewThumbnail);
    uint16_t on = noPictures ? uint16_t(kViewTextLayout | kViewNoPictures) : uint16_t(kViewTextLayout);
    return flags == on ? 2 : 1;
  });
}

// The lock keeps the view the shell saw when it locked; what changed while
// locked is undone at the release. Releasing a view that was never locked
// changes nothing (its saved values were never set).
int LockView(EngineObject* obj, bool on) {
  if (InPlayMode(obj)) return 0;
  if (on) {
    obj->lockedRotation = obj->rotation;
    obj->lockedZoom = obj->zoom;
    obj->lockedScrollX = obj->scrollX;
    obj->lockedScrollY = obj->scrollY;
    obj->viewLocked = 1;
    return 1;
  }
  if (!obj->viewLocked) return 1;
  obj->viewLocked = 0;
  if (obj->rotation == obj->lockedRotation && obj->zoom == obj->lockedZoom && obj->scrollX == obj->lockedScrollX &&
      obj->scrollY == obj->lockedScrollY)
    return 1;
  obj->rotation = obj->lockedRotation;
  obj->zoom = obj->lockedZoom;
  obj->scrollX = obj->lockedScrollX;
  obj->scrollY = obj->lockedScrollY;
  // The screen may have changed size while locked.
  ComputePageSize(obj);
  PanBy(obj, 0, 0);
  if (obj->viewFlags & kViewTextLayout) return ReloadTextLayoutPage(obj, 1) ? 1 : 0;  // flows for the zoom
  return RedrawPageAndOverview(obj, 0) ? 1 : 0;
}

}  // namespace

void HandleViewLockRequest(EngineRequest* r) {
  int result = RunOnDocument([&](EngineObject* obj) { return LockView(obj, r->code != 0); });
  SendNoticeInt(r->callback, 41, kNoticeViewLock, r->code);
  if (result == 1) NotifyRequestDone(r, GetEngineObject());
}

void HandleOpenRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<OpenRequest*>(r);
  ResetStatusReport();
  if (q->openSourceMode != 2) ProgressOn();
  int result = RunEngineOpReserveFirst(
      [&] {
        return OpenDocument(q->path, q->openSourceMode, q->memoryCopy, q->memoryLength, q->startPage,
                            q->startZoom, q->startRotation, q->startScrollX, q->startScrollY);
      },
      OpenEndedByError);
  ReportOpen(r, result);
}

void HandleOpenNamedRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<OpenNamedRequest*>(r);
  ResetStatusReport();
  ProgressOn();
  int result =
      RunEngineOpReserveFirst([&] { return OpenDocumentVariant(q->path, q->displayName); }, OpenEndedByError);
  ReportOpen(r, result);
}

void HandleSetPageRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<SetPageRequest*>(r);
  ResetStatusReport();
  uint32_t turn = q->turnOverride == kTurnNextFromStart || q->turnOverride == kTurnPreviousFromEnd
                      ? q->turnOverride
                      : q->turnKind;
  g_OpenPhase = kOpBegun;
  int result = RunOnDocument([&](EngineObject* obj) {
    g_OpenPhase = kOpUnderWay;
    obj->noContentOrigin = turn == kTurnNextFromStart ? 1 : 0;
    int done = GoToPage(obj, q->target, 1);
    obj->noContentOrigin = 0;
    if (done && turn == kTurnPreviousFromEnd) {
      obj->quickFlag = 2;
      if (ScrollStep(obj, kCommandDown)) DrawCurrentPage(obj, 0);
    }
    obj->quickFlag = 0;
    return done;
  });
  g_OpenPhase = kOpEnded;
  if (g_EngineStatus == 1) g_EngineStatus = g_OpenResult = result ? 1 : 0;
  EngineObject* obj = GetEngineObject();
  // A page picked on the chooser screen ends it; the chooser's pictures
  // follow the new page.
  g_Engine.chooserPickPending = 1;
  if (g_Engine.chooserMode == 2) g_Engine.chooserMode = 0;
  if (HasQueuedKind(kReqSetPage)) return;  // the next turn draws
  g_Engine.pendingTargetPage = 0;
  if (obj && obj->page) {
    NotifyRequestDone(r, obj);
    obj->firstPageDone = 1;
    obj->prefetchState = 2;
  }
}

void HandleZoomRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<ZoomRequest*>(r);
  EngineObject* shown = GetEngineObject();
  bool fit = r->code >= kEvFitWidth && r->code <= kEvFitPage;
  if (fit && shown && (shown->viewFlags & (kViewTextLayout | kViewNoPictures))) {
    // A fit leaves the text layout first; the fit follows only when that went.
    WaitForSubJob();
    bool plain = (shown->viewFlags & kViewTextLayout) && !(shown->viewFlags & kViewNoPictures) &&
                 shown->docClass != kDocClassPicture && shown->docClass != kDocClassNoLayout;
    if (RunTextLayoutToggle(!plain) <= 0) return;
  }
  if (r->code == kEvTextLayout || r->code == kEvTextLayoutNoPictures) {
    WaitForSubJob();
    if (RunTextLayoutToggle(r->code == kEvTextLayoutNoPictures) > 0) NotifyRequestDone(r, GetEngineObject());
    return;
  }
  int result = RunOnDocument([&](EngineObject* obj) {
    if (r->code == kEvZoomRect) {
      ZoomToRect(obj, q->rect[0], q->rect[1], q->rect[2], q->rect[3]);
      return 1;
    }
    switch (q->operation) {
      case 1: return SetFitZoom(obj, q->fitMode);
      case 2: return SetZoom(obj, q->percent);
      default: return 0;
    }
  });
  if (result > 0) NotifyRequestDone(r, GetEngineObject());
}

void HandleScrollRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<ScrollRequest*>(r);
  int result = RunOnDocument([&](EngineObject* obj) {
    int32_t moved[2] = {0, 0};
    obj->quickFlag = static_cast<uint8_t>(q->marker);
    int done = q->mode == 2 ? PanView(moved, obj, q->dx, q->dy) : ScrollByCommand(moved, obj, q->key);
    obj->quickFlag = 0;
    return done;
  });
  if (result == 1) NotifyRequestDone(r, GetEngineObject());
}

void HandleRotateRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<RotateRequest*>(r);
  int result = -1;
  if (DocumentReady()) {
    result = RunOnDocument([&](EngineObject* obj) {
      switch (r->code) {
        case kEvRotate90: return RotateView(obj, 90, 1);
        case kEvRotate270: return RotateView(obj, 270, 1);
        default: {
          uint32_t angle = q->angle == 360 ? 0 : q->angle;
          if (angle > 360 || angle % 90 != 0 || int32_t(angle) == obj->rotation) return -1;
          return RotateView(obj, int32_t(angle), 0);
        }
      }
    });
  }
  if (result != -1) NotifyRequestDone(r, GetEngineObject());
}

void HandleResizeViewRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<SizeRequest*>(r);
  int result = RunOnDocument([&](EngineObject* obj) { return ResizeScreen(obj, q->width, q->height); });
  NoticeViewResizeData d{q->width, q->height, result, {0, 0}};
  SendNotice(r->callback, 33, kNoticeViewResize, 0, &d);
  if (EngineObject* obj = GetEngineObject()) NotifyRequestDone(r, obj);
}

void HandleScreenSizeRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<ScreenSizeRequest*>(r);
  g_TvOutMode = q->tvOut;
  int result = 0;
  if (q->force || q->width != ScreenWidth() || q->height != ScreenHeight())
    result = RunOnDocument([&](EngineObject* obj) { return ResizeScreenRotated(obj, q->width, q->height, 0); });
  NotifyResizeResult(r, result);
  if (result) NotifyRequestDone(r, GetEngineObject());
}

void HandleAnimationRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<AnimationRequest*>(r);
  g_EngineStatus = 1;
  int drew = 0;
  RunOnDocument([&](EngineObject* obj) { return AnimatePageImages(obj, q->elapsed, &drew); });
  if (drew) NotifyRequestDone(r, GetEngineObject());
}

// A repeating zoom: while the key is held (mode 1) preview frames at the
// next step; at the release (mode 2) the real zoom at the percent reached.
void HandleRepeatZoomRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<RepeatZoomRequest*>(r);
  EngineObject* obj = GetEngineObject();
  if (!DocumentReady()) {
    if (obj && q->mode == 2) obj->quickZoomState = 0;
    return;
  }
  const CachedViewInfo& v = g_ViewSettings.viewInfo;
  int32_t zoom = obj->zoom;
  auto step = int32_t(obj->zoomStep * 0.01 * zoom);
  uint16_t stored = obj->quickZoomState;
  bool repeating = stored == kEvZoomIn || stored == kEvZoomOut || stored == kEvZoomPercent;
  bool direct = IsGridView(obj) || (obj->viewFlags & kViewTextLayout);
  auto target = [&](int32_t lowest, int32_t highest, int32_t by) {
    if (r->code == kEvZoomPercent) return q->percent > lowest ? int32_t(q->percent) : lowest;
    int32_t p = r->code == kEvZoomIn ? zoom + by : zoom - by;
    if (p > highest) p = highest;
    return p < lowest ? lowest : p;
  };
  if (direct && repeating) {
    int32_t p = target(v.minZoom, MaxZoomOf(obj), step);
    if (RunOnDocument([&](EngineObject* o) { return SetZoom(o, p); }) > 0) NotifyRequestDone(r, obj);
  } else if (q->mode == 1 && repeating) {
    NotifyPreviewFrame(r, target(v.minZoom, MaxZoomOf(obj), step > 1 ? step : 1));
  } else if (RunOnDocument([&](EngineObject* o) { return SetZoom(o, o->zoom); }) > 0) {
    NotifyRequestDone(r, obj);
  }
  if (q->mode == 2) obj->quickZoomState = 0;
}
