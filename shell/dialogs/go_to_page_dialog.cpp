#include "shell/dialogs/go_to_page_dialog.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/event/engine_event.h"
#include "platform/controls/edit_control.h"
#include "platform/system/input_panel.h"
#include "platform/system/metrics.h"
#include "shell/app/resources.h"
#include "shell/dialogs/title_band.h"

namespace {
constexpr int32_t kEditId = 1011;
constexpr int32_t kButtonRaise = 3;  // the buttons sit this far below the gap under the edit
constexpr size_t kReadUnits = 127;
constexpr int32_t kTextGap = 3;
constexpr int32_t kRightMargin = 9;
inline const plat::Text kPagesFace = u"Tahoma";
constexpr int32_t kFontSixths = 6;
}  // namespace

CGoToPageDialog::CGoToPageDialog(plat::WindowId parent) : ShellDialog(parent, kDialogGoToPage, false) {}

plat::Text CGoToPageDialog::PagesText(int32_t pageCount) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "/%d ", pageCount);
  return plat::TextFromUtf8(buf) + LoadShellString(kStrPages);
}

intptr_t CGoToPageDialog::OnInitDialog() {
  ShellDialog::OnInitDialog();
  m_hEdit = plat::GetControl(hwnd, kEditId);
  plat::WindowId ok = plat::GetControl(hwnd, kCmdOk), cancel = plat::GetControl(hwnd, plat::kAnswerCancel);
  plat::SetWindowText(hwnd, LoadShellString(kStrGoToPage));
  m_menuBar.Create(hwnd, 0);
  int32_t W = plat::GetSystemMetric(plat::kMetricScreenWidth), H = plat::GetSystemMetric(plat::kMetricScreenHeight);
  plat::MoveWindow(hwnd, (W - kGoToPageWidth) / 2, (H - kGoToPageHeight) / 4, kGoToPageWidth, kGoToPageHeight, true);
  plat::MoveWindow(m_hEdit, m_rcEdit.left, m_rcEdit.top, m_rcEdit.Width(), m_rcEdit.Height(), true);
  int32_t y = m_rcEdit.bottom + m_nGap + kButtonRaise;
  int32_t d = (kGoToPageWidth - 2 * m_nButtonWidth - m_nGap) / 2;
  plat::MoveWindow(ok, d, y, m_nButtonWidth, m_nButtonHeight, true);
  plat::MoveWindow(cancel, d + m_nButtonWidth + m_nGap, y, m_nButtonWidth, m_nButtonHeight, true);
  ViewInfo info{};
  EngineGetViewInfo(&info);
  plat::SetWindowText(m_hEdit, plat::TextFromUtf8(std::to_string(info.pageShown)));
  plat::EditSelectAll(m_hEdit);
  plat::SetFocus(m_hEdit);
  plat::SetInputPanel(plat::InputPanelAsk::kUp);
  return 1;
}

void CGoToPageDialog::Paint() {
  plat::PaintInfo p = plat::BeginPaint(hwnd);
  plat::Rect c = plat::GetClientRect(hwnd);
  // Its frame: the dialog floats over the page.
  plat::FrameRect(p.dc.get(), c, plat::Rgb(0, 0, 0));
  ViewInfo info{};
  EngineGetViewInfo(&info);
  plat::FontHandle f =
      plat::CreateFont(plat::GetSystemMetric(plat::kMetricLogPixelsY) / kFontSixths, kNormalWeight, kPagesFace);
  if (f) plat::SelectFont(p.dc.get(), f);
  plat::SetTextColour(p.dc.get(), plat::Rgb(0, 0, 0));
  plat::SetTransparentText(p.dc.get(), true);
  plat::DrawText(p.dc.get(), PagesText(info.pageCount),
                 plat::Rect{m_rcEdit.right + kTextGap, m_rcEdit.top, c.right - kRightMargin, m_rcEdit.bottom},
                 plat::kTextVCenter | plat::kTextSingleLine | plat::kTextEndEllipsis);
  plat::EndPaint(hwnd, &p);
}

int32_t ParsePageNumber(const plat::Text& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t n = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    n = n * 10 + (text[i] - u'0');
    if (n > int64_t(INT_MAX) + 1) n = int64_t(INT_MAX) + 1;  // stays past the range, never wraps
  }
  if (negative) n = -n;
  return int32_t(std::clamp<int64_t>(n, INT_MIN, INT_MAX));
}

void CGoToPageDialog::OnOK() {
  plat::Text t = plat::GetWindowText(m_hEdit).substr(0, kReadUnits);
  m_nPage = ParsePageNumber(t);
  plat::EndDialog(hwnd, plat::kAnswerOk);
}

void CGoToPageDialog::OnCancel() { plat::EndDialog(hwnd, plat::kAnswerCancel); }

intptr_t CGoToPageDialog::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case plat::kMsgPaint: Paint(); return 1;
    case plat::kMsgCommand: return OnOkCancelCommand(wParam) ? 1 : 0;  // 2, its Cancel button, the base takes
    case plat::kMsgDestroy:
      m_menuBar.Destroy();
      OnDestroy();
      plat::SetInputPanel(plat::InputPanelAsk::kForceDown);
      return 1;
  }
  return 0;
}
