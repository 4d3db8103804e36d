#pragma once
// Push buttons, check boxes and radio buttons of dialogs, drawn by the
// platform with their text. A click posts kMsgCommand with the button's id
// to its parent; automatic check boxes toggle, automatic radio buttons check
// themselves and clear the other radio buttons of their parent.
#include <cstdint>

#include "platform/types.h"

namespace plat {

inline const Text kDialogButtonClass = u"DialogButton";
// The kind is the low four bits of the style.
enum : uint32_t { kButtonPush = 0x0, kButtonAutoCheckBox = 0x3, kButtonAutoRadio = 0x9, kButtonKindMask = 0xF };

void RegisterDialogButtonClass();
void SetButtonCheck(WindowId button, bool checked);
bool ButtonChecked(WindowId button);
// Checks the button with the id and clears the others of first..last.
void CheckRadioButton(WindowId dialog, int32_t first, int32_t last, int32_t id);

}  // namespace plat
