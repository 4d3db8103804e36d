#include "shell/dialogs/file_dialog.h"

#include "platform/controls/list_view.h"
#include "platform/gdi/icon.h"
#include "platform/system/folders.h"
#include "platform/system/metrics.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"

namespace {

constexpr int32_t kListId = 1004;
constexpr int32_t kFocusSourceId = 1000;
constexpr size_t kRowTextUnits = 520;
inline const plat::Text kColumnTitle = u"Name";
inline const plat::Text kHeaderIndent = u"  ";

int32_t HeaderHeight() {
  return plat::GetSystemMetric(plat::kMetricCaptionHeight) + plat::GetSystemMetric(plat::kMetricDialogFrameHeight);
}

}  // namespace

FileDialog::FileDialog(plat::WindowId parent)
    : ShellDialog(parent, kDialogFileOpen, true),
      m_nHeaderHeight(HeaderHeight()),
      m_handlers(BuildFileTypeHandlerTable()),
      m_list(SupportedExtensionText(m_handlers)) {
  m_imageList = plat::CreateImageList(kFileIconSide, kFileIconSide);
  // Icons 101.. in order, up to the first that does not load.
  for (int32_t i = 0; i < kIconCount; ++i) {
    plat::IconHandle icon = plat::LoadIconResource(kFirstFileIconId + i);
    if (!icon || plat::AddIconToList(m_imageList, icon) < 0) break;
  }
}

FileDialog::~FileDialog() { m_menuBar.Destroy(); }

int32_t FileDialog::DoModal(const std::string& startFolder, const std::string& preselect) {
  plat::Log("DoModal FileDialog ======");
  m_szResultPath = startFolder;
  m_szResultName = preselect;
  m_list.List(startFolder);
  m_history.push_back(startFolder);
  return ShellDialog::DoModal();
}

intptr_t FileDialog::OnInitDialog() {
  ShellDialog::OnInitDialog();
  m_menuBar.Create(hwnd, kMenuFileOpen);
  m_hList = plat::GetControl(hwnd, kListId);
  plat::SetWindowText(hwnd, LoadShellString(kStrTitle));
  if (!m_hList) {
    // Nothing to choose from: the dialog ends as cancelled.
    plat::EndDialog(hwnd, plat::kAnswerCancel);
    return 0;
  }
  plat::Rect c = plat::GetClientRect(hwnd);
  plat::MoveWindow(m_hList, 0, m_nHeaderHeight, c.Width(), c.Height() - m_nHeaderHeight, true);
  if (m_imageList) {
    plat::ListViewSetImageList(m_hList, m_imageList);
    plat::ListViewInsertColumn(m_hList, kColumnTitle, c.Width());
    m_nColumnWidth = c.Width();
  }
  FillList(m_list.Folder(), false);
  int32_t select = 0;
  const std::vector<FileEntry>& rows = m_list.Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == m_szResultName) {
      select = int32_t(i);
      break;
    }
  plat::ListViewSelect(m_hList, rows.empty() ? -1 : select);
  if (!rows.empty()) plat::Log("file dialog selects " + rows[size_t(select)].name);
  plat::ListViewEnsureVisible(m_hList, select);
  plat::SetFocus(m_hList);
  m_prevListProc = plat::SubclassWindow(m_hList, ListProc);
  return 1;
}

void FileDialog::FillList(const std::string& folder, bool selectFirst) {
  m_list.List(folder);
  plat::Log("file dialog " + folder + " rows " + std::to_string(m_list.Rows().size()));
  if (!m_hList) return;
  plat::ListViewDeleteAllItems(m_hList);
  const std::vector<FileEntry>& rows = m_list.Rows();
  if (!plat::ListViewHasColumn(m_hList)) return;  // without images the dialog shows no rows
  int32_t width = m_nColumnWidth;
  if (int32_t(rows.size()) > plat::ListViewCountPerPage(m_hList)) width -= plat::ListViewScrollBarWidth();
  plat::ListViewSetColumnWidth(m_hList, width);
  for (size_t i = 0; i < rows.size(); ++i) plat::ListViewInsertItem(m_hList, int32_t(i), rows[i].shown, rows[i].icon);
  if (selectFirst && !rows.empty()) plat::ListViewSelect(m_hList, 0);
  plat::SetFocus(m_hList);
}

void FileDialog::Enter(const std::string& folder) {
  FillList(folder, true);
  plat::InvalidateRect(hwnd, nullptr, false);
  m_history.push_back(folder);
}

int32_t FileDialog::ActivateSelected() {
  int32_t i = m_hList ? plat::ListViewSelectionMark(m_hList) : -1;
  const std::vector<FileEntry>& rows = m_list.Rows();
  if (i < 0 || i >= int32_t(rows.size())) return kRefused;
  m_nSelected = i;
  const FileEntry& e = rows[size_t(i)];
  const std::string& folder = m_list.Folder();
  if (e.kind == kParentRow) {
    Enter(ParentFolder(folder));
    return kEnteredParent;
  }
  const std::string path = folder + e.name;
  // A path past the handset's buffers would be cut, and a cut path names
  // another file or folder; a name that is not UTF-8 would reach the
  // engine mended, naming another file too. Such rows stay shown only.
  bool fits = FitsPathBuffer(e.kind == kFolderRow ? path + "/" : path);
  if (!fits || (e.kind == kFileRow && !IsValidUtf8(path))) {
    plat::Log(std::string("file dialog refuses ") + (fits ? "a name that is not UTF-8" : "a path too long"));
    plat::MessageBeep();
    return kRefused;
  }
  if (e.kind == kFolderRow) {
    Enter(path + "/");
    return kEnteredFolder;
  }
  m_szResultPath = path;
  m_szResultName = e.name;
  return kChoseFile;
}

void FileDialog::GoBack() {
  if (!m_history.empty()) m_history.pop_back();
  if (m_history.empty()) {
    plat::EndDialog(hwnd, plat::kAnswerCancel);
    return;
  }
  FillList(m_history.back(), true);
  plat::InvalidateRect(hwnd, nullptr, false);
}

void FileDialog::OnOK() {
  if (ActivateSelected() != kChoseFile) return;
  plat::Log("OnOk FileDialog ======");
  plat::EndDialog(hwnd, plat::kAnswerOk);
}

void FileDialog::OnCancel() {
  plat::Log("OnCancel FileDialog ======");
  plat::EndDialog(hwnd, plat::kAnswerCancel);
}

void FileDialog::OnSize(int32_t width, int32_t height) {
  if (!m_hList) return;
  int32_t listH = height - m_nHeaderHeight;
  plat::MoveWindow(m_hList, 0, m_nHeaderHeight, width, listH, true);
  int32_t rowH = plat::ListViewRowHeight(m_hList);
  int32_t count = plat::ListViewItemCount(m_hList);
  m_nColumnWidth = width;
  if (count > 0 && rowH > 0 && count > listH / rowH) m_nColumnWidth -= plat::ListViewScrollBarWidth();
  plat::ListViewSetColumnWidth(m_hList, m_nColumnWidth);
}

void FileDialog::PaintHeader() {
  plat::PaintInfo p = plat::BeginPaint(hwnd);
  plat::Rect c = plat::GetClientRect(hwnd);
  plat::Rect band{c.left, c.top, c.right, m_nHeaderHeight - 1};
  plat::FillRect(p.dc.get(), band, plat::GetSystemColour(plat::kColourScrollBar));
  plat::SetTextColour(p.dc.get(), plat::Rgb(0, 0, 0));
  plat::SetTransparentText(p.dc.get(), true);
  plat::DrawText(p.dc.get(), kHeaderIndent + plat::TextFromUtf8(m_list.Folder()), band,
                 plat::kTextVCenter | plat::kTextSingleLine | plat::kTextNoClip | plat::kTextNoPrefix);
  plat::FillRect(p.dc.get(), plat::Rect{c.left, m_nHeaderHeight - 1, c.right, m_nHeaderHeight}, plat::Rgb(0, 0, 0));
  plat::EndPaint(hwnd, &p);
}

void FileDialog::DrawRow(const plat::DrawItem* item) {
  plat::Dc* dc = item->dc;
  bool selected = (item->itemState & plat::kItemSelected) != 0;
  plat::FillRect(dc, item->rect, selected ? plat::GetSystemColour(plat::kColourHighlight) : plat::Rgb(255, 255, 255));
  plat::Rect icon = plat::ListViewItemRect(item->window, item->itemId, plat::ItemPart::kIcon);
  plat::DrawListImage(m_imageList, plat::ListViewItemImage(item->window, item->itemId), dc, icon.left, icon.top);
  plat::SetTextColour(dc, selected ? plat::Rgb(255, 255, 255) : plat::Rgb(0, 0, 0));
  plat::SetTransparentText(dc, true);
  plat::DrawText(dc, plat::ListViewItemText(item->window, item->itemId).substr(0, kRowTextUnits),
                 plat::ListViewItemRect(item->window, item->itemId, plat::ItemPart::kLabel),
                 plat::kTextVCenter | plat::kTextSingleLine | plat::kTextNoClip | plat::kTextNoPrefix |
                     plat::kTextEndEllipsis);
}

intptr_t FileDialog::ListProc(plat::WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* d = reinterpret_cast<FileDialog*>(plat::GetUserData(plat::GetParent(w)));
  if (!d) return plat::DefaultWindowProc(w, message, wParam, lParam);
  // Enter is OK, taken here once: the list's own notice of it would
  // activate the row a second time.
  if (message == plat::kMsgKeyDown && int32_t(wParam) == plat::kKeyReturn) {
    d->OnOK();
    return 1;
  }
  return d->m_prevListProc ? d->m_prevListProc(w, message, wParam, lParam) : 0;
}

intptr_t FileDialog::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::kMsgPaint: PaintHeader(); return 1;
    case plat::kMsgDrawItem: {
      const auto* item = reinterpret_cast<const plat::DrawItem*>(lParam);
      if (item->controlId != kListId) return 0;
      DrawRow(item);
      return 1;
    }
    case plat::kMsgNotify: {
      const auto* n = reinterpret_cast<const plat::NotifyInfo*>(lParam);
      if (n->controlId == kListId && (n->code == plat::kNotifyDoubleClick || n->code == plat::kNotifyReturn) &&
          n->item != -1) {
        if (ActivateSelected() == kChoseFile) plat::EndDialog(hwnd, plat::kAnswerOk);
        return 1;
      }
      if (n->controlId == kFocusSourceId && n->code == plat::kNotifySetFocus) plat::SetFocus(m_hList);
      return 0;
    }
    case plat::kMsgKeyUp:
      // The Back key, as its release (the handset's hot key comes on key up).
      if (int32_t(wParam) == plat::kKeyBack) {
        GoBack();
        return 1;
      }
      return 0;
    case plat::kMsgKeyDown: return int32_t(wParam) == plat::kKeyBack ? 1 : 0;
    case plat::kMsgWindowPosChanged: {
      const auto* pos = reinterpret_cast<const plat::WindowPos*>(lParam);
      OnSize(pos->cx, pos->cy);
      return 0;
    }
    case plat::kMsgCommand:
      switch (int32_t(wParam)) {
        case kCmdDialogOk: OnOK(); return 1;
        case kCmdOk:  // the title bar's done button
        case kCmdDialogCancel: OnCancel(); return 1;
      }
      return 0;
    case plat::kMsgDestroy: m_menuBar.Destroy(); return 0;
  }
  return 0;
}
