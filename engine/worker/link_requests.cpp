// The link command: sub-command 2 selects the link under a point and hands
// its target to the shell; any other sets the link mode and its highlight.
#include "engine/worker/link_requests.h"

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/link_tap.h"
#include "engine/view/view_controller.h"
#include "engine/worker/engine_operations.h"

namespace {

constexpr uint16_t kSelectLinkAt = 2;

}  // namespace

void HandleLinkRequest(EngineRequest* r) {
  auto* q = reinterpret_cast<PointRequest*>(r);
  EngineObject* obj = GetEngineObject();
  bool ready = DocumentReady() && !InPlayMode(obj);
  if (r->code != kSelectLinkAt) {
    if (ready)
      RunEngineOp([&] { return SetLinkMode(obj, uint8_t(r->code), uint8_t(q->value)); }, [] { return 0; });
    if (GetEngineObject()) NotifyRequestDone(r, GetEngineObject());
    return;
  }
  int result = 0;
  if (ready)
    result = RunEngineOp(
        [&] {
          int hit = HitTestLink(obj, q->x, q->y);
          RedrawPageAndOverview(obj, 1);
          return hit;
        },
        [] { return 0; });
  obj = GetEngineObject();
  bool text = obj && obj->selectedText && obj->selectedTextLength > 0;
  NoticeSelectionData d{text ? result : 0, text ? obj->selectedText : nullptr, text ? obj->selectedTextLength : 0};
  SendNotice(r->callback, kEvLinkCommand, kNoticeLinkSelect, 0, &d);
  if (result == 1 && obj) NotifyRequestDone(r, obj);
}
