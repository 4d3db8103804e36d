#pragma once
// Resets of each device module's state (only platform/device/ uses them).
namespace plat::detail {

void ResetStreamDevices();
void ResetDisplayDevices();
void ResetNamedEvents();
void ResetProgramStarts();
inline void ResetDeviceState() {
  ResetStreamDevices();
  ResetDisplayDevices();
  ResetNamedEvents();
  ResetProgramStarts();
}

}  // namespace plat::detail
