#pragma once
// What drives the window system from outside: the clock, input, the screen
// turn, the wait between messages and the display. The display and the test
// hook use it; the shell does not.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/window/messages.h"

namespace plat {

// The clock of timers: real milliseconds, or a virtual clock that only
// moves when told to.
void UseVirtualClock(bool on);
bool VirtualClock();
uint64_t NowMs();
void AdvanceClock(uint64_t ms);
// When the next timer is due (UINT64_MAX without timers); with fastOnly only
// timers of at most kFastTimerMs count.
constexpr uint32_t kFastTimerMs = 100;
uint64_t NextTimerDue(bool fastOnly);

// Input in screen coordinates, delivered as messages to the window under the
// point (or the capture); keys go to the focus window, soft keys to the menu
// bar when one shows.
void InjectPointer(uint32_t message, int32_t x, int32_t y);
void InjectKey(bool down, int32_t key, bool control);
// A typed character (kMsgChar) to the focus window.
void InjectChar(char16_t c);
// Swaps the screen's sides and re-lays the top-level windows.
void TurnScreen();
// A close request for the foreground window (the display's close button).
void RequestClose();

// Between messages, when nothing is queued, painted or due, the window system
// calls the wait source with the time of the next due timer. It waits for or
// makes input and returns false when no input will ever come again.
using WaitSource = std::function<bool(uint64_t nextDueMs)>;
void SetWaitSource(WaitSource w);
// Set once the wait source said no input will come.
bool InputEnded();

// Receives the composed screen after each round of painting.
using Presenter = std::function<void(const Surface& screen)>;
void SetPresenter(Presenter p);

// Boxes and menus draw over the windows while they are open.
using OverlayPainter = std::function<void(Surface* screen)>;
int32_t PushOverlay(OverlayPainter p);
void PopOverlay(int32_t id);

// Recognises the tap-and-hold gesture of a press at (x, y) in the window.
using HoldRecognizer = std::function<bool(WindowId w, int32_t x, int32_t y)>;
void SetHoldRecognizer(HoldRecognizer r);
bool RecognizeHold(WindowId w, int32_t x, int32_t y);

// Soft keys for a top-level window: the menu module answers true when a bar
// took the key.
using SoftKeyHandler = std::function<bool(WindowId topLevel, int32_t key, bool down)>;
void SetSoftKeyHandler(SoftKeyHandler h);

// The hook's log: one line per thing seen (boxes, menus, the shell's events).
using LogSink = std::function<void(const std::string& line)>;
void SetLogSink(LogSink s);
void Log(const std::string& line);

// Runs what is queued, painted or due now, without waiting for input.
void PumpPending();

// Forgets every window, class, timer and message (tests start afresh).
void ResetWindowSystem();

}  // namespace plat
