#pragma once
// Static text of dialogs: the window's text, drawn left in black.
#include "platform/types.h"

namespace plat {

inline const Text kStaticClass = u"Static";
void RegisterStaticClass();

}  // namespace plat
