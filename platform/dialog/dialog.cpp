/*
 * Runs modal dialogs: RunDialog creates the window and its controls, sends kMsgInitDialog and
 * loops until EndDialog marks the run as ended. The run's state lives on RunDialog's stack, and
 * g_running leads from the window to it for DialogWindowProc and EndDialog. g_mu guards the maps
 * and g_creating, and is not held while a dialog's own procedure runs, so that procedure can call
 * EndDialog.
 */
#include "platform/dialog/dialog.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/controls/dialog_button.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_text.h"
#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window_driver.h"

namespace plat {

namespace {

struct Running {
  WindowProc proc;
  bool ended = false;
  int32_t result = 0;
};

std::mutex g_mu;
std::map<int32_t, DialogTemplate> g_templates;
std::map<WindowId, Running*> g_running;
Running* g_creating = nullptr;  // the dialog whose window is being created

// The dialog font's base units at a 240-pixel screen side.
constexpr int32_t kBaseUnitX = 6, kBaseUnitY = 13;
constexpr int32_t kUnitsPerBaseX = 4, kUnitsPerBaseY = 8;
constexpr int32_t kBaseSide = 240;

void RegisterControlClasses() {
  RegisterEditClass();
  RegisterDialogButtonClass();
  RegisterStaticClass();
  RegisterListViewClass();
}

Running* RunningOf(WindowId w) {
  std::lock_guard<std::mutex> l(g_mu);
  auto it = g_running.find(w);
  return it == g_running.end() ? nullptr : it->second;
}

intptr_t DialogWindowProc(WindowId w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  if (msg == kMsgCreate) {
    std::lock_guard<std::mutex> l(g_mu);
    // RunDialog learns the window's id only when CreateWindowOf returns, so the link is made here
    // through g_creating. The dialog's own procedure does not see kMsgCreate.
    g_running[w] = g_creating;
    return 0;
  }
  Running* r = RunningOf(w);
  intptr_t result = r && r->proc ? r->proc(w, msg, wp, lp) : 0;
  // Erased after the dialog's procedure has run, so the run can still be found during kMsgDestroy.
  if (msg == kMsgDestroy) {
    std::lock_guard<std::mutex> l(g_mu);
    g_running.erase(w);
  }
  // A result of 0 means not handled, so a procedure cannot suppress the default handling by
  // returning 0.
  return result ? result : DefaultWindowProc(w, msg, wp, lp);
}

}  // namespace

Rect DialogUnitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
  int32_t side = std::min(GetSystemMetric(kMetricScreenWidth), GetSystemMetric(kMetricScreenHeight));
  // The shorter side counts, so turning the screen keeps the scale. It moves in whole steps: 240
  // and 320 give 1, 480 gives 2, and a side below 240 still gives 1.
  int32_t scale = std::max(1, side / kBaseSide);
  int32_t bx = kBaseUnitX * scale, by = kBaseUnitY * scale;
  // Multiplying first keeps precision. At scale 2 a width of 50 gives 50 * 12 / 4 = 150 pixels,
  // and a height of 14 gives 14 * 26 / 8 = 45, rounded down.
  return MakeRect(x * bx / kUnitsPerBaseX, y * by / kUnitsPerBaseY, width * bx / kUnitsPerBaseX,
                  height * by / kUnitsPerBaseY);
}

void RegisterDialogResource(int32_t id, DialogTemplate t) {
  std::lock_guard<std::mutex> l(g_mu);
  g_templates[id] = std::move(t);
}

std::optional<DialogTemplate> FindDialogResource(int32_t id) {
  std::lock_guard<std::mutex> l(g_mu);
  auto it = g_templates.find(id);
  if (it == g_templates.end()) return std::nullopt;
  return it->second;
}

int32_t RunDialog(const DialogTemplate& t, WindowId, WindowProc proc, void* param) {
  RegisterWindowClass(WindowClass{kDialogClass, DialogWindowProc, Rgb(255, 255, 255), 0});
  RegisterControlClasses();
  Running run{proc};
  {
    std::lock_guard<std::mutex> l(g_mu);
    g_creating = &run;
  }
  // The template's own position and size are passed unconverted; those of its controls are in
  // dialog units.
  WindowId d = CreateWindowOf(kDialogClass, t.title, kStyleVisible, t.x, t.y, t.width, t.height, kNoWindow, 0,
                              nullptr);
  if (!d) return -1;
  for (const DialogControl& c : t.controls) {
    Rect r = DialogUnitsToPixels(c.x, c.y, c.width, c.height);
    CreateWindowOf(c.className, c.text, c.style | kStyleChild | kStyleVisible, r.left, r.top, r.Width(), r.Height(),
                   d, c.id, nullptr);
  }
  Log("dialog " + Utf8FromText(t.title));
  WindowId before = GetForegroundWindow();
  SetForegroundWindow(d);
  // Sent once the controls exist, so the procedure can fill them in.
  SendMessage(d, kMsgInitDialog, 0, reinterpret_cast<intptr_t>(param));
  RunModalLoop([&] {
    // kMsgInitDialog may already have ended the dialog; testing this first leaves a waiting answer
    // untaken.
    if (run.ended) return true;
    if (auto a = TakeAnswer(AnswerKind::kDialog)) {
      // The answer arrives as a command, so the loop goes on unless the procedure calls EndDialog.
      // Waiting answers are used before the end of input cancels the dialog.
      SendMessage(d, kMsgCommand, uintptr_t(*a), 0);
    } else if (InputEnded()) {
      EndDialog(d, kAnswerCancel);
    }
    return run.ended;
  });
  if (IsWindow(d)) DestroyWindow(d);
  if (before && IsWindow(before)) SetForegroundWindow(before);
  Log("dialog answer " + std::to_string(run.result));
  return run.ended ? run.result : kAnswerCancel;
}

void EndDialog(WindowId dialog, int32_t result) {
  Running* r = RunningOf(dialog);
  if (!r) return;
  // Only marks the run; RunDialog destroys the window after its loop. A second call before then
  // replaces the result.
  r->ended = true;
  r->result = result;
}

}  // namespace plat
