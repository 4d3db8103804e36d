/*
 * Turns the engine's notices into shell state, window messages, timers and further engine events.
 * EngineNotify switches on the notice kind and passes search, screen size and frame notices to
 * helpers. Entering a slide show or returning to the windowed view can take several round trips:
 * OnScreenSize posts a rotate, fit or zoom event and leaves m_bStartPresentation or
 * m_bResizePending set on the main frame. The frame that answers comes back through OnFrame, where
 * FrameForEvent reads the flag and either finishes the change or posts the next step.
 */
#include "shell/notify/engine_notify.h"

#include "engine/queue/notify.h"
#include "platform/system/metrics.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/frame/main_frame.h"
#include "shell/notify/event_posting.h"

namespace {

// Two bits, 0x10 and 0x20. Either one in a frame's status or in the first page counter value is
// enough for the memory warning.
constexpr int32_t kNotLoadedWhole = 0x30;
constexpr int32_t kTvWidth = 640, kTvHeight = 480;

// A status without its own text, such as -4 or the 0 used for a notice without data, gets the
// general message.
int32_t OpenFailureString(int32_t status) {
  switch (status) {
    case -5: return kStrEncrypted;
    case -3: return kStrUnsupportedType;
    case -2: return kStrUnsupportedVersion;
    case -1: return kStrOutOfMemory;
    default: return kStrUnableToShow;
  }
}

// Clears m_bStartPresentation so that later frames no longer count as steps towards the show, and
// starts the first slide's interval here.
void EnterSlideShow(CMainFrame* f) {
  f->SetViewMode(3);
  f->ApplyLayout(1);
  f->m_bStartPresentation = 0;
  plat::SetTimer(f->view.hwnd, kTimerSlide, f->view.slideInterval);
}

// The callers clear m_bResizePending first, so the change to the windowed view is made once per
// request.
void EnterWindowed(CMainFrame* f) {
  f->SetViewMode(0);
  f->ApplyLayout(0);
}

void OnScreenSize(CMainFrame* f, const NoticeScreenSizeData* d) {
  // The TV-out role has no display modes to change: its one size change
  // hands the engine the second display.
  if (!d || d->result == 0 || g_App.m_bTvOutViewer) return;
  CMainLCD& v = f->view;
  int32_t sw = plat::GetSystemMetric(plat::kMetricScreenWidth), sh = plat::GetSystemMetric(plat::kMetricScreenHeight);
  ViewInfo info{};
  // A size equal to the display in either orientation means full screen was reached: on a 240x320
  // display both 240x320 and 320x240 match. Any other size is taken as the return to the window.
  if ((d->width == sw && d->height == sh) || (d->width == sh && d->height == sw)) {
    f->m_bResizePending = 0;
    // A pending search wins over a pending presentation. The search is posted after the mode and
    // layout are set.
    if (f->m_bStartSearch) {
      f->SetViewMode(2);
      f->ApplyLayout(1);
      PostSearchEvent(v.searchUp, plat::Utf8FromText(v.searchText), v.matchCase, v.wholeWord);
      f->m_bStartSearch = 0;
    } else if (!f->m_bStartPresentation) {
      f->m_bStartFullScreen = 0;
      f->SetViewMode(1);
      f->ApplyLayout(1);
    } else {
      // The show starts only from an upright page at its minimum zoom. Otherwise one correction is
      // posted and m_bStartPresentation stays set, so the answering frame can go on. Rotation
      // comes first: a page turned by 90 is rotated to 0, and its frame then enters the show or
      // asks for fit page.
      EngineGetViewInfo(&info);
      if (info.rotation == 0 && info.zoom == info.minZoom) EnterSlideShow(f);
      else if (info.rotation == 0) PostPlainEvent(kEvFitPage, 0, 0, 0, 0, 0, 0);
      else PostRotateEvent(0);
    }
    return;
  }
  // Leaving full screen drops what was still to be started; otherwise the next rotate frame would
  // be taken as a step towards the slide show.
  f->m_bStartFullScreen = f->m_bStartPresentation = f->m_bStartSearch = 0;
  EngineGetViewInfo(&info);
  // Kept in the view because the zoom may have to wait for the rotation: FrameForEvent compares it
  // with the zoom of the rotated page.
  v.returnZoom = info.minZoom;
  if (info.rotation == 0 && info.zoom == info.minZoom) {
    f->m_bResizePending = 0;
    EnterWindowed(f);
  } else if (info.rotation == 0) {
    f->m_bResizePending = 1;
    PostPlainEvent(kEvZoomPercent, uint16_t(v.returnZoom), 0, 0, 0, 0, 0);
  } else {
    f->m_bResizePending = 1;
    PostRotateEvent(0);
  }
}

// The event-specific part of a frame; false when the frame is dropped.
bool FrameForEvent(CMainFrame* f, uint32_t code) {
  CMainLCD& v = f->view;
  ViewInfo info{};
  switch (code) {
    // While a presentation or a return to the window is pending, the picture for the new size is
    // only an intermediate one and is not shown.
    case kEvScreenSize: return !(f->m_bStartPresentation || f->m_bResizePending);
    case kEvPreviousPage:
    case kEvNextPage:
      // The slide interval is set again when the page's frame arrives, so drawing time does not
      // shorten the time a slide is seen.
      if (f->m_nViewMode == 3 && !v.controls.SlideShowPaused()) plat::SetTimer(v.hwnd, kTimerSlide, v.slideInterval);
      return true;
    case kEvGoToPage:
      EngineGetViewInfo(&info);
      // Page 1 reached by wrapping round goes on with the show. Clearing slideWrapped makes this
      // happen once per wrap.
      if (info.pageShown == 1 && f->m_nViewMode == 3 && !v.controls.SlideShowPaused() && v.slideWrapped) {
        v.slideWrapped = 0;
        plat::SetTimer(v.hwnd, kTimerSlide, v.slideInterval);
      }
      return true;
    case kEvZoomIn:
    case kEvZoomOut:
      if (f->m_nViewMode == 1 && v.controls.ZoomButtonHeld(uint16_t(code))) v.controls.ShowControls(1);
      return true;
    case kEvZoomPercent:
      if (f->m_bResizePending) {
        f->m_bResizePending = 0;
        EnterWindowed(f);
      }
      return true;
    case kEvFitPage:
      if (f->m_bStartPresentation) EnterSlideShow(f);
      return true;
    case kEvRotateTo:
      if (f->m_bStartPresentation) {
        EngineGetViewInfo(&info);
        // The page is upright now. At minimum zoom the show can start with this frame; otherwise
        // fit page is posted and this frame dropped, as the one for kEvFitPage takes its place.
        if (info.zoom == info.minZoom) {
          EnterSlideShow(f);
          return true;
        }
        PostPlainEvent(kEvFitPage, 0, 0, 0, 0, 0, 0);
        return false;
      }
      if (f->m_bResizePending) {
        EngineGetViewInfo(&info);
        // The same pattern for the return to the window: the rotated page either has the wanted
        // zoom already or needs one more event, whose frame ends the wait under kEvZoomPercent.
        if (v.returnZoom == info.zoom) {
          f->m_bResizePending = 0;
          EnterWindowed(f);
          return true;
        }
        PostPlainEvent(kEvZoomPercent, uint16_t(v.returnZoom), 0, 0, 0, 0, 0);
        return false;
      }
      return true;
    default: return true;
  }
}

void OnFrame(CMainFrame* f, uint32_t code, const EngineFrame* frame) {
  if (!frame) return;
  CMainLCD& v = f->view;
  // This may change the view mode and layout, so it runs before the client rectangle is read
  // below. A dropped frame leaves the view's present picture in place.
  if (!FrameForEvent(f, code)) {
    plat::Log("frame " + std::to_string(code) + " dropped");
    return;
  }
  if (frame->thumbnailFlag && v.thumbnailEnabled) plat::SetTimer(v.hwnd, kTimerThumbnail, kThumbnailHideMs);
  // A frame for the thumbnail options leaves the drag offset as it is; frames for other events
  // reset it.
  if (code != kEvThumbnailOptions) v.dragX = v.dragY = 0;
  const uint16_t* pixels = frame->pixels;
  int32_t w = frame->width, h = frame->height;
  if (g_App.m_bTvOutViewer) {
    if (w != kTvWidth && h != kTvHeight) {
      w = kTvWidth;
      h = kTvHeight;
      pixels = EngineAdjustScreenSize(0, &w, &h, EngineNotify);
    } else {
      w = kTvWidth;
      h = kTvHeight;
    }
  } else {
    plat::Rect c = plat::GetClientRect(v.hwnd);
    int32_t cw = c.Width(), ch = c.Height();
    // With a 240x320 client area a 320x240 frame is caught here. A square window has no other
    // orientation, hence the first test.
    if (cw != ch && w == ch && h == cw) {
      // Drawn for the other orientation: drawn again for the window.
      plat::Log("frame re-rendered for " + std::to_string(cw) + "x" + std::to_string(ch));
      w = cw;
      h = ch;
      pixels = EngineAdjustScreenSize(0, &w, &h, EngineNotify);
    }
  }
  ViewInfo info{};
  EngineGetViewInfo(&info);
  plat::Log("frame " + std::to_string(code) + " " + std::to_string(w) + "x" + std::to_string(h) + " page " +
            std::to_string(info.pageShown) + "/" + std::to_string(info.pageCount));
  v.SetFrame(pixels, w, h);
  // memoryWarningShown is shared with the page counter notice, so whichever comes first shows the
  // warning and the other stays quiet.
  if (!v.memoryWarningShown && v.documentShown && (frame->status & kNotLoadedWhole)) {
    v.ShowNotice(LoadShellString(kStrMemoryWarning), kMemoryWarningMs);
    v.memoryWarningShown = 1;
  }
}

void OnSearchNotice(CMainFrame* f, const NoticeSearchData* d) {
  if (!d) return;
  CMainLCD& v = f->view;
  v.searchStatus = d->type;
  switch (d->type) {
    case 0:
    case 2:
    case 16:
      // Posted instead of shown here, so the box does not hold up the engine inside its callback.
      plat::PostMessage(v.hwnd, kMsgSearchResultBox, 0, d->type == 16 ? kStrSearchFinished : kStrNoMatches);
      break;
    // Type 2 makes this a cancel event; the text and both flags are ignored.
    case 17: PostSearchEvent(2, std::string(), 0, 0); break;
    case 3:
      v.controls.UpdateControlStates(1);
      plat::InvalidateRect(v.hwnd, nullptr, false);
      break;
    case 32: plat::PostMessage(v.hwnd, kMsgPageCounter, uintptr_t(d->a), d->b); break;
    default: break;
  }
}

}  // namespace

void EngineNotify(EngineNotice* n) {
  CMainFrame* f = g_MainFrame;
  if (!n) return;
  // The start notices that ticks cause are left out, as they would bury the other log lines.
  if (n->kind != kNoticeStartTick || n->code != kEvTick)
    plat::Log("notice " + std::to_string(n->kind) + " " + std::to_string(n->code));
  // Notices that come before the main frame exists are logged but have no other effect.
  if (!f) return;
  CMainLCD& v = f->view;
  ViewInfo info{};
  switch (n->kind) {
    case kNoticeInit:
      // A zero value reports failure; a notice without data is not treated as one.
      if (n->data && *static_cast<const int32_t*>(n->data) == 0)
        plat::PostMessage(v.hwnd, kMsgShowBox, 0, kStrOutOfMemory);
      break;
    case kNoticeOutOfMemory: plat::PostMessage(v.hwnd, kMsgShowBox, 0, kStrOutOfMemory); break;
    case kNoticeEnd:
    // The toolbar reads documentShown too: with 0 it paints no page counter and disables its
    // buttons on the next update.
    case kNoticeClosed: v.documentShown = 0; break;
    case kNoticeOpened:
      EngineGetViewInfo(&info);
      plat::PostMessage(v.hwnd, kMsgSetMenuBar, 0, kMenuDocument);
      v.returnZoom = info.zoom;
      v.documentShown = 1;
      v.dragX = v.dragY = 0;
      if (v.thumbnailEnabled) {
        bool tv = g_App.m_bTvOutViewer != 0;
        // Type 0 takes the switch from the second argument, here 1. The last argument is the
        // vertical margin: 0 on TV, 8 in the windowed view (mode 0) and 35 in the other modes.
        PostViewOptionsEvent(0, 1, tv ? 8 : 73, 1, 0, tv ? 0 : (f->m_nViewMode != 0 ? 35 : 8));
      }
      // While this program draws the TV picture the engine draws for the
      // second display alone: one bitmap of its size, the page upright.
      if (TvOutEngineState() == 1) {
        plat::Log("tv-out: the engine draws for the second display");
        PostScreenSizeEvent(kTvWidth, kTvHeight, 1, 1);
      }
      break;
    case kNoticeOpenFailed: {
      int32_t status = n->data ? static_cast<const NoticeOpenData*>(n->data)->status : 0;
      // These three statuses leave the view, its notice and documentShown untouched.
      if (status == 1 || status == 16 || status == 32) break;
      v.ShowNotice(LoadShellString(OpenFailureString(status)), 0);
      v.dragX = v.dragY = 0;
      v.documentShown = 0;
      v.returnZoom = 0;
      break;
    }
    case kNoticePageCounter: {
      plat::PostMessage(v.hwnd, kMsgPageCounter, 0, 0);
      const auto* values = static_cast<const NoticeValues*>(n->data);
      if (!v.memoryWarningShown && values && (values->v[0] & kNotLoadedWhole)) {
        v.ShowNotice(LoadShellString(kStrMemoryWarning), kMemoryWarningMs);
        v.memoryWarningShown = 1;
      }
      break;
    }
    case kNoticeStartTick: plat::SetTimer(v.hwnd, kTimerTick, kTickPeriodMs); break;
    case kNoticeStopTick: plat::KillTimer(v.hwnd, kTimerTick); break;
    case kNoticeSearch: OnSearchNotice(f, static_cast<const NoticeSearchData*>(n->data)); break;
    case kNoticeScreenSize: OnScreenSize(f, static_cast<const NoticeScreenSizeData*>(n->data)); break;
    case kNoticeFrame: OnFrame(f, n->code, static_cast<const EngineFrame*>(n->data)); break;
    default: break;
  }
}
