// Page events 5-11: a new target page and a set-page request for the worker.
#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/queue/notify.h"
#include "engine/queue/request_queue.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "runtime/port/port.h"

int QueuePageEvent(EventContext* c, uint16_t code, uint32_t pageArg) {
  EngineObject* obj = GetEngineObject();
  if (!obj || !obj->document) return kEventNotNow;
  if (g_Engine.paused) return kEventPaused;
  uint32_t current = obj->currentPage;
  uint32_t known = g_ViewSettings.pageCount;
  // Steps count from the target still pending, so quick repeated events add up: with page 3 shown
  // and page 5 pending, next page asks for 6, not 4.
  uint32_t stored = g_Engine.pendingTargetPage ? g_Engine.pendingTargetPage : current;
  uint32_t target = stored;
  switch (code) {
    case kEvFirstPage:
      if (current == 1) return kEventNotNow;
      target = 1;
      break;
    case kEvPreviousPage:
    case kEvPreviousPageFromEnd:
      if (current == 1) return kEventNotNow;
      target = target > 1 ? target - 1 : 1;
      break;
    case kEvNextPage:
    case kEvNextPageFromStart:
      if (current == known) return kEventNotNow;
      // Held to the known count: of 10 pages, 9 steps to 10 and 10 stays at 10.
      target = target + 1 < known ? target + 1 : known;
      break;
    case kEvLastPage:
      if (current == known) return kEventNotNow;
      target = known;
      break;
    default:  // kEvGoToPage
      // Only the low 16 bits count, so 65537 means page 1, while 65536 becomes 0 and is refused.
      target = pageArg & 0xFFFF;
      if (target == 0) return kEventNotNow;
      break;
  }
  // The new request replaces a queued one without losing its steps, since the target was worked
  // out from the pending page.
  RemoveRequests(kReqSetPage, kReqSetPage);
  SetPageRequest r{};
  RequestHeaderInit(&r, kReqSetPage, code, c->callback);
  r.target = target;
  r.turnKind = 64;
  r.cached = static_cast<uint16_t>(PageTableHolds(obj, target));
  r.turnOverride = code == kEvPreviousPageFromEnd ? 32 : code == kEvNextPageFromStart ? 8 : 0;
  int result = QueueForWorker(c, &r.head);
  // On a refusal the pending target keeps its old value, so later steps do not count from a page
  // that was never queued.
  if (result != kEventAccepted) return result;
  g_Engine.pendingTargetPage = target;
  // The request is queued even when the target is unchanged; only the counter notice is left out.
  if (target != stored) {
    // The shell's page counter moves before the page is drawn.
    NoticeValues v{{1, static_cast<int32_t>(target), static_cast<int32_t>(known)}};
    SendNotice(c->callback, code, kNoticePageCounter, 0, &v);
    DebugTrace("g_TarnThreadAtom.m_nPageCount [%d]\n", target);
  }
  return kEventAccepted;
}

int QueuePageRequest(EventContext* c) {
  uint32_t page = 0;
  // The other page codes pass 0, which the switch never reads for them.
  if (c->event->code == kEvGoToPage)
    page = static_cast<uint32_t>(reinterpret_cast<const EnginePlainEvent*>(c->event)->a);
  return QueuePageEvent(c, c->event->code, page);
}
