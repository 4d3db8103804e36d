#include "platform/system/sleep.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/device/device_calls.h"
#include "platform/window/window_driver.h"

namespace plat {

void Sleep(uint32_t ms) {
  // Recorded with the device calls: the power sequences are timed by it.
  RecordDeviceCall("sleep " + std::to_string(ms));
  if (VirtualClock()) AdvanceClock(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
