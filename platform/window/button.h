#pragma once
// The built-in button class: owner-drawn push buttons that ask their parent
// to draw them (kMsgDrawItem) and tell it of a click (kMsgCommand).
#include "platform/types.h"

namespace plat {

inline const Text kButtonClass = u"button";
void RegisterButtonClass();

}  // namespace plat
