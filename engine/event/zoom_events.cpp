// Zoom events 12-20 and 29: one-step zoom, fits, layout toggles, and the
// repeating zoom while a zoom key is held.
#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_settings.h"

namespace {

// The step is a percentage of the current zoom, cut to a whole number: zoomStep 10 at zoom 155
// gives 15. At zoom 5 it would be 0, so the lower limit of 1 keeps the zoom moving.
int32_t ZoomStepOf(const EngineObject* obj) {
  int32_t step = static_cast<int32_t>(obj->zoomStep * 0.01 * obj->zoom);
  return step > 1 ? step : 1;
}

}  // namespace

// The repeat byte picks one of three ways: 1 starts a repeating zoom, 2 asks for its end, anything
// else makes a single zoom request. Events outside kEvZoomIn to kEvZoomPercent are treated as
// single whatever the byte says.
int QueueZoomRequest(EventContext* c) {
  if (!ViewAccepts()) return kEventNotNow;
  EngineObject* obj = GetEngineObject();
  if (InPlayMode(obj)) return kEventNotNow;
  const auto* e = reinterpret_cast<const EnginePlainEvent*>(c->event);
  uint16_t code = e->code;
  bool repeatable = code >= kEvZoomIn && code <= kEvZoomPercent;
  uint8_t repeat = repeatable ? e->e : 0;

  if (repeat == 1) {
    if (code == kEvZoomOut && obj->zoom == g_ViewSettings.viewInfo.minZoom) return kEventNotNow;
    if (code == kEvZoomIn && obj->zoom == g_ViewSettings.viewInfo.maxZoom) return kEventNotNow;
    // From here on RepeatingZoom and TickIdle see the repeat if the code is 12 or 13.
    obj->quickZoomState = code;
    RepeatZoomRequest r{};
    RequestHeaderInit(&r, kReqRepeatZoom, code, c->callback);
    r.mode = 1;
    r.percent = code == kEvZoomPercent ? e->v : 0;
    return QueueForWorker(c, &r.head);
  }
  if (repeat == 2) {
    // Repeats still waiting are dropped ahead of the stop. quickZoomState is left alone here; the
    // stop is carried by the request's mode.
    RemoveDuplicateKind(kReqRepeatZoom);
    RepeatZoomRequest r{};
    RequestHeaderInit(&r, kReqRepeatZoom, code, c->callback);
    r.mode = 2;
    r.percent = code == kEvZoomPercent ? e->v : 0;
    return QueueForWorker(c, &r.head);
  }

  ZoomRequest r{};
  RequestHeaderInit(&r, kReqZoom, code, c->callback);
  // Zero would mean fit to page, so "no fit" has to be set explicitly after the record was zeroed.
  r.fitMode = -1;
  switch (code) {
    case kEvZoomIn:
      r.operation = 2;
      if (obj->quickFlag) {
        // The quick flag replaces the normal step once: zoom 80 goes to 100, and zoom 100 goes to
        // 200, or to 400 for a picture.
        r.percent = obj->zoom <= 99 ? 100 : obj->docClass == kDocClassPicture ? 400 : 200;
        obj->quickFlag = 0;
      } else {
        r.percent = static_cast<int16_t>(obj->zoom + ZoomStepOf(obj));
      }
      break;
    case kEvZoomOut:
      r.operation = 2;
      if (obj->quickFlag) {
        // A quick zoom out from above 100 stops at 100; from 100 or less it fits the page.
        if (obj->zoom <= 100) {
          r.operation = 1;
          r.fitMode = 0;
        } else {
          r.percent = 100;
        }
        obj->quickFlag = 0;
      } else {
        int32_t p = obj->zoom - ZoomStepOf(obj);
        // Held at 0 or above; minZoom is not applied at this point.
        r.percent = static_cast<int16_t>(p > 0 ? p : 0);
      }
      break;
    case kEvZoomPercent:
      r.operation = 2;
      r.percent = static_cast<int16_t>(e->v);
      break;
    case kEvZoomRect:
      // The operation stays 0, as for the layout toggles, so the code in the header is what
      // separates the two.
      r.rect[0] = e->a;
      r.rect[1] = e->b;
      r.rect[2] = e->c;
      r.rect[3] = e->d;
      break;
    case kEvFitWidth:
      r.operation = 1;
      r.fitMode = 1;
      break;
    case kEvFitHeight:
      r.operation = 1;
      r.fitMode = 2;
      break;
    case kEvActualSize:
      r.operation = 2;
      r.percent = 100;
      break;
    case kEvFitPage:
      r.operation = 1;
      r.fitMode = 0;
      break;
    default:  // 20, 29: layout toggles
      r.operation = 0;
      break;
  }
  RemoveRequests(kReqZoom, kReqZoom);
  return QueueForWorker(c, &r.head);
}
