#pragma once
// The search dialog: the text to find and the whole-word, case and
// direction options, which it opens with as the last search left them.
#include <cstdint>

#include "shell/framework/shell_window.h"

class CSearchDialog : public ShellDialog {
 public:
  CSearchDialog(plat::WindowId parent, const plat::Text& text, int32_t up, int32_t matchCase, int32_t wholeWord);
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  plat::Text m_strText;
  int32_t m_nDirection, m_bMatchCase, m_bWholeWord;
  MenuBarWindow m_menuBar;
};

// The longest search text in UTF-8 bytes that the engine's search takes.
constexpr size_t kSearchTextBytes = 127;
// The text cut at a character boundary to what the engine takes, so that
// what the dialog keeps is what is searched.
plat::Text CutSearchText(const plat::Text& text);
