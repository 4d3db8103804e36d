#pragma once
// The engine's notification callback: timers, menu bars, page frames,
// messages and the steps of entering and leaving full screen, search and
// slide show. Each notice also goes to the test hook's log.
#include "engine/event/engine_event.h"

void EngineNotify(EngineNotice* notice);
