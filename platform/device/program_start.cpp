/*
 * Records a program start as one line and, when the component is present, hands out two handle
 * numbers. These stay in a mutex-guarded set until closed or reset; no process stands behind them.
 */
#include "platform/device/program_start.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/device/device_calls.h"
#include "platform/device/device_state.h"

namespace plat {

namespace {

struct Starts {
  std::mutex mu;
  std::set<uint32_t> handles;
  uint32_t next = 1;
};

Starts& P() {
  static Starts* p = new Starts;
  return *p;
}

}  // namespace

namespace detail {
void ResetProgramStarts() {
  std::lock_guard<std::mutex> l(P().mu);
  P().handles.clear();
}
}  // namespace detail

std::string RecordedArguments(const std::vector<Text>& args) {
  std::string s;
  for (const Text& a : args) {
    if (!s.empty()) s += ' ';
    s += '[';
    for (char c : Utf8FromText(a)) {
      // The arguments "a b" and "c]" become [a b] [c\]], so their bounds stay readable. Going byte
      // by byte is enough, since no byte of a multi-byte UTF-8 character equals ']' or '\'.
      if (c == ']' || c == '\\') s += '\\';
      s += c;
    }
    s += ']';
  }
  return s;
}

bool StartProgram(const std::string& path, const std::vector<Text>& args, uint32_t flags, ProgramHandles* out) {
  char flagText[16];
  std::snprintf(flagText, sizeof flagText, "0x%X", flags);
  std::string line = "start " + path + " flags " + flagText + " args " + std::to_string(args.size());
  if (!args.empty()) line += " " + RecordedArguments(args);
  if (!ComponentPresent(path)) {
    // On failure out is left untouched.
    RecordDeviceCall(line + " failed");
    return false;
  }
  ProgramHandles h;
  {
    std::lock_guard<std::mutex> l(P().mu);
    // The first start gives process 1 and thread 2; each is closed separately.
    h.process = P().next++;
    h.thread = P().next++;
    P().handles.insert(h.process);
    P().handles.insert(h.thread);
  }
  if (out) *out = h;
  RecordDeviceCall(line);
  return true;
}

void CloseProgramHandle(uint32_t handle) {
  std::lock_guard<std::mutex> l(P().mu);
  P().handles.erase(handle);
}

}  // namespace plat
