#pragma once
// The main toolbar: the 26-pixel strip above the view with the file name,
// the page counter and the first, previous, next and last page buttons.
#include <cstdint>

#include "engine/event/engine_event.h"
#include "shell/framework/shell_window.h"

constexpr int32_t kToolbarHeight = 26;

// Where the toolbar's parts stand for a width.
struct ToolbarLayout {
  plat::Rect fileName;
  plat::Rect counter;
  int32_t buttonX[4];  // first, previous, next, last
};
ToolbarLayout LayoutToolbar(int32_t width);
constexpr int32_t kToolbarButtonY = 4, kToolbarButtonW = 19, kToolbarButtonH = 17;

class CMainToolBar : public ShellWindow {
 public:
  ~CMainToolBar() override { DestroyButtons(); }
  intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void OnCreate(const plat::CreateInfo* info) override;
  void OnDestroy() override { DestroyButtons(); }
  void UpdateButtons(const ViewInfo& info);
  void InvalidateFileName();
  void InvalidateCounter();

  plat::Rect fileNameRect, counterRect;
  plat::WindowId buttons[4] = {};
  plat::WindowId closeButton = plat::kNoWindow;

 private:
  void Place(int32_t width, bool create);
  void OnPaint();
  void OnDrawItem(const plat::DrawItem* item);
  void OnCommand(int32_t id);
  void DestroyButtons();
};
