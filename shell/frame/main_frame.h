#pragma once
// The main frame: the top-level window holding the menu bar, the toolbar and
// the view; it keeps the display mode and turns commands, keys, activation,
// screen turns and a second start into engine events and window changes.
#include <cstdint>

#include "platform/gdi/font.h"
#include "shell/framework/shell_window.h"
#include "shell/toolbar/main_toolbar.h"
#include "shell/view/main_lcd.h"

// A handed-over path must fit this many UTF-16 units with its terminator.
constexpr size_t kHandOverPathUnits = 260;
constexpr uintptr_t kHandOverTag = 0xFF;

class CMainFrame : public ShellWindow {
 public:
  CMainFrame();
  ~CMainFrame() override;
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void OnCreate(const plat::CreateInfo* info) override;
  void OnDestroy() override;

  void SetViewMode(int32_t mode);
  void ApplyLayout(int full);
  void LeaveFullScreen();
  void OnFullScreen();
  void CloseOrReopen();
  intptr_t OnCommand(int32_t id);
  void OnSearch();

  plat::Text className;
  int32_t m_nPrevViewMode = 0;
  int32_t m_nViewMode = 0;
  plat::FontHandle boldFont;
  plat::FontHandle pointFont;
  MenuBarWindow menuBar;
  int m_bFullScreenLayout = 0;
  uint32_t m_hTvOutConnecNotify = 0;
  uint32_t m_hRnPowerOff = 0;
  uint32_t m_nSavedActionMethod = 0;
  int32_t m_nMenuBarId = 0;
  CMainToolBar toolbar;
  CMainLCD view;
  int m_bResizePending = 0;
  int m_bStartSearch = 0;
  int m_bStartPresentation = 0;
  int m_bStartFullScreen = 0;
  int32_t m_nSlideStartPage = 0;

 private:
  void OnClose();
  void ReleaseChildren();
  void OnKeyDown(int32_t key);
  void OnKeyUp(int32_t key);
  void OnCopyData(const plat::CopyData* cd);
  void OnInitMenuPopup(const void* menu);
  void OnWindowPosChanged(const plat::WindowPos* pos);
  void OnActivate(uint32_t state);
  void OnRotate();
  void OnDelete();
  void OnGoToPage();
  void OnSlideShow();
  int32_t MenuBarHeight() const;
};

extern CMainFrame* g_MainFrame;

// A handed-over path as the frame takes it: the units up to the terminator,
// which must lie inside the handed-over bytes; '\' becomes '/' and double
// quotes go from both ends. Empty when refused.
plat::Text HandedOverPath(const plat::CopyData* cd);
// Double quotes stripped from both ends.
plat::Text StripQuotes(const plat::Text& s);
