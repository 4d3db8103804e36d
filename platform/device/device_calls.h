#pragma once
// The handset's drivers and programs do not exist here: every call the shell
// makes into them is recorded, one line each, in the order made, and goes to
// the hook's log as "device " and the line. Components can be marked absent
// (a test's missing driver); calls into them then fail.
#include <string>
#include <vector>

namespace plat {

void RecordDeviceCall(const std::string& line);
std::vector<std::string> RecordedDeviceCalls();
void ClearRecordedDeviceCalls();

// A driver ("ISE1:", "quarrite_Sublcd.dll") or program path; all are present
// until marked otherwise.
void SetComponentPresent(const std::string& name, bool present);
bool ComponentPresent(const std::string& name);

// Forgets the record, the absent components and every device's state.
void ResetDevices();

}  // namespace plat
