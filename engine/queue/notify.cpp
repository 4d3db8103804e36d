/*
 * Turns the outcome of a request into a notice and passes it to the callback stored in that
 * request. The senders fill a data record where the kind needs one and end in SendNotice, which
 * does nothing without a callback. Frame notices take their status and thumbnail flag from the
 * request kind before the view is drawn. The engine status is shared state: ReportStatus hands it
 * out and marks it as reported, so ResetStatusReport has to run before the next operation's status
 * can be seen.
 */
#include "engine/queue/notify.h"

#include "engine/event/engine_globals.h"
#include "engine/view/engine_object.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "engine/worker/engine_operations.h"
#include "engine/worker/jobs.h"
#include "runtime/state/screen.h"
#include "runtime/state/engine_state.h"

namespace {

int32_t RotationOrNone() {
  EngineObject* obj = GetEngineObject();
  return obj && obj->document ? obj->rotation : -1;
}

int32_t PictureFlag() {
  EngineObject* obj = GetEngineObject();
  // Without an object the class kept in the view settings decides.
  uint16_t cls = obj ? obj->docClass : g_ViewSettings.docClass;
  return cls == kDocClassPicture ? 1 : 0;
}

// Value of a frame notice: which fit or toggle a zoom request did.
uint32_t FrameValue(const EngineRequest* r) {
  if (r->kind != kReqZoom) return 0;
  switch (r->code) {
    case kEvFitWidth: return 1;
    case kEvFitHeight: return 2;
    case kEvActualSize: return 3;
    case kEvFitPage: return 4;
    case kEvTextLayout: return 5;
    case kEvTextLayoutNoPictures: return 6;
    // The remaining zoom events, such as one-step zoom or zoom to a rectangle, share the value 7.
    default: return 7;
  }
}

// The first group returns 1 without calling ReportStatus, so a status still to be reported is kept
// for a later notice. The open kinds pass 1, which keeps ReportStatus from replacing the status
// with 16.
int32_t FrameStatus(const EngineRequest* r) {
  switch (r->kind) {
    case kReqThumbnailOptions:
    case kReqInfo:
    case kReqSearch:
    case kReqTextView:
    case kReqRedraw:
    case kReqTextSelect:
    case kReqPlayCommand:
      return 1;
    case kReqOpen:
    case kReqOpenNamed:
      return ReportStatus(1);
    default:
      return ReportStatus(0);
  }
}

int16_t ThumbnailFlag(const EngineRequest* r, EngineObject* obj) {
  if (r->kind == kReqAnimation) return 0;
  if (r->kind == kReqThumbnailOptions) {
    auto* t = reinterpret_cast<const ThumbnailOptionsRequest*>(r);
    // A bitwise AND and not a logical one: showMode 1 with thumbnailAuto 1 gives 1, showMode 2
    // with thumbnailAuto 1 gives 0.
    return static_cast<int16_t>(static_cast<int16_t>(t->showMode) & g_ViewSettings.thumbnailAuto);
  }
  if (!g_ViewSettings.thumbnailAuto || !obj) return 0;
  // More than a query: the thumbnail is switched on here, even if the checks below then return 0.
  // Both frame senders call this before drawing.
  SetThumbnailShown(obj, 1);
  if (!DocumentReady() || InPlayMode(obj)) return 0;
  // The flag is 0 when the view has its thumbnail bit set and the zoom equals FitZoom(obj, 0), and
  // 1 otherwise.
  bool atFit = (obj->viewFlags & kViewThumbnail) && obj->zoom == FitZoom(obj, 0);
  return atFit ? 0 : 1;
}

}  // namespace

void SendNotice(EngineCallback cb, uint32_t code, uint32_t kind, uint32_t value, void* data) {
  if (!cb) return;
  EngineNotice n{code, kind, value, data};
  cb(&n);
}

void SendNoticeInt(EngineCallback cb, uint32_t code, uint32_t kind, int32_t value) {
  // Passes the address of the parameter itself, so the callback must read the number before it
  // returns.
  SendNotice(cb, code, kind, 0, &value);
}

int32_t ReportStatus(int forOpen) {
  // With no page limit set, a status other than 1 becomes 16 unless the report is for an open.
  if (!g_Engine.pageLimit && !forOpen && g_EngineStatus != 1) g_EngineStatus = 16;
  // A status of 5 comes back as 5 on the first call and as 1 afterwards, until ResetStatusReport
  // clears the mark. A status of 1 does not use up the mark.
  if (g_Engine.reportedMark || g_EngineStatus == 1) return 1;
  g_Engine.reportedMark = 1;
  return g_EngineStatus;
}

void ResetStatusReport() {
  g_Engine.reportedMark = 0;
  g_EngineStatus = 1;
  // Also drops an open failure that TickWithWorker has not yet announced.
  g_Engine.openFailurePending = 0;
}

int NotifyRequestDone(const EngineRequest* request, EngineObject* obj) {
  EngineFrame f{};
  f.status = FrameStatus(request);
  f.thumbnailFlag = ThumbnailFlag(request, obj);
  if (obj) f.pixels = RenderCurrentView(&f.width, &f.height);
  // Without a frame bitmap there is nothing to show.
  if (!f.pixels) return 0;
  // Reading obj is allowed here because pixels can be set only when obj is not null.
  f.rotation = static_cast<int16_t>(obj->rotation);
  SendNotice(request->callback, request->code, kNoticeFrame, FrameValue(request), &f);
  return 1;
}

int NotifyPreviewFrame(const EngineRequest* request, int32_t percent) {
  EngineObject* obj = GetEngineObject();
  EngineFrame f{};
  f.status = 1;
  f.thumbnailFlag = ThumbnailFlag(request, obj);
  // With percent 0 or no object the notice still goes out, but without pixels, where
  // NotifyRequestDone would send nothing.
  if (obj && percent) f.pixels = DrawZoomPreview(obj, g_Engine.byteSwap, percent, &f.width, &f.height);
  if (obj) f.rotation = static_cast<int16_t>(obj->rotation);
  SendNotice(request->callback, request->code, kNoticeFrame, 0, &f);
  EngineYieldOnce();  // lets the UI show the preview
  return 1;
}

void NotifyValues(const EngineRequest* request, int32_t a, int32_t b, int32_t c) {
  NoticeValues v{{a, b, c}};
  SendNotice(request->callback, request->code, kNoticePageCounter, 0, &v);
}

void NotifyKind(const EngineRequest* request, uint32_t kind) {
  NoticeOpenData d{};
  // Only a failed open takes the status from ReportStatus; other kinds send 0 and leave it
  // unreported.
  d.status = kind == kNoticeOpenFailed ? ReportStatus(1) : 0;
  d.rotation = RotationOrNone();
  d.picture = PictureFlag();
  SendNotice(request->callback, request->code, kind, 0, &d);
}

void NotifyResizeResult(const EngineRequest* request, int32_t result) {
  NoticeScreenSizeData d{};
  d.result = result;
  // Reports the screen size in force now, which need not be the size the request asked for.
  d.width = ScreenWidth();
  d.height = ScreenHeight();
  d.rotation = RotationOrNone();
  d.tvOut = g_TvOutMode;
  SendNotice(request->callback, request->code, kNoticeScreenSize, 0, &d);
}

void NotifySearch(const EngineRequest* request, int32_t type) {
  NoticeSearchData d{};
  d.type = type;
  // Type 32 carries the search page, the page count and the address of the engine's own search
  // text. Types 3 and 17 carry just the type; the rest give the current page, or 0 without an
  // object, and the page count.
  if (type == 32) {
    d.a = g_Engine.searchPage;
    d.b = static_cast<int32_t>(g_ViewSettings.pageCount);
    d.c = reinterpret_cast<intptr_t>(g_Engine.searchText);
  } else if (type != 3 && type != 17) {
    EngineObject* obj = GetEngineObject();
    d.a = obj ? static_cast<int32_t>(obj->currentPage) : 0;
    d.b = static_cast<int32_t>(g_ViewSettings.pageCount);
  }
  SendNotice(request->callback, request->code, kNoticeSearch, 0, &d);
}

void NotifyTextView(const EngineRequest* request, uint16_t command, char* text) {
  // The command goes into the value word, and the text pointer is handed on without a copy.
  SendNotice(request->callback, request->code, kNoticeTextView, command, text);
}

void NotifyPrintResult(const EngineRequest* request, int32_t result) {
  // The path points into the engine's globals, so a later change of printPath shows through a
  // pointer the shell has kept.
  NoticePrintData d{result, g_Engine.printPath};
  SendNotice(request->callback, request->code, kNoticePrint, 0, &d);
}

void NotifyInfoResult(const EngineRequest* request, int32_t result) {
  SendNoticeInt(request->callback, request->code, kNoticeInfo, result);
}
