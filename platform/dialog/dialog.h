#pragma once
// Dialogs from templates: a window of class "Dialog" over its parent, run
// modally until EndDialog.
#include <cstdint>
#include <optional>

#include "platform/types.h"
#include "platform/window/window.h"

namespace plat {

inline const Text kDialogClass = u"Dialog";

struct DialogTemplate {
  Text title;
  int32_t x = 0, y = 0, width = 0, height = 0;  // on the screen
};
void RegisterDialogResource(int32_t id, DialogTemplate t);
std::optional<DialogTemplate> FindDialogResource(int32_t id);

// Creates the dialog, sends kMsgInitDialog (lParam = param) to its procedure
// and runs messages until EndDialog; returns the value given to EndDialog.
// A queued answer of the hook arrives as kMsgCommand with that id and ends
// the dialog with it unless the procedure ended it first.
int32_t RunDialog(const DialogTemplate& t, WindowId parent, WindowProc proc, void* param);
void EndDialog(WindowId dialog, int32_t result);

}  // namespace plat
