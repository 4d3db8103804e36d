#pragma once
// Dialogs from templates: a window of class "Dialog" over its parent, run
// modally until EndDialog.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"
#include "platform/window/window.h"

namespace plat {

inline const Text kDialogClass = u"Dialog";

// A control of a template, placed in dialog units (DialogUnitsToPixels).
struct DialogControl {
  Text className;  // kEditClass, kDialogButtonClass, kStaticClass, kListViewClass...
  Text text;
  int32_t id = 0;
  uint32_t style = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
  Text title;
  int32_t x = 0, y = 0, width = 0, height = 0;  // on the screen
  std::vector<DialogControl> controls;
};

// Dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down; the font grows with the screen as
// the system metrics do.
Rect DialogUnitsToPixels(int32_t x, int32_t y, int32_t width, int32_t height);
void RegisterDialogResource(int32_t id, DialogTemplate t);
std::optional<DialogTemplate> FindDialogResource(int32_t id);

// Creates the dialog and its controls, sends kMsgInitDialog (lParam = param)
// to its procedure and runs messages until EndDialog; returns the value
// given to EndDialog. A queued answer of the hook arrives as kMsgCommand with
// that id; the dialog acts on it as on its own command (it may stay open).
int32_t RunDialog(const DialogTemplate& t, WindowId parent, WindowProc proc, void* param);
void EndDialog(WindowId dialog, int32_t result);

}  // namespace plat
