#pragma once
// Windows, their classes and messages, the message loop, timers, painting,
// focus and capture: the window system of the handset as the shell uses it.
//
// All calls may come from any thread, but the shell makes them from one
// thread at a time (the engine's worker only runs while the UI thread lends
// it the run lock). Window procedures run on the calling thread, with no
// lock of the window system held.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/window/messages.h"

namespace plat {

// Returns 0 for "not handled" where a caller cares; the default procedure
// gives meaning to the messages nobody handled.
using WindowProc = intptr_t (*)(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

constexpr uint32_t kClassDoubleClicks = 0x8;
struct WindowClass {
  Text name;
  WindowProc proc = nullptr;
  Colour background = Rgb(255, 255, 255);
  uint32_t style = 0;
};
// false when the name is empty, the procedure null or the class known.
bool RegisterWindowClass(const WindowClass& c);
bool UnregisterWindowClass(const Text& name);

// Use-default marker for a top-level window's rectangle: the work area.
constexpr int32_t kUseDefault = INT32_MIN;

// Creates a window (rect: x, y, width, height in the parent's client area,
// or on the screen for a top-level one). Sends kMsgCreate with a CreateInfo;
// null when the class is unknown or the parent gone.
WindowId CreateWindowOf(const Text& className, const Text& name, uint32_t style, int32_t x, int32_t y,
                        int32_t width, int32_t height, WindowId parent, int32_t controlId, void* param);
// Sends kMsgDestroy to the window, then to its children; timers, focus and
// capture on them end.
void DestroyWindow(WindowId w);
bool IsWindow(WindowId w);
WindowId GetParent(WindowId w);
WindowId GetTopLevel(WindowId w);
int32_t GetControlId(WindowId w);
WindowId GetControl(WindowId parent, int32_t controlId);
// The living children, in creation order.
std::vector<WindowId> GetChildren(WindowId parent);
// First living top-level window of the class (and title, when not null).
WindowId FindWindowOf(const Text& className, const Text* title);
Text GetWindowText(WindowId w);
// Sets the window's text and has it painted again.
void SetWindowText(WindowId w, const Text& text);
Text GetClassName(WindowId w);
uint32_t GetWindowStyle(WindowId w);
// Gives the window a procedure of its own in place of its class's; returns
// the one it had, which the new procedure hands what it does not take.
WindowProc SubclassWindow(WindowId w, WindowProc proc);
void SetUserData(WindowId w, intptr_t data);
intptr_t GetUserData(WindowId w);

// (0, 0, width, height).
Rect GetClientRect(WindowId w);
// On the screen.
Rect GetWindowRect(WindowId w);
// Moves and sizes (sizes clamped to 0..8192); sends kMsgWindowPosChanged.
void MoveWindow(WindowId w, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
void ShowWindow(WindowId w, bool show);
bool IsVisible(WindowId w);  // the window and all its parents
void EnableWindow(WindowId w, bool enable);
bool IsEnabled(WindowId w);

// Messages.
bool PostMessage(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t SendMessage(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The next message; false on quit (the message then holds kMsgQuit and the
// exit code in wParam). Paints, fires timers and waits for input between
// messages.
bool GetMessage(Message* out);
intptr_t DispatchMessage(const Message& m);
void PostQuitMessage(int32_t code);
// kMsgClose destroys the window; kMsgEraseBackground fills the class colour.
intptr_t DefaultWindowProc(WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Runs messages until done() holds or the program quits (the quit stays
// pending for the outer loop). Modal boxes and menus use it.
void RunModalLoop(const std::function<bool()>& done);

// Accelerators: control + key gives a command.
struct Accelerator {
  int32_t key;
  bool control;
  int32_t command;
};
struct AcceleratorTable {
  std::vector<Accelerator> entries;
};
// Turns a matching key-down into kMsgCommand to the message's window.
bool TranslateAccelerator(const AcceleratorTable& table, const Message& m);

// Timers: kMsgTimer with the id, every period milliseconds of the clock.
void SetTimer(WindowId w, uint32_t id, uint32_t periodMs);
void KillTimer(WindowId w, uint32_t id);
bool HasTimer(WindowId w, uint32_t id);

// Painting.
void InvalidateRect(WindowId w, const Rect* r, bool erase);
void InvalidateAll();
struct PaintInfo {
  DcHandle dc;
  Rect rect;  // client coordinates of what is to be painted
};
PaintInfo BeginPaint(WindowId w);
void EndPaint(WindowId w, PaintInfo* p);
// A context over the window's client area.
DcHandle GetWindowDc(WindowId w);

// Focus, capture, the foreground window.
void SetFocus(WindowId w);
WindowId GetFocus();
void SetCapture(WindowId w);
void ReleaseCapture();
WindowId GetCapture();
bool SetForegroundWindow(WindowId w);
// A top-level window that owns another keeps it above itself.
void SetOwnerWindow(WindowId w, WindowId owner);
WindowId GetForegroundWindow();

// The status strip at the top of the screen (the handset's task bar).
void SetTaskBarShown(bool shown);
bool TaskBarShown();

// The beep of a refused tap.
void MessageBeep();

// The screen as the windows painted it, with any open box or menu on top.
const Surface& ScreenSurface();
void ComposeScreen(Surface* out);

}  // namespace plat
