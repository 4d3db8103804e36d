#pragma once
// Message boxes: modal, drawn over the screen, answered by the user or by a
// queued answer of the test hook.
#include <cstdint>

#include "platform/types.h"

namespace plat {

// Styles and answers are those of messages.h (kBoxYesNo, kAnswerYes, ...).
// The owner may be none. Logs "box CAPTION: TEXT" and the answer.
int32_t MessageBox(WindowId owner, const Text& text, const Text& caption, uint32_t style);

}  // namespace plat
