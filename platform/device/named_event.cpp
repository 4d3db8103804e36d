/*
 * Keeps two maps under one mutex: event states by name, and open handles to names. Creating a name
 * that exists adds a handle and leaves the state alone, so several handles can share one event.
 * Closing a handle does not remove its event, which stays until a reset.
 */
#include "platform/device/named_event.h"

#include <map>
#include <mutex>

#include "platform/device/device_calls.h"
#include "platform/device/device_state.h"

namespace plat {

namespace {

struct Events {
  std::mutex mu;
  std::map<std::string, bool> set;  // the events by name, and whether set
  std::map<EventHandle, std::string> handles;
  // Starts at 1 so that kNoEvent is not issued. A reset does not rewind it, so a stale handle does
  // not match a new event.
  EventHandle next = 1;
};

Events& E() {
  static Events* e = new Events;
  return *e;
}

}  // namespace

namespace detail {
void ResetNamedEvents() {
  std::lock_guard<std::mutex> l(E().mu);
  E().set.clear();
  E().handles.clear();
}
}  // namespace detail

EventHandle CreateNamedEvent(const std::string& name, bool manualReset, bool initiallySet) {
  EventHandle h;
  bool existed;
  {
    std::lock_guard<std::mutex> l(E().mu);
    existed = E().set.count(name) != 0;
    if (!existed) E().set[name] = initiallySet;
    h = E().next++;
    E().handles[h] = name;
  }
  // manualReset goes into this line but is not stored.
  RecordDeviceCall(std::string(existed ? "open" : "create") + " event " + name +
                   (manualReset ? " manual reset" : " auto reset") + (initiallySet ? " set" : ""));
  return h;
}

bool SetNamedEvent(EventHandle event) {
  std::string name;
  {
    std::lock_guard<std::mutex> l(E().mu);
    auto it = E().handles.find(event);
    if (it == E().handles.end()) return false;
    // Copied so that the call can be recorded after the lock is released.
    name = it->second;
    E().set[name] = true;
  }
  RecordDeviceCall("set event " + name);
  return true;
}

void CloseNamedEvent(EventHandle event) {
  std::lock_guard<std::mutex> l(E().mu);
  E().handles.erase(event);
}

bool NamedEventIsSet(const std::string& name) {
  std::lock_guard<std::mutex> l(E().mu);
  auto it = E().set.find(name);
  return it != E().set.end() && it->second;
}

bool NamedEventExists(const std::string& name) {
  std::lock_guard<std::mutex> l(E().mu);
  return E().set.count(name) != 0;
}

}  // namespace plat
