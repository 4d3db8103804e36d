/*
 * Runs the document window: it keeps the newest frame in the back buffer, composes it off-screen
 * with the other layers, and turns pointer, command and timer messages into engine events. Frames
 * enter through SetFrame; the paint message leads to DrawAllObject, which draws to the window or,
 * with TV-out on, to the second display. A press, its moves and its release share pressX,
 * dragging, thumbnailPan and selection, and the release resets the first three. OpenDocumentDialog
 * posts the end, init and open events in that order.
 */
#include "shell/view/main_lcd.h"

#include <algorithm>
#include <cstdio>

#include "engine/event/engine_event.h"
#include "platform/device/idle_timer.h"
#include "platform/dialog/message_box.h"
#include "platform/menu/menu.h"
#include "platform/system/folders.h"
#include "platform/window/window_driver.h"
#include "shell/app/page_menu_items.h"
#include "shell/app/resources.h"
#include "shell/app/viewer_app.h"
#include "shell/device/device_integration.h"
#include "shell/dialogs/shell_dialogs.h"
#include "shell/frame/main_frame.h"
#include "shell/framework/drawing.h"
#include "shell/notify/event_posting.h"

namespace {

constexpr int32_t kScrollStep = 40;
constexpr int32_t kTvWidth = 640, kTvHeight = 480;
constexpr double kNoticeWidthShare = 0.95, kNoticeHeightShare = 0.25;
constexpr int32_t kNoticeMinHeight = 80;
constexpr plat::Colour kNoticeBack = plat::Rgb(240, 240, 240);
constexpr plat::Colour kBlack = plat::Rgb(0, 0, 0);
constexpr plat::Colour kWhite = plat::Rgb(255, 255, 255);
constexpr uint8_t kSelectionAlpha = 128;
constexpr size_t kCounterMax = 32;
// The page counter at the top right of the second display.
constexpr plat::Rect kTvCounterRect{0, 5, 635, 50};

bool TvOut() { return g_App.m_bTvOutViewer != 0; }

// Cuts the notice at each '#' and drops empty pieces: a##b# gives the two lines a and b, and an
// empty text gives none.
std::vector<plat::Text> SplitNotice(const plat::Text& text) {
  std::vector<plat::Text> lines;
  plat::Text cur;
  for (char16_t c : text) {
    if (c == u'#') {
      if (!cur.empty()) lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The view's thumbnail options: the placement and margins of the page
// thumbnail in the current mode.
int32_t ThumbnailMarginY(CMainFrame* f) { return f->m_nViewMode != 0 ? 35 : 8; }

}  // namespace

// Centres a box of 95% of the width and a quarter of the height, at least 80 high. For 800 x 480,
// two lines and a line height of 20, the box has left 21, top 180, right 779 and bottom 300. The
// first line is centred a third of the way down, so its top is 180 + 40 - 10 = 210; the caller
// adds lineHeight for each further line. With lines at 0 the division is by 1.
NoticeLayout LayoutNotice(int32_t width, int32_t height, int32_t lines, int32_t lineHeight) {
  int32_t w = int32_t(width * kNoticeWidthShare);
  int32_t h = std::max<int32_t>(int32_t(height * kNoticeHeightShare), kNoticeMinHeight);
  NoticeLayout n;
  n.box.left = int32_t((width - w) * 0.5 + 1.0);
  n.box.top = int32_t((height - h) * 0.5);
  n.box.right = int32_t((width - w) * 0.5 + w - 1.0);
  n.box.bottom = int32_t((height - h) * 0.5 + h);
  int32_t boxH = n.box.Height();
  n.firstLineTop = n.box.top + boxH / (lines + 1) - lineHeight / 2;
  return n;
}

void CMainLCD::OnCreate(const plat::CreateInfo* info) {
  m_width = info->rect.Width();
  m_height = info->rect.Height();
  AllocBackBuffer();
  backBuffer.Fill(kClearPixel);
  controls.Init(hwnd);
}

// Reads m_width and m_height, so set them first. On a refusal the old block is gone too, and
// painting falls back to bandColour.
void CMainLCD::AllocBackBuffer() {
  if (!backBuffer.Allocate(m_width, m_height))
    plat::Log("back buffer refused: " + std::to_string(m_width) + "x" + std::to_string(m_height));
}

intptr_t CMainLCD::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int32_t x = plat::PointX(lParam), y = plat::PointY(lParam);
  switch (message) {
    case plat::kMsgPaint: OnPaint(); return 1;
    case plat::kMsgCommand: return OnCommand(int32_t(wParam & 0xFFFF));
    case plat::kMsgTimer: OnTimer(uint32_t(wParam)); return 1;
    case plat::kMsgMouseMove: OnMouseMove(x, y); return 1;
    case plat::kMsgLButtonDown: OnLButtonDown(x, y); return 1;
    case plat::kMsgLButtonUp: OnLButtonUp(x, y); return 1;
    case plat::kMsgLButtonDblClk: OnLButtonDblClk(); return 1;
    case kMsgShowBox: OnMessageBox(int32_t(lParam)); return 0;
    case kMsgSetMenuBar: OnSetMenuBar(int32_t(lParam)); return 0;
    // lParam points to the path, or is 0 to ask the user. The text must live until the message is
    // handled, so a caller with a local text has to send it, not post it.
    case kMsgOpenDocument: OpenDocumentDialog(reinterpret_cast<const plat::Text*>(lParam)); return 0;
    case kMsgShowPath:
      if (g_MainFrame) g_MainFrame->toolbar.InvalidateFileName();
      return 0;
    case kMsgPageCounter: OnPageCounter(int32_t(wParam), int32_t(lParam)); return 0;
    case kMsgSearchResultBox:
      plat::MessageBox(hwnd, LoadShellString(int32_t(lParam)), LoadShellString(kStrSearch), plat::kBoxIconInformation);
      PostSearchEvent(2, std::string(), 0, 0);
      return 0;
    default: return 0;
  }
}

void CMainLCD::OnPaint() {
  plat::PaintInfo p = plat::BeginPaint(hwnd);
  DrawAllObject(p.dc.get(), p.rect);
  plat::EndPaint(hwnd, &p);
}

intptr_t CMainLCD::OnCommand(int32_t id) {
  CMainFrame* f = g_MainFrame;
  switch (id) {
    case kCmdFitWidth: PostPlainEvent(kEvFitWidth, 0, 0, 0, 0, 0, 0); return 1;
    case kCmdFitPage: PostPlainEvent(kEvFitPage, 0, 0, 0, 0, 0, 0); return 1;
    case kCmdThumbnail:
      thumbnailEnabled = !thumbnailEnabled;
      // A pending thumbnail timer would otherwise post its own view options later and override the
      // ones posted here.
      plat::KillTimer(hwnd, kTimerThumbnail);
      if (!TvOut() && f) PostViewOptionsEvent(thumbnailEnabled ? 0 : 4, 1, 73, 1, 0, ThumbnailMarginY(f));
      return 1;
    default: return f ? f->OnCommand(id) : 0;
  }
}

// pixels holds width x height values without row padding. The copy comes before the foreground
// test, so a frame that arrives behind another window is kept, only without a repaint request.
void CMainLCD::SetFrame(const uint16_t* pixels, int32_t width, int32_t height) {
  if (!pixels || !backBuffer.Exists()) return;
  if (width != m_width || height != m_height) {
    m_width = width;
    m_height = height;
    AllocBackBuffer();
    if (!backBuffer.Exists()) return;  // a frame the buffer cannot hold is dropped
  }
  // Row by row into the buffer's stride: rows of an odd width are padded.
  backBuffer.CopyFrame(pixels);
  CMainFrame* f = g_MainFrame;
  if (f && plat::GetForegroundWindow() == f->hwnd) {
    if (f->m_nViewMode != 3 && !TvOut()) controls.ShowControls(1);
    controls.UpdateControlStates(0);
    plat::InvalidateRect(hwnd, nullptr, false);
  }
}

void CMainLCD::ShowNotice(const plat::Text& text, uint32_t ms) {
  noticeText = text;
  noticeVisible = 1;
  plat::Log("notice " + plat::Utf8FromText(text));
  if (ms) plat::SetTimer(hwnd, kTimerNotice, ms);
  plat::InvalidateRect(hwnd, nullptr, false);
}

// The timer repeats, so it is killed at its first firing. The flag is cleared in any case, but a
// repaint is requested only when the frame window is in front and the notice was showing.
void CMainLCD::HideNotice() {
  plat::KillTimer(hwnd, kTimerNotice);
  if (g_MainFrame && plat::GetForegroundWindow() == g_MainFrame->hwnd && noticeVisible) {
    noticeVisible = 0;
    plat::InvalidateRect(hwnd, nullptr, false);
  }
  noticeVisible = 0;
}

// Draws the buffer shifted by the current drag and narrows the source by the same amount.
// Unstretched, with m_width 800 and dx 30, columns 0 to 769 land at 30 to 799; with dx -30,
// columns 30 to 799 land at 0 to 769. Each draw that has a buffer also refreshes returnZoom from
// the engine's minimum zoom.
void CMainLCD::DrawBackBuffer(plat::Dc* dc, const plat::Rect& paint) {
  if (!backBuffer.Exists()) return;
  ViewInfo info{};
  EngineGetViewInfo(&info);
  int32_t dx = 0, dy = 0;
  if (documentShown) {
    // A dragged page moves only towards edges it has room for.
    if ((dragX > 0 && (info.edgeFlags & 1)) || (dragX < 0 && (info.edgeFlags & 4))) dx = dragX;
    if ((dragY > 0 && (info.edgeFlags & 2)) || (dragY < 0 && (info.edgeFlags & 8))) dy = dragY;
    if (searchStatus == 3 || searchStatus == 32) dx = dy = 0;
  }
  returnZoom = info.minZoom;
  // The shift uncovers a strip that the blit below does not touch.
  if (dx || dy) plat::FillRect(dc, paint, bandColour);
  plat::Rect client = plat::GetClientRect(hwnd);
  int32_t cw = client.Width(), ch = client.Height();
  // TV-out draws at the frame's own size. The handset window stretches a frame whose size differs
  // from the client area.
  bool stretch = !TvOut() && (cw != m_width || ch != m_height);
  int32_t destW = stretch ? cw - std::abs(dx) : m_width - std::abs(dx);
  int32_t destH = stretch ? ch - std::abs(dy) : m_height - std::abs(dy);
  int32_t srcW = m_width - std::abs(dx), srcH = m_height - std::abs(dy);
  if (destW <= 0 || destH <= 0 || srcW <= 0 || srcH <= 0) return;
  // Source rows count from the bottom of the (bottom-up) bitmap; the
  // destination's negative height shows the buffer's first row on top.
  int32_t srcX = dx < 0 ? -dx : 0, srcY = dy > 0 ? dy : 0;
  int32_t destX = dx > 0 ? dx : 0, destY = dy > 0 ? dy : 0;
  plat::StretchDib(dc, destX, destY + destH, destW, -destH, srcX, srcY, srcW, srcH, backBuffer.Pixels(),
                   backBuffer.Info());
}

void CMainLCD::DrawSelection(plat::Dc* dc, const plat::Rect& paint) {
  if (pressX == -1 || !rectangleZoom) return;
  plat::Rect part = plat::Intersect(selection, paint);
  if (part.Empty()) return;
  FillRectAlpha(dc, kWhite, selection, kSelectionAlpha);
  // The lines invert the pixels below them, so they show on light and dark pages alike. The copy
  // mode must come back afterwards, because the notice and the controls are drawn with the same
  // context.
  plat::SetRop2(dc, plat::kRop2Not);
  DrawLineSeg(dc, selection.left, selection.top, selection.right, selection.top, plat::kPenDash, 1, kBlack);
  DrawLineSeg(dc, selection.right, selection.top, selection.right, selection.bottom, plat::kPenDash, 1, kBlack);
  DrawLineSeg(dc, selection.right, selection.bottom, selection.left, selection.bottom, plat::kPenDash, 1, kBlack);
  DrawLineSeg(dc, selection.left, selection.bottom, selection.left, selection.top, plat::kPenDash, 1, kBlack);
  plat::SetRop2(dc, plat::kRop2CopyPen);
}

void CMainLCD::DrawNotice(plat::Dc* dc) {
  if (!noticeVisible) return;
  plat::Rect client = plat::GetClientRect(hwnd);
  int32_t w = TvOut() ? kTvWidth : client.Width(), h = TvOut() ? kTvHeight : client.Height();
  std::vector<plat::Text> lines = SplitNotice(noticeText);
  int32_t lineH = plat::TextHeight(dc) + 2;
  NoticeLayout n = LayoutNotice(w, h, int32_t(lines.size()), lineH);
  plat::FillRect(dc, n.box, kNoticeBack);
  DrawFrameRect(dc, n.box, plat::kPenSolid, 1, kBlack);
  plat::SetTextColour(dc, kBlack);
  plat::SetTransparentText(dc, true);
  int32_t top = n.firstLineTop;
  for (const plat::Text& line : lines) {
    plat::DrawText(dc, line, plat::Rect{n.box.left, top, n.box.right, top + lineH},
                   plat::kTextCenter | plat::kTextSingleLine);
    top += lineH;
  }
}

void CMainLCD::DrawTvPageCounter(plat::Dc* dc) {
  if (!documentShown) return;
  ViewInfo info{};
  EngineGetViewInfo(&info);
  char buf[kCounterMax + 1];
  std::snprintf(buf, sizeof buf, "%d/%d", info.pageShown, info.pageCount);
  plat::SetTransparentText(dc, true);
  plat::DrawText(dc, plat::TextFromUtf8(buf), kTvCounterRect,
                 plat::kTextRight | plat::kTextSingleLine | plat::kTextNoPrefix);
  plat::SetTransparentText(dc, false);
}

// The TV-out role composes the whole frame for the second display; the
// handset's own window only shows white.
void CMainLCD::DrawOnSecondDisplay(plat::Dc* dc) {
  if (!m_hTVOutDC) return;
  plat::Rect all{0, 0, m_width, m_height};
  if (all.Empty()) return;
  if (!composeBitmap_ || composeBitmap_->width != m_width || composeBitmap_->height != m_height)
    composeBitmap_ = plat::CreateBitmap(m_width, m_height, bandColour);
  if (!composeBitmap_) return;
  plat::DcHandle mem = plat::CreateMemoryDc();
  plat::SelectBitmap(mem.get(), composeBitmap_);
  if (!backBuffer.Exists()) plat::FillRect(mem.get(), all, bandColour);
  DrawBackBuffer(mem.get(), all);
  DrawTvPageCounter(mem.get());
  DrawNotice(mem.get());
  controls.Paint(mem.get(), all);
  plat::BitBlt(m_hTVOutDC.get(), 0, 0, m_width, m_height, mem.get(), 0, 0);
  plat::FillRect(dc, plat::Rect{0, 0, kTvWidth, kTvHeight}, kWhite);
}

// Composes off-screen and copies only the paint rectangle, so the window never shows half-drawn
// layers. The calls are in stacking order: page, selection, notice, and the controls on top.
void CMainLCD::DrawAllObject(plat::Dc* dc, const plat::Rect& paint) {
  if (TvOut()) return DrawOnSecondDisplay(dc);
  plat::Rect client = plat::GetClientRect(hwnd);
  if (client.Empty()) return;
  // The composing bitmap is kept while the window keeps its size.
  if (!composeBitmap_ || composeBitmap_->width != client.Width() || composeBitmap_->height != client.Height())
    composeBitmap_ = plat::CreateBitmap(client.Width(), client.Height(), bandColour);
  if (!composeBitmap_) return;
  plat::DcHandle mem = plat::CreateMemoryDc();
  plat::SelectBitmap(mem.get(), composeBitmap_);
  if (!backBuffer.Exists()) plat::FillRect(mem.get(), paint, bandColour);  // else the buffer covers it
  DrawBackBuffer(mem.get(), paint);
  DrawSelection(mem.get(), paint);
  DrawNotice(mem.get());
  controls.Paint(mem.get(), paint);
  plat::BitBlt(dc, paint.left, paint.top, paint.Width(), paint.Height(), mem.get(), paint.left, paint.top);
}

plat::Rect CMainLCD::ThumbnailRect() const {
  int32_t r[8];
  EngineGetPageRect(r);
  return plat::MakeRect(r[4], r[5], r[6], r[7]);
}

// Offers the press to the controls first, then to the thumbnail, then to the tap-and-hold menu;
// what is left starts a page drag or a zoom rectangle. The controls are passed over while a drag
// is already running.
void CMainLCD::OnLButtonDown(int32_t x, int32_t y) {
  if (g_MainFrame) plat::SetFocus(g_MainFrame->hwnd);
  plat::Rect thumb = ThumbnailRect();
  if (!dragging && controls.Press(x, y)) return;
  if (thumb.Contains(x, y)) {
    thumbnailPan = 1;
    PostStepEvent(kEvPan, kScrollStep, x, y, 0);
    return;
  }
  if (documentShown && searchStatus != 3 && searchStatus != 32 && IsTapAndHold(hwnd, x, y)) {
    TrackContextMenu(x, y, kMenuTapAndHold);
    return;
  }
  dragging = 1;
  pressX = x;
  pressY = y;
  selection = plat::Rect{x, y, x, y};
  // The capture keeps moves and the release coming when the pointer leaves the window; OnLButtonUp
  // gives it back.
  plat::SetCapture(hwnd);
}

void CMainLCD::OnMouseMove(int32_t x, int32_t y) {
  if (thumbnailPan && ThumbnailRect().Contains(x, y)) {
    PostStepEvent(kEvPan, kScrollStep, x, y, 0);
    return;
  }
  // A pressX of -1 means that no press is being followed. During a page drag the engine is not
  // told to scroll: the shift is kept in dragX and dragY for DrawBackBuffer, and the scroll is
  // posted on release.
  if (pressX == -1) return;
  plat::Rect client = plat::GetClientRect(hwnd);
  if (rectangleZoom) {
    if (y < client.top) y = client.top;
    if (y >= client.bottom) y = client.bottom - 1;
    // Sorting the corners allows a drag in either direction: a press at (200, 150) and a move to
    // (120, 90) give 120, 90, 200, 150.
    selection = plat::Rect{std::min(pressX, x), std::min(pressY, y), std::max(pressX, x), std::max(pressY, y)};
    plat::InvalidateRect(hwnd, nullptr, false);
    controls.Move(x, y);
    return;
  }
  if (dragging) {
    ViewInfo info{};
    EngineGetViewInfo(&info);
    if (info.minZoom < info.zoom && client.Contains(x, y)) {
      int32_t nx = x - pressX, ny = y - pressY;
      if (nx != dragX || ny != dragY) {
        dragX = nx;
        dragY = ny;
        plat::InvalidateRect(hwnd, nullptr, false);
      }
    }
  }
  controls.Move(x, y);
}

// A release that a control takes posts nothing here and leaves rectangleZoom as it was. Any other
// release posts at most one event and ends the zoom-area mode. The press state is reset either
// way.
void CMainLCD::OnLButtonUp(int32_t x, int32_t y) {
  if (!controls.Release(x, y)) {
    if (dragging) {
      // The scroll is press minus release: a drag from x 100 to 130 posts -30, as moving the page
      // right shows what lies to its left.
      if (!rectangleZoom)
        PostStepEvent(kEvDrag, kScrollStep, pressX - x, pressY - y, 0);
      else
        PostPlainEvent(kEvZoomRect, 0, std::min(pressX, x), std::min(pressY, y), std::max(pressX, x),
                       std::max(pressY, y), 0);
    } else if (thumbnailPan && ThumbnailRect().Contains(x, y)) {
      PostStepEvent(kEvPan, kScrollStep, x, y, 0);
    }
    controls.ResetZoomAreaToggle(1);
    rectangleZoom = 0;
  }
  pressX = pressY = -1;
  thumbnailPan = 0;
  dragging = 0;
  plat::ReleaseCapture();
}

void CMainLCD::OnLButtonDblClk() {
  if (TvOut() && documentShown) PostValueEvent(kEvNextPage, 0);
}

void CMainLCD::TrackContextMenu(int32_t x, int32_t y, int32_t menuId) {
  if (TvOut()) {
    controls.ShowControls(1);
    return;
  }
  plat::MenuHandle menu = plat::LoadMenuResource(menuId);
  plat::MenuHandle popup = plat::SubMenu(menu, 0);
  if (!popup) return;
  ViewInfo info{};
  EngineGetViewInfo(&info);
  GreyPageItems(popup, info);
  int mode = g_MainFrame ? g_MainFrame->m_nViewMode : 0;
  plat::SetMenuItemGrayed(popup, kCmdSearch, mode == 2 || mode == 3);
  // The point goes on as the pointer message gave it.
  plat::TrackPopupMenu(popup, x, y, hwnd);
}

void CMainLCD::OnTimer(uint32_t id) {
  CMainFrame* f = g_MainFrame;
  switch (id) {
    case kTimerTick: PostTickEvent(); break;
    case kTimerThumbnail:
      // Timers repeat, so this one kills itself to fire once; the notice and slide timers are
      // killed in their handlers.
      plat::KillTimer(hwnd, kTimerThumbnail);
      if (TvOut()) PostViewOptionsEvent(1, 1, 8, 1, 0, 0);
      else if (f) PostViewOptionsEvent(1, 1, 73, 1, 0, ThumbnailMarginY(f));
      break;
    case kTimerNotice: HideNotice(); break;
    case kTimerSlide: SlideShowStep(); break;
    case kTimerControls: controls.ShowControls(0); break;
    case kTimerAwake: plat::SystemIdleTimerReset(); break;
    default: break;
  }
}

// Takes the show one step on, wrapping from the last page to the first. A show begun on page 1
// ends at the last page, one begun later ends on the page before its start. With 10 pages and
// start 4 it runs 4 to 10, then 1 to 3, where the test 4 == 3 + 1 ends it.
void CMainLCD::SlideShowStep() {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  ViewInfo info{};
  EngineGetViewInfo(&info);
  // Killed before the message box opens, so no further step fires while the user reads it.
  plat::KillTimer(hwnd, kTimerSlide);
  int32_t cur = info.pageShown, count = info.pageCount, start = f->m_nSlideStartPage;
  if ((cur == count && start == 1) || (start != 1 && start == cur + 1)) {
    plat::MessageBox(hwnd, LoadShellString(kStrEndSlideShow), LoadShellString(kStrSlideShow),
                     plat::kBoxIconInformation);
    controls.ControlsBackAction();
  } else if (cur == count) {
    slideWrapped = 1;
    PostValueEvent(kEvGoToPage, 1);
  } else if (f->m_nViewMode == 3) {
    PostValueEvent(kEvNextPage, 0);
  }
}

// TV-out goes off before the box is shown. Afterwards a program started with a command line
// closes; otherwise a full-screen layout in view mode 0 is left and the open dialog follows.
void CMainLCD::OnMessageBox(int32_t stringId) {
  CMainFrame* f = g_MainFrame;
  if (TvOut()) ApplyTvOut(f, 0);
  plat::MessageBox(hwnd, LoadShellString(stringId), LoadShellString(kStrTitle), plat::kBoxIconInformation);
  if (!f) return;
  if (!g_App.commandLine.empty()) {
    plat::SendMessage(f->hwnd, plat::kMsgClose, 0, 0);
    return;
  }
  if (f->m_bFullScreenLayout && f->m_nViewMode == 0) f->ApplyLayout(0);
  plat::SendMessage(hwnd, kMsgOpenDocument, 0, 0);
}

// With TV-out on the id is still remembered, though the bar is made with 0. In the full-screen
// layout neither the id nor the bar changes.
void CMainLCD::OnSetMenuBar(int32_t menuId) {
  CMainFrame* f = g_MainFrame;
  if (!f || menuId == f->m_nMenuBarId || f->m_bFullScreenLayout) return;
  f->m_nMenuBarId = menuId;
  f->menuBar.Recreate(TvOut() ? 0 : menuId);
}

// The numbers passed in count only in search state 32 and when both are nonzero; otherwise the
// engine's current view supplies them.
void CMainLCD::OnPageCounter(int32_t page, int32_t count) {
  if (!documentShown) return;
  if (searchStatus != 32 || page == 0 || count == 0) {
    ViewInfo info{};
    EngineGetViewInfo(&info);
    page = info.pageShown;
    count = info.pageCount;
  }
  controls.counterPage = page;
  controls.counterCount = count;
  char buf[kCounterMax + 1];
  std::snprintf(buf, sizeof buf, "%d/%d", page, count);
  pageCounterText = plat::TextFromUtf8(buf);
  if (g_MainFrame) g_MainFrame->toolbar.InvalidateCounter();
  controls.InvalidateCounter();
}

plat::Text CMainLCD::GetFileName() const {
  size_t slash = documentPath.rfind(u'/');
  return slash == plat::Text::npos ? documentPath : documentPath.substr(slash + 1);
}

// Ends the current document and opens another, chosen in a dialog when path is null. The end event
// goes out before the dialog runs, so cancelling cannot return to the old document and closes the
// frame window instead.
void CMainLCD::OpenDocumentDialog(const plat::Text* path) {
  CMainFrame* f = g_MainFrame;
  if (!f) return;
  PostEndEvent(1);
  if (TvOut()) ApplyTvOut(f, 0);
  plat::Text chosen;
  if (path) {
    chosen = *path;
  } else {
    FileOpenChoice choice;
    std::string doc = plat::Utf8FromText(documentPath);
    size_t slash = doc.rfind('/');
    if (!doc.empty() && slash != std::string::npos) {
      // The folder keeps its slash: /docs/a.ppt splits into /docs/ and a.ppt. Searching bytes
      // works because no multi-byte UTF-8 character contains the slash byte.
      choice.startFolder = doc.substr(0, slash + 1);
      choice.preselected = doc.substr(slash + 1);
    } else {
      choice.startFolder = plat::DocumentsFolder();
    }
    if (RunFileOpenDialog(hwnd, &choice) != plat::kAnswerOk) {
      plat::SendMessage(f->hwnd, plat::kMsgClose, 0, 0);
      return;
    }
    chosen = plat::TextFromUtf8(choice.chosen);
  }
  f->toolbar.InvalidateCounter();
  int32_t w, h;
  if (TvOut()) {
    if (!ApplyTvOut(f, 1)) return;  // no second display: the program ends
    // The buffer and the init event must agree on the size, which for the second display is fixed
    // and independent of the window.
    m_width = kTvWidth;
    m_height = kTvHeight;
    AllocBackBuffer();
    w = kTvWidth;
    h = kTvHeight;
  } else {
    f->ApplyLayout(0);
    plat::Rect c = plat::GetClientRect(hwnd);
    w = c.Width();
    h = c.Height();
  }
  PostInitEvent(w, h, 0, 1, 0, 16);
  f->SetViewMode(0);
  f->m_bStartFullScreen = f->m_bStartSearch = f->m_bResizePending = f->m_bStartPresentation = 0;
  // From here to the fill, what belongs to the old document is dropped: search, flags, timers and
  // the last frame, which would otherwise carry over into the new one.
  searchStatus = 2;
  searchText.clear();
  slideWrapped = memoryWarningShown = thumbnailPan = noticeVisible = 0;
  documentPath = chosen;
  plat::KillTimer(hwnd, kTimerThumbnail);
  plat::KillTimer(hwnd, kTimerNotice);
  plat::KillTimer(hwnd, kTimerSlide);
  backBuffer.Fill(kClearPixel);
  // Kept in a member, so the text given to the open event outlives this call.
  openedPath = plat::Utf8FromText(documentPath);
  PostOpenEvent(openedPath, 0, 0, 0, 0);
  plat::SendMessage(hwnd, kMsgShowPath, 0, 0);
  plat::SendMessage(hwnd, kMsgSetMenuBar, 0, kMenuOpening);
}
