/*
 * Turns an idle timer reset into one recorded device call and keeps no timer state.
 */
#include "platform/device/idle_timer.h"

#include "platform/device/device_calls.h"

namespace plat {

void SystemIdleTimerReset() { RecordDeviceCall("idle timer reset"); }

}  // namespace plat
