/*
 * Runs the search dialog's controls: OnInitDialog fills them from the fields given to the
 * constructor, and OnOK reads them back into the same fields before it ends the dialog.
 * RunSearchDialog picks the fields up once DoModal has returned, so they must be complete by then.
 * OnCancel leaves them untouched. Both endings put the input panel away that OnInitDialog raised.
 */
#include "shell/dialogs/search_dialog.h"

#include "platform/controls/dialog_button.h"
#include "platform/system/input_panel.h"
#include "shell/app/resources.h"
#include "shell/dialogs/title_band.h"

namespace {
constexpr int32_t kEditId = 1005, kWholeWordId = 1006, kMatchCaseId = 1007, kUpId = 1008, kDownId = 1009;
constexpr size_t kReadUnits = 255;
constexpr int32_t kTitleRight = 50, kTitleBottom = 18;
}  // namespace

// Takes whole characters until the next would pass 127 bytes, then stops, so the result is a
// prefix of the text. Forty-two Hangul syllables of 3 bytes make 126; a 43rd would make 129 and is
// left out, even if a 1-byte letter follows it.
plat::Text CutSearchText(const plat::Text& text) {
  plat::Text out;
  size_t bytes = 0;
  for (size_t i = 0; i < text.size();) {
    // One character: a surrogate pair stays whole.
    size_t n = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                   ? 2
                   : 1;
    size_t b = plat::Utf8FromText(text.substr(i, n)).size();
    if (bytes + b > kSearchTextBytes) break;
    bytes += b;
    out += text.substr(i, n);
    i += n;
  }
  return out;
}

CSearchDialog::CSearchDialog(plat::WindowId parent, const plat::Text& text, int32_t up, int32_t matchCase,
                             int32_t wholeWord)
    : ShellDialog(parent, kDialogSearch, true),
      m_strText(text),
      m_nDirection(up),
      m_bMatchCase(matchCase),
      m_bWholeWord(wholeWord) {}

intptr_t CSearchDialog::OnInitDialog() {
  ShellDialog::OnInitDialog();
  m_menuBar.Create(hwnd, kMenuDialogOkCancel);
  plat::SetButtonCheck(plat::GetControl(hwnd, kWholeWordId), m_bWholeWord != 0);
  plat::SetButtonCheck(plat::GetControl(hwnd, kMatchCaseId), m_bMatchCase != 0);
  plat::CheckRadioButton(hwnd, kUpId, kDownId, m_nDirection == 1 ? kUpId : kDownId);
  plat::WindowId edit = plat::GetControl(hwnd, kEditId);
  plat::SetWindowText(edit, m_strText);
  plat::SetFocus(edit);
  plat::SetInputPanel(plat::InputPanelAsk::kUp);
  return 1;
}

void CSearchDialog::OnOK() {
  // Well-formed text costs at least one byte a unit, so the 127-byte cut falls before the 255-unit
  // limit and a surrogate pair split at that limit does not survive.
  m_strText = CutSearchText(plat::GetWindowText(plat::GetControl(hwnd, kEditId)).substr(0, kReadUnits));
  m_bWholeWord = plat::ButtonChecked(plat::GetControl(hwnd, kWholeWordId)) ? 1 : 0;
  m_bMatchCase = plat::ButtonChecked(plat::GetControl(hwnd, kMatchCaseId)) ? 1 : 0;
  m_nDirection = plat::ButtonChecked(plat::GetControl(hwnd, kUpId)) ? 1 : 0;
  plat::SetInputPanel(plat::InputPanelAsk::kForceDown);
  plat::EndDialog(hwnd, plat::kAnswerOk);
}

void CSearchDialog::OnCancel() {
  plat::SetInputPanel(plat::InputPanelAsk::kForceDown);
  plat::EndDialog(hwnd, plat::kAnswerCancel);
}

intptr_t CSearchDialog::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case plat::kMsgPaint: {
      plat::PaintInfo p = plat::BeginPaint(hwnd);
      DrawTitleBand(p.dc.get(), plat::GetClientRect(hwnd), LoadShellString(kStrSearch), kTitleRight, kTitleBottom, 0);
      plat::EndPaint(hwnd, &p);
      return 1;
    }
    case plat::kMsgCommand: return OnOkCancelCommand(wParam) ? 1 : 0;
    // The 0 lets DialogProc go on to ShellDialog::OnDestroy, which brings the frame back to the
    // front.
    case plat::kMsgDestroy: m_menuBar.Destroy(); return 0;
  }
  return 0;
}
