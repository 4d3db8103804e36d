#pragma once
// The built-in button class: owner-drawn push buttons that ask their parent
// to draw them (kMsgDrawItem) and tell it of a click (kMsgCommand).
#include "platform/types.h"

namespace plat {

inline const Text kButtonClass = u"button";
void RegisterButtonClass();

// The press and release of a button-like window (the pressed flag in its
// user data, the pointer captured between): true when the message was one
// of them, with *clicked set when a release inside ends a press.
bool TrackButtonPress(WindowId w, uint32_t message, intptr_t lParam, bool* clicked);

}  // namespace plat
