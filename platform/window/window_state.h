#pragma once
// The window system's own state: one table of windows under one lock, the
// posted-message queue, timers and the screen. Only platform/window/ uses it.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"

namespace plat::detail {


inline constexpr uint64_t kDoubleClickMs = 500;
inline constexpr int32_t kDoubleClickSlop = 4;
inline constexpr Colour kStripColour = Rgb(16, 32, 96);
inline constexpr Colour kStripText = Rgb(255, 255, 255);
inline constexpr int32_t kStripTextLeft = 6;

struct Window {
  WindowId id = kNoWindow;
  Text className;
  Text name;
  uint32_t style = 0;
  Rect rect;  // in the parent's client area, or on the screen
  WindowId parent = kNoWindow;
  int32_t controlId = 0;
  WindowId owner = kNoWindow;  // a top-level window kept above its owner
  intptr_t userData = 0;
  WindowProc proc = nullptr;  // a subclass's, in place of the class's
  Rect dirty;
  bool erase = false;
  bool destroying = false;
};

struct Timer {
  WindowId window;
  uint32_t id;
  uint32_t period;
  uint64_t due;
  bool queued;  // a kMsgTimer for it waits in the queue
};

struct State {
  std::recursive_mutex mu;
  std::map<Text, WindowClass> classes;
  std::map<WindowId, Window> windows;
  std::vector<WindowId> order;  // creation order; top-level z-order follows it
  std::vector<WindowId> raised;  // top-level windows, last on top
  WindowId nextId = 1;
  std::deque<Message> queue;
  std::vector<Timer> timers;
  bool quit = false;
  int32_t quitCode = 0;
  WindowId focus = kNoWindow, capture = kNoWindow, foreground = kNoWindow;
  bool taskBar = true;
  bool stripDirty = true;
  bool virtualClock = false;
  uint64_t virtualNow = 0;
  bool inputEnded = false;
  bool closeSent = false;
  int32_t modalDepth = 0;
  int32_t endRounds = 0;
  WaitSource wait;
  Presenter presenter;
  HoldRecognizer hold;
  SoftKeyHandler softKeys;
  LogSink log;
  std::vector<std::pair<int32_t, OverlayPainter>> overlays;
  int32_t nextOverlay = 1;
  Bitmap screen;
  bool presentPending = true;
  // Double-click tracking.
  WindowId lastDownWindow = kNoWindow;
  uint64_t lastDownTime = 0;
  int32_t lastDownX = 0, lastDownY = 0;
};

State& S();
using Lock = std::lock_guard<std::recursive_mutex>;

// The living window, or null (also while it is being destroyed).
Window* Find(WindowId id);
uint64_t RealNow();
// Makes the screen surface match the screen size.
void EnsureScreen();
// Screen position of the window's client origin.
void ScreenOrigin(const Window* w, int32_t* x, int32_t* y);
// What of the window shows on the screen: its rectangle cut by its parents'.
Rect VisibleScreenRect(const Window* w);
bool VisibleChain(const Window* w);
WindowProc ProcOf(WindowId id);
// Calls the window's procedure with no lock held.
intptr_t Call(WindowId id, uint32_t msg, uintptr_t wp, intptr_t lp);
void MarkDirty(Window* w, const Rect& r, bool erase);
// The window and all its children wait for painting.
void DirtyTree(WindowId id);
// Marks what of other windows lay under a rectangle of the screen.
void DirtyUnder(WindowId except, const Rect& screenPart);
// The deepest visible window under a screen point.
WindowId WindowAt(int32_t x, int32_t y);
void RemoveWindowState(WindowId id);
// Paints every window that waits for it; true when something was painted.
bool PaintPending();
void Present();
// Queues kMsgTimer for every due timer; true when one was queued.
bool FireDueTimers();

}  // namespace plat::detail
