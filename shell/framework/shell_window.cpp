/*
 * Connects platform windows and dialogs to C++ objects. The object's pointer travels through
 * window creation or RunDialog, is kept in the window's user data, and from then on each message
 * is looked up there and handed to HandleMessage. For a window, a 0 from the handler means default
 * handling; for a dialog command, it means the OK and cancel fallback in DialogProc. The objects
 * are not deleted here, so each must outlive its window.
 */
#include "shell/framework/shell_window.h"

#include "shell/app/resources.h"
#include "shell/frame/main_frame.h"
#include "platform/system/metrics.h"

intptr_t ShellWindow::HandleMessage(uint32_t, uintptr_t, intptr_t) { return 0; }
void ShellWindow::OnCreate(const plat::CreateInfo*) {}

void ShellWindow::TrackPopup(int32_t x, int32_t y, int32_t menuId) {
  if (menuId == 0) return;
  plat::MenuHandle menu = plat::LoadMenuResource(menuId);
  // x and y are relative to the window's corner, while the popup is placed in screen coordinates.
  plat::Rect r = plat::GetWindowRect(hwnd);
  plat::TrackPopupMenu(plat::SubMenu(menu, 0), r.left + x, r.top + y, hwnd);
}

intptr_t ShellWindowProc(plat::WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* object = reinterpret_cast<ShellWindow*>(plat::GetUserData(w));
  if (object) {
    intptr_t r = message == plat::kMsgEraseBackground ? object->EraseAnswer()
                                                      : object->HandleMessage(message, wParam, lParam);
    // Unhooked only after the handler has run, so OnDestroy can still use hwnd. Messages arriving
    // later find no object and get the default handling.
    if (message == plat::kMsgDestroy && object->hwnd == w) {
      object->hwnd = plat::kNoWindow;
      plat::SetUserData(w, 0);
    }
    if (r) return r;
  } else if (message == plat::kMsgCreate) {
    // The first message that binds an object; earlier ones go to the default procedure. hwnd is
    // set before OnCreate because OnCreate makes child windows under it.
    const auto* info = reinterpret_cast<const plat::CreateInfo*>(lParam);
    object = static_cast<ShellWindow*>(info->param);
    if (!object) return 0;
    plat::SetUserData(w, reinterpret_cast<intptr_t>(object));
    object->hwnd = w;
    object->OnCreate(info);
    return 0;
  }
  return plat::DefaultWindowProc(w, message, wParam, lParam);
}

int CreateMainWindow(CMainFrame* frame, const plat::Text& className, const plat::Text& title) {
  plat::WindowClass c{className, ShellWindowProc, plat::Rgb(255, 255, 255), plat::kClassDoubleClicks};
  if (!plat::RegisterWindowClass(c)) return 0;
  // Must be set before the window is created: OnCreate runs inside that call and registers its
  // children under this class name.
  frame->className = className;
  plat::WindowId w = plat::CreateWindowOf(className, title, plat::kStyleVisible, plat::kUseDefault, plat::kUseDefault,
                                          plat::kUseDefault, plat::kUseDefault, plat::kNoWindow, 0, frame);
  return w != plat::kNoWindow ? 1 : 0;
}

// The object must not be null. Its hwnd is filled in by ShellWindowProc during creation, which is
// why the call's own result is not used.
plat::WindowId CreateChildWindow(ShellWindow* object, const plat::Text& className, const plat::Text& name,
                                 uint32_t style, const plat::Rect& rect, plat::WindowId parent) {
  plat::CreateWindowOf(className, name, style, rect.left, rect.top, rect.Width(), rect.Height(), parent, 0, object);
  return object->hwnd;
}

plat::WindowId CreateMenuBar(plat::WindowId parent, int32_t menuId) {
  return plat::CreateMenuBar(parent, menuId ? plat::LoadMenuResource(menuId) : nullptr);
}

void MenuBarWindow::Create(plat::WindowId p, int32_t menuId) {
  parent = p;
  hwnd = CreateMenuBar(p, menuId);
}

void MenuBarWindow::Recreate(int32_t menuId) {
  // The new bar is made before the old one is destroyed, so hwnd does not name a destroyed window
  // in between.
  plat::WindowId old = hwnd;
  hwnd = CreateMenuBar(parent, menuId);
  if (old) plat::DestroyWindow(old);
}

// Can be called again without effect, as the handle is cleared; the frame does so in OnDestroy and
// in its destructor.
void MenuBarWindow::Destroy() {
  if (hwnd) plat::DestroyWindow(hwnd);
  hwnd = plat::kNoWindow;
}

plat::MenuHandle MenuBarWindow::GetButtonMenu(int32_t index) const { return plat::MenuBarButtonMenu(hwnd, index); }

// False for any other command, which lets the caller report it as not taken.
bool ShellDialog::OnOkCancelCommand(uintptr_t command) {
  switch (int32_t(command)) {
    case kCmdOk:
    case kCmdDialogOk: OnOK(); return true;
    case kCmdDialogCancel: OnCancel(); return true;
  }
  return false;
}

void ShellDialog::OnOK() { plat::EndDialog(hwnd, plat::kAnswerOk); }
void ShellDialog::OnCancel() { plat::EndDialog(hwnd, plat::kAnswerCancel); }

intptr_t ShellDialog::OnInitDialog() {
  // A full-screen dialog shows the status strip; it stays in front of the
  // frame it covers.
  if (fullScreen_ && g_MainFrame) plat::SetTaskBarShown(true);
  return 1;
}

intptr_t ShellDialog::OnDestroy() {
  if (!g_MainFrame) return 0;
  plat::SetForegroundWindow(g_MainFrame->hwnd);
  plat::Rect c = plat::GetClientRect(g_MainFrame->hwnd);
  // A client area as large as the screen means the frame is in its full-screen layout, so the task
  // bar that the dialog may have shown is hidden again.
  if (c.Width() == plat::GetSystemMetric(plat::kMetricScreenWidth) &&
      c.Height() == plat::GetSystemMetric(plat::kMetricScreenHeight))
    plat::SetTaskBarShown(false);
  return 0;
}

int32_t ShellDialog::DoModal() {
  std::optional<plat::DialogTemplate> t = plat::FindDialogResource(resourceId_);
  // -1 is neither OK nor cancel, so callers that test for kAnswerOk treat a missing template as no
  // answer.
  if (!t) return -1;
  if (fullScreen_) {
    // A full-screen dialog covers its parent exactly.
    plat::Rect r = plat::GetWindowRect(parent_);
    t->x = r.left;
    t->y = r.top;
    t->width = r.Width();
    t->height = r.Height();
  }
  return plat::RunDialog(*t, parent_, DialogProc, this);
}

intptr_t ShellDialog::DialogProc(plat::WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == plat::kMsgInitDialog) {
    auto* d = reinterpret_cast<ShellDialog*>(lParam);
    d->hwnd = w;
    plat::SetUserData(w, lParam);
    return d->OnInitDialog();
  }
  // Null for messages that come before the init message has stored the object; those are left
  // unhandled.
  auto* d = reinterpret_cast<ShellDialog*>(plat::GetUserData(w));
  if (!d) return 0;
  if (message == plat::kMsgDestroy) {
    intptr_t r = d->HandleMessage(message, wParam, lParam);
    // OnDestroy runs only if the dialog's own handler answers 0, so a handler that returns nonzero
    // here skips giving the foreground back to the frame.
    return r ? r : d->OnDestroy();
  }
  if (message == plat::kMsgSettingChange && d->fullScreen_) {
    // After a screen turn the parent has its new place; the dialog covers
    // it again.
    plat::Rect r = plat::GetWindowRect(d->parent_);
    plat::MoveWindow(w, r.left, r.top, r.Width(), r.Height(), true);
  }
  if (message == plat::kMsgCommand) {
    // Once: a command the dialog took is not handed to it again.
    if (!d->HandleMessage(message, wParam, lParam)) {
      // Dialogs whose handler does not take the standard answers still close through these two
      // calls.
      if (wParam == uintptr_t(plat::kAnswerOk)) d->OnOK();
      else if (wParam == uintptr_t(plat::kAnswerCancel)) d->OnCancel();
    }
    return 1;
  }
  return d->HandleMessage(message, wParam, lParam);
}
