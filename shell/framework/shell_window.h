#pragma once
// The shell's window framework: a window object bound to its window through
// the window's user data, one class and procedure for all windows, the
// soft-key menu bar holder and the dialog base.
#include <cstdint>

#include "platform/dialog/dialog.h"
#include "platform/menu/menu.h"
#include "platform/types.h"
#include "platform/window/window.h"

class ShellWindow {
 public:
  virtual ~ShellWindow() = default;
  // 0: not handled (the shared procedure then gives the default answer).
  virtual intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
  virtual void OnCreate(const plat::CreateInfo* info);
  virtual void TrackPopup(int32_t x, int32_t y, int32_t menuId);
  virtual intptr_t EraseAnswer() { return 0; }
  virtual void OnDestroy() {}

  plat::WindowId hwnd = plat::kNoWindow;
};

// The registered procedure of every shell window.
intptr_t ShellWindowProc(plat::WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);

class CMainFrame;
// Registers the class and creates the frame window; 1 on success.
int CreateMainWindow(CMainFrame* frame, const plat::Text& className, const plat::Text& title);
plat::WindowId CreateChildWindow(ShellWindow* object, const plat::Text& className, const plat::Text& name,
                                 uint32_t style, const plat::Rect& rect, plat::WindowId parent);

// The menu bar window or null.
plat::WindowId CreateMenuBar(plat::WindowId parent, int32_t menuId);

class MenuBarWindow {
 public:
  ~MenuBarWindow() { Destroy(); }
  void Create(plat::WindowId parent, int32_t menuId);
  void Recreate(int32_t menuId);
  void Destroy();
  plat::MenuHandle GetButtonMenu(int32_t index) const;

  plat::WindowId hwnd = plat::kNoWindow;
  plat::WindowId parent = plat::kNoWindow;
};

// Dialogs run from their templates; OK ends with 1, cancel with 2.
class ShellDialog {
 public:
  ShellDialog(plat::WindowId parent, int32_t resourceId, bool fullScreen)
      : parent_(parent), resourceId_(resourceId), fullScreen_(fullScreen) {}
  virtual ~ShellDialog() = default;
  virtual intptr_t HandleMessage(uint32_t, uintptr_t, intptr_t) { return 0; }
  virtual void OnOK();
  virtual void OnCancel();
  virtual intptr_t OnInitDialog();
  virtual intptr_t OnDestroy();
  // The value given to EndDialog; -1 when the template is missing.
  int32_t DoModal();

  plat::WindowId hwnd = plat::kNoWindow;

 protected:
  // The OK and Cancel commands of a dialog's menu bar (1 and 32786 are OK,
  // 32788 Cancel); true when the command was one of them.
  bool OnOkCancelCommand(uintptr_t command);

  plat::WindowId parent_;
  int32_t resourceId_;
  bool fullScreen_;

 private:
  static intptr_t DialogProc(plat::WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);
};
