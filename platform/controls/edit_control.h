#pragma once
// The single-line edit control of dialogs: typed characters (kMsgChar) go
// into the window's text, the Back key takes the last one away, Enter posts
// the parent's OK (kMsgCommand 1).
#include <cstdint>

#include "platform/types.h"

namespace plat {

inline const Text kEditClass = u"Edit";
// Styles.
enum : uint32_t { kEditAutoHScroll = 0x0080, kEditNumber = 0x2000 };
// The longest text an edit holds, in UTF-16 units.
constexpr size_t kEditTextMax = 4096;

void RegisterEditClass();
// Selects all of the text: the next character typed replaces it.
void EditSelectAll(WindowId edit);
bool EditAllSelected(WindowId edit);

}  // namespace plat
