#pragma once
// The go-to-page dialog: a number field with the page count beside it,
// "OK" and "Cancel", 160 x 110 pixels in the upper half of the screen.
#include <cstdint>
#include <string>

#include "shell/framework/shell_window.h"

class CGoToPageDialog : public ShellDialog {
 public:
  explicit CGoToPageDialog(plat::WindowId parent);
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // "/N Pages" for the count.
  static plat::Text PagesText(int32_t pageCount);

  int32_t m_nButtonWidth = 59, m_nButtonHeight = 28, m_nGap = 9;
  plat::Rect m_rcEdit{9, 9, 59, 31};
  plat::WindowId m_hEdit = plat::kNoWindow;
  int32_t m_nPage = 0;
  MenuBarWindow m_menuBar;

 private:
  void Paint();
};

// The number typed: leading blanks and a sign, then digits; anything else
// ends it, no digits give 0, and a number past the int range is clamped.
int32_t ParsePageNumber(const plat::Text& text);

constexpr int32_t kGoToPageWidth = 160, kGoToPageHeight = 110;
