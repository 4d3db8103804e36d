/*
 * Display changes run in two steps: OnFullScreen and LeaveFullScreen only post the wanted size to
 * the engine, while ApplyLayout moves the windows and sets m_bFullScreenLayout, which key
 * handling, activation and position changes then go by. The search, slide show and full-screen
 * commands leave a flag in the frame before that size is posted. TvOut(), read from g_App, changes
 * what the keys do and how the frame starts and closes. Closing and destroying both go through
 * ReleaseChildren, which therefore has to bear being run twice.
 */
#include "shell/frame/main_frame.h"

#include <algorithm>
#include <cstring>

#include "engine/event/engine_event.h"
#include "platform/dialog/message_box.h"
#include "platform/registry/settings_store.h"
#include "platform/system/metrics.h"
#include "platform/window/window_driver.h"
#include "platform/system/files.h"
#include "shell/app/page_menu_items.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/dialogs/shell_dialogs.h"
#include "shell/framework/drawing.h"
#include "shell/notify/engine_notify.h"
#include "shell/notify/event_posting.h"

CMainFrame* g_MainFrame = nullptr;

namespace {

constexpr int32_t kFullAngle = 360, kQuarter = 90;
constexpr int32_t kBoldHeight = 12, kPointSize = 14;
constexpr int32_t kGoToWidth = 160, kGoToHeight = 110;
const plat::Text kFace = u"Tahoma";
// True while OnWindowPosChanged may move the go-to-page dialog; it is false only during that move.
bool g_GoToMoveGuard = true;

bool TvOut() { return g_App.m_bTvOutViewer != 0; }

// The y at which the windowed frame starts; ApplyLayout, LeaveFullScreen and OnWindowPosChanged
// must all subtract the same value from the screen height.
int32_t StatusTop() {
  return plat::GetSystemMetric(plat::kMetricCaptionHeight) + plat::GetSystemMetric(plat::kMetricDialogFrameHeight);
}

int32_t ScreenW() { return plat::GetSystemMetric(plat::kMetricScreenWidth); }
int32_t ScreenH() { return plat::GetSystemMetric(plat::kMetricScreenHeight); }

}  // namespace

// Strips any number of quotes at either end and leaves inner ones. Text made only of quotes gives
// an empty result, as the first loop then runs up to the end.
plat::Text StripQuotes(const plat::Text& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == u'"') ++a;
  while (b > a && s[b - 1] == u'"') --b;
  return s.substr(a, b - a);
}

plat::Text HandedOverPath(const plat::CopyData* cd) {
  if (!cd || cd->tag != kHandOverTag || !cd->data) return {};
  // An odd last byte is dropped by the division, so the scan below reads only whole units inside
  // the handed-over bytes. A path of 259 units and its terminator just fits; one of 260 units is
  // refused. Quotes count towards that length, since they are stripped afterwards.
  size_t units = cd->bytes / sizeof(char16_t);
  const auto* p = static_cast<const char16_t*>(cd->data);
  size_t n = 0;
  while (n < units && p[n] != 0) ++n;
  // Only a path whose terminator was handed over counts, and it must fit the
  // 260-unit buffer with it.
  if (n == units || n + 1 > kHandOverPathUnits) return {};
  plat::Text path(p, n);
  std::replace(path.begin(), path.end(), u'\\', u'/');
  return StripQuotes(path);
}

CMainFrame::CMainFrame() {
  m_nSavedActionMethod = plat::ReadSetting(kKeyMouse, kValueActionMethod).value_or(0);
  // Id 0 stands for no menu resource: CreateMenuBar then passes a null menu.
  m_nMenuBarId = TvOut() ? 0 : kMenuOpening;
}

CMainFrame::~CMainFrame() {
  boldFont.reset();
  pointFont.reset();
  menuBar.Destroy();
  // Cleared only if it still names this frame, so that destroying one frame does not drop a
  // pointer to another.
  if (g_MainFrame == this) g_MainFrame = nullptr;
}

int32_t CMainFrame::MenuBarHeight() const {
  if (!menuBar.hwnd) return 0;
  return plat::GetWindowRect(menuBar.hwnd).Height();
}

// Runs inside window creation, called from ShellWindowProc once hwnd is set. It makes the menu
// bar, the fonts and the two child windows, in that order, and then opens a document or asks the
// view to.
void CMainFrame::OnCreate(const plat::CreateInfo*) {
  menuBar.Create(hwnd, TvOut() ? 0 : m_nMenuBarId);
  if (menuBar.hwnd) {
    plat::Rect r = plat::GetWindowRect(hwnd);
    // The menu bar is a window of its own, so the frame gives up that much height. The client area
    // is read after this move, and the toolbar and view share what is left.
    plat::MoveWindow(hwnd, r.left, r.top, r.Width(), r.Height() - MenuBarHeight(), false);
  }
  boldFont = plat::CreateFont(kBoldHeight, plat::kWeightBold, kFace);
  pointFont = CreatePointFont(kPointSize, plat::kWeightBold, kFace);
  plat::Rect c = plat::GetClientRect(hwnd);
  CreateChildWindow(&toolbar, className, u"main toolbar", plat::kStyleChild | plat::kStyleVisible,
                    plat::Rect{c.left, c.top, c.right, c.top + kToolbarHeight}, hwnd);
  CreateChildWindow(&view, className, u"mainlcd", plat::kStyleChild | plat::kStyleVisible,
                    plat::Rect{c.left, c.top + kToolbarHeight, c.right, c.bottom}, hwnd);
  if (TvOut()) {
    plat::WriteSetting(kKeyTvOutDriver, kValueFileApp, 0);
    plat::WriteSetting(kKeyKeypad, kValueSleepToTvOut, 0);
    WatchRegistry(this, 1);
  }
  if (g_App.commandLine.empty()) {
    // Posted, not sent, so that the view handles it from the message loop after creation has
    // finished.
    plat::PostMessage(view.hwnd, kMsgOpenDocument, 0, 0);
    return;
  }
  plat::Rect v = plat::GetClientRect(view.hwnd);
  // The engine gets the view's size ahead of the open event, so this post has to stay before
  // PostOpenEvent.
  PostInitEvent(v.Width(), v.Height(), 0, 1, 0, 16);
  plat::Text path = StripQuotes(g_App.commandLine);
  plat::Log("open at start " + plat::Utf8FromText(path));
  view.openedPath = plat::Utf8FromText(path);
  PostOpenEvent(view.openedPath, 0, 0, 0, 0);
  // The engine has been given the path with its backslashes by now. Only documentPath takes the
  // '/' form, which is also the form HandedOverPath returns and OnCopyData compares with.
  std::replace(path.begin(), path.end(), u'\\', u'/');
  view.documentPath = path;
  plat::SendMessage(view.hwnd, kMsgShowPath, 0, 0);
}

// A nonzero answer ends the message here; after 0, ShellWindowProc passes it on to
// DefaultWindowProc. Close, destroy and activation rely on the 0 to get the default handling after
// the frame's own.
intptr_t CMainFrame::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::kMsgDestroy: OnDestroy(); return 0;
    case plat::kMsgActivate: OnActivate(uint32_t(wParam & 0xFFFF)); return 0;
    case plat::kMsgPaint: {
      plat::PaintInfo p = plat::BeginPaint(hwnd);
      plat::EndPaint(hwnd, &p);
      return 0;
    }
    case plat::kMsgClose: OnClose(); return 0;
    case plat::kMsgSettingChange: return 0;
    case plat::kMsgWindowPosChanged: OnWindowPosChanged(reinterpret_cast<const plat::WindowPos*>(lParam)); return 1;
    case plat::kMsgCopyData: OnCopyData(reinterpret_cast<const plat::CopyData*>(lParam)); return 0;
    case plat::kMsgKeyDown: OnKeyDown(int32_t(wParam)); return 1;
    case plat::kMsgKeyUp: OnKeyUp(int32_t(wParam)); return 1;
    case plat::kMsgCommand: return OnCommand(int32_t(wParam & 0xFFFF));
    case plat::kMsgInitMenuPopup: OnInitMenuPopup(reinterpret_cast<const void*>(wParam)); return 0;
    case plat::kMsgHotKey: return 0;
    case kMsgTvCable: OnTvCableChange(this); return 1;
    case kMsgSleepSetting: OnChangeSleepReg(this); return 1;
    default: return 0;
  }
}

intptr_t CMainFrame::OnCommand(int32_t id) {
  switch (id) {
    case kCmdOk:
    case kCmdCancelOpen:
    case kCmdToolbarClose: CloseOrReopen(); return 1;
    case kCmdRotate: OnRotate(); return 1;
    case kCmdNextPage: PostValueEvent(kEvNextPage, 0); return 1;
    case kCmdPrevPage: PostValueEvent(kEvPreviousPage, 0); return 1;
    case kCmdFirstPage: PostValueEvent(kEvFirstPage, 0); return 1;
    case kCmdLastPage: PostValueEvent(kEvLastPage, 0); return 1;
    case kCmdBeam: OnBeam(this); return 1;
    case kCmdSearch: OnSearch(); return 1;
    case kCmdDelete: OnDelete(); return 1;
    case kCmdProperties: RunPropertiesDialog(hwnd, plat::Utf8FromText(view.documentPath)); return 1;
    case kCmdFullScreen: {
      plat::Rect fc = plat::GetClientRect(hwnd), vc = plat::GetClientRect(view.hwnd);
      // Set only while the view does not yet fill the frame's client area; the size event is
      // posted in either case.
      if (fc.Width() != vc.Width() || fc.Height() != vc.Height()) m_bStartFullScreen = 1;
      OnFullScreen();
      return 1;
    }
    case kCmdQuit: plat::SendMessage(hwnd, plat::kMsgClose, 0, 0); return 0;
    case kCmdSlideShow: OnSlideShow(); return 1;
    case kCmdSendMail: OnSendMail(this); return 1;
    case kCmdGoToPage: OnGoToPage(); return 1;
    default: return 0;
  }
}

void CMainFrame::OnRotate() {
  ViewInfo info{};
  EngineGetViewInfo(&info);
  int32_t angle = info.rotation + kQuarter;
  PostRotateEvent(angle > kFullAngle ? 0 : angle);
}

void CMainFrame::OnKeyDown(int32_t key) {
  if (!TvOut()) view.controls.ShowControls(1);
  // Asked once for the whole key. While a mode change is pending, no paging, scrolling or zooming
  // event is posted, but Back and Escape still work.
  bool pending = IsModeChangePending();
  ViewInfo info{};
  switch (key) {
    case plat::kKeyBack:
    case plat::kKeyEscape: view.controls.ControlsBackAction(); break;
    case plat::kKeyReturn:
      if (!pending) PostPlainEvent(TvOut() ? kEvFitWidth : kEvFitPage, 0, 0, 0, 0, 0, 0);
      break;
    case plat::kKeyLeft:
    case plat::kKeyRight: {
      bool left = key == plat::kKeyLeft;
      if (!pending) {
        EngineGetViewInfo(&info);
        // At the smallest zoom the left and right keys turn pages; above it they scroll by 40.
        // With TV-out they turn pages at any zoom.
        if (info.zoom == info.minZoom || TvOut())
          PostValueEvent(left ? kEvPreviousPage : kEvNextPage, 0);
        else
          PostStepEvent(left ? kEvScrollLeft : kEvScrollRight, 40, 0, 0, 0);
      }
      // The slide timer stops even if a pending mode change kept the event from being posted.
      plat::KillTimer(view.hwnd, kTimerSlide);
      break;
    }
    case plat::kKeyUp:
      if (!pending) {
        if (TvOut()) PostPlainEvent(kEvZoomIn, 0, 0, 0, 0, 0, 0);
        else PostStepEvent(kEvScrollUp, 40, 0, 0, 0);
      }
      break;
    case plat::kKeyDown:
      if (!pending) {
        if (TvOut()) PostPlainEvent(kEvZoomOut, 0, 0, 0, 0, 0, 0);
        else PostStepEvent(kEvScrollDown, 40, 0, 0, 0);
      }
      break;
    default: break;
  }
}

void CMainFrame::OnKeyUp(int32_t key) {
  if (!TvOut()) view.controls.ShowControls(1);
  if (key == plat::kKeyF4) {
    plat::Log("end key: close");
    if (TvOut()) plat::SendMessage(view.hwnd, kMsgOpenDocument, 0, 0);
    else plat::SendMessage(hwnd, plat::kMsgClose, 0, 0);
    return;
  }
  // F1 and F2 act only in the full-screen layout, and what they do depends on the view mode; mode
  // 0 has no case, so there they do nothing.
  if ((key != plat::kKeyF1 && key != plat::kKeyF2) || !m_bFullScreenLayout || IsModeChangePending()) return;
  bool left = key == plat::kKeyF1;
  switch (m_nViewMode) {
    case 1: PostPlainEvent(left ? kEvZoomIn : kEvZoomOut, 0, 0, 0, 0, 0, 0); break;
    case 2:
      // The first argument is the one OnSearch fills from searchUp, so F1 searches down and F2 up,
      // whatever direction was chosen in the dialog. The stored direction is not changed.
      PostSearchEvent(left ? 0 : 1, plat::Utf8FromText(view.searchText), view.matchCase, view.wholeWord);
      break;
    case 3:
      if (left) view.controls.SetSlideShowPaused(!view.controls.SlideShowPaused());
      else view.controls.EndSlideShowMode();
      break;
    default: break;
  }
}

void CMainFrame::OnCopyData(const plat::CopyData* cd) {
  // Copy data with another tag is passed over here without a log line; only a bad path under the
  // right tag is logged as refused.
  if (TvOut() || !cd || cd->tag != kHandOverTag) return;
  plat::Text path = HandedOverPath(cd);
  if (path.empty()) {
    plat::Log("hand-over refused");
    return;
  }
  // Handing over the document already shown does not open it again.
  if (!view.hwnd || path == view.documentPath) return;
  // The view is given this buffer's address, which stays valid after the method returns; the next
  // accepted hand-over overwrites the text.
  static plat::Text s_handedOver;  // the process-wide buffer the view opens from
  s_handedOver = path;
  plat::Log("open at hand-over " + plat::Utf8FromText(path));
  plat::SendMessage(view.hwnd, kMsgOpenDocument, 0, reinterpret_cast<intptr_t>(&s_handedOver));
}

void CMainFrame::SetViewMode(int32_t mode) {
  // Without this return a repeated call would lose the former mode: going 0, 2, 2 has to leave
  // m_nPrevViewMode at 0, not 2.
  if (mode == m_nViewMode) return;
  m_nPrevViewMode = m_nViewMode;
  m_nViewMode = mode;
  plat::Log("mode " + std::to_string(mode));
  if (mode >= 0 && mode <= 3) {
    view.controls.UpdateControlStates(0);
    if (!TvOut()) view.controls.ShowControls(1);
  }
  view.rectangleZoom = 0;
  if (!TvOut()) PostViewOptionsEvent(view.thumbnailEnabled ? 0 : 4, 1, 73, 0, 0, mode != 0 ? 35 : 8);
}

// Sets the task bar, menu bar, toolbar, frame and view for one of the two layouts. The frame is
// moved before the view because moving the frame can run OnWindowPosChanged, which still lays the
// view out by the old flag; the later move gives the view its final place.
void CMainFrame::ApplyLayout(int full) {
  int32_t w = ScreenW(), h = ScreenH(), top = StatusTop();
  plat::SetForegroundWindow(hwnd);
  if (full) {
    plat::SetTaskBarShown(false);
    if (menuBar.hwnd) plat::ShowWindow(menuBar.hwnd, false);
    plat::MoveWindow(hwnd, 0, 0, w, h, true);
    plat::ShowWindow(toolbar.hwnd, false);
    plat::MoveWindow(view.hwnd, 0, 0, w, h, true);
    m_bFullScreenLayout = 1;
  } else {
    plat::SetTaskBarShown(true);
    if (menuBar.hwnd) plat::ShowWindow(menuBar.hwnd, true);
    int32_t bar = MenuBarHeight();
    plat::MoveWindow(hwnd, 0, top, w, h - top, true);
    plat::ShowWindow(toolbar.hwnd, true);
    // With a 320-pixel screen, a top of 26 and a menu bar of 26, the view gets 268 less the
    // toolbar's height.
    plat::MoveWindow(view.hwnd, 0, kToolbarHeight, w, h - top - bar - kToolbarHeight, true);
    m_bFullScreenLayout = 0;
  }
  plat::Log(full ? "layout full screen" : "layout windowed");
}

// Only tells the engine the new size; no window moves until ApplyLayout is called.
void CMainFrame::OnFullScreen() {
  plat::SetFocus(hwnd);
  PostScreenSizeEvent(ScreenW(), ScreenH(), 0, 0);
}

void CMainFrame::LeaveFullScreen() {
  m_bResizePending = 1;
  // The same height that ApplyLayout gives the windowed view; change the two together or the
  // rendered frame will not fit the window.
  PostScreenSizeEvent(ScreenW(), ScreenH() - StatusTop() - MenuBarHeight() - kToolbarHeight, 0, 0);
}

void CMainFrame::OnSlideShow() {
  ViewInfo info{};
  EngineGetViewInfo(&info);
  // The page and the flag are stored before OnFullScreen posts the size, so they are in place when
  // the engine answers.
  m_nSlideStartPage = info.pageShown;
  m_bStartPresentation = 1;
  OnFullScreen();
}

void CMainFrame::OnSearch() {
  SearchChoice choice{view.searchText, view.searchUp, view.matchCase, view.wholeWord};
  // Cancelling, or confirming an empty text, keeps the view's former search text and options.
  if (RunSearchDialog(hwnd, &choice) != plat::kAnswerOk || choice.text.empty()) return;
  view.searchText = choice.text;
  view.searchUp = choice.searchUp;
  view.matchCase = choice.matchCase;
  view.wholeWord = choice.wholeWord;
  // From mode 0 the search is not posted here: the flag records it and the full-screen size is
  // asked for first. In any other mode the search goes to the engine at once.
  if (m_nViewMode == 0) {
    m_bStartSearch = 1;
    OnFullScreen();
  } else {
    SetViewMode(2);
    PostSearchEvent(view.searchUp, plat::Utf8FromText(view.searchText), view.matchCase, view.wholeWord);
  }
}

void CMainFrame::OnGoToPage() {
  int32_t page = 0;
  if (RunGoToPageDialog(hwnd, &page) != plat::kAnswerOk) return;
  ViewInfo info{};
  EngineGetViewInfo(&info);
  // Nothing typed arrives as 0 and becomes page 1; 50 in a 12-page document becomes 12. The inner
  // max keeps the upper bound at 1 when the page count is 0, as std::clamp needs its bounds in
  // order.
  PostValueEvent(kEvGoToPage, std::clamp(page, 1, std::max(1, info.pageCount)));
}

void CMainFrame::OnDelete() {
  int32_t answer = plat::MessageBox(view.hwnd, LoadShellString(kStrDeleteConfirm), LoadShellString(kStrDeleteCaption),
                                    plat::kBoxYesNo);
  if (answer != plat::kAnswerYes) return;
  // The document is ended first, then only the file it was shown from goes.
  // The file the engine opened: the shown path turned '\\' into '/', which
  // on this system may name another file.
  std::string path = view.openedPath;
  PostEndEvent(1);
  // A failed delete is merely not logged; the frame closes or reopens all the same.
  if (plat::DeleteFile(path)) plat::Log("deleted " + path);
  CloseOrReopen();
}

// A frame started with a document on its command line closes; one started without asks the view to
// open another, with the message OnCreate posts.
void CMainFrame::CloseOrReopen() {
  if (!g_App.commandLine.empty()) plat::SendMessage(hwnd, plat::kMsgClose, 0, 0);
  else plat::SendMessage(view.hwnd, kMsgOpenDocument, 0, 0);
}

void CMainFrame::OnInitMenuPopup(const void* menu) {
  plat::MenuHandle page = plat::SubMenu(menuBar.GetButtonMenu(1), 1);
  // The message comes for every popup of the bar; only the page submenu, known by its handle, has
  // its items greyed from the engine's present state.
  if (!page || page.get() != menu) return;
  ViewInfo info{};
  EngineGetViewInfo(&info);
  GreyPageItems(page, info);
}

void CMainFrame::OnWindowPosChanged(const plat::WindowPos* pos) {
  int32_t w = ScreenW(), h = ScreenH();
  // boldFont doubles as the sign that the children are usable: OnCreate moves the frame before
  // making it, and ReleaseChildren resets it, so position changes at either end of the frame's
  // life skip this.
  if (boldFont) view.controls.Relayout();
  if (m_bFullScreenLayout) {
    plat::MoveWindow(toolbar.hwnd, 0, 0, w, kToolbarHeight, false);
    plat::MoveWindow(view.hwnd, 0, 0, w, h, false);
  } else {
    plat::MoveWindow(toolbar.hwnd, 0, 0, w, kToolbarHeight, false);
    plat::MoveWindow(view.hwnd, 0, kToolbarHeight, w, h - kToolbarHeight - MenuBarHeight() - StatusTop(), false);
  }
  // Only a changed width counts as a screen turn; a change of height alone keeps the present
  // frame.
  if (boldFont && view.backBuffer.Exists() && pos && view.backBuffer.Width() != pos->cx && !TvOut()) {
    plat::Rect c = plat::GetClientRect(view.hwnd);
    int32_t cw = c.Width(), ch = c.Height();
    // The size goes in by pointer and is used afterwards as the engine left it, so SetFrame must
    // get cw and ch, not the client rectangle.
    uint16_t* pixels = EngineAdjustScreenSize(0, &cw, &ch, EngineNotify);
    plat::Log("screen turn: re-render " + std::to_string(cw) + "x" + std::to_string(ch));
    view.SetFrame(pixels, cw, ch);
  }
  plat::Text goTo = LoadShellString(kStrGoToPage);
  plat::WindowId dlg = plat::FindWindowOf(u"Dialog", &goTo);
  if (dlg && g_GoToMoveGuard) {
    // Moving the dialog can lead back into this method; the guard stops a second move. On a
    // 240x320 screen the dialog lands at x 40 and y 52.
    g_GoToMoveGuard = false;
    plat::MoveWindow(dlg, (w - kGoToWidth) / 2, (h - kGoToHeight) / 4, kGoToWidth, kGoToHeight, false);
    g_GoToMoveGuard = true;
  }
}

void CMainFrame::OnActivate(uint32_t state) {
  if (state == plat::kInactive) {
    PostCodeEvent(kEvPause);
    if (TvOut() && plat::ReadSetting(kKeyTvOutDriver, kValueFileApp).value_or(0))
      plat::SendMessage(hwnd, plat::kMsgClose, 0, 0);
  } else {
    PostCodeEvent(kEvResume);
    // Applies the layout already in force, which shows or hides the task bar again to match after
    // another window was in front.
    ApplyLayout(m_bFullScreenLayout);
  }
}

// ShellWindowProc clears a child's hwnd when its destroy message has been handled, so the second
// run, from OnDestroy, skips the windows that OnClose already destroyed.
void CMainFrame::ReleaseChildren() {
  view.controls.Destroy();
  toolbar.OnDestroy();
  if (view.hwnd) plat::DestroyWindow(view.hwnd);
  if (toolbar.hwnd) plat::DestroyWindow(toolbar.hwnd);
  boldFont.reset();
  pointFont.reset();
}


// The menu bar is left to OnDestroy, which follows when the default handling of the close message
// destroys the window.
void CMainFrame::OnClose() {
  ReleaseChildren();
  PostEndEvent(1);
  if (TvOut()) {
    ApplyTvOut(this, 0);
    WatchRegistry(this, 0);
  }
  plat::Log("close");
}

void CMainFrame::OnDestroy() {
  ReleaseChildren();
  menuBar.Destroy();
  WatchRegistry(this, 0);
  plat::Log("destroy");
  plat::PostQuitMessage(0);
}
