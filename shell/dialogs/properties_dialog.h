#pragma once
// The properties dialog: the open document's name, type, folder, size and
// date under its type icon.
#include <cstdint>
#include <string>

#include "shell/framework/shell_window.h"

class CPropertiesDialog : public ShellDialog {
 public:
  CPropertiesDialog(plat::WindowId parent, std::string path);
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnInitDialog() override;

  std::string m_strPath;
  plat::Text m_strName, m_strType, m_strLocation, m_strSize, m_strDate;
  MenuBarWindow m_menuBar;

 private:
  void Paint();
};

// "1023B", "1KB", "1024KB", "1.00MB": bytes up to 1023, KB up to 1048575,
// MB above.
std::string FormatFileSize(uint64_t bytes);
