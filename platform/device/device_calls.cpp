/*
 * Keeps a mutex-guarded list of recorded lines and a set of absent component names, which device
 * modules ask about before letting a call succeed. Storing absences rather than presences makes an
 * unmarked name present.
 */
#include "platform/device/device_calls.h"

#include <mutex>
#include <set>

#include "platform/device/device_state.h"
#include "platform/window/window_driver.h"

namespace plat {

namespace {

struct Record {
  std::mutex mu;
  std::vector<std::string> calls;
  std::set<std::string> absent;
};

Record& R() {
  static Record* r = new Record;
  return *r;
}

}  // namespace

void RecordDeviceCall(const std::string& line) {
  {
    // The lock ends before Log runs, so a log hook that reads the record does not deadlock on this
    // non-recursive mutex.
    std::lock_guard<std::mutex> l(R().mu);
    R().calls.push_back(line);
  }
  Log("device " + line);
}

std::vector<std::string> RecordedDeviceCalls() {
  std::lock_guard<std::mutex> l(R().mu);
  return R().calls;
}

void ClearRecordedDeviceCalls() {
  std::lock_guard<std::mutex> l(R().mu);
  R().calls.clear();
}

void SetComponentPresent(const std::string& name, bool present) {
  std::lock_guard<std::mutex> l(R().mu);
  if (present) R().absent.erase(name);
  else R().absent.insert(name);
}

bool ComponentPresent(const std::string& name) {
  std::lock_guard<std::mutex> l(R().mu);
  return !R().absent.count(name);
}

void ResetDevices() {
  {
    std::lock_guard<std::mutex> l(R().mu);
    R().calls.clear();
    R().absent.clear();
  }
  // Runs after the lock is dropped; each module's reset takes its own mutex.
  detail::ResetDeviceState();
}

}  // namespace plat
