#include "engine/worker/page_chooser_request.h"

#include "engine/event/engine_globals.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/page_images.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "runtime/memory/scheduler.h"

namespace {

constexpr uint32_t kPageImageNoticeCode = 0;

void SendPageImage(EngineRequest* r, EngineObject* obj, uint32_t page) {
  NoticePageImageData d{nullptr, 0, 0, int32_t(page)};
  d.pixels = GetPageImage(obj, page, &d.width, &d.height);
  if (d.pixels) SendNotice(r->callback, kPageImageNoticeCode, kNoticePageThumbnail, 0, &d);
}

// The chooser screen as a frame, when the document has a page to pair with
// the current one.
void SendChooserScreen(EngineRequest* r, EngineObject* obj) {
  if (g_ViewSettings.pageCount < 2) return;
  EngineFrame f{};
  RunEngineOp(
      [&] {
        f.pixels = DrawPageChooser(obj, &f.width, &f.height);
        return 1;
      },
      [] { return 0; });
  if (!f.pixels) return;
  f.status = ReportStatus(0);
  f.rotation = static_cast<int16_t>(obj->rotation);
  SendNotice(r->callback, kEvPageChooser, kNoticeFrame, 0, &f);
}

}  // namespace

// In chooser mode 1 the previous, current and next page are sent as
// pictures; in mode 2 the chooser screen shows two of them as a frame.
void HandlePageChooserRequest(EngineRequest* r) {
  if (!DocumentReady() || (g_Engine.chooserMode != 1 && g_Engine.chooserMode != 2)) return;
  EngineObject* obj = GetEngineObject();
  NoYieldGuard guard;
  NoYieldGuardEnter(&guard, &g_Scheduler);
  if (g_Engine.chooserMode == 2) {
    SendChooserScreen(r, obj);
    NoYieldGuardLeave(&guard);
    return;
  }
  RunEngineOp(
      [&] {
        uint32_t current = obj->currentPage;
        if (current > 1) SendPageImage(r, obj, current - 1);
        SendPageImage(r, obj, current);
        if (current < g_ViewSettings.pageCount) SendPageImage(r, obj, current + 1);
        return 1;
      },
      [] { return 0; });
  g_Engine.chooserPickPending = 0;
  NoYieldGuardLeave(&guard);
}
