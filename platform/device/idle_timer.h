#pragma once
// The handset's idle timer: resetting it keeps the handset from going idle.
namespace plat {

void SystemIdleTimerReset();

}  // namespace plat
