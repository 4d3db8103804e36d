#pragma once
// Sleeping the UI thread, as the drivers' power sequences need. On the
// virtual clock of a script the clock moves instead (timers come due but fire
// only once the message loop runs again, as after a real sleep).
#include <cstdint>

namespace plat {

void Sleep(uint32_t ms);

}  // namespace plat
