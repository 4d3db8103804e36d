// Events that hand one view command to the worker: pan, rotate, resize, the
// info file, play mode, view lock, thumbnail options, screen size, search,
// redraw, text and link selection, and the page chooser.
#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/event/event_text.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"

namespace {

// Fits events with the plain layout. Info entries, thumbnail options and searches have records of
// their own and are cast separately.
const EnginePlainEvent* Plain(const EventContext* c) {
  return reinterpret_cast<const EnginePlainEvent*>(c->event);
}

bool RepeatingZoom(const EngineObject* obj) {
  return obj->quickZoomState == 12 || obj->quickZoomState == 13;
}

}  // namespace

// Shows the pattern of the handlers below: test the state, drop waiting requests of the same kind
// so the newest one counts, fill a zeroed record, queue it. The distances are narrowed to 16 bits.
int QueuePanRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqThumbnailPan, kReqThumbnailPan);
  PanRequest r{};
  RequestHeaderInit(&r, kReqThumbnailPan, e->code, c->callback);
  r.x = static_cast<int16_t>(e->b);
  r.y = static_cast<int16_t>(e->c);
  return QueueForWorker(c, &r.head);
}

int QueueRotateRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqRotate, kReqRotate);
  RotateRequest r{};
  RequestHeaderInit(&r, kReqRotate, e->code, c->callback);
  // The other rotate events leave the angle at 0, and the code in the header tells the worker
  // which turn is meant.
  if (e->code == kEvRotateTo) r.angle = static_cast<uint32_t>(e->a);
  return QueueForWorker(c, &r.head);
}

int QueueResizeViewRequest(EventContext* c) {
  // Needs a ready document but does not ask ViewAccepts, unlike the pan and rotate handlers.
  if (!DocumentReady()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqResizeView, kReqResizeView);
  SizeRequest r{};
  RequestHeaderInit(&r, kReqResizeView, e->code, c->callback);
  r.width = e->a;
  r.height = e->b;
  return QueueForWorker(c, &r.head);
}

// Without a document the info switch can still be set: it goes straight into rememberView. The
// other info events are refused then, and with a document they go to the worker.
int QueueInfoRequest(EventContext* c) {
  uint16_t code = c->event->code;
  if (!DocumentReady()) {
    if (code != kEvInfoFileSwitch) return kEventNoSuchEvent;
    g_ViewSettings.rememberView = static_cast<uint8_t>(Plain(c)->a);
    return kEventAccepted;
  }
  if (g_Engine.chooserMode == 2) return kEventNotNow;
  InfoRequest r{};
  if (code == kEvInfoFileSwitch) r.onOff = static_cast<uint8_t>(Plain(c)->a);
  if (code == kEvInfoEntry) {
    const auto* e = reinterpret_cast<const EngineInfoEntryEvent*>(c->event);
    // Checked before RemoveRequests, so a refused path leaves an info request that is already
    // waiting in place.
    if (FieldTextLength(e->path, sizeof e->path) < 0) return kEventNoSuchEvent;
    r.mode = e->mode;
    // Copies the whole field of 1026 bytes and not just the text, so the event's path field must
    // not be smaller than the request's.
    std::memcpy(r.path, e->path, sizeof r.path);
  }
  RemoveRequests(kReqInfo, kReqInfo);
  RequestHeaderInit(&r, kReqInfo, code, c->callback);
  return QueueForWorker(c, &r.head);
}

// Answers that the event is not possible now, whatever the state, and queues nothing.
int RefuseTextView(EventContext*) { return kEventNotNow; }

int QueuePlayCommandRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqPlayCommand, kReqPlayCommand);
  PlayCommandRequest r{};
  // The sub-command from a takes the place of the event code, so notices sent for this request
  // carry the sub-command. The operands therefore start at b.
  RequestHeaderInit(&r, kReqPlayCommand, static_cast<uint16_t>(e->a), c->callback);
  r.operand[0] = e->b;
  r.operand[1] = e->c;
  r.operand[2] = e->d;
  return QueueForWorker(c, &r.head);
}

int QueueViewLockRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  RemoveRequests(kReqViewLock, kReqViewLock);
  EngineRequest r;
  // The lock value travels in the code field, so the bare header is enough.
  RequestHeaderInit(&r, kReqViewLock, static_cast<uint16_t>(Plain(c)->a), c->callback);
  return QueueForWorker(c, &r);
}

int QueueThumbnailOptionsRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  EngineObject* obj = GetEngineObject();
  const auto* e = reinterpret_cast<const EngineThumbnailEvent*>(c->event);
  // The worker is used only if a redraw is asked for, the first page is done and no zoom is
  // repeating. In the other cases the settings are written directly below.
  if (!RepeatingZoom(obj) && obj->firstPageDone && e->redrawAndReport) {
    RemoveRequests(kReqThumbnailOptions, kReqThumbnailOptions);
    ThumbnailOptionsRequest r{};
    RequestHeaderInit(&r, kReqThumbnailOptions, e->code, c->callback);
    r.redraw = e->redrawAndReport;
    r.thumbnailAuto = e->thumbnailAuto;
    r.placement = static_cast<uint16_t>(e->placement);
    r.plainSwitch = static_cast<uint16_t>(e->plainSwitch);
    r.showMode = static_cast<uint16_t>(e->showMode);
    r.marginX = static_cast<uint16_t>(e->marginX);
    r.marginY = static_cast<uint16_t>(e->marginY);
    return QueueForWorker(c, &r.head);
  }
  // Applied at once, without a redraw (and so without asking for a worker).
  if (!InPlayMode(obj)) {
    g_ViewSettings.thumbnailAuto = e->thumbnailAuto;
    obj->thumbnailPosition = static_cast<int32_t>(e->placement);
    obj->thumbnailPlain = e->plainSwitch ? 0 : 1;
    SetThumbnailShown(obj, e->showMode);
    // A margin outside 1 to width - 1 is ignored and the old one stays: on a screen 240 wide, 239
    // is taken and 240 is not. The vertical margin follows the same rule with the height.
    if (e->marginX >= 1 && e->marginX <= ScreenWidth() - 1)
      obj->thumbnailMarginX = static_cast<uint16_t>(e->marginX);
    if (e->marginY >= 1 && e->marginY <= ScreenHeight() - 1)
      obj->thumbnailMarginY = static_cast<uint16_t>(e->marginY);
  }
  return kEventAccepted;
}

int QueueScreenSizeRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqScreenSize, kReqScreenSize);
  // A nonzero c forces the resize even at the same size. Otherwise an unchanged size only leads to
  // a redraw, and the TV-out value in d is not passed on.
  if (e->c || e->a != ScreenWidth() || e->b != ScreenHeight()) {
    ScreenSizeRequest r{};
    RequestHeaderInit(&r, kReqScreenSize, e->code, c->callback);
    r.width = e->a;
    r.height = e->b;
    r.force = static_cast<uint16_t>(e->c);
    r.tvOut = static_cast<uint16_t>(e->d);
    return QueueForWorker(c, &r.head);
  }
  EngineRequest r;
  RequestHeaderInit(&r, kReqRedraw, e->code, c->callback);
  return QueueForWorker(c, &r);
}

int QueueSearchRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = reinterpret_cast<const EngineSearchEvent*>(c->event);
  // The request holds 127 bytes and a NUL: a longer text is refused, not cut.
  int n = FieldTextLength(e->text, sizeof e->text);
  if (n < 0 || n > kSearchTextMax) return kEventNoSuchEvent;
  RemoveRequests(kReqSearch, kReqSearch);
  SearchRequest r{};
  RequestHeaderInit(&r, kReqSearch, e->code, c->callback);
  // The record was zeroed and n is at most 127, so the byte after the text is already the closing
  // NUL.
  std::memcpy(r.text, e->text, static_cast<size_t>(n));
  r.wholeWord = static_cast<uint16_t>(e->wholeWord);
  r.matchCase = static_cast<uint16_t>(e->matchCase);
  r.direction = static_cast<uint16_t>(e->direction);
  return QueueForWorker(c, &r.head);
}

int QueueRedrawRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  EngineRequest r;
  RequestHeaderInit(&r, kReqRedraw, c->event->code, c->callback);
  return QueueForWorker(c, &r);
}

int QueueTextSelectRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqTextSelect, kReqTextSelect);
  PointRequest r{};
  // The header carries v instead of the event code, so notices for this request show v as their
  // code.
  RequestHeaderInit(&r, kReqTextSelect, e->v, c->callback);
  r.value = static_cast<uint32_t>(e->a);
  r.x = e->b;
  r.y = e->c;
  return QueueForWorker(c, &r.head);
}

int QueueLinkCommandRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  const auto* e = Plain(c);
  RemoveRequests(kReqLink, kReqLink);
  PointRequest r{};
  // Same record as text selection with the operands one place later: a is the code, b the value, c
  // and d the point.
  RequestHeaderInit(&r, kReqLink, static_cast<uint16_t>(e->a), c->callback);
  r.value = static_cast<uint32_t>(e->b);
  r.x = e->c;
  r.y = e->d;
  return QueueForWorker(c, &r.head);
}

// Stores the mode before anything is queued, so it stays set even if queueing fails. Mode 2 asks
// for the chooser screen at once, mode 1 stores the image size and waits for TickIdle, mode 0
// redraws the normal view. Any other mode is stored and accepted without a request.
int SetPageChooserMode(EventContext* c) {
  if (!DocumentReady() || !g_Engine.chooserSwitch) return kEventNotNow;
  const auto* e = Plain(c);
  int16_t mode = static_cast<int16_t>(e->a);
  g_Engine.chooserMode = mode;
  // The count is capped at the prefetch window: 9 asked with a window of 4 gives 4. Only modes 1
  // and 2 store it.
  int32_t count = e->b < g_Engine.prefetchWindow ? e->b : g_Engine.prefetchWindow;
  // Redraws and chooser screens still waiting were asked for under the previous mode.
  RemoveRequests(kReqRedraw, kReqRedraw);
  RemoveRequests(kReqPageChooser, kReqPageChooser);
  int result = kEventAccepted;
  if (mode == 2) {
    g_Engine.chooserCount = count;
    EngineRequest r;
    RequestHeaderInit(&r, kReqPageChooser, e->code, c->callback);
    result = QueueForWorker(c, &r);
  } else if (mode == 1) {
    g_Engine.chooserCount = count;
    g_Engine.pageImageWidth = e->c;
    g_Engine.pageImageHeight = e->d;
    g_Engine.chooserPickPending = 1;
  } else if (mode == 0) {
    EngineRequest r;
    RequestHeaderInit(&r, kReqRedraw, e->code, c->callback);
    result = QueueForWorker(c, &r);
  }
  // Covers mode 1 as well, which has queued nothing at this point.
  if (result == kEventAccepted) c->wantWorker = true;
  return result;
}
