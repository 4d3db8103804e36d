/*
 * Maps numbered handles to device names and keeps one mirroring flag. A control code changes the
 * flag only through an open handle, and closing the handle leaves the flag as it was. State
 * changes under the mutex, and the record line is written after its release.
 */
#include "platform/device/stream_device.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/device/device_calls.h"
#include "platform/device/device_state.h"

namespace plat {

namespace {

constexpr uint32_t kControlInputBytes = 4;

struct Devices {
  std::mutex mu;
  std::map<DeviceHandle, std::string> open;
  // Counts from 1, so kNoDevice is not issued; a reset does not rewind it.
  DeviceHandle next = 1;
  bool mirroring = true;
};

Devices& D() {
  static Devices* d = new Devices;
  return *d;
}

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

}  // namespace

namespace detail {
void ResetStreamDevices() {
  std::lock_guard<std::mutex> l(D().mu);
  D().open.clear();
  D().mirroring = true;
}
}  // namespace detail

DeviceHandle OpenStreamDevice(const std::string& name) {
  if (name != kTvOutDevice || !ComponentPresent(name)) {
    RecordDeviceCall("open " + name + " failed");
    return kNoDevice;
  }
  DeviceHandle h;
  {
    std::lock_guard<std::mutex> l(D().mu);
    h = D().next++;
    D().open[h] = name;
  }
  RecordDeviceCall("open " + name);
  return h;
}

bool DeviceIoControl(DeviceHandle device, uint32_t code, const void* in, uint32_t inBytes, void*, uint32_t,
                     uint32_t* returned) {
  // Cleared before the checks, so the caller reads 0 on failure too; no output is produced on
  // success either.
  if (returned) *returned = 0;
  std::string name;
  bool ok = false;
  {
    std::lock_guard<std::mutex> l(D().mu);
    auto it = D().open.find(device);
    if (it != D().open.end()) {
      name = it->second;
      // The input must be present and at least 4 bytes long, but its contents are not read. With 3
      // bytes the call fails and mirroring keeps its value.
      ok = (code == kTvOutOn || code == kTvOutOff) && in && inBytes >= kControlInputBytes;
      if (ok) D().mirroring = code == kTvOutOn;
    }
  }
  // An empty name means the handle was not found, since OpenStreamDevice stores no name but
  // kTvOutDevice.
  if (name.empty()) RecordDeviceCall("control " + Hex(code) + " on a closed device failed");
  else RecordDeviceCall("control " + name + " " + Hex(code) + (ok ? "" : " failed"));
  return ok;
}

void CloseStreamDevice(DeviceHandle device) {
  std::string name;
  {
    std::lock_guard<std::mutex> l(D().mu);
    auto it = D().open.find(device);
    // Closing an unknown handle, or the same one twice, records nothing.
    if (it == D().open.end()) return;
    name = it->second;
    D().open.erase(it);
  }
  RecordDeviceCall("close " + name);
}

bool TvOutDriverMirroring() {
  std::lock_guard<std::mutex> l(D().mu);
  return D().mirroring;
}

}  // namespace plat
