/*
 * Lays out, paints and runs the page strip above the view. LayoutToolbar works out the positions
 * from a width, and Place stores the text rectangles and creates or moves the buttons; painting
 * and invalidation then use those rectangles. The owner-drawn buttons report back through
 * HandleMessage, which has OnDrawItem pick a picture and OnCommand post a page event to the
 * engine. The document's state is read from the main frame's view, and only after a check that the
 * frame exists.
 */
#include "shell/toolbar/main_toolbar.h"

#include <cstdio>

#include "platform/system/metrics.h"
#include "platform/window/button.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/frame/main_frame.h"
#include "shell/framework/drawing.h"
#include "shell/notify/event_posting.h"

namespace {

// Negative, so the layout subtracts the result to move right from the left edge.
constexpr double kFileNameShare = -0.35417;
constexpr int32_t kButtonOffsets[4] = {102, 76, 50, 24};  // from the right edge: first, previous, next, last
constexpr int32_t kButtonIds[4] = {kCmdToolbarFirst, kCmdToolbarPrevious, kCmdToolbarNext, kCmdToolbarLast};
constexpr plat::Colour kWhite = plat::Rgb(255, 255, 255);
constexpr plat::Colour kBlack = plat::Rgb(0, 0, 0);

struct ButtonImages {
  int32_t id, portraitNormal, portraitPressed, landscapeNormal, landscapePressed;
};
constexpr ButtonImages kImages[] = {
    {kCmdToolbarFirst, 610, 609, 645, 644},    {kCmdToolbarPrevious, 617, 616, 649, 648},
    {kCmdToolbarNext, 621, 620, 651, 650},     {kCmdToolbarLast, 613, 612, 647, 646},
    {kCmdToolbarClose, 653, 652, 643, 642},
};

}  // namespace

// For a width of 240, c is -85: the file name runs from 9 to 94, the counter from 99 to 133, and
// the buttons start at 138, 164, 190 and 216.
ToolbarLayout LayoutToolbar(int32_t width) {
  ToolbarLayout l;
  int32_t c = int32_t(width * kFileNameShare);
  l.fileName = plat::Rect{9, 6, 9 - c, 19};
  l.counter = plat::Rect{14 - c, 6, width - 107, 19};
  for (int i = 0; i < 4; ++i) l.buttonX[i] = width - kButtonOffsets[i];
  return l;
}

void CMainToolBar::OnCreate(const plat::CreateInfo*) { Place(plat::GetClientRect(hwnd).Width(), true); }

// create is true only from OnCreate. Later calls move the existing buttons, so their enabled state
// is kept.
void CMainToolBar::Place(int32_t width, bool create) {
  ToolbarLayout l = LayoutToolbar(width);
  fileNameRect = l.fileName;
  counterRect = l.counter;
  for (int i = 0; i < 4; ++i) {
    if (create) {
      // The buttons start disabled; UpdateButtons enables them once a document is shown.
      buttons[i] = plat::CreateWindowOf(plat::kButtonClass, u"",
                                        plat::kStyleChild | plat::kStyleVisible | plat::kStyleDisabled |
                                            plat::kStyleOwnerDraw,
                                        l.buttonX[i], kToolbarButtonY, kToolbarButtonW, kToolbarButtonH, hwnd,
                                        kButtonIds[i], nullptr);
    } else {
      plat::MoveWindow(buttons[i], l.buttonX[i], kToolbarButtonY, kToolbarButtonW, kToolbarButtonH, false);
    }
  }
}

intptr_t CMainToolBar::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::kMsgPaint: OnPaint(); return 1;
    case plat::kMsgLButtonDown: return 1;  // taps on the strip are swallowed
    case plat::kMsgDrawItem: OnDrawItem(reinterpret_cast<const plat::DrawItem*>(lParam)); return 1;
    case plat::kMsgWindowPosChanged:
      // Uses the screen's width, not the window's own. The 0 below lets the default handling of
      // the message follow.
      Place(plat::GetSystemMetric(plat::kMetricScreenWidth), false);
      return 0;
    case plat::kMsgCommand: {
      // The low 16 bits carry the control's id. The range test relies on the ids from first to
      // last being consecutive, with no other command between them.
      int32_t id = int32_t(wParam & 0xFFFF);
      if ((id >= kCmdToolbarFirst && id <= kCmdToolbarLast) || id == kCmdToolbarClose) {
        OnCommand(id);
        return 1;
      }
      return 0;
    }
    default: return 0;
  }
}

void CMainToolBar::OnPaint() {
  plat::PaintInfo p = plat::BeginPaint(hwnd);
  plat::Dc* dc = p.dc.get();
  plat::Rect client = plat::GetClientRect(hwnd);
  plat::FillRect(dc, client, kWhite);
  // Font, colour and text mode are put back by RestoreDc before the paint ends, so the frame's
  // font is not left selected in the device context.
  int32_t saved = plat::SaveDc(dc);
  plat::SetTextColour(dc, plat::GetSystemColour(plat::kColourHighlight));
  if (g_MainFrame) plat::SelectFont(dc, g_MainFrame->boldFont);
  plat::SetTransparentText(dc, true);
  if (g_MainFrame) {
    CMainLCD& view = g_MainFrame->view;
    DrawTextEllipsis(dc, view.GetFileName(), fileNameRect, plat::kTextSingleLine);
    if (view.documentShown) {
      ViewInfo info{};
      EngineGetViewInfo(&info);
      // Two numbers of up to 11 characters, the slash and the terminator take 24 bytes at most.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d/%d", info.pageShown, info.pageCount);
      plat::SetTextColour(dc, kBlack);
      DrawTextEllipsis(dc, plat::TextFromUtf8(buf), counterRect, plat::kTextSingleLine | plat::kTextRight);
    }
  }
  plat::RestoreDc(dc, saved);
  DrawLineSeg(dc, client.left, client.bottom - 1, client.right, client.bottom - 1, plat::kPenSolid, 1, kBlack);
  plat::EndPaint(hwnd, &p);
}

void CMainToolBar::OnDrawItem(const plat::DrawItem* item) {
  if (!item || !g_MainFrame) return;
  // There is no separate disabled picture: a disabled button looks pressed.
  bool pressed = item->itemState & (plat::kItemSelected | plat::kItemGrayed | plat::kItemDisabled);
  bool portrait = IsPortraitScreen();
  for (const ButtonImages& b : kImages) {
    if (b.id != item->controlId) continue;
    int32_t id = portrait ? (pressed ? b.portraitPressed : b.portraitNormal)
                          : (pressed ? b.landscapePressed : b.landscapeNormal);
    DrawBitmapInRect(item->dc, item->rect, g_MainFrame->view.controls.Image(id), 255);
  }
}

// On page 1 of 5 only next and last are enabled, on page 5 only first and previous. A one-page
// document, or none, disables all four.
void CMainToolBar::UpdateButtons(const ViewInfo& info) {
  bool shown = g_MainFrame && g_MainFrame->view.documentShown;
  bool back = shown && info.pageShown != 1;
  bool forward = shown && info.pageShown != info.pageCount;
  plat::EnableWindow(buttons[0], back);
  plat::EnableWindow(buttons[1], back);
  plat::EnableWindow(buttons[2], forward);
  plat::EnableWindow(buttons[3], forward);
}

void CMainToolBar::OnCommand(int32_t id) {
  // In the TV-out role a button does nothing but give the focus back.
  if (!g_App.m_bTvOutViewer) {
    switch (id) {
      case kCmdToolbarFirst: PostValueEvent(kEvFirstPage, 0); break;
      case kCmdToolbarPrevious: PostValueEvent(kEvPreviousPage, 0); break;
      case kCmdToolbarNext: PostValueEvent(kEvNextPage, 0); break;
      case kCmdToolbarLast: PostValueEvent(kEvLastPage, 0); break;
      case kCmdToolbarClose:
        if (g_MainFrame) g_MainFrame->CloseOrReopen();
        break;
    }
  }
  // A click moves the focus to the button; it goes back to the main frame so that keys reach it
  // again.
  if (g_MainFrame) plat::SetFocus(g_MainFrame->hwnd);
}

// No erase is asked for, since OnPaint fills the background itself.
void CMainToolBar::InvalidateFileName() { plat::InvalidateRect(hwnd, &fileNameRect, false); }
void CMainToolBar::InvalidateCounter() { plat::InvalidateRect(hwnd, &counterRect, false); }

// Runs from both OnDestroy and the destructor. Clearing each handle makes the second run do
// nothing.
void CMainToolBar::DestroyButtons() {
  for (plat::WindowId& b : buttons) {
    if (b) plat::DestroyWindow(b);
    b = plat::kNoWindow;
  }
  if (closeButton) plat::DestroyWindow(closeButton);
  closeButton = plat::kNoWindow;
}
