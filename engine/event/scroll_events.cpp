// Scroll events 21-24 (keyed steps) and 27 (drag): the step, the direction in
// page axes, and paging past a page's edge.
#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "runtime/base/engine_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// QueueZoomRequest stores the event code of a held zoom in quickZoomState; the values 12 and 13
// count as repeating here.
bool RepeatingZoom(const EngineObject* obj) {
  return obj->quickZoomState == 12 || obj->quickZoomState == 13;
}

// The low four edge bits turned with the view: rotated left by one bit within
// four bits (360 - rotation) / 90 times.
int32_t EdgesInViewAxes(int32_t edges, int32_t rotation) {
  int32_t r = edges & 0xF;
  if (rotation == 0) return r;
  // Rotation 90 gives three turns, so bit 1 moves to 2, 4 and then 8. Rotation 270 gives one turn,
  // and bit 8 wraps round to 1.
  int turns = (360 - rotation) / 90;
  for (int i = 0; i < turns; ++i) r = ((r << 1) | (r >> 3)) & 0xF;
  return r;
}

// Decides whether paging bit 2, the sideways jump, may stay set; the other bits pass through.
// Pictures lose it and sheets keep it. Other documents lose it when neither edge bit across the
// reading direction is set: 1 and 4 at rotation 0 or 180, 2 and 8 at 90 or 270. These tests need
// the edges as EdgeFlags gave them, not the turned ones.
int32_t PagingFlags(const EngineObject* obj, int32_t edges) {
  int32_t p = g_ViewSettings.pagingOptions;
  uint16_t cls = obj->docClass;
  if (cls == kDocClassPicture) return p & ~2;
  if ((cls & kDocClassMask) == kDocClassSheet) return p;
  int32_t rot = obj->rotation;
  if ((rot == 0 || rot == 180) && !(edges & 1) && !(edges & 4)) p &= ~2;
  if ((rot == 90 || rot == 270) && !(edges & 2) && !(edges & 8)) p &= ~2;
  return p;
}

// A tap on the page-chooser screen (mode 2): picks the neighbour shown in the
// tapped thumbnail, or redraws.
int ChooserTap(EventContext* c, EngineObject* obj, int32_t x, int32_t y) {
  uint32_t current = obj->currentPage;
  bool last = current == g_ViewSettings.pageCount;
  // On page 5 of 9 the candidates are 5 and 6, on page 9 they are 8 and 9. A hit on the neighbour
  // queues event 8 or 7, a hit on the current page a redraw. In a one-page document the earlier
  // candidate is 0, which the page >= 1 test rejects.
  uint32_t earlier = last ? current - 1 : current;
  uint32_t later = last ? current : current + 1;
  int32_t r[4];
  auto inside = [&](uint32_t page) {
    return page >= 1 && ChooserThumbnailRect(obj, page, r) && x >= r[0] && x < r[2] &&
           y >= r[1] && y < r[3];
  };
  if (inside(earlier)) {
    if (last) return QueuePageEvent(c, 7, 0);
  } else if (inside(later)) {
    if (!last) return QueuePageEvent(c, 8, 0);
  } else {
    return kEventNotNow;
  }
  EngineRequest redraw;
  RequestHeaderInit(&redraw, kReqRedraw, c->event->code, c->callback);
  return QueueForWorker(c, &redraw);
}

}  // namespace

int QueueScrollRequest(EventContext* c) {
  if (!DocumentReady()) return kEventNotNow;
  EngineObject* obj = GetEngineObject();
  const auto* e = reinterpret_cast<const EnginePlainEvent*>(c->event);
  uint16_t code = e->code;
  bool drag = code == kEvDrag;
  if (g_Engine.chooserMode == 2) {
    if (!drag) return kEventNotNow;
    return ChooserTap(c, obj, e->b, e->c);
  }
  // A keyed event with d == 2 passes only during a repeating zoom. The edge and paging block below
  // is then skipped too, so the key stays as the table gave it.
  if (!drag && e->d == 2 && !RepeatingZoom(obj)) return kEventNotNow;

  ScrollRequest r{};
  RequestHeaderInit(&r, kReqScroll, code, c->callback);
  double dx = 0, dy = 0;
  if (!drag) {
    // Zero means a step of 40, a positive value is the step itself, and anything below -2 gives 1.
    // The values -2 and -1 set a marker and leave scrollStep alone, so the step read further down
    // is the one stored earlier.
    int32_t a = e->a;
    if (a == 0)
      g_ViewSettings.scrollStep = 40;
    else if (a > 0)
      g_ViewSettings.scrollStep = a;
    else if (a == -2)
      r.marker = 1;
    else if (a == -1)
      r.marker = 2;
    else
      g_ViewSettings.scrollStep = 1;
    static const uint16_t kKeys[4] = {11, 12, 308, 309};
    static const int kUnit[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // The code indexes both tables, so the four scroll events must keep consecutive codes in the
    // order up, down, left, right.
    r.key = kKeys[code - kEvScrollUp];
    r.mode = 1;
    dx = kUnit[code - kEvScrollUp][0];
    dy = kUnit[code - kEvScrollUp][1];
  } else {
    dx = e->b;
    dy = e->c;
  }
  // Into page axes: turned by minus the view rotation.
  double ang = -obj->rotation * kPi / 180.0;
  double cs = MathCos(ang), sn = MathSin(ang);
  // At rotation 90 a down key (0, 1) turns into (1, 0) and is handled as a move to the right. The
  // cast truncates toward zero, which drops the tiny remainder a cosine leaves at a right angle.
  int32_t across = static_cast<int32_t>(dx * cs - dy * sn);
  int32_t along = static_cast<int32_t>(dx * sn + dy * cs);

  int32_t edges = EdgeFlags(obj);
  int32_t turned = EdgesInViewAxes(edges, obj->rotation);
  int32_t steps = ScrollStepCount(obj, 0);
  int32_t paging = PagingFlags(obj, edges);
  int32_t step = g_ViewSettings.scrollStep;
  // Only the low four bits turn with the view. Bits 0x10 and 0x20, tested for page changes below,
  // stay as EdgeFlags returned them.
  int32_t pageBits = (edges & ~0xF) | turned;

  // Drags pass through here as well, so a drag can turn the page. The along direction is looked at
  // only when across is zero.
  if (!RepeatingZoom(obj)) {
    if (across < 0) {
      r.key = 308;
      if ((paging & 1) && steps > 1 && !(turned & 1)) {
        r.marker = 2;
        r.key = 309;
      } else if ((paging & 2) && !(turned & 1) && (turned & 2)) {
        // Sent as a delta instead of a keyed step: with a step of 40 it is (32767, -40), the
        // largest 16-bit move across plus one step along. The branch for across > 0 mirrors it
        // with (-32767, 40).
        r.mode = 2;
        r.dx = 32767;
        r.dy = static_cast<int16_t>(-step);
      }
    } else if (across > 0) {
      r.key = 309;
      if ((paging & 1) && steps > 1 && !(turned & 4)) {
        r.marker = 2;
        r.key = 308;
      } else if ((paging & 2) && !(turned & 4) && (turned & 8)) {
        r.mode = 2;
        r.dx = -32767;
        r.dy = static_cast<int16_t>(step);
      }
    } else if (along < 0) {
      r.key = 11;
      if ((paging & 4) && (pageBits & 0x10) && !InPlayMode(obj)) {
        // Waiting scrolls are dropped before the page event, since they were meant for the page
        // being left.
        RemoveRequests(kReqScroll, kReqScroll);
        return QueuePageEvent(c, 7, 0);
      }
    } else if (along > 0) {
      r.key = 12;
      if ((paging & 4) && (pageBits & 0x20) && !InPlayMode(obj)) {
        RemoveRequests(kReqScroll, kReqScroll);
        return QueuePageEvent(c, 8, 0);
      }
    }
  }
  if (drag) {
    // Overwrites any mode and delta set above, so a drag is sent with its own turned distance.
    r.mode = 2;
    r.dx = static_cast<int16_t>(across);
    r.dy = static_cast<int16_t>(along);
  }
  RemoveRequests(kReqScroll, kReqScroll);
  // The queue copies head.length bytes starting at this address, so the head has to stay the first
  // member of each request type.
  return QueueForWorker(c, &r.head);
}
