#include "shell/dialogs/properties_dialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/gdi/icon.h"
#include "platform/system/find_files.h"
#include "platform/system/metrics.h"
#include "shell/app/resources.h"
#include "shell/dialogs/file_types.h"
#include "shell/dialogs/title_band.h"

namespace {

constexpr int32_t kStrProperties = 315, kStrNameLabel = 310;
constexpr int32_t kRows = 5;
constexpr uint64_t kLargestBytes = 1023, kLargestKilobytes = 1048575;
constexpr float kPerKilobyte = 1.0f / 1024.0f, kPerMegabyte = 1.0f / 1048576.0f;
constexpr plat::Colour kFrameFill = 0xF4F4F4, kFrameLine = 0xC9C9C9;
constexpr double kFrameHalf = 35.0;
constexpr int32_t kFrameWidth = 70, kFrameTop = 31, kFrameBottom = 83;
constexpr int32_t kIconDx = 22, kIconY = 41;
constexpr int32_t kRowsTop = 100;
constexpr double kRowShare = 0.0625;
constexpr int32_t kLabelLeft = 9, kLabelRight = 79, kValueLeft = 83, kMargin = 9;
constexpr int32_t kTitleBottom = 18;

plat::Text UpperText(const plat::Text& t) {
  plat::Text u = t;
  for (char16_t& c : u)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return u;
}

}  // namespace

std::string FormatFileSize(uint64_t n) {
  char buf[48];
  if (n <= kLargestBytes) std::snprintf(buf, sizeof buf, "%dB", int(n));
  else if (n <= kLargestKilobytes) std::snprintf(buf, sizeof buf, "%.0fKB", double(float(n) * kPerKilobyte));
  else std::snprintf(buf, sizeof buf, "%.2fMB", double(float(n) * kPerMegabyte));
  return buf;
}

CPropertiesDialog::CPropertiesDialog(plat::WindowId parent, std::string path)
    : ShellDialog(parent, kDialogProperties, true), m_strPath(std::move(path)) {}

intptr_t CPropertiesDialog::OnInitDialog() {
  ShellDialog::OnInitDialog();
  m_menuBar.Create(hwnd, kMenuDialogOk);
  plat::FileFacts f;
  if (!plat::FindFile(m_strPath, &f)) return 1;
  char date[32];
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", f.year, f.month, f.day);
  m_strDate = plat::TextFromUtf8(date);
  // The whole size: the low 32 bits alone would call a 4 GB file tiny.
  m_strSize = plat::TextFromUtf8(FormatFileSize(f.size));
  size_t slash = m_strPath.rfind('/');
  m_strLocation = plat::TextFromUtf8(slash == std::string::npos ? std::string() : m_strPath.substr(0, slash));
  std::replace(m_strLocation.begin(), m_strLocation.end(), u'/', u'\\');
  size_t dot = f.name.rfind('.');
  if (dot == std::string::npos) {
    m_strType = UpperText(plat::TextFromUtf8(f.name));
  } else {
    m_strName = plat::TextFromUtf8(f.name.substr(0, dot));
    m_strType = UpperText(plat::TextFromUtf8(f.name.substr(dot + 1)));
  }
  return 1;
}

void CPropertiesDialog::Paint() {
  plat::PaintInfo p = plat::BeginPaint(hwnd);
  plat::Rect c = plat::GetClientRect(hwnd);
  plat::Bitmap back = plat::CreateBitmap(c.Width(), c.Height(), plat::Rgb(255, 255, 255));
  if (!back) {
    plat::EndPaint(hwnd, &p);
    return;
  }
  plat::DcHandle mem = plat::CreateMemoryDc();
  plat::SelectBitmap(mem.get(), back);
  plat::Dc* dc = mem.get();
  DrawTitleBand(dc, c, LoadShellString(kStrProperties), c.right - kMargin, kTitleBottom, plat::kTextEndEllipsis);

  int32_t x = int32_t(c.Width() * 0.5 - kFrameHalf);
  plat::Rect frame{x, kFrameTop, x + kFrameWidth, kFrameBottom};
  plat::FillRect(dc, frame, kFrameFill);
  plat::FrameRect(dc, frame, kFrameLine);
  int32_t type = IconIndexForType(plat::Utf8FromText(m_strType));
  plat::DrawIcon(dc, x + kIconDx, kIconY, plat::LoadIconResource(kFirstFileIconId + type));

  int32_t j = int32_t(c.Height() * kRowShare);
  plat::SelectFont(dc, CreateDialogFont(kNormalWeight, kDialogFace));
  plat::SetTextColour(dc, plat::Rgb(0, 0, 0));
  plat::SetTransparentText(dc, true);
  const plat::Text* values[kRows] = {&m_strName, &m_strType, &m_strLocation, &m_strSize, &m_strDate};
  const uint32_t flags = plat::kTextVCenter | plat::kTextSingleLine | plat::kTextNoClip | plat::kTextNoPrefix |
                         plat::kTextEndEllipsis;
  for (int32_t i = 0; i < kRows; ++i) {
    int32_t y = kRowsTop + i * j;
    plat::DrawText(dc, LoadShellString(kStrNameLabel + i), plat::Rect{kLabelLeft, y, kLabelRight, y + j}, flags);
    plat::DrawText(dc, *values[i], plat::Rect{kValueLeft, y, c.right - kMargin, y + j}, flags);
  }
  plat::BitBlt(p.dc.get(), 0, 0, c.Width(), c.Height(), dc, 0, 0);
  plat::EndPaint(hwnd, &p);
}

intptr_t CPropertiesDialog::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t) {
  switch (message) {
    case plat::kMsgPaint: Paint(); return 1;
    case plat::kMsgEraseBackground: return 1;
    case plat::kMsgCommand: return OnOkCancelCommand(wParam) ? 1 : 0;
    case plat::kMsgDestroy: m_menuBar.Destroy(); return 0;
  }
  return 0;
}
